/*
 * Keeps rage as two hero properties, a value and a maximum, which the rage type selects. Reads go
 * straight to the property, while both writers first check that the type has the two ids, then
 * store the numbers and send an output. Only ChangeRage goes on to raise a buff event. Set the
 * maximum before adding rage, because gains are capped by it and a maximum of 0 lets none through.
 */
#include "battle/hero/rules/resource/rage_svc.h"

#include <algorithm>

#include "battle/buff/rules/buff_event.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/state/battle_obj.h"
#include "core/base/arith.h"

namespace Brask::BattleRageSvc {
namespace {

bool HasProps(RageType rageType) {
  return HeroProp::IsValidProp(GetValuePropId(rageType)) && HeroProp::IsValidProp(GetMaxPropId(rageType));
}

// Only the report depends on this switch; the callers have already stored the new values.
void Notify(BattleObj& battle, const RageChangeOutput& output) {
  if (OutputsOn()) BattleObjExt::SendOutput(battle, BattleIOType::HeroRageChange, output);
}

}  // namespace

// A new rage type needs an entry here and in GetMaxPropId, since HasProps refuses a type with only
// one valid id.
CSPropIDType GetValuePropId(RageType rageType) {
  return rageType == RageType::ZhenQi ? CSPropIDType::ZhenQi : CSPropIDType::None;
}

CSPropIDType GetMaxPropId(RageType rageType) {
  return rageType == RageType::ZhenQi ? CSPropIDType::ZhenQiMax : CSPropIDType::None;
}

int64_t GetRageValue(const BattleHero& hero, RageType rageType) {
  return BattleHeroExt::GetProp(hero, GetValuePropId(rageType));
}

int64_t GetRageMax(const BattleHero& hero, RageType rageType) {
  return BattleHeroExt::GetProp(hero, GetMaxPropId(rageType));
}

// A value of 30 with a maximum of 120 gives 250. Without a positive maximum the rate is 0, which
// also avoids dividing by 0.
int32_t GetRageRate(const BattleHero& hero, RageType rageType) {
  const int64_t max = GetRageMax(hero, rageType);
  return max < 1 ? 0 : static_cast<int32_t>(Div(GetRageValue(hero, rageType) * PerMille, max));
}

void SetRageMax(BattleHero& hero, RageType rageType, int64_t valueMax) {
  BattleObj& battle = *hero.Battle;
  if (!HasProps(rageType)) {
    BattleLogExtension::Error(battle, "BattleRageSvc.SetRageMax propId error type:{0}", rageType);
    return;
  }

  // Read before anything is written, because both the comparison below and the output need the
  // earlier value.
  const int64_t old = GetRageValue(hero, rageType);
  if (const int64_t oldMax = GetRageMax(hero, rageType); oldMax > 0) {
    BATTLE_TRACE(battle, "BattleRageSvc.SetRageMax max cover type:{0} old:{1} new:{2}", rageType, oldMax, valueMax);
  }
  BattleHeroExt::SetProp(hero, GetMaxPropId(rageType), valueMax);
  // A higher maximum leaves the value as it is. Going from 100 to 50 with a value of 80 stores 50
  // and reports 80 as the old rage.
  if (valueMax < old) {
    BattleHeroExt::SetProp(hero, GetValuePropId(rageType), valueMax);
    BATTLE_TRACE(battle, "BattleRageSvc.SetRageMax max change less nowValue type:{0} old:{1} new:{2}", rageType, old,
                 valueMax);
  }
  Notify(battle, {.heroObjId = hero.objId,
                  .rageType = ToInt(rageType),
                  .oldRage = old,
                  .newRage = GetRageValue(hero, rageType),
                  .maxRage = valueMax});
}

void ChangeRage(BattleHero& hero, int64_t chgValue, RageType rageType) {
  if (chgValue == 0 || !HasProps(rageType)) return;

  const int64_t old = GetRageValue(hero, rageType);
  const int64_t max = GetRageMax(hero, rageType);
  // Losses stop at 0 and gains at the maximum. At 80 of 100, adding 50 gives 100, and the change
  // passed on is 20, not 50.
  const int64_t value = chgValue < 0 ? std::max<int64_t>(old + chgValue, 0) : std::min(old + chgValue, max);
  // A gain on a full bar or a loss on an empty one ends here, with no output and no event.
  if (value == old) return;

  BattleObj& battle = *hero.Battle;
  BattleHeroExt::SetProp(hero, GetValuePropId(rageType), value);
  BATTLE_TRACE(battle, "BattleRageSvc.ChangeRage battle {0} hero {1} value {2} old {3} new {4} max {5} type {6}",
               battle.BattleId(), hero.objId, value - old, old, value, max, rageType);
  Notify(battle, {.heroObjId = hero.objId,
                  .rageType = ToInt(rageType),
                  .rageChg = value - old,
                  .oldRage = old,
                  .newRage = value,
                  .maxRage = max});
  // Comes last, so that buffs which react find the new value already stored.
  SpellBuffEvent::OnChangeRage(battle, hero, rageType, value - old);
}

}  // namespace Brask::BattleRageSvc
