/*
 * Adds up to five configured amounts to properties of the buff's owner, scaled by layers, and
 * takes them back when the buff ends. Each slot runs through DoProp into AddProp, which compares
 * the wanted amount with the one cached in the effect's arguments and applies the difference;
 * later runs, layer loss and removal all rely on those caches. When a property feeds the maximum
 * hit points, the current hit points are adjusted as well. Buffs tagged DamageDeviation share a
 * single ALLReductionDmgRate reduction, which the last of them to leave takes back.
 */
#include "battle/buff/effect/property/add_prop.h"

#include "battle/buff/effect/effect_trace.h"
#include "battle/buff/effect/property/prop_icons.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/prop_changes.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/effect/row_params.h"
#include "core/base/arith.h"

namespace Brask {
namespace {

using BattleHeroExt::GetHp;
using BattleHeroExt::GetHpMax;

// Each slot takes two row parameters and two arguments, so five slots use the indexes 0 to 9 of
// both.
constexpr int32_t kSlotCount = 5;

// Two parameters of the row, and the two caches that go with them.
struct Slot {
  // Slot 2, for example, reads the row parameters 4 and 5 and is bound to the arguments 4 and 5.
  Slot(const BuffEffectContext& context, int32_t index)
      : propId(ParamsOf(context.desc)[2 * index]),
        valuePerLayer(ParamsOf(context.desc)[2 * index + 1]),
        propIdCache(context.args.Arg(2 * index)),
        chgValueCache(context.args.Arg(2 * index + 1)) {}

  // Both caches are tested because AddProp notes the property before it knows whether any amount
  // will be applied. A negative amount counts as applied.
  bool Applied() const { return propIdCache > 0 && chgValueCache != 0; }

