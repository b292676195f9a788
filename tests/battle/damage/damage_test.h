// The fixture of the damage tests.
#pragma once

#include "battle/damage/damage_calc.h"
#include "battle/io/console/gm_switches.h"
#include "battle/spell/condition/condition_type.h"
#include "tests/support/battle/scene.h"

namespace Brask {

// The spread is off, so a plain hit of `hero` on `foe` deals exactly its rate.
class DamageTest : public BattleTest {
 protected:
  using Prop = CSPropIDType;
  using Props = std::vector<std::pair<CSPropIDType, int64_t>>;

  static constexpr int32_t kEqual = 1;  // As the first parameter of a condition.

  DamageTest() { ILGmCmdSvc::gmcfg.closeDmgFloat = 1; }

  static void Set(BattleHero& creature, const Props& props) {
    for (const auto& [id, value] : props) creature.prop.SetValue(id, value, /*recalcProp=*/false);
  }

  static HurtDataOne Calc(SpellCastParam& with, SpellDamageType type = SpellDamageType::Physical, int64_t rate = 1000,
                          DamageCalSrcProp source = DamageCalSrcProp::Atk) {
    return *BattleDamageCalc::CalcDamage(*with.caster->Battle, *with.caster, *with.selectTarget, with, source, type,
                                         rate, /*canCri=*/true, /*isDot=*/false, {});
  }

  BattleHero& hero = scene.Hero({.hp = 5000, .atk = 1000, .x = 6000, .z = 10000});
  BattleHero& foe = scene.Monster({.hp = 1'000'000, .x = 6000, .z = 15000});
  Shared<SpellCastParam> cast = scene.CastParam(hero, &foe);
};

}  // namespace Brask
