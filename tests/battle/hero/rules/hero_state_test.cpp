#include "battle/hero/rules/hero_state_svc.h"
#include "tests/battle/hero/rules/creature_test.h"

namespace Brask {
namespace {

using namespace HeroStateSvc;
using testing::ElementsAre;

class HeroStateTest : public CreatureTest {};

TEST_F(HeroStateTest, AStateLastsUntilItsLastSourceEnds) {
  auto& hero = scene.Hero();
  scene.ClearOutputs();
  EXPECT_FALSE(AddState(hero, HeroStateID::Max));
  SubState(hero, HeroStateID::Frozen);

  AddState(hero, HeroStateID::Frozen);
  AddState(hero, HeroStateID::Frozen);
  SubState(hero, HeroStateID::Frozen);
  EXPECT_TRUE(IsInControlState(hero));
  SubState(hero, HeroStateID::Frozen);
  EXPECT_FALSE(IsInControlState(hero));

  constexpr auto kStop = BattleIOType::HeroStopState;
  EXPECT_THAT(scene.OutputCodes(), ElementsAre(BattleIOType::AddState, kStop, kStop, kStop, BattleIOType::RemoveState));
}

TEST_F(HeroStateTest, ClearingEndsEverySourceWithoutTheEndNotice) {
  auto& hero = scene.Hero();
  AddState(hero, HeroStateID::HideShow);
  AddState(hero, HeroStateID::HideShow);
  scene.ClearOutputs();

  ClearState(hero, HeroStateID::HideShow);
  EXPECT_FALSE(IsInState(hero, HeroStateID::HideShow));
  EXPECT_THAT(scene.OutputCodes(), ElementsAre(BattleIOType::RemoveState));
}

TEST_F(HeroStateTest, EachStateForbidsItsKindOfSpell) {
  auto& hero = scene.Hero();
  auto& normal = scene.Spell(hero, {.categoryParam = ToInt(SpellCategoryParam::Normal)});
  auto& charge = scene.Spell(hero, {.categoryParam = ToInt(SpellCategoryParam::Auto), .displacementType = 1});
  auto& flash = scene.Spell(
      hero, {.categoryParam = ToInt(SpellCategoryParam::Manual), .displacementType = 2, .testEffectAreaType = 1});
  auto& passive = scene.Spell(hero, {.category = ToInt(SpellCategory::Passive)});
  flash.isDisplacement = 1;
  const std::pair<char, Ptr<const BattleSpell>> spells[] = {
      {'n', &normal}, {'c', &charge}, {'f', &flash}, {'p', &passive}, {'-', nullptr}};

  using enum HeroStateID;
  const std::pair<std::vector<HeroStateID>, std::string> cases[] = {
      {{Fear}, "ncfp-"},
      {{Stun}, "p"},
      {{Stun, OnlyCastActive}, "ncfp"},
      {{Stun, HeroStateID::ImmuneBeControlled}, "ncfp-"},
      {{SystemNoAction, HeroStateID::ImmuneBeControlled}, ""},
      {{Silence}, "np-"},
      {{Disarm}, "cfp-"},
      {{Palsy}, "nfp-"},
      {{NoMove}, "ncp-"},
      {{StopFlash}, "ncp-"},
      {{StopCharge}, "nfp-"},
  };
  for (const auto& [states, expected] : cases) {
    hero.state = {};
    for (const HeroStateID state : states) AddState(hero, state);
    std::string allowed;
    for (const auto& [letter, spell] : spells) {
      if (CanCastSpellAction(hero, spell)) allowed += letter;
    }
    EXPECT_EQ(allowed, expected) << ToString(states.front());
  }
}

}  // namespace
}  // namespace Brask
