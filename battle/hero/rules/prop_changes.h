// The entry points through which buffs and spells change any property, and what follows from such a change.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleHeroSvc {

// The property that a change ended up in, and the amount that it now adds there.
struct PropContribution {
  int64_t propId = 0;
  int64_t realChange = 0;
};

// Applies maximum hit points, energy and anger by their own rules. For any other id it gives true: the caller is to
// apply `id`, which may have been changed. Without `spell`, the cast's spell object is used.
bool AddAnyProp(BattleHero& caster, BattleHero& addTarget, CSPropIDType& id, int64_t value, int64_t& realChange,
                SpellCastParam& castParam, bool hpChangeHeal, Ptr<ISpellObj> spell);

PropContribution AddPropByEveryIdFromBuff(CSPropIDType id, int64_t value, BattleBuff& buff, SpellCastParam& castParam,
                                          bool hpChangeHeal);

// The property id is 0 when the property has a rule of its own.
PropContribution AddPropByEveryIdFromSpell(CSPropIDType id, int64_t value, BattleHero& caster, BattleHero& target,
                                           SpellCastParam& castParam, bool hpChangeHeal);

// Moves a contribution to a new amount by applying the difference. The caches, both 0 at first, hold its property and
// its amount. Hit points follow a change of their maximum.
void AddProp(BattleObj& battle, BattleHero& caster, BattleHero& target, CSPropIDType propId, int64_t propNewVal,
             int64_t& propIdCache, int64_t& chgValueCache);

// The first buff with that tag, even one that has ended, or none.
Shared<BattleBuff> GetDamageDeviationBuff(const BattleHero& target);

// Sets the two ids only when `chgProp` feeds the maximum hit points.
void GetRelativePropAndMaxProp(CSPropIDType chgProp, CSPropIDType& propId, CSPropIDType& maxPropId);

// Shows the target's hit points to the view. `propId` is the current property that followed its maximum.
void NotifyHurtDataOnMaxPropChange(BattleHero& caster, BattleHero& target, CSPropIDType propId, int64_t chgVal);

// After a buff has changed a property: for the two that `IsPropChgTriggerEvent` names, the conversions and the event.
void OnAddProp(BattleHero& hero, CSPropIDType propId, int64_t chgVal, BattleBuff& buff, bool showCli);
bool IsPropChgTriggerEvent(CSPropIDType propId);

// Converts a gain from a friend's buff into timed gains of other properties.
void AddExtraProp(BattleHero& hero, CSPropIDType propId, int64_t chgVal, BattleBuff& buff, bool showCli);
int32_t GetShowBuffIdByPropId(CSPropIDType propId);

}  // namespace Brask::BattleHeroSvc
