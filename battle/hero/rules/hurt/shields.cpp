/*
 * Spends shield points on incoming damage, and fills shields from damage dealt, overflowing heals
 * and overflowing life steal. A shield is a buff with its points in shieldRemain, its ceiling in
 * shieldMax and the worth of one layer in shieldLayerMax. Absorbing lowers the points and then
 * takes off the layers they no longer cover, or the whole buff at 0. The filling functions find or
 * add the buff, raise its points and announce the gain through one helper, which sends an output
 * record and books the statistics. Rates are per mille.
 */
#include "battle/hero/rules/hurt/shields.h"

#include <algorithm>

#include "battle/buff/effect/shield/shield.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hurt/absorbing_buffs.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/io/statistics.h"
#include "core/base/arith.h"

namespace Brask::BattleHeroSvc {
namespace {

// The layers that a shield's points no longer cover.
int64_t UncoveredLayers(const BattleHero& caster, const BattleHero& target, const BattleBuff& shield) {
  // Without a layer size there is nothing to divide by, so this logs the shield and reports no
  // layer to remove.
  if (shield.shieldLayerMax < 1) {
    BattleLogExtension::Error(
        target.Battle,
        "BattleHeroSvc.DoShieldBuffAbsorbDamage shieldLayerMax is 0 caster {0}-{1} target {2}-{3} "
        "buff {4}-{5} shieldRemain  {6} shieldMax {7}",
        caster.objId, caster.DescId, target.objId, target.DescId, shield.objId, shield.DescId, shield.shieldRemain,
        shield.shieldMax);
    return 0;
  }
  // A layer that is partly used still counts as covered. With 5 layers of 100 and 250 points left,
  // 2 full layers and 1 part layer stay, so 2 are uncovered. The result can be negative when the
  // points outnumber the layers.
  const bool partLayer = Rem(shield.shieldRemain, shield.shieldLayerMax) != 0;
  return shield.Layer - (Div(shield.shieldRemain, shield.shieldLayerMax) + (partLayer ? 1 : 0));
}

// Passes over buffs marked needRemove, which can still be in the list; null when nothing matches.
template <class Predicate>
Shared<BattleBuff> FirstLive(const BuffList& buffs, Predicate matches) {
  for (const auto& buff : buffs) {
    if (!buff->needRemove && matches(*buff)) return buff;
  }
  return nullptr;
}

// A single point is never reduced.
int64_t ReducedShield(const BattleHero& hero, int64_t points) {
  const int64_t rate = BattleHeroExt::GetProp(hero, CSPropIDType::ReductionShieldRate);
  // A rate of 300 turns 1000 points into 700. The result is rounded down, so 2 points at a rate of
  // 600 become 0.
  return points > 1 && rate > 0 ? (PerMille - rate) * points / PerMille : points;
}

void AnnounceGain(BattleObj& battle, BattleHero& caster, BattleHero& target, BattleBuff& shield, int64_t gain) {
  const auto record = BuffEffectShield::MakeShieldData(caster, target, shield, gain);
  BattleObjExt::NotifyHurtOutput(battle, *record);
  // Books the change held in the record, not `gain` itself, and credits it to the caster.
  BattleStatisticSvr::OnAddShield(caster, shield.SpellId(), record->chgShield);
}

// Tests whether the overflow is worth at least one point before any buff is added. At a rate of
// 50, an overflow of 19 gives 950 and earns nothing, while 20 gives 1000 and earns one point.
bool EarnsShield(int64_t overflow, int32_t transRate) { return overflow >= 1 && overflow * transRate >= PerMille; }

// Keeps the cast number of the source but puts the rule's buff in as the spell. The target is left
// for the caller to set.
Shared<SpellCastParam> OverflowCast(const SpellCastParam& source, BattleHero& caster,
                                    const Shared<BattleBuff>& srcBuff) {
  const auto cast = MakeShared<SpellCastParam>(source.CastSeq);
  cast->caster = &caster;
  cast->spellObj = srcBuff;
  return cast;
}

// Makes the shield one layer of `cap` points, or without a cap of all that it is offered, and fills it.
void TopUp(BattleBuff& shield, int64_t points, int64_t cap) {
  const int64_t offered = shield.shieldRemain + points;
  // With 300 points held, 500 offered and a cap of 600, the shield ends at 600 of 600 and 200
  // points are lost. Without a cap it ends at 800 of 800.
  shield.shieldMax = cap >= 1 ? cap : offered;
  // One layer spans the whole ceiling, so UncoveredLayers finds that layer covered for as long as
  // a point is left.
  shield.shieldLayerMax = shield.shieldMax;
  shield.shieldRemain = std::min(offered, shield.shieldMax);
  shield.shieldType = 0;
}

}  // namespace

// Leaves in `damage` what the shields could not take, and writes the loss to chgShield as a
// negative number.
void DoShieldBuffAbsorbDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                              int32_t hitIdx, HurtDataOne& hurt, int64_t& damage) {
  const auto removeLayers = [&](BattleBuff& shield, int64_t layers) {
    const auto trigger = AbsorbingBuffs::DrainTrigger(caster, target, castParam, hitIdx, shield);
    SpellBuffSvc::RemoveBuffObj(battle, target, shield, static_cast<int32_t>(layers), BuffRemoveEvent::SpellRemove,
                                castParam.SpellId(), hitIdx, trigger.get());
  };

  while (damage >= 1) {
    const auto shield = AbsorbingBuffs::FirstWithPoints(target.shieldBuff, &BattleBuff::shieldRemain);
    if (!shield) return;

    const int64_t absorbed = std::min(damage, shield->shieldRemain);
    damage -= absorbed;
    shield->shieldRemain -= absorbed;
    // The points are already at 0 when the buff is removed. The loop then goes on to the next
    // shield with what is left of the damage.
    if (shield->shieldRemain == 0) {
      hurt.chgShield -= absorbed;
      removeLayers(*shield, SpellBuffSvc::AllLayers);
      continue;
    }

    // This drops the part of the shields that broke before; recorded battles depend on it.
    hurt.chgShield = -absorbed;
    // A shield that keeps points has taken the rest of the damage, so this is the last pass of the
    // loop.
    if (const int64_t layers = UncoveredLayers(caster, target, *shield); layers > 0) removeLayers(*shield, layers);
  }
}

