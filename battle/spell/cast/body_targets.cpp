/*
 * Maps effect targets between large creatures and their body units. `CheckTargetIsBigBodySummon`
 * handles a whole list and may add units to it, while `CheckBodyChangeTarget` handles one target
 * and turns a unit back into its owner. For repeated hits the latter also picks the unit that
 * comes next. The units already picked are remembered in the effect arguments of the running cast
 * or buff, under the owner's object id.
 */
#include "battle/spell/cast/body_targets.h"

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/vocabulary.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/target_select.h"
#include "config/battle/spell_effect_desc.h"
#include "core/containers/list.h"

namespace Brask::BattleSpellSvc {
namespace {

Shared<EffectTarget> AsTarget(Ptr<BattleHero> unit, const NewSpellEffectDesc& desc) {
  return TargetSelectSvc::BattleHeroToEffectTarget(unit, EffectTargetType{desc.targetType});
}

// Each unit goes directly behind its owner, so they end up in reverse order.
EffectTargetList DoOnceEffectBody(const NewSpellEffectDesc& desc, EffectTargetList& targets) {
  // The insertions go into a copy, because inserting into `targets` would disturb the loop over
  // it.
  EffectTargetList expanded = targets;
  for (const auto& target : targets) {
    if (!target->hero || target->hero->heroType != HeroType::Summon) continue;
    // Looked up anew for each target, since earlier units shift the later ones. Targets A and B,
    // where A has units a1 and a2, become A, a2, a1, B, so B is then at index 3 and no longer at
    // 1.
    const int32_t behindOwner = IndexOf(expanded, target) + 1;
    for (const auto unit : target->hero->Body) expanded.insert(expanded.begin() + behindOwner, AsTarget(unit, desc));
  }
  targets.clear();
  return expanded;
}

void DoTriggerOnceEffect(const NewSpellEffectDesc& desc, EffectTargetList& targets, const SpellCastParam& cast) {
  const auto owner = cast.effectTrigger ? cast.effectTrigger->triggerTarget : nullptr;
  // Applies only when another effect triggered this one and its target is a large creature. The
  // units join the end of the list; the owner itself is not added.
  if (!owner || owner->BigBodySummonUnit <= 0) return;
  for (const auto unit : owner->Body) targets.push_back(AsTarget(unit, desc));
}

// The object id of the large creature that the target is or belongs to, or 0.
uint32_t GetTargetKey(const BattleHero& target) {
  // An owner and its units give the same key, so hits on any of them advance one common sequence.
  if (target.BigBodySummonUnit > 0) return target.objId;
  if (!target.isBodyHero) return 0;
  if (target.creator) return target.creator->objId;
  BattleLogExtension::Error(target.Battle, "BattleSpellSvc.CheckIsBodyOwn:error！ HeroBody Not Have creator");
  return 0;
}

Ptr<BattleHero> NextHero(const BattleHero& owner, int32_t index) {
  return index < Count(owner.Body) ? owner.Body[index] : nullptr;
}

Shared<EffectArgs> ArgsOfRow(ISpellObj& spellObj, const NewSpellEffectDesc& desc) {
  for (const auto& args : spellObj.EffectArgs) {
    // Number and type must both match, so two rows of one spell keep separate sequences.
    if (args->index == desc.effectNo && args->effectType == desc.effectType) return args;
  }
  return spellObj.NewEffectArgs(desc.effectNo, desc.effectType);
}

// Forces the row's next selection onto the next unit. After the last one, one selection is free.
void CheckIsBodyOwn(const BattleHero& target, const NewSpellEffectDesc& desc, ISpellObj& spellObj) {
  const auto args = ArgsOfRow(spellObj, desc);
  const uint32_t key = GetTargetKey(target);
  if (key == 0) return;

  std::list<uint32_t>& chosen = args->ArgListMap[key];
  const BattleHero& owner = target.isBodyHero ? *target.creator : target;
  // The count of units chosen so far is the index of the next. With three units, successive calls
  // force units 0, 1 and 2; the fourth finds none, forces nobody and clears the list, and the
  // fifth begins at unit 0 again.
  const auto next = NextHero(owner, Count(chosen));
  args->ForceNextEffectTarget = next ? next->objId : 0;
  if (next) {
    chosen.push_front(next->objId);
  } else if (chosen.size() == owner.Body.size()) {
    chosen.clear();
  }
}

// Only what hits repeatedly takes turns: the caster's running cast, whichever spell this is, or its own interval buff.
void DoEffectSpellOrBuff(const BattleHero& target, const NewSpellEffectDesc& desc, const BattleHero& caster,
                         const SpellCastParam& cast) {
  if (cast.Spell()) {
    const BattleSpellCastingInst& casting = caster.spellCastingInst;
    // With a single hit there is no later one to steer.
    if (casting._castParam && casting._needHitCount > 1) CheckIsBodyOwn(target, desc, *casting._castParam->spellObj);
  } else if (cast.Buff()) {
    const auto buff = SpellBuffSvc::GetBuff(caster, cast.SpellId());
    // The buff is looked up on the caster, so an interval buff that sits only on the target takes
    // no turns here.
    if (buff && buff->intervalConfig > 0 && buff->totalActiveEvent == BuffEffectEvent::Interval) {
      CheckIsBodyOwn(target, desc, *buff);
    }
  }
}

}  // namespace

const EffectTargetList& CheckTargetIsBigBodySummon(const NewSpellEffectDesc& desc, EffectTargetList& targets,
                                                   const SpellCastParam& castParam, EffectTargetList& expanded) {
  // The result refers to one of the caller's two lists and is not a copy, so both must stay alive
  // while it is used.
  const CountLargeSummoner rule{desc.CountLargeSummoner};
  if (rule == CountLargeSummoner::OnceEffectBody) return expanded = DoOnceEffectBody(desc, targets);
  if (rule == CountLargeSummoner::TriggerOnceEffect) DoTriggerOnceEffect(desc, targets, castParam);
  return targets;
}

void CheckBodyChangeTarget(Ptr<BattleHero>& target, const NewSpellEffectDesc& desc, BattleHero& caster,
                           const SpellCastParam& castParam) {
  const CountLargeSummoner rule{desc.CountLargeSummoner};
  // A target that neither has a body nor is part of one stays as it is.
  if (rule <= CountLargeSummoner::None || !target || (target->Body.empty() && !target->isBodyHero)) return;

  // Has to run before the swap below, which leaves `target` null when a unit has no creator.
  if (rule == CountLargeSummoner::MoreEffectByHitCount) DoEffectSpellOrBuff(*target, desc, caster, castParam);
  if (target->isBodyHero) target = target->creator;
}

}  // namespace Brask::BattleSpellSvc
