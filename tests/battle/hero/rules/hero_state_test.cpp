/*
 * Checks how states are counted, announced and turned into answers about casting, immunity and
 * targeting. A state holds as long as one of its sources does, so each AddState needs its own
 * SubState unless ClearState ends them together. The table tests replace a creature's states, put
 * one question after another and gather the positive answers as letters. The letters come in the
 * order of asking, so the expected strings must keep that order.
 */
#include "battle/hero/rules/hero_state_svc.h"
#include "tests/battle/hero/rules/creature_test.h"

namespace Brask {
namespace {

using namespace HeroStateSvc;
using testing::ElementsAre;

class HeroStateTest : public CreatureTest {
 protected:
  // Exactly these states, each from one source.
  static void Impose(BattleHero& hero, const std::vector<HeroStateID>& states) {
    // Starting from an empty record drops states and counts of the case before, which a single
    // SubState for each could leave behind.
    hero.state = {};
    for (const HeroStateID state : states) AddState(hero, state);
  }
};

TEST_F(HeroStateTest, AStateLastsUntilItsLastSourceEnds) {
  auto& hero = scene.Hero();
  scene.ClearOutputs();
  // Max is a bound and not a state, so it is refused. Ending a state that has no source does
  // nothing either, and neither call shows in the outputs checked below.
  EXPECT_FALSE(AddState(hero, HeroStateID::Max));
  SubState(hero, HeroStateID::Frozen);

  AddState(hero, HeroStateID::Frozen);
  AddState(hero, HeroStateID::Frozen);
  // One of two sources ends, so the creature is still held. The next SubState takes the last one.
  SubState(hero, HeroStateID::Frozen);
  EXPECT_TRUE(IsInControlState(hero));
  SubState(hero, HeroStateID::Frozen);
  EXPECT_FALSE(IsInControlState(hero));

  constexpr auto kStop = BattleIOType::HeroStopState;
  // Two sources give one AddState and one RemoveState, since these mark the first source coming
  // and the last one going.
  EXPECT_THAT(scene.OutputCodes(), ElementsAre(BattleIOType::AddState, kStop, kStop, kStop, BattleIOType::RemoveState));
}

TEST_F(HeroStateTest, ClearingEndsEverySourceWithoutTheEndNotice) {
  auto& hero = scene.Hero();
  AddState(hero, HeroStateID::HideShow);
  AddState(hero, HeroStateID::HideShow);
  scene.ClearOutputs();

  // One call ends both sources, and RemoveState is the sole output.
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
  // The last entry has no spell and asks whether the creature may act at all.
  const std::pair<char, Ptr<const BattleSpell>> spells[] = {
      {'n', &normal}, {'c', &charge}, {'f', &flash}, {'p', &passive}, {'-', nullptr}};

  using enum HeroStateID;
  // A stun leaves just the passive. OnlyCastActive gives the spells back but not the question
  // without a spell, while immunity to control lifts the stun altogether. SystemNoAction is not
  // lifted by it and stops even the passive. Silence bars the automatic and the manual spell,
  // Disarm the normal one, and the movement states bar the charge or the flash.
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
    Impose(hero, states);
    std::string allowed;
    for (const auto& [letter, spell] : spells) {
      if (CanCastSpellAction(hero, spell)) allowed += letter;
    }
    EXPECT_EQ(allowed, expected) << ToString(states.front());
  }
}

TEST_F(HeroStateTest, EachStateGivesItsImmunitiesAndHidesFromTargeting) {
  auto& hero = scene.Hero();
  using enum HeroStateID;
  // c: immune to control, f: to forced moves, d: to knock-downs, x: to damage; s: selectable; i: in control; m: stuck.
  const std::pair<std::vector<HeroStateID>, std::string> cases[] = {
      {{}, "s"},
      {{HeroStateID::ImmuneBeControlled}, "cfds"},
      {{ImmuneDamage}, "cfdxs"},
      {{OnlyCastActive}, "cfdsm"},
      {{ImmuneControllCanMove}, "cs"},
      {{OnlyImmuneDamage}, "xs"},
      {{Fear}, "s"},
      {{NoMove}, "sim"},
      {{SystemNoAction}, "sm"},
      {{Stealth}, "s"},
      {{NoSelected}, ""},
      {{AllNotSelect}, ""},
      {{MoribundState}, ""},
  };
  // Fear shows no 'i' though it is listed as a control state, and Stealth keeps its 's' because
  // CanSelected does not look at it. ImmuneControllCanMove stops control but not forced moves or
  // knock-downs.
  for (const auto& [states, expected] : cases) {
    Impose(hero, states);
    std::string found;
    // The name needs its namespace here: the enumerators brought in above include one of the same
    // name, which would hide the function.
    if (HeroStateSvc::ImmuneBeControlled(hero, true)) found += 'c';
    if (ImmuneBeForceMove(hero)) found += 'f';
    if (ImmuneBeDown(hero)) found += 'd';
    if (IsInImmuneDamageState(hero)) found += 'x';
    if (CanSelected(hero)) found += 's';
    if (IsInControlState(hero)) found += 'i';
    if (IsInNoMoveState(hero)) found += 'm';
    EXPECT_EQ(found, expected) << (states.empty() ? "none" : ToString(states.front()));
  }

  Impose(hero, {});
  // While this count is set the creature is immune to control only if the caller asks for it to be
  // considered, by the second argument. Immunity to forced moves and knock-downs has no such
  // choice.
  hero.castSuperSpellFreezeOther = 1;
  EXPECT_TRUE(HeroStateSvc::ImmuneBeControlled(hero, true));
  EXPECT_FALSE(HeroStateSvc::ImmuneBeControlled(hero, false));
  EXPECT_TRUE(ImmuneBeForceMove(hero));
  EXPECT_TRUE(ImmuneBeDown(hero));
  // Having left is enough to be unselectable, without any state.
  hero.isLeave = true;
  EXPECT_FALSE(CanSelected(hero));
}

TEST_F(HeroStateTest, FearIsAControlStateWithoutHoldingTheCreatureAndOnlyTrueSightFindsTheStealthy) {
  // Being a control state and interrupting a spell are separate lists: Fear is on both,
  // SystemNoAction interrupts without being control, and NoMove does not interrupt.
  EXPECT_TRUE(IsControlState(HeroStateID::Fear));
  EXPECT_TRUE(IsInterruptSpellState(HeroStateID::Fear));
  EXPECT_FALSE(IsControlState(HeroStateID::SystemNoAction));
  EXPECT_TRUE(IsInterruptSpellState(HeroStateID::SystemNoAction));
  EXPECT_FALSE(IsInterruptSpellState(HeroStateID::NoMove));

  auto& hidden = scene.Hero();
  auto& seer = scene.Monster();
  // Null stands for no particular observer. It finds a creature in the open, but a stealthy one
  // needs an observer who has the sight.
  EXPECT_TRUE(CanSelectedWithStealth(hidden, nullptr));
  AddState(hidden, HeroStateID::Stealth);
  EXPECT_FALSE(CanSelectedWithStealth(hidden, nullptr));
  EXPECT_FALSE(CanSelectedWithStealth(hidden, &seer));
  AddState(seer, HeroStateID::FieryEyesOfTruth);
  EXPECT_TRUE(CanSelectedWithStealth(hidden, &seer));
}

}  // namespace
}  // namespace Brask
