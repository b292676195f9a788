// The fixture of the buff effects: buffs that run once as they are given, or whenever the test says.
#pragma once

#include "battle/hero/rules/hero_state_svc.h"
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {

class BuffEffectScene : public BuffTest {
 protected:
  using Prop = CSPropIDType;
  using Type = EffectType;

  static constexpr int32_t kStacks = ToInt(BuffRelationType::AddLayer);

  // Runs as it is given, and again when it is given again.
  Shared<BattleBuff> Give(BattleHero& owner, Type type, const std::vector<int32_t>& params,
                          const SpellBuffDesc& row = {}, const BuffSpec& spec = {}) {
    return scene.Buff(owner, row, {Effect(type, params)}, spec);
  }

  // Runs only at each `Tick` of its owner.
  Shared<BattleBuff> GiveTicking(BattleHero& owner, Type type, const std::vector<int32_t>& params,
                                 const SpellBuffDesc& row = {}, const BuffSpec& spec = {}) {
    return Give(owner, type, params, On(Event::Win, 0, 0, row), spec);
  }
  void Tick(BattleHero& owner, Ptr<EffectTrigger> trigger = nullptr) { Raise(owner, Event::Win, 0, trigger); }

  // The hit points that one tick costs the victim.
  int64_t TickDamage(BattleHero& owner, Ptr<EffectTrigger> trigger = nullptr, Ptr<BattleHero> victim = nullptr) {
    const BattleHero& hit = victim ? *victim : owner;
    const int64_t before = HpOf(hit);
    Tick(owner, trigger);
    return before - HpOf(hit);
  }

  static SpellBuffDesc Tagged(BuffType2 tag, SpellBuffDesc row = {}) {
    row.buffType2[0] = ToInt(tag);
    return row;
  }
  static SpellBuffDesc OfType(BuffType type, SpellBuffDesc row = {}) {
    row.buffType = ToInt(type);
    return row;
  }

  static bool In(const BattleHero& hero, HeroStateID state) { return HeroStateSvc::IsInState(hero, state); }
  static int64_t HpMaxOf(const BattleHero& hero) { return BattleHeroExt::GetHpMax(hero); }
  void ExpectError(const std::string& text) { EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr(text))); }
};

}  // namespace Brask
