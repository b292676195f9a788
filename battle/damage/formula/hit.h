// The parties to one calculation, and the ways in which the formulas read their properties.
#pragma once

#include "battle/damage/relative_props.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/spell/state/cast_param.h"

namespace Brask::BattleDamageCalc {

// A relative or extra read can draw and restart cooldowns, so each gets a statement of its own.
struct Hit {
  int64_t OfCaster(CSPropIDType id) const { return BattleHeroExt::GetProp(caster, id); }
  int64_t OfTarget(CSPropIDType id) const { return BattleHeroExt::GetProp(target, id); }

  int64_t RelativeOfCaster(CSPropIDType id) const {
    return GetRelativeProp(battle, caster, target, &castParam, PropSide::Caster, id);
  }
  int64_t RelativeOfTarget(CSPropIDType id) const {
    return GetRelativeProp(battle, caster, target, &castParam, PropSide::Target, id);
  }

  int64_t RelativeAndExtra(PropSide side, CSPropIDType id) const {
    const int64_t relative = GetRelativeProp(battle, caster, target, &castParam, side, id);
    return relative + GetExtraProp(battle, caster, target, castParam, side, id);
  }

  const ISpellObj& spellObj() const { return *castParam.spellObj; }

  BattleObj& battle;
  BattleHero& caster;
  BattleHero& target;
  SpellCastParam& castParam;
};

// The property that goes with the range type of a creature or spell. Without one it is `None`, which reads as 0.
template <class RangeType>
constexpr CSPropIDType ByRange(RangeType range, CSPropIDType melee, CSPropIDType remote) {
  if (range == RangeType::Melee) return melee;
  return range == RangeType::Remote ? remote : CSPropIDType::None;
}

}  // namespace Brask::BattleDamageCalc