// Adds points to a shield that the caster already has; it never creates one. It needs a hit that
// took hit points, hence the test for a negative chgHp.
void DoDmgTransShield(BattleObj& battle, BattleHero& caster, const HurtDataOne& hurt) {
  if (!caster.doDmgToShield || hurt.chgHp >= 0) return;
  const auto source =
      FirstLive(caster.buffList, [](const BattleBuff& buff) { return buff.causeDmgAddShieldBuffId >= 1; });
  if (!source || source->causeDmgAddShieldRate <= 0) return;

  // The damage in the record is expected to be negative by now: -2000 at a rate of 100 earns 200.
  // A positive amount earns less than 1 and stops below.
  const int64_t earned = -(source->causeDmgAddShieldRate * hurt.damage) / PerMille;
  const auto shield = FirstLive(caster.shieldBuff,
                                [&](const BattleBuff& buff) { return buff.DescId == source->causeDmgAddShieldBuffId; });
  if (earned < 1 || !shield) return;

  // The pool takes only the low 32 bits; recorded battles depend on it.
  const int64_t gain = ReducedShield(caster, earned);
  shield->shieldRemain += static_cast<int32_t>(gain);
  shield->shieldMax += static_cast<int32_t>(gain);
  AnnounceGain(battle, caster, caster, *shield, gain);
}

void DoHealOverflow(BattleObj& battle, BattleHero& caster, BattleHero& target, const SpellCastParam& pCastParam,
                    int64_t overflowHeal) {
  const auto rule = caster.overflowHealShield;
  if (!rule || !EarnsShield(overflowHeal, rule->transRate)) return;

  const auto cast = OverflowCast(pCastParam, caster, rule->srcBuff);
  cast->selectTarget = &target;
  const auto shield = SpellEffectAddBuff::AddBuff(battle, caster, target, rule->buffId, 1, 1, 0, cast.get(), 1);
  // Stored before the check, so a failed add clears the rule's link to an earlier shield.
  rule->shieldBuff = shield;
  if (!shield) {
    BattleLogExtension::Error(battle, "BattleHeroSvc.DoHealOverflow AddBuff fail {0} caster {1} {2} target {3} {4}",
                              rule->buffId, caster.objId, caster.DescId, target.objId, target.DescId);
    return;
  }

  // With a shieldHeal rate the cap is worked out afresh on each overflow: 8000 initial hit points
  // at a rate of 250 give 2000. Otherwise maxSheild stays as it is.
  if (rule->shieldHeal > 0) {
    const BattleHero& measure = rule->maxShieldType != 0 ? target : caster;
    rule->maxSheild = BattleHeroExt::GetInitHpMax(measure) * rule->shieldHeal / PerMille;
  }
  // Read before TopUp overwrites it, so that only the growth is announced. A shield at 1900 that
  // is offered 300 under a cap of 2000 announces 100.
  const int64_t old = shield->shieldRemain;
  TopUp(*shield, overflowHeal * rule->transRate / PerMille, rule->maxSheild);
  if (shield->shieldRemain > old) AnnounceGain(battle, caster, target, *shield, shield->shieldRemain - old);
  BATTLE_TRACE(battle, "BattleHeroSvc.DoHealOverflow caster {0}-{1} target {2}-{3} overflow {4} shield {5}",
               caster.objId, caster.DescId, target.objId, target.DescId, overflowHeal, shield->shieldRemain);
}

// Shields the caster itself. Unlike the heal rule it takes the cap as it stands, and it applies
// the shield reduction.
void DoLifeStealOverflow(BattleObj& battle, BattleHero& caster, const SpellCastParam& pCastParam,
                         int64_t overflowSteal) {
  const auto rule = caster.overflowStealShield;
  if (!rule || !EarnsShield(overflowSteal, rule->transRate)) return;

  const auto cast = OverflowCast(pCastParam, caster, rule->srcBuff);
  const auto shield = SpellEffectAddBuff::AddBuff(battle, caster, caster, rule->buffId, 1, 1, 0, cast.get(), 1);
  rule->shieldBuff = shield;
  if (!shield) {
    BattleLogExtension::Error(battle, "BattleHeroSvc.DoLifeStealOverflow AddBuff fail {0} hero {1} {2}", rule->buffId,
                              caster.objId, caster.DescId);
    return;
  }

  // The points carried over are reduced again; recorded battles depend on it.
  const int64_t old = shield->shieldRemain;
  TopUp(*shield, overflowSteal * rule->transRate / PerMille, rule->maxSheild);
  shield->shieldRemain = ReducedShield(caster, shield->shieldRemain);
  // The reduction can leave fewer points than before, and then nothing is announced. At a rate of
  // 200, 400 held plus 20 earned become 336.
  if (shield->shieldRemain > old) AnnounceGain(battle, caster, caster, *shield, shield->shieldRemain - old);
  BATTLE_TRACE(battle, "BattleHeroSvc.DoLifeStealOverflow caster {0}-{1} overflow {2} shield {3}", caster.objId,
               caster.DescId, overflowSteal, shield->shieldRemain);
}

}  // namespace Brask::BattleHeroSvc
