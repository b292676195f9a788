/*
 * Decides whether a creature can cast a spell now and whether the aim suits it, and builds the
 * parameters of an accepted cast. `CheckCastSpellAction` finds the spell, has
 * `CheckHeroCanCastSpell` judge the caster, and then lets `CheckSpellCastTarget` judge the aim and
 * write it into the parameters. `HeroCanCastSuperSpellForView` puts the same caster checks to use
 * for the manual spell's button. Valid is 0 and invalid is -1, so results must be compared with
 * `CastValid` and not used as truth values.
 */
#include "battle/spell/cast/cast_checks.h"

#include "battle/ai/behavior/hero_behavior.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/record/input_records.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/console/gm_switches.h"
#include "battle/spell/book/spell_cooldown.h"
#include "battle/spell/book/spell_costs.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/cast/multi_condition.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/target_select.h"

namespace Brask::BattleSpellSvc {
namespace {

constexpr int32_t kStandardLineUp = 1;

// `SetMissing` is kept apart from `Holds` because both allow the cast, but only `Holds` goes on to
// the AI's conditions.
enum class Verdict { Holds, Fails, SetMissing };

// The first test that fails ends the check, so costs and state are looked at only for a spell that
// has passed everything before them.
bool IsReady(BattleObj& battle, BattleHero& hero, BattleSpell& spell) {
  if (spell.Level < 1 || !IsActiveSpell(spell)) return false;
  // Any spell is refused while a manual one is being cast, not just another manual one.
  if (AIHeroBehavior::CheckInMoveAction(hero) || IsManualSpell(hero.spellCastingInst._castingSpell)) return false;
  // A cooldown does not count for a side whose switch turns cooldowns off.
  if (BattleSpellCDSvc::SpellIsInCD(hero, spell) && !ILGmCmdSvc::IsNoCd(hero.initSide)) return false;
  return SpellConsumeSvc::CheckConsume(battle, hero, spell) && HeroStateSvc::CanCastSpellAction(hero, &spell);
}

// A set of conditions, when one is named, takes the place of the single condition.
Verdict CheckCasterConditions(BattleObj& battle, BattleHero& hero, int32_t setId, int32_t cond, int32_t param1,
                              int32_t param2) {
  // Stays true when neither a set nor a single condition is named, so such a spell has no
  // condition to meet.
  bool holds = true;
  if (setId > 0) {
    const auto set = SpellEffectTargetConditionMgr::Instance().GetConfig(setId);
    if (!set) return Verdict::SetMissing;
    // The slots of a set carry a third parameter, which the single condition does not have.
    holds = CheckMultiCondition(set, [&](const auto& slot) {
      return SpellConditionSvc::CheckCasterCondition(battle, hero, slot.Cond, slot.Param1, slot.Param2, slot.Param3);
    });
  } else if (cond > 0) {
    holds = SpellConditionSvc::CheckCasterCondition(battle, hero, cond, param1, param2);
  }
  return holds ? Verdict::Holds : Verdict::Fails;
}

// Types not listed, `None` among them, fit nobody.
bool FitsTargetType(const BattleHero& caster, const BattleHero& target, SpellCastTargetType type) {
  const bool isCaster = target.objId == caster.objId;
  switch (type) {
    // An enemy is whoever is not a friend; there is no third group.
    case SpellCastTargetType::Enemy: return !BattleHeroSvc::CheckIsFriend(caster, target);
    case SpellCastTargetType::Friend: return BattleHeroSvc::CheckIsFriend(caster, target);
    case SpellCastTargetType::Self: return isCaster;
    case SpellCastTargetType::FriendExcludeSelf: return !isCaster && BattleHeroSvc::CheckIsFriend(caster, target);
    case SpellCastTargetType::All:
    case SpellCastTargetType::SpecialSummon: return true;
    case SpellCastTargetType::AllExcludeSelf: return !isCaster;
    // A caster without a creator has no valid target of this type.
    case SpellCastTargetType::Creator: return caster.creator && caster.creator->objId == target.objId;
    default: return false;
  }
}

bool LacksAim(const BattleSpell& spell) {
  // Depends on the order of `SpellCastPosType`: the values from `AnyPosition` upwards aim at a
  // position, which makes a target type unnecessary. Other functions here compare with
  // `AnyPosition` in the same way.
  return spell.castTargetType == SpellCastTargetType::None && spell.castPosType < SpellCastPosType::AnyPosition;
}

bool IsValidGroundAim(BattleObj& battle, const BattleHero& caster, const BattleSpell& spell,
                      const CastSpellTarget& aim) {
  if (aim.heroId != 0) {
    BATTLE_TRACE(battle, "BattleSpellSvc.CheckTargetAndPosition hero id must 0 not {0}", aim.heroId);
    return false;
  }
  // Only `AnyPosition` is held to the spell's range; other ground types pass with whatever
  // position the input has.
  if (spell.castPosType == SpellCastPosType::AnyPosition && !TargetPosInSpellRange(caster, aim.posX, aim.posZ, spell)) {
    BATTLE_TRACE(battle, "BattleSpellSvc.CheckTargetAndPosition pos {0} {1} too far", aim.posX, aim.posZ);
    return false;
  }
  return true;
}

// The set is the same one that the caster has been checked against.
bool MeetsTargetConditions(BattleObj& battle, BattleHero& caster, BattleHero& target, const BattleSpell& spell) {
  if (spell.castCondMulti > 0) {
    const auto set = SpellEffectTargetConditionMgr::Instance().GetConfig(spell.castCondMulti);
    return CheckMultiCondition(set, [&](const auto& slot) {
      return SpellConditionSvc::CheckCasterTargetCondition(battle, caster, &target, slot.Cond, slot.Param1, slot.Param2,
                                                           nullptr, slot.Param3);
    });
  }
  // Reached only without a set. A condition number below 1 means that the target has nothing to
  // meet.
  return spell.targetCond < 1 ||
         SpellConditionSvc::CheckCasterTargetCondition(battle, caster, &target, spell.targetCond,
                                                       spell.targetCondParam1, spell.targetCondParam2, nullptr);
}

bool IsValidCreatureAim(BattleObj& battle, BattleHero& caster, const BattleSpell& spell, uint32_t heroId) {
  // The caster is taken directly and not looked up by id, so aiming at itself does not depend on
  // the lookup finding it.
  const Ptr<BattleHero> target = heroId == caster.objId ? &caster : BattleHeroSvc::GetHeroByObjID(battle, heroId, true);
  if (!target) {
    BATTLE_TRACE(battle, "BattleSpellSvc.CheckTargetAndPosition hero {0} is null", heroId);
    return false;
  }
  if (CheckCastTargetType(battle, caster, *target, spell.castTargetType) != CastValid) {
    BATTLE_TRACE(battle, "BattleSpellSvc.CheckTargetAndPosition hero {0} invalid target type", heroId);
    return false;
  }
  if (!MeetsTargetConditions(battle, caster, *target, spell)) {
    BATTLE_TRACE(battle, "BattleSpellSvc.CheckTargetAndPosition invalid hero {0}", heroId);
    return false;
  }
  return true;
}

bool CanCastManualSpell(BattleObj& battle, BattleHero& hero) {
  // The manual spell is judged without the AI's conditions.
  return CheckHeroCanCastSpell(battle, hero, *hero.manualActiveSpell, false) == CastValid;
}

}  // namespace

int32_t CheckHeroCanCastSpell(BattleObj& battle, BattleHero& hero, BattleSpell& spell, bool aiCast) {
  if (!IsReady(battle, hero, spell)) return CastInvalid;

  // A missing set passes at once, without the AI's conditions.
  Verdict verdict = CheckCasterConditions(battle, hero, spell.castCondMulti, spell.castCond, spell.castCondParam1,
                                          spell.castCondParam2);
  // The AI's own conditions come on top of the general ones: both must hold. When the AI's set is
  // the missing one, the spell passes as well.
  if (verdict == Verdict::Holds && aiCast) {
    verdict = CheckCasterConditions(battle, hero, spell.castCondMultiAI, spell.castCondAI, spell.castCondAIParam1,
                                    spell.castCondAIParam2);
  }
  if (verdict == Verdict::Fails) return CastInvalid;

  // `SetMissing` also ends in `CastValid` but leaves no trace.
  if (verdict == Verdict::Holds) {
    BATTLE_TRACE(battle, "BattleSpellSvc.CheckHeroCanCastSpell hero {0}-{1} spell {2}", hero.objId, hero.DescId,
                 spell.DescId);
  }
  return CastValid;
}

int32_t CheckCastTargetType(BattleObj& battle, const BattleHero& caster, const BattleHero& target,
                            SpellCastTargetType type) {
  const int32_t result = FitsTargetType(caster, target, type) ? CastValid : CastInvalid;
  BATTLE_TRACE(battle, "BattleSpellSvc.CheckCastTargetType caster {0} target {1} target type {2} ret {3}", caster.objId,
               target.objId, type, result);
  return result;
}

int32_t CheckCastTargetAndPosition(BattleObj& battle, BattleHero& caster, const BattleSpell& spell,
                                   const CastSpellTarget& target) {
  if (LacksAim(spell)) {
    BATTLE_TRACE(battle, "BattleSpellSvc.CheckTargetAndPosition is None");
    return CastInvalid;
  }
  // The two kinds of aim are checked by different rules: one must not name a creature, the other
  // must name one that can be found.
  const bool valid = IsAimedAtGround(spell) ? IsValidGroundAim(battle, caster, spell, target)
                                            : IsValidCreatureAim(battle, caster, spell, target.heroId);
  return valid ? CastValid : CastInvalid;
}

int32_t CheckSpellCastTarget(BattleObj& battle, BattleHero& caster, const BattleSpell& spell,
                             const CastSpellTarget& target, SpellCastParam& castParam) {
  // `castParam` is written only after this line, so a rejected aim leaves it untouched.
  if (LacksAim(spell) || CheckCastTargetAndPosition(battle, caster, spell, target) != CastValid) return CastInvalid;

  castParam.casterPosOnStart = BattleHeroExt::GetPosition(caster);
  // The input's position is the starting value. It stands for a spell aimed at the ground, and
  // also when the creature is not found below.
  castParam.selectPosition = Vector3IntFloat(target.posX, 0, target.posZ);
  if (spell.castPosType >= SpellCastPosType::AnyPosition) return CastValid;

  // A caster that is not on the map, such as a commander, may aim at itself and then has no selected target.
  if (const auto hero = BattleHeroSvc::GetHeroByObjID(battle, target.heroId, true)) {
    castParam.selectTarget = hero;
    // The creature's actual position replaces the one from the input, which may differ from where
    // it stands.
    castParam.selectPosition = BattleHeroExt::GetPosition(*hero);
  }
  return CastValid;
}

Shared<SpellCastParam> CheckCastSpellAction(BattleObj& battle, BattleHero& caster, const HeroCastSpellInput& input,
                                            bool aiCast, bool selectTest) {
  const auto spell = GetHeroSpell(caster, input.spellId);
  if (!spell) {
    BATTLE_TRACE(battle, "BattleSpellSvc.CheckCastSpellAction caster {0} desc {1} no spell {2}", caster.objId,
                 caster.DescId, input.spellId);
    return nullptr;
  }
  if (CheckHeroCanCastSpell(battle, caster, *spell, aiCast) != CastValid) {
    BATTLE_TRACE(battle, "BattleSpellSvc.CheckCastSpellAction caster {0} spell {1} can not cast", caster.objId,
                 input.spellId);
    return nullptr;
  }

  // Drawn after the caster's checks, so a spell that fails those uses up no number. A selection
  // test takes 0 and leaves the battle's counter alone.
  const int32_t castSeq = selectTest ? 0 : battle.GenCastSpellSeq();
  auto castParam = MakeShared<SpellCastParam>(castSeq);
  castParam->caster = &caster;
  castParam->spellObj = Share(spell);
  if (CheckSpellCastTarget(battle, caster, *spell, input.target, *castParam) != CastValid) {
    BATTLE_TRACE(battle, "BattleSpellSvc.CheckCastSpellAction spell {0} invalid target", input.spellId);
    return nullptr;
  }
  BATTLE_TRACE(battle, "BattleSpellSvc.CheckCastSpellAction caster {0} spell {1} succ", caster.objId, input.spellId);
  return castParam;
}

int32_t HeroCanCastSuperSpellForView(BattleObj& battle, BattleHero& hero) {
  const auto spell = hero.manualActiveSpell;
  // A freeze by a super spell, the lack of a manual spell, or still entering the map leaves the
  // button dark before any condition is evaluated.
  if (hero.castSuperSpellFreezeOther != 0 || !spell || hero.aiData._action == HeroActionType::EnterMap) return 0;
  // Tested before the casting checks, so a moribund or reviving creature draws no random numbers
  // for conditions here.
  if (HeroStateSvc::IsInState(hero, HeroStateID::MoribundState) ||
      HeroStateSvc::IsInState(hero, HeroStateID::RevivingState)) {
    return 0;
  }
  if (!CanCastManualSpell(battle, hero)) return 0;
  // A creature with a symbiont needs both to be ready: the partner's own manual spell has to pass
  // the same checks.
  if (BattleHeroSvc::CheckSymbiont(hero) && !CanCastManualSpell(battle, *hero.symbiont)) return 0;

  // A spell aimed at a position needs no target, so the selection below is skipped.
  if (spell->castPosType >= SpellCastPosType::AnyPosition) return 1;
  // Runs the real target selection and asks only whether it found anybody.
  return TargetSelectSvc::SelectSpellCastTarget(battle, hero, hero.aiData._targetInView, *spell).empty() ? 0 : 1;
}

bool ForbiddenInThisMainland(const BattleObj& battle, const BattleSpell& spell) {
  // A spell with the flag at 1 needs a normal combat mainland and the standard line-up together.
  // Normal combat with line-up 2 is already forbidden.
  if (spell.forbiddenOtherBattle == 1 &&
      (!BattleObjExt::IsNormalCombatMainland(battle) || battle.mainlandLineposDescId != kStandardLineUp)) {
    return true;
  }
  // Applies whatever the flag says: on a hangup mainland only normal spells are allowed.
  return BattleObjExt::IsHangupMainland(battle) && !IsNormalSpell(spell);
}

}  // namespace Brask::BattleSpellSvc
