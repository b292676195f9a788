// The fixture of the property effects: a caster on side A, and an owner on side B.
#pragma once

#include "battle/buff/rules/buff_activation.h"
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {

class PropEffectTest : public BuffTest {
 protected:
  using Prop = CSPropIDType;

  static constexpr int32_t Cri = ToInt(Prop::CriRate);
  static constexpr int32_t Power = ToInt(Prop::CriPower);
  static constexpr int32_t Hit = ToInt(Prop::SpellHit);
  static constexpr int32_t Atk = ToInt(Prop::Atk);

  // A buff from the caster whose rows run now, and again at each `Rerun`.
  Shared<BattleBuff> Give(BattleHero& hero, const EffectRows& rows, int32_t layers = 1) {
    const auto buff = scene.Buff(hero, {.layerMax = 10}, rows, {.caster = &caster, .layers = layers});
    EXPECT_EQ(buff->execCount, 1);
    return buff;
  }
  Shared<BattleBuff> Give(EffectType type, const std::vector<int32_t>& params, int32_t layers = 1) {
    return Give(owner, {Effect(type, params)}, layers);
  }

  void Rerun(BattleBuff& buff) { SpellBuffSvc::ActiveBuffEffect(scene.battle(), buff, Event::Create, 0, nullptr); }
  void Refresh(const BattleBuff& buff) { scene.AddBuff(*buff.owner, buff.DescId, {.caster = &caster}); }

  static int64_t CriOf(const BattleHero& hero) { return PropOf(hero, Prop::CriRate); }
  static void Set(BattleHero& hero, Prop id, int64_t value) { hero.prop.SetValue(id, value, true); }

  BattleHero& caster =
      scene.Hero({.hp = 2000, .atk = 1000, .def = 300, .props = {{Prop::SpellHit, 500}}, .x = 5000, .z = 10000});
  BattleHero& owner = scene.Monster({.hp = 10000, .atk = 1150, .def = 100, .x = 5000, .z = 14000});
};

}  // namespace Brask
