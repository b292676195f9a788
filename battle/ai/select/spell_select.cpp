/*
 * Picks a spell and a target for a creature that acts by itself, and starts the cast.
 * `TryCalcCanCastSpell` limits how often this is tried, lets `SelectCastSpell` walk the castable
 * spells in priority order until one finds a target, and turns that choice into the form of a
 * player's command for the final check. Its two results are meant for `HeroAIStartCastSpell`,
 * which advances the cast sequence, turns the creature and casts. Filtering and shuffling can draw
 * from the battle's random numbers, so changing the order or number of checks changes how a battle
 * runs.
 */
#include "battle/ai/select/spell_select.h"

#include <algorithm>
#include <utility>

#include "battle/ai/body.h"
#include "battle/ai/select/target_select.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/input_records.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/state/runner_state.h"
#include "battle/io/input/manual_cast.h"
#include "battle/spell/book/spell_cooldown.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/book/spell_replacement.h"
#include "battle/spell/cast/cast_checks.h"
#include "battle/spell/cast/hit_targets.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/target_select.h"
#include "core/base/arith.h"
#include "core/containers/list.h"
#include "core/containers/list_sort.h"

namespace Brask {
namespace {

using namespace AIBody;

constexpr int32_t kTryIntervalMs = 200;

// A spell's `targetLinePos`. The first three are those of `HeroLineType`.
enum class LinePreference : int32_t { Front = 1, Middle = 2, Back = 3, Own = 4, MiddleOrBack = 5 };

// Nobody is no enemy, so callers can pass the empty creature of a target that is only a position.
bool IsEnemy(const BattleHero& hero, Ptr<BattleHero> other) {
  return other && !BattleHeroSvc::CheckIsFriend(hero, *other);
}

bool StandsInLine(const BattleHero& hero, int32_t line) {
  return ToInt(BattleLinePosSvc::GetHeroLineType(hero)) == line;
}

// A preference and not a filter: when nobody passes the test, the first entry is taken all the
// same. Only an empty list gives null.
template <class Test>
Ptr<BattleHero> FirstWhereOrFirst(const HeroList& heroes, Test accepts) {
  const auto found = std::find_if(heroes.begin(), heroes.end(), [&](Ptr<BattleHero> hero) { return accepts(*hero); });
  if (found != heroes.end()) return *found;
  return heroes.empty() ? nullptr : heroes.front();
}

Ptr<BattleHero> PickByLine(const BattleHero& hero, const BattleSpell& spell, const HeroList& candidates) {
  return FirstWhereOrFirst(candidates, [&](const BattleHero& other) {
    // The enum has a fixed underlying type, so the cast is valid for any number. Values outside 1
    // to 5 reach the default and take the first candidate. With 5 and candidates in front, back
    // and middle, in that order, the one in the back line wins because it comes first.
    switch (LinePreference{spell.targetLinePos}) {
      case LinePreference::Front:
      case LinePreference::Middle:
      case LinePreference::Back: return StandsInLine(other, spell.targetLinePos);
      case LinePreference::Own: return BattleLinePosSvc::IsSameLine(hero, other);
      case LinePreference::MiddleOrBack:
        return BattleLinePosSvc::IsMidLine(other) || BattleLinePosSvc::IsBackLine(other);
      default: return true;
    }
  });
}

// Has no fallback, unlike the choice by line. Null makes this spell count as having no target, and
// the selection moves on to the next spell rather than hit somebody else.
Ptr<BattleHero> PickForced(const BattleHero& hero, const BattleSpell& spell, const HeroList& candidates,
                           Ptr<BattleHero> forced) {
  const auto isForced = [&](Ptr<BattleHero> other) { return other->objId == forced->objId; };
  if (std::any_of(candidates.begin(), candidates.end(), isForced)) return forced;
  BATTLE_TRACE(
      hero.Battle,
      "AIHeroSpellSelect.DoCalcCastTargetBySpell hero {0}-{1} spell {2}, force attack target can not attack now",
      hero.objId, hero.DescId, spell.DescId);
  return nullptr;
}

// The order matters: the cast check can draw random numbers.
bool IsCastableByAI(BattleObj& battle, BattleHero& hero, BattleSpell& spell) {
  if (spell.category != SpellCategory::Active || spell.beReplace) return false;
  const bool normal = BattleSpellSvc::IsNormalSpell(spell);
  // While a cast sequence is set, a spell that is not normal has to be the next one in it. Normal
  // spells stay available between the steps.
  if (hero.spellCastSequence && !normal && spell.DescId != hero.spellCastSequence->nextCastSpellId) return false;

  // Manual spells on side A wait for the player unless the creature is listed for automatic
  // fighting. Other sides have no such exception, so the AI may cast theirs.
  const bool leftToPlayer = hero.initSide == BattleSide::SideA && BattleSpellSvc::IsManualSpell(spell) &&
                            !Contains(battle.autoFightHeroes, hero.objId);
  if (leftToPlayer || BattleSpellSvc::ForbiddenInThisMainland(battle, spell)) return false;
  if (BattleSpellSvc::CheckHeroCanCastSpell(battle, hero, spell, /*aiCast=*/true) != BattleSpellSvc::CastValid) {
    return false;
  }
  // A moribund creature is limited to normal spells. This comes after the cast check, so the
  // spells refused here have been through that check as well.
  return normal || !HeroStateSvc::IsInState(hero, HeroStateID::MoribundState);
}

// Each draw takes one of the remaining spells, which keep their order.
void Shuffle(SRandom& random, SpellList& spells) {
  // With A B C D, a first draw of 2 moves C to the front and gives C A B D; the next draw is among
  // A B D. A list of n spells uses n - 1 draws, and one with fewer than two spells uses none.
  for (auto next = spells.begin(); spells.end() - next > 1; ++next) {
    const auto drawn = next + random.Next(static_cast<int32_t>(spells.end() - next));
    std::rotate(next, drawn, drawn + 1);
  }
}

bool AimsAtPosition(const BattleSpell& spell) {
  return spell.castPosType == SpellCastPosType::AnyPosition || spell.castPosType == SpellCastPosType::AnyDirection ||
         spell.castPosType == SpellCastPosType::SideDefaultDirection;
}

// Pulls a point that is out of range back along the line to the creature that stands on it.
void PullIntoRange(BattleHero& hero, const BattleSpell& spell, const BattleHero& aimedAt, CastSpellTarget& target) {
  constexpr int32_t kShortReach = 1000;
  constexpr int32_t kMargin = 100;
  const int32_t reach = BattleSpellSvc::GetSpellMaxDist(hero, spell, /*isTestCast=*/false);
  // Spells that reach 1000 or less keep their point even when it is out of range.
  if (reach <= kShortReach || BattleSpellSvc::TargetPosInSpellRange(hero, target.posX, target.posZ, spell)) return;

  const Fixed64Vector3 from = Pos(hero);
  // The point is set 100 short of the full reach so that it lies inside the range. With a reach of
  // 5000 and a creature 8 units away along z, the new point is 4900 along z from the caster.
  const Vector3IntFloat point =
      GameUtils::FixedToIntFloat(from + (Pos(aimedAt) - from).Normalized() * (reach - kMargin) / 1000);
  BATTLE_TRACE(hero.Battle,
               "AIHeroBehavior.UpdateHeroSpellAttack hero {0} spell {1} targetPos {2} {3} too far, modify to {4} {5}",
               hero.objId, spell.DescId, target.posX, target.posZ, point.x, point.z);
  target.posX = point.x;
  target.posZ = point.z;
}

// The AI's choice in the form of a player's command.
CastSpellTarget ToCommandTarget(BattleHero& hero, const BattleSpell& spell, const SpellSelectCastTarget& chosen) {
  CastSpellTarget target{.posX = chosen.posX, .posZ = chosen.posZ};
  // A target without a creature is complete with its coordinates: there is no id to pass on and no
  // line to pull the point back along.
  if (!chosen.hero) return target;

  // A spell aimed at a position or direction gets only the coordinates. Of these, only
  // `AnyPosition` has its point pulled into range, since a direction does not depend on distance.
  if (!AimsAtPosition(spell)) target.heroId = chosen.hero->objId;
  if (spell.castPosType == SpellCastPosType::AnyPosition) PullIntoRange(hero, spell, *chosen.hero, target);
  return target;
}

void NotifyManualTargets(BattleHero& hero, const BattleSpell& spell, const SpellSelectCastTarget& castTarget,
                         const EffectTargetList& affected) {
  if (!OutputsOn()) return;
  CastSpellSelectTestResultOutput output{.caster = hero.objId,
                                         .spell = spell.DescId,
                                         .spellLv = spell.Level,
                                         .selectTargetPosX = castTarget.posX,
                                         .selectTargetPosZ = castTarget.posZ};
  for (const Shared<EffectTarget>& target : affected) {
    // Affected entries that hold no creature are left out, so the list sent can be shorter than
    // the list selected.
    if (target->hero) output.effectTargets.push_back(target->hero->objId);
  }
  BattleObjExt::SendOutput(*hero.Battle, BattleIOType::CastSpellSelectTestResult, output);
}

// The view sees the same sequence as for a player's target test and cast.
void PauseForManualCast(BattleHero& hero, BattleSpell& spell, const SpellSelectCastTarget& castTarget,
                        SpellCastParam& castParam) {
  BattleObj& battle = *hero.Battle;
  EffectTargetList affected = BattleSpellSvc::SelectEffectTargetForView(battle, hero, castParam);
  NotifyManualTargets(hero, spell, castTarget, affected);
  // The list is moved away here, so anything that reads `affected` has to come before this line,
  // as the notification does.
  hero._manualSpellSelectTarget = std::move(affected);
  BattleIOSvc::DealMunualSpellFreezeTime(hero, &spell);

  BATTLE_TRACE(battle, "AIHeroBehavior.HeroStartCastSpell hero {0} cast spuer spell {1}, pause battle", hero.objId,
               spell.DescId);
  // Only raises a flag, and the rest of the call still runs: the caller goes on to cast the spell
  // after this.
  battle._scriptBattle->_pauseBattle = true;
  const SuperSpellTimeFreezeOutput output{.heroObjId = hero.objId, .spellId = spell.DescId};
  BattleObjExt::SendOutput(battle, BattleIOType::SuperSpellTimeFreeze, output);
}

}  // namespace

namespace AIHeroBehavior {

bool TryCalcCanCastSpell(BattleHero& hero, Maybe<SpellSelectCastTarget>& castTarget,
                         Shared<SpellCastParam>& castParam) {
  // The results are usable only after true. Later failures return false with the target, and
  // sometimes the cast parameters, already filled in.
  castTarget.reset();
  castParam = nullptr;
  // Leaving here does not restart the countdown, so a creature that is busy or on cooldown can try
  // again on the next call.
  if (hero.aiData._tryCalcSelectSpellTimeLeft != 0 || IsCasting(hero) || BattleSpellCDSvc::InSpellCommonCD(hero) ||
      !HeroStateSvc::CanCastSpellAction(hero, nullptr)) {
    return false;
  }
  // Set before the selection, so a try that finds nothing also waits the full interval.
  hero.aiData._tryCalcSelectSpellTimeLeft = kTryIntervalMs;

  BattleObj& battle = *hero.Battle;
  const auto spell = AIHeroSpellSelect::SelectCastSpell(battle, hero, castTarget);
  // Tested on the spell already chosen. A refusal ends the whole try instead of moving on to the
  // next spell in the list.
  if (!spell || spell->Level < 1) return false;
  if (hero.heroType == HeroType::AidHero && spell->CastMaxCount < 1) return false;

  // The target can be read without a test because `SelectCastSpell` returns a spell only once it
  // has set one.
  const CastSpellTarget target = ToCommandTarget(hero, *spell, *castTarget);
  castParam = MakeShared<SpellCastParam>(battle);
  // Caster and spell are filled in before the check, which receives this object along with the
  // target.
  castParam->caster = &hero;
  castParam->spellObj = Share(spell);
  if (BattleSpellSvc::CheckSpellCastTarget(battle, hero, *spell, target, *castParam) == BattleSpellSvc::CastValid) {
    return true;
  }
  BattleLogExtension::Error(battle, "AIHeroBehavior.UpdateHeroSpellAttack hero {0} make SpellCastParam null, spell {1}",
                            hero.objId, spell->DescId);
  return false;
}

void HeroAIStartCastSpell(BattleHero& hero, const SpellSelectCastTarget& castTarget, SpellCastParam& castParam) {
  const auto spell = castParam.Spell();
  if (!spell) {
    BattleLogExtension::Error(hero.Battle, "AIHeroBehavior.HeroAIStartCastSpell {0} not a spell", castParam.SpellId());
    return;
  }

  // Another spell, such as a normal one cast in between, leaves the sequence at its step. The id
  // of the next spell is not changed here.
  if (const auto& sequence = hero.spellCastSequence; sequence && sequence->nextCastSpellId == spell->DescId) {
    ++sequence->nowStep;
    sequence->lastCastSpellId = spell->DescId;
  }
  // Friends do not make the caster turn, nor do targets that are only a position.
  if (IsEnemy(hero, castTarget.hero)) Face(hero, *castTarget.hero);
  if (hero.heroType == HeroType::Hero && BattleSpellSvc::IsManualSpell(*spell)) {
    // The pause and its outputs come before the cast itself, and the affected creatures are chosen
    // while the spell has not yet started.
    PauseForManualCast(hero, *spell, castTarget, castParam);
  }
  BattleHeroSvc::HeroCastActiveSpell(*hero.Battle, castParam, *spell);
}

}  // namespace AIHeroBehavior

namespace AIHeroSpellSelect {

Ptr<BattleSpell> SelectCastSpell(BattleObj& battle, BattleHero& hero, Maybe<SpellSelectCastTarget>& castTarget) {
  castTarget.reset();
  bool replaced = false;  // Stays set for the spells after a replaced one; recorded battles depend on it.
  for (const Ptr<BattleSpell> listed : GetAllCanCastSpellPriority(battle, hero)) {
    Ptr<BattleSpell> spell = listed;
    if (listed->replaceSpellId > 0) {
      if (const auto replacement = BattleSpellReplaceSvc::CheckGetRepalceSpell(battle, hero, *listed)) {
        spell = replacement;
        replaced = true;
      }
    }

    // Assigned anew for each spell, so a failed candidate leaves nothing behind and the target is
    // empty when the loop ends without a spell.
    castTarget = CalcCastTargetBySpell(battle, hero, *spell);
    if (!castTarget) continue;
    // Because the mark carries over, a plain spell can change the AI target too: if the first
    // spell was replaced but found nobody, and the second then finds an enemy, that enemy becomes
    // the target.
    if (const auto target = castTarget->hero; replaced && IsEnemy(hero, target)) {
      BATTLE_TRACE(battle,
                   "AIHeroSpellSelect.SelectCastSpell hero {0}-{1} change AI target {2}-{3} by replace spell {4}",
                   hero.objId, hero.DescId, target->objId, target->DescId, listed->DescId);
      AIHeroBehavior::SetAITarget(hero, target);
    }
    return spell;
  }
  return nullptr;
}

SpellList GetAllCanCastSpellPriority(BattleObj& battle, BattleHero& hero) {
  SpellList spells;
  for (int32_t i = 0; i < Count(hero.spellList); ++i) {
    const auto spell = hero.spellList[i];
    if (IsCastableByAI(battle, hero, *spell)) spells.push_back(spell);
  }
  // Shuffling before the sort affects only spells of equal priority. With priorities 3, 1 and 3
  // the 1 still comes first, and the draw can only change which 3 follows it.
  if (hero.samePriorityRandSpell) Shuffle(battle.Random, spells);
  // The comparison subtracts, so priorities have to stay small enough for their difference to fit
  // in 32 bits.
  ListSort(spells, [](Ptr<BattleSpell> a, Ptr<BattleSpell> b) { return a->priority - b->priority; });
  return spells;
}

Maybe<SpellSelectCastTarget> CalcCastTargetBySpell(BattleObj& battle, BattleHero& hero, BattleSpell& spell) {
  constexpr int32_t kAhead = 1000;
  // Needs no creature at all: the point lies 1000 ahead along z, as seen from the initial side.
  // From z 5000 that is 6000 for side A and 4000 for the others.
  if (spell.castPosType == SpellCastPosType::SideDefaultDirection) {
    return SpellSelectCastTarget{nullptr, hero.posX,
                                 hero.posZ + (hero.initSide == BattleSide::SideA ? kAhead : -kAhead)};
  }
  // The creature's own attack point goes before the search for candidates, and a forced target has
  // no say in it. Only the field's coordinates are passed on.
  if (const auto point = SelectAttackPointMagicFieldBySpell(battle, hero, spell)) {
    return SpellSelectCastTarget{nullptr, point->posX, point->posZ};
  }
  return DoCalcCastTargetBySpell(battle, hero, spell);
}

Maybe<SpellSelectCastTarget> DoCalcCastTargetBySpell(BattleObj& battle, BattleHero& hero, BattleSpell& spell) {
  // The earlier test in `TryCalcCanCastSpell` named no spell; this one asks about the spell at
  // hand, so one spell can fail while the next goes through.
  if (!HeroStateSvc::CanCastSpellAction(hero, &spell)) return std::nullopt;
  const auto forced = BattleHeroExt::GetForceAttackTarget(hero);
  const HeroList candidates = TargetSelectSvc::SelectSpellCastTarget(battle, hero, hero.aiData._targetInView, spell);
  if (candidates.empty()) return std::nullopt;

  Ptr<BattleHero> chosen;
  // Healing is decided first, so a forced attack target does not affect it. A forced target counts
  // only for spells aimed at enemies.
  if (BattleSpellSvc::IsRestoreSpell(spell)) {
    chosen = SelectCastTargetByRuleRestore(battle, hero, spell, candidates);
  } else if (forced && spell.castTargetType == SpellCastTargetType::Enemy) {
    chosen = PickForced(hero, spell, candidates, forced);
  } else {
    chosen = PickByLine(hero, spell, candidates);
  }
  if (!chosen) return std::nullopt;

  // An entry without an object id only marks a position.
  return SpellSelectCastTarget{chosen->objId == 0 ? nullptr : chosen, chosen->posX, chosen->posZ};
}

Ptr<BattleHero> SelectAttackPointMagicFieldBySpell(const BattleObj& battle, const BattleHero& hero,
                                                   const BattleSpell& spell) {
  if (spell.spellType != SpellType::AreaDamage) return nullptr;
  for (const Ptr<BattleHero> field : battle.magicFields) {
    // A friendly field is not enough: it has to be made by this very creature. If it has several,
    // the first in the battle's list is used.
    if (field->specialType == HeroSpecialType::AttackPoint && !IsEnemy(hero, field) && field->creator == &hero) {
      return field;
    }
  }
  return nullptr;
}

Ptr<BattleHero> SelectCastTargetByRuleRestore(BattleObj& battle, BattleHero& caster, const BattleSpell& spell,
                                              const HeroList& targetList) {
  // Null at full health makes the selection skip this spell and go on to the next one.
  if (spell.castTargetType == SpellCastTargetType::Self && spell.spellType == SpellType::Heal) {
    return BattleHeroSvc::IsFullHp(caster) ? nullptr : &caster;
  }
  // Unlike other spells, a heal knows no "middle or back line": that value matches nobody.
  return FirstWhereOrFirst(targetList, [&](const BattleHero& other) {
    // Full health fails the test but not the fallback. If the back line is wanted and only a
    // creature in the middle is wounded, the first candidate is returned, wounded or not.
    if (BattleHeroSvc::IsFullHp(other)) return false;
    // Values below 1 set no line, so the first wounded candidate will do.
    if (spell.targetLinePos < 1) return true;
    if (LinePreference{spell.targetLinePos} == LinePreference::Own) return BattleLinePosSvc::IsSameLine(caster, other);
    return StandsInLine(other, spell.targetLinePos);
  });
}

}  // namespace AIHeroSpellSelect
}  // namespace Brask