  int32_t propId;
  int32_t valuePerLayer;
  // References into the effect's arguments, so what AddProp and ResetProp write outlasts this
  // short-lived Slot, even a const one.
  int64_t& propIdCache;
  int64_t& chgValueCache;
};

// A change to such a property can move the maximum without a direct write to HpMax, so the current
// hit points have to be checked afterwards.
bool FeedsHpMax(CSPropIDType propId) { return HeroProp::IsRelatedPropNoCheck(propId, CSPropIDType::HpMax); }

// Buffs with this tag do not add up: they all hold the reduction that the first of them applied.
bool SharesReduction(const BattleBuff& buff, CSPropIDType propId) {
  return propId == CSPropIDType::ALLReductionDmgRate && buff.HasType2(BuffType2::DamageDeviation);
}

// WithValue asks for a buff that already carries a reduction to copy. Any also accepts a tagged
// buff whose value is still 0.
enum class Holder { Any, WithValue };

// Gives the first match in the order of the owner's list. Buffs marked for removal are passed
// over, so a reduction is never left to a buff that is itself on the way out.
Ptr<const BattleBuff> OtherReductionHolder(const BattleBuff& buff, Holder wanted) {
  for (const auto& other : buff.owner->buffList) {
    if (other->objId == buff.objId || other->needRemove || !other->HasType2(BuffType2::DamageDeviation)) continue;
    if (wanted == Holder::Any || other->DamageDeviationPropValue >= 1) return other.get();
  }
  return nullptr;
}

void ShowPropState(BattleObj& battle, BattleHero& hero, CSPropIDType propId) {
  if (propId == CSPropIDType::RemoteUndmgRate || propId == CSPropIDType::MeleeUndmgRate) {
    BattleIOSvc::OnHeroPropStateOutput(battle, hero, propId);
  }
}

// Gives the change of the hit points.
int64_t CutHpToMax(BattleHero& hero) {
  // With 900 hit points and a maximum of 800, the hit points become 800 and the result is -100. At
  // or below the maximum nothing is written.
  const int64_t excess = GetHp(hero) - GetHpMax(hero);
  if (excess <= 0) return 0;
  BattleHeroExt::SetProp(hero, CSPropIDType::Hp, GetHpMax(hero));
  return -excess;
}

// Needs the maximum as it was before the property changed. If a positive buff lifts it from 1000
// to 1200, 500 hit points become 700. A rise from another type of buff leaves the hit points
// alone, and a fall removes only what exceeds the new maximum.
void FollowHpMax(BattleObj& battle, const BattleBuff& buff, int64_t oldHpMax) {
  BattleHero& owner = *buff.owner;
  const int64_t rise = GetHpMax(owner) - oldHpMax;
  int64_t hpChange = 0;
  if (rise > 0 && buff.buffType == BuffType::Positive) {
    BattleHeroExt::AddProp(owner, CSPropIDType::Hp, rise);
    hpChange = rise;
  } else if (rise < 0) {
    hpChange = CutHpToMax(owner);
  }
  BATTLE_TRACE(battle, "BuffEffectAddProp.AddProp hero {0}-{1} buff {2} hpMax chg {3} hp chg {4}", owner.objId,
               owner.DescId, buff.DescId, rise, hpChange);
  BattleHeroSvc::NotifyHurtDataOnMaxPropChange(*buff.caster, owner, CSPropIDType::Hp, hpChange);
}

}  // namespace

void BuffEffectAddProp::DoProp(BattleObj& battle, BattleBuff& buff, const EffectArgs& args, int64_t addRate,
                               int32_t propId, int32_t valuePerLayer, int64_t& propIdCache, int64_t& chgValueCache,
                               int32_t slot) {
  // An empty slot ends here, before it can claim a cache or an icon.
  if (!HeroProp::IsValidProp(propId) || valuePerLayer == 0) return;
  // Three layers of 50 at an add rate of 1100 per mille give 150 * 1100 / 1000 = 165. Multiplying
  // before dividing keeps the fraction until the end.
  const int32_t allLayers = buff.Layer * valuePerLayer;
  AddProp(battle, buff, CSPropIDType{propId}, allLayers * addRate / PerMille, propIdCache, chgValueCache,
          /*doEffect=*/true, /*showCli=*/true);
  // The icon data gets the plain value for one layer, without the add rate.
  PropIconSvc::OnAddProp(buff.owner->propIconData, CSPropIDType{propId}, valuePerLayer, buff, args.index, slot);
}

void BuffEffectAddProp::AddProp(BattleObj& battle, BattleBuff& buff, CSPropIDType propId, int64_t propNewVal,
                                int64_t& propIdCache, int64_t& chgValueCache, bool doEffect, bool showCli) {
  BattleHero& owner = *buff.owner;
  // A cache of 0 is unclaimed, and the first run ties it to the property. A different property
  // later is refused, because the cached amount belongs to the first one and would be undone on
  // the wrong property.
  if (propIdCache == 0) propIdCache = ToInt(propId);
  if (propIdCache != ToInt(propId)) {
    BattleLogExtension::Error(battle, "BuffEffectAddProp.AddProp hero {0}-{1} buff {2} prop id {3} {4} not match",
                              owner.objId, owner.DescId, buff.DescId, propIdCache, ToInt(propId));
    return;
  }

  if (SharesReduction(buff, propId)) {
    // Another buff already applied the reduction, so this one copies the value and leaves the
    // property alone. Filling the cache still matters: it makes the slot count as applied, so
    // removal reaches ResetProp, where this buff may turn out to be the last holder.
    if (const auto holder = OtherReductionHolder(buff, Holder::WithValue)) {
      buff.DamageDeviationPropValue = holder->DamageDeviationPropValue;
      chgValueCache = holder->DamageDeviationPropValue;
      BATTLE_TRACE(battle, "BuffEffectAddProp.AddProp hero {0}-{1} buff {2} shares reduction {3} of buff {4}",
                   owner.objId, owner.DescId, buff.DescId, chgValueCache, holder->DescId);
      return;
    }
    buff.DamageDeviationPropValue = propNewVal;
  }

  // Read before the property changes, since FollowHpMax works from the rise or fall.
  const int64_t oldHpMax = GetHpMax(owner);
  // With 100 applied and 150 wanted, 50 is added. The cache moves only if the property accepted
  // the change, so an undo does not take back something that was never given.
  const int64_t difference = propNewVal - chgValueCache;
  if (difference != 0 && BattleHeroExt::AddProp(owner, propId, difference)) {
    chgValueCache = propNewVal;
    if (doEffect) BattleHeroSvc::OnAddProp(owner, propId, difference, buff, showCli);
    if (showCli && buff.needNotifyView == 1) {
      BattleObjExt::NotifyPropChangeOutput(battle, owner.objId, propId, difference);
    }
    ShowPropState(battle, owner, propId);
  }
  BATTLE_TRACE(battle, "BuffEffectAddProp.AddProp hero {0}-{1} buff {2} prop {3} amount {4} now {5}", owner.objId,
               owner.DescId, buff.DescId, propId, propNewVal, BattleHeroExt::GetProp(owner, propId));
  if (FeedsHpMax(propId)) FollowHpMax(battle, buff, oldHpMax);
}

void BuffEffectAddProp::ResetProp(BattleObj& battle, BattleBuff& buff, int64_t propIdCache, int64_t& chgValueCache) {
  if (chgValueCache == 0) return;
  BattleHero& owner = *buff.owner;
  const auto propId = static_cast<CSPropIDType>(propIdCache);

  if (SharesReduction(buff, propId)) {
    // While another tagged buff remains, the reduction stays on the property. If A applied 200 and
    // B copied it, A leaves without touching it and B later takes the 200 back.
    if (const auto holder = OtherReductionHolder(buff, Holder::Any)) {
      BATTLE_TRACE(battle, "BuffEffectAddProp.ResetProp hero {0}-{1} buff {2} leaves the reduction to buff {3}",
                   owner.objId, owner.DescId, buff.DescId, holder->DescId);
      return;
    }
    // The last holder undoes the shared value, whichever buff applied it.
    chgValueCache = buff.DamageDeviationPropValue;
  }

  BattleHeroExt::AddProp(owner, propId, -chgValueCache);
  ShowPropState(battle, owner, propId);
  // Undoing a bonus can leave the hit points above the lowered maximum. Undoing a penalty raises
  // the maximum but gives no hit points.
  if (const int64_t hpChange = FeedsHpMax(propId) ? CutHpToMax(owner) : 0; hpChange != 0) {
    BattleHeroSvc::NotifyHurtDataOnMaxPropChange(*buff.caster, owner, CSPropIDType::Hp, hpChange);
  }
  BATTLE_TRACE(battle, "BuffEffectAddProp.ResetProp hero {0}-{1} buff {2} prop {3} undone {4} now {5}", owner.objId,
               owner.DescId, buff.DescId, propId, chgValueCache, BattleHeroExt::GetProp(owner, propId));
  // Makes Slot::Applied false, so a second removal does not subtract the amount again.
  chgValueCache = 0;
}

void BuffEffectAddProp::DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const {
  BattleBuff& buff = context.buff;
  if (BattleHeroExt::IsDead(*buff.owner)) return TraceBuffEffect(context, "BuffEffectAddProp.DoEffectInner dead owner");

  int64_t addRate = PerMille;
  // A caster with a DoPositiveAddRate of 100 makes the rate 1100 per mille. Other types of buff
  // stay at exactly 1000.
  if (buff.buffType == BuffType::Positive) {
    addRate += BattleHeroExt::GetProp(*buff.caster, CSPropIDType::DoPositiveAddRate);
  }
  for (int32_t i = 0; i < kSlotCount; ++i) {
    const Slot slot(context, i);
    DoProp(context.battle, buff, context.args, addRate, slot.propId, slot.valuePerLayer, slot.propIdCache,
           slot.chgValueCache, i);
  }
  BattleObjExt::NotifyHeroHeadIcon(context.battle, *buff.owner);
}

void BuffEffectAddProp::RemoveEffectInner(const BuffEffectContext& context) const {
  TraceBuffEffect(context, "BuffEffectAddProp.RemoveEffectInner");
  for (int32_t i = 0; i < kSlotCount; ++i) {
    const Slot slot(context, i);
    // Slots that hold no amount are skipped, so a buff whose owner was dead when it ran has
    // nothing to undo.
    if (slot.Applied()) ResetProp(context.battle, context.buff, slot.propIdCache, slot.chgValueCache);
  }
  BattleHero& owner = *context.buff.owner;
  PropIconSvc::DoRemoveBuff(owner.propIconData, context.buff);
  BattleObjExt::NotifyHeroHeadIcon(context.battle, owner);
}

// `buff.Layer` is read as the number of layers that are left; `rmLayer` goes only to the trace.
// With 2 layers left at 50 each, AddProp brings the applied amount down to 100.
void BuffEffectAddProp::RemoveEffectByLayerInner(const BuffEffectContext& context, int32_t rmLayer) const {
  TraceBuffEffect(context, "BuffEffectAddProp.RemoveEffectByLayerInner", "rmLayer", rmLayer);
  for (int32_t i = 0; i < kSlotCount; ++i) {
    const Slot slot(context, i);
    // Without this, losing a layer could start a slot that was never applied.
    if (!slot.Applied()) continue;
    // The caster's add rate is lost here; recorded battles depend on it.
    const int32_t remaining = slot.valuePerLayer * context.buff.Layer;
    AddProp(context.battle, context.buff, CSPropIDType{slot.propId}, remaining, slot.propIdCache, slot.chgValueCache,
            /*doEffect=*/false, /*showCli=*/false);
  }
}

BRASK_EFFECT(BuffEffectAddProp);

}  // namespace Brask
