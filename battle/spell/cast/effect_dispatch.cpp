/*
 * Applies the effect rows of a spell or a buff to their targets for one hit. DoSpellEffect with a
 * spell and DoSpellBuffEffect walk the rows, keep those that belong to the hit and choose targets
 * for each. The chosen list goes to the DoSpellEffect that takes targets, where every target
 * passes a resistance roll and an immunity check before the effect and its follow-up buff or sign
 * land. Rows of one hit share the earlier target list, so their order matters. Counts of executed
 * rows are kept on the buff or spell object itself.
 */
#include "battle/spell/cast/effect_dispatch.h"

#include <algorithm>
#include <optional>

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/immune_events.h"
#include "battle/buff/rules/immunity.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/state/bullet.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/statistics.h"
#include "battle/spell/cast/body_targets.h"
#include "battle/spell/cast/hit_targets.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_mgr.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/effect_type.h"
#include "battle/spell/target/target_select.h"
#include "config/battle/battle_param_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/containers/list.h"

namespace Brask::BattleSpellSvc {
namespace {

enum class HitSelection { Listed = 0, Before = 1, After = 2, Ranges = 3 };
// Decides how addBuff and its companions are read. For a sign on a hero, addBuff is the sign's id
// and addBuffLv says who counts as its creator; for a buff they are id and level.
enum class FollowUp { Buff = 0, Sign = 1 };

// The targets of the latest row of a hit that chose its own, as dodging and body units have left them.
using EarlierTargets = std::optional<EffectTargetList>;

// Bits outside 0 to 31 count as unset, which also keeps the shift within the width of the type.
// Flags of 5 select the rows 0 and 2.
bool HasBit(uint32_t flags, int32_t bit) { return bit >= 0 && bit < 32 && ((flags >> bit) & 1) != 0; }

bool RunsInHit(const NewSpellEffectDesc& desc, int32_t hitIndex) {
  return EffectType{desc.effectType} != EffectType::None && CheckNeedDoEffectByIndex(desc, hitIndex);
}

// A range of a single hit counts as empty, and hides the range after it.
bool IsInHitRanges(const std::array<int32_t, 4>& bounds, int32_t hitIndex) {
  // Bounds of 1, 2, 5, 8 cover the hits 1, 2 and 5 to 8. With 1, 2, 0, 0 the second pair is not
  // rising, so the loop ends there.
  for (size_t first = 0; first < bounds.size() && bounds[first] < bounds[first + 1]; first += 2) {
    if (hitIndex >= bounds[first] && hitIndex <= bounds[first + 1]) return true;
  }
  return false;
}

// A rate of 0 is a certainty. A failed roll raises EffectBeRes on the caster.
bool IsResisted(const EffectContext& context, Ptr<BattleHero> target, int32_t rate) {
  if (rate == 0) return false;
  // A spell object can ask for the bare rate, without the caster's hit and the target's
  // resistance.
  const bool ignoreHit = context.castParam.spellObj->EffectRateIgnoreHit;
  if (CheckSpellHit(context.battle, context.caster, target, rate, ignoreHit)) return false;
  SpellBuffEvent::ActiveBuffOnEvent(context.battle, context.caster, BuffEffectEvent::EffectBeRes);
  return true;
}

bool IsImmune(const EffectContext& context, Ptr<BattleHero> target) {
  // The first check also runs for a bare position, with a null target; immunity to single effects
  // needs a hero who can have it.
  return ImmuneStateMgr::SpecialImmuneToSpell(context.castParam, &context.caster, target) ||
         (target && ImmuneEffectSvr::IsImmuneEffect(*target, context.desc));
}

void AddFollowUpBuff(const EffectContext& context, BattleHero& receiver) {
  const NewSpellEffectDesc& desc = context.desc;
  SpellEffectAddBuff::AddBuff(context.battle, context.caster, receiver, desc.addBuff, std::max(desc.addBuffLv, 1), 1,
                              desc.addBuffTime, &context.castParam, context.hitIdx);
}

void AddFollowUpSign(const EffectContext& context, BattleHero& target) {
  const SignCreateType signType{context.desc.addBuffLv};
  // The type decides whose id the sign bears. An id of 0 means that no creator was found, and the
  // sign is then left out while the effect itself stands.
  const uint32_t creatorId = BattleSignSvc::GetSignCreatorId(context.battle, context.castParam, signType);
  if (creatorId == 0) {
    BattleLogExtension::Error(context.battle, "SpellEffectAddSign.DoEffectInner caster {0}-{1} GetSignCreatorId failed",
                              context.caster.objId, context.caster.DescId);
    return;
  }
  BattleSignSvc::AddSign(target, signType, creatorId, context.desc.addBuff, context.desc.addBuffTime, 1);
}

// The follow-up of a position goes to the caster, without a roll.
void ApplyAtPosition(const IEffect& effect, const EffectContext& context, const EffectTarget& target) {
  effect.DoEffect(context, target.posX, target.posZ);

  const NewSpellEffectDesc& desc = context.desc;
  BattleHero& caster = context.caster;
  if (desc.addBuff <= 0) return;
  if (FollowUp{desc.addBuffType} == FollowUp::Sign) {
    BattleSignSvc::AddSign(caster, SignCreateType::Caster, caster.objId, desc.addBuff, desc.addBuffTime, 1);
  } else if (FollowUp{desc.addBuffType} == FollowUp::Buff) {
    AddFollowUpBuff(context, caster);
  }
}

void FollowUpOnHero(const EffectContext& context, BattleHero& target) {
  const NewSpellEffectDesc& desc = context.desc;
  if (desc.addBuff <= 0) return;
  if (FollowUp{desc.addBuffType} == FollowUp::Sign) {
    // A sign is added without a roll; addBuffRate counts only for buffs.
    AddFollowUpSign(context, target);
  } else if (FollowUp{desc.addBuffType} == FollowUp::Buff && !IsResisted(context, &target, desc.addBuffRate)) {
    AddFollowUpBuff(context, target);
  }
}

void ApplyToHero(const IEffect& effect, const EffectContext& context, BattleHero& target) {
  SpellCastParam& cast = context.castParam;
  BATTLE_TRACE(context.battle,
               "BattleSpellSvc.DoSpellEffect caster {0}-{1} castSeq {2} spell {3} hitIdx {4} target {5}-{6}",
               context.caster.objId, context.caster.DescId, cast.CastSeq, cast.SpellId(), context.hitIdx, target.objId,
               target.DescId);
  effect.DoEffect(context, target);
  // Runs after the effect, with a roll of its own: the row's effectRate has already been passed,
  // and addBuffRate is tested separately.
  FollowUpOnHero(context, target);
  cast.spellObj->AddEffectTarget(target);
  // Cleared only after the effect and its follow-up, so the first hero struck still finds the flag
  // set while both run. Targets that resist, are immune or are mere positions leave it alone.
  if (cast.bullet) cast.bullet->firstHitTarget = false;
}

void ApplyToTarget(const IEffect& effect, const EffectContext& context, const EffectTarget& target) {
  Ptr<BattleHero> hero = target.hero;
  CheckBodyChangeTarget(hero, context.desc, context.caster, context.castParam);
  // The roll comes before the immunity check, so an immune target can still raise EffectBeRes on
  // the caster.
  if (IsResisted(context, hero, context.desc.effectRate) || IsImmune(context, hero)) return;

  // The row's type is asked as well as the target's: a PositionCasterCond row acts on the point
  // even when the target names a hero.
  if (EffectTargetType{context.desc.targetType} == EffectTargetType::PositionCasterCond ||
      target.targetType == EffectTargetType::Position) {
    ApplyAtPosition(effect, context, target);
  } else if (hero) {
    ApplyToHero(effect, context, *hero);
  } else {
    BattleLogExtension::Error(
        context.battle, "BattleSpellSvc.DoSpellEffect castSeq {0} spell {1} hitIdx {2} invalid target type {3}",
        context.castParam.CastSeq, context.castParam.SpellId(), context.hitIdx, target.targetType);
  }
}

// The list is `earlier` itself unless the row reuses it; then it is `own`.
EffectTargetList& SelectSpellRowTargets(const EffectContext& context, const BattleSpell& spell, EarlierTargets& earlier,
                                        EffectTargetList& own) {
  const NewSpellEffectDesc& desc = context.desc;
  SpellCastParam& cast = context.castParam;
  switch (EffectTargetType{desc.targetType}) {
    case EffectTargetType::None:
      // Returned by reference on purpose. What the caller then strikes from the list, such as
      // targets that dodge, is also missing for later rows that reuse it.
      return earlier.emplace(SelectEffectTargetByAttackTarget(context.battle, context.caster, desc,
                                                              cast.attackTargetList.get(), cast, spell));
    case EffectTargetType::UseLastEffectTarget:
      // A list that exists but is empty is still reused and gives no targets; only when no row has
      // chosen yet is a selection made. That selection stays in `own`, so a second row of this
      // type selects again.
      own = earlier ? WithoutTheDead(*earlier) : TargetSelectSvc::SelectEffectTarget(context.battle, cast, desc);
      return own;
    default: return earlier.emplace(TargetSelectSvc::SelectEffectTarget(context.battle, cast, desc));
  }
}

// With a condition, only the first attack target is considered.
EffectTargetList BuffAttackTargets(const EffectContext& context) {
  const NewSpellEffectDesc& desc = context.desc;
  const auto attackTargets = context.castParam.attackTargetList;
  if (!attackTargets || attackTargets->empty()) return {};
  // Without a condition the whole attack list is copied, so changes to the row's targets do not
  // reach the cast.
  if (desc.targetCond == 0 && desc.targetCondMulti == 0) return *attackTargets;
  // The condition is tested on heroes, so a first entry that is only a point gives no targets.
  if (!attackTargets->front()->hero) return {};

  HeroList heroes{attackTargets->front()->hero};
  TargetSelectSvc::SelectByTargetCond(context.battle, context.caster, desc, heroes, &context.castParam);
  EffectTargetList targets;
  for (const auto hero : heroes) {
    targets.push_back(TargetSelectSvc::BattleHeroToEffectTarget(hero, EffectTargetType::None));
  }
  return targets;
}

// As for a spell's row, except that reused targets include the dead.
EffectTargetList& SelectBuffRowTargets(const EffectContext& context, EarlierTargets& earlier, EffectTargetList& own) {
  const EffectTargetType type{context.desc.targetType};
  if (type == EffectTargetType::None) return earlier.emplace(BuffAttackTargets(context));
  // Copied into `own` so that this row cannot change what later rows reuse. When nothing was
  // chosen before, the selection below becomes the earlier list, unlike for a spell's row.
  if (type == EffectTargetType::UseLastEffectTarget && earlier) return own = *earlier;
  return earlier.emplace(TargetSelectSvc::SelectEffectTarget(context.battle, context.castParam, context.desc));
}

// False when no row belongs to the hit.
bool RunSpellRows(BattleObj& battle, BattleHero& caster, BattleSpell& spell, SpellCastParam& cast, int32_t hitIndex,
                  uint32_t activeFlag) {
  const auto rows = spell.newSpellEffectDescGroup;
  EarlierTargets earlier;
  bool anyRow = false;
  bool anyTarget = false;
  for (const auto& [effectNo, desc] : *rows) {
    // For a spell an activeFlag of 0 lets every row through; otherwise the row's number must be
    // among the set bits.
    if (!RunsInHit(*desc, hitIndex) || (activeFlag != 0 && !HasBit(activeFlag, desc->effectNo))) continue;
    anyRow = true;

    // Made anew for each row, because `targets` may refer to it until the row is done.
    EffectTargetList own;
    EffectTargetList& targets = SelectSpellRowTargets({battle, caster, cast, hitIndex, *desc}, spell, earlier, own);
    // Recorded before dodging is settled, so the statistics still see the targets that are about
    // to dodge.
    BattleStatisticSvr::OnSpellEffect(battle, cast, spell, targets);
    FlitSpellTargetDodge(battle, cast, targets, *desc);
    // The row has counted as belonging to the hit by now, so a hit whose targets all dodged is not
    // traced as one without effect.
    if (targets.empty()) continue;
    anyTarget = true;
    DoSpellEffect(battle, cast, targets, hitIndex, *desc);
  }
  // Left until the rows are done, so that one bullet serves them all, and skipped when the hit
  // found no target.
  if (anyTarget && cast.bullet) DestroyBulletAfterHit(battle, cast);
  return anyRow;
}

}  // namespace

bool CheckNeedDoEffectByIndex(const NewSpellEffectDesc& desc, int32_t hitIndex) {
  switch (HitSelection{desc.hitIdxType}) {
    // A list of 1, 3 runs in those two hits, and a first entry of 0 means every hit.
    case HitSelection::Listed: return desc.hitIdx[0] == 0 || Contains(desc.hitIdx, hitIndex);
    // Both comparisons are strict: with 3 as the bound, Before takes hit 2 but not 3, and After
    // begins at 4.
    case HitSelection::Before: return hitIndex < desc.hitIdx[0];
    case HitSelection::After: return hitIndex > desc.hitIdx[0];
    case HitSelection::Ranges: return IsInHitRanges(desc.hitIdx, hitIndex);
    default: return false;
  }
}

void DoSpellEffect(BattleObj& battle, BattleSpell& spell, SpellCastParam& castParam, int32_t hitIndex,
                   uint32_t activeFlag) {
  BattleHero& caster = *castParam.caster;
  if (!castParam.spellObj) {
    BattleLogExtension::Error(battle, "BattleSpellSvc.DoSpellEffect caster {0}-{1} no SpellObj", caster.objId,
                              caster.DescId);
    return;
  }

  // Only spells marked with deadEffect go on regardless of the caster's death. A broken hit
  // applies no row and ends in the trace below.
  if (!spell.deadEffect && IsBrokenByDeath(caster, castParam)) {
    BATTLE_TRACE(battle, "BattleSpellSvc.DoSpellEffect caster {0}-{1} hitIndex {2} break spell on die", caster.objId,
                 caster.DescId, hitIndex);
  } else if (RunSpellRows(battle, caster, spell, castParam, hitIndex, activeFlag)) {
    return;
  }
  BATTLE_TRACE(battle, "BattleSpellSvc.DoSpellEffect caster {0}-{1} spell {2} lv {3} no Effect", caster.objId,
               caster.DescId, spell.DescId, spell.Level);
}

void DoSpellBuffEffect(BattleObj& battle, SpellCastParam& castParam, int32_t hitIndex, uint32_t activeFlag) {
  BattleHero& caster = *castParam.caster;
  const auto buff = castParam.spellObj;
  if (!buff) {
    BattleLogExtension::Error(battle, "BattleSpellSvc.DoSpellBuffEffect caster {0}-{1} no SpellObj", caster.objId,
                              caster.DescId);
    return;
  }

  EarlierTargets earlier;
  bool anyRow = false;
  // Rows are looked up by number, so they must be numbered from 0 without gaps. With rows 0, 1 and
  // 3 the count is 3: number 2 is logged as an error and 3 is not reached.
  for (int32_t effectNo = 0; effectNo < Count(*buff->newSpellEffectDescGroup); ++effectNo) {
    const auto desc = buff->newSpellEffectDescGroup->Find(effectNo);
    if (!desc) {
      BattleLogExtension::Error(battle, "BattleSpellSvc.DoSpellBuffEffect buff {0} lv {1} no effect {2}", buff->DescId,
                                buff->Level, effectNo);
      continue;
    }
    // Unlike for a spell, an activeFlag of 0 runs no row here; each row needs its bit.
    if (!RunsInHit(*desc, hitIndex) || !HasBit(activeFlag, effectNo)) continue;
    anyRow = true;

    EffectTargetList own;
    EffectTargetList& targets = SelectBuffRowTargets({battle, caster, castParam, hitIndex, *desc}, earlier, own);
    if (!targets.empty()) DoSpellEffect(battle, castParam, targets, hitIndex, *desc);
    // Counted even when the row found no targets, since the count follows executions and not
    // successes.
    IncBuffExecCount(battle, *buff, *desc);
  }
  if (!anyRow) {
    BATTLE_TRACE(battle, "BattleSpellSvc.DoSpellBuffEffect caster {0}-{1} spell {2} lv {3} no Effect", caster.objId,
                 caster.DescId, buff->DescId, buff->Level);
  }
}

void DoSpellEffect(BattleObj& battle, SpellCastParam& castParam, EffectTargetList& targets, int32_t hitIdx,
                   const NewSpellEffectDesc& desc) {
  if (EffectType{desc.effectType} == EffectType::None) return;
  const auto effect = EffectMgr::GetEffect(desc.effectType);
  if (!effect) {
    BattleLogExtension::Error(battle,
                              "BattleSpellSvc.DoSpellEffect castSeq {0} spell {1} index {2} invalid effect type {3}",
                              castParam.CastSeq, castParam.SpellId(), desc.effectNo, desc.effectType);
    return;
  }
  BattleHero& caster = *castParam.caster;
  // The condition is about the caster, so it is tested once and stops the whole row, not single
  // targets.
  if (EffectTargetType{desc.targetType} == EffectTargetType::PositionCasterCond &&
      !BattleHeroSvc::CheckConditionInterface(battle, caster, desc)) {
    return;
  }

  // Declared here because `list` may refer to it and must stay valid to the end of the loop.
  EffectTargetList expanded;
  const EffectTargetList& list = CheckTargetIsBigBodySummon(desc, targets, castParam, expanded);
  BATTLE_TRACE(battle, "BattleSpellSvc.DoSpellEffect castSeq {0} spell {1} hitIdx {2} {3}", castParam.CastSeq,
               castParam.SpellId(), hitIdx, EffectType{desc.effectType});
  // Set before the first target is treated, so effects can read the full number. Targets that then
  // resist or prove immune are included.
  castParam.effectTargetCount = Count(list);
  for (int32_t i = 0; i < Count(list); ++i) {
    // The entry is copied and the size is read again on each pass, so the loop does not hold on to
    // a place in a list that effects might change.
    const auto target = list[i];
    ApplyToTarget(*effect, {battle, caster, castParam, hitIdx, desc}, *target);
  }
}

// The rate is in thousandths and grows with the caster's hit and shrinks with the target's
// resistance. With a base of 1000, a hit of 200 and a resistance of 500, a rate of 500 becomes 500
// * 1200 / 1500 = 400, so a roll below 400 succeeds. A null target has no resistance.
bool CheckSpellHit(BattleObj& battle, const BattleHero& caster, Ptr<const BattleHero> target, int32_t rate,
                   bool ignoreHit) {
  if (!ignoreHit) {
    const int32_t base = battle.battleParam->spellHitParam;
    const auto hit = static_cast<int32_t>(BattleHeroExt::GetProp(caster, CSPropIDType::SpellHit));
    const auto resistance = static_cast<int32_t>(target ? BattleHeroExt::GetProp(*target, CSPropIDType::SpellRes) : 0);
    // Guards the division: a divisor of 0 or less would make no sense as a chance, so the effect
    // lands.
    if (base + resistance < 1) return true;
    rate = Div(rate * (base + hit), base + resistance);
  }
  // A rate of 1000 or more succeeds without drawing a number, which matters because the battle's
  // random sequence then does not advance.
  return rate >= PerMille || battle.Random.Next(PerMille) < rate;
}

Shared<EffectTrigger> CreateEffectTrigger(Ptr<BattleHero> caster, Ptr<BattleHero> target, SpellCastParam& castParam,
                                          int32_t hitIdx) {
  auto trigger = MakeShared<EffectTrigger>();
  trigger->triggerCaster = caster;
  trigger->triggerTarget = target;
  trigger->triggerHitIdx = hitIdx;
  trigger->triggerSpellCastParam = Share(castParam);
  // The hero picked when the spell was cast; triggerTarget is the one this trigger concerns, and
  // the two can differ when a spell strikes several.
  trigger->triggerCastTarget = castParam.selectTarget;
  trigger->triggerSpellCastSeq = castParam.CastSeq;
  trigger->triggerSpellId = castParam.SpellId();
  trigger->triggerSpellLevel = castParam.SpellLevel();
  trigger->triggerSpellType = castParam.SpellObjType();
  trigger->triggerSpellTag = castParam.SpellTag();
  trigger->triggerSpellRangeType = castParam.SpellRangeType();
  trigger->triggerSpecialEffectTag = castParam.SpecialEffectTag();
  return trigger;
}

Shared<EffectArgs> CreateEffectArgsIfNull(BattleObj& battle, ISpellObj& spellObj, int32_t effectIdx,
                                          int32_t effectType) {
  for (const auto& args : spellObj.EffectArgs) {
    if (args->index != effectIdx) continue;
    // Index and type must both agree. Arguments kept for another effect type are not reused; the
    // clash is logged and new ones are made.
    if (args->effectType == effectType) return args;
    BattleLogExtension::Error(battle,
                              "BattleSpellSvc.CreateEffectArgsIfNull spell {0} idx {1} old {2} new {3} not match",
                              spellObj.DescId, effectIdx, args->effectType, effectType);
    break;
  }
  return spellObj.NewEffectArgs(effectIdx, effectType);
}

// Counts one execution of a row and lifts the buff's own count to the highest among its rows.
// After rows with 3 and 5 executions the buff stands at 5, not 8. For an object that is not a
// buff, only the row's count changes.
void IncBuffExecCount(BattleObj& battle, ISpellObj& spellObj, const NewSpellEffectDesc& desc) {
  const auto args = CreateEffectArgsIfNull(battle, spellObj, desc.effectNo, desc.effectType);
  ++args->execCount;
  const auto buff = spellObj.asBuff();
  if (!buff || buff->execCount >= args->execCount) return;

  buff->execCount = args->execCount;
  BATTLE_TRACE(battle, "BattleSpellSvc.IncBuffExecCount buff {0} effect {1}-{2} exeCount {3}", buff->DescId,
               desc.effectNo, desc.effectType, buff->execCount);
}

void DestroyBulletAfterHit(BattleObj& battle, SpellCastParam& castParam) {
  const auto bullet = castParam.bullet;
  if (!bullet) {
    BattleLogExtension::Error(battle, "BattleSpellSvc.DestroyBulletAfterHit caster {0}-{1} spell {2} no bullet",
                              castParam.CasterId(), castParam.caster->DescId, castParam.SpellId());
    return;
  }
  if (!bullet->_isDestroyAfterHit) return;

  // Only a mark is set here, so the bullet stays usable for the code that is still working on this
  // hit.
  bullet->_needDestroy = true;
  BATTLE_TRACE(battle, "BattleSpellSvc.DestroyBulletAfterHit spell {0} bullet {1} needDestroy", castParam.SpellId(),
               bullet->_objId);
}

// Holds only for a target that is neither the caster's friend nor a system NPC.
bool WhetherDamageTriggerEffect(const BattleHero& caster, const BattleHero& target) {
  return !BattleHeroSvc::CheckIsFriend(caster, target) && !BattleHeroSvc::IsSystemNpc(target);
}

}  // namespace Brask::BattleSpellSvc
