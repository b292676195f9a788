/*
 * Follows a property change from the amount asked for to what the creature ends up with. A
 * contribution record is passed back in on later calls, so they move only the difference. Amounts
 * from spells are redirected or clamped first, and some gains are converted into a second
 * property. The tower test works on table rows and hero ids alone.
 */
#include "battle/hero/rules/prop_changes.h"

#include "battle/hero/rules/team_props.h"
#include "config/world/hundred_tower_event_desc.h"
#include "tests/battle/hero/rules/creature_test.h"

namespace Brask {
namespace {

using namespace BattleHeroSvc;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;

class PropChangesTest : public CreatureTest {};

TEST_F(PropChangesTest, AContributionMovesByItsDifferenceAndHitPointsFollowTheMaximum) {
  auto& hero = scene.Hero();
  scene.Hurt(hero, 100);
  PropContribution held;
  const auto move = [&](CSPropIDType id, int64_t amount) {
    AddProp(scene.battle(), hero, hero, id, amount, held.propId, held.realChange);
    return std::tuple(HpOf(hero), BattleHeroExt::GetHpMax(hero), scene.Hurts().back().chgHp);
  };

  // The hero starts at 900 of 1000. Raising the maximum by 500 also heals 500. Going down to 450
  // leaves 1400 alone, as it still fits, and going to 0 cuts it to 1000, a change of -400.
  EXPECT_EQ(move(CSPropIDType::ExtraHpMax, 500), std::tuple(1400, 1500, 500));
  EXPECT_EQ(move(CSPropIDType::ExtraHpMax, 450), std::tuple(1400, 1450, 0));
  EXPECT_EQ(move(CSPropIDType::ExtraHpMax, 0), std::tuple(1000, 1000, -400));

  // The record still belongs to ExtraHpMax, so another property is refused with an error.
  move(CSPropIDType::ExtraAtk, 50);
  EXPECT_EQ(PropOf(hero, CSPropIDType::Atk), 100);
  EXPECT_EQ(scene.TakeErrors().size(), 1U);
}

TEST_F(PropChangesTest, ADeviatingReductionTakesOverAnotherDeviationsAmountAndChangesNothing) {
  auto& hero = scene.Hero();
  const SpellBuffDesc deviation{.buffType2 = {ToInt(BuffType2::DamageDeviation)}};
  const auto first = scene.Buff(hero, deviation);
  const auto other = scene.Buff(hero, deviation);
  other->DamageDeviationPropValue = 200;
  constexpr auto kReduction = CSPropIDType::ALLReductionDmgRate;
  PropContribution held;

  // The other deviation already holds 200, so the first buff takes that amount instead of 500.
  AddProp(scene.battle(), hero, hero, kReduction, 500, held.propId, held.realChange);
  EXPECT_EQ(first->DamageDeviationPropValue, 200);
  EXPECT_EQ(held.realChange, 200);
  EXPECT_EQ(PropOf(hero, kReduction), 0);

  // A buff marked for removal is no longer a source, so the full 500 is used and reaches the
  // property.
  other->needRemove = true;
  held = {};
  AddProp(scene.battle(), hero, hero, kReduction, 500, held.propId, held.realChange);
  EXPECT_EQ(first->DamageDeviationPropValue, 500);
  EXPECT_EQ(held.realChange, 500);
  EXPECT_EQ(PropOf(hero, kReduction), 500);
}

TEST_F(PropChangesTest, AttackGoesToItsExtraAndOnlyTheCreaturesOwnBarMoves) {
  auto& hero = scene.Hero({.props = {{CSPropIDType::AngerMax, 20}}, .energyType = 1});
  const auto cast = scene.CastParam(hero);
  const auto add = [&](CSPropIDType id) { return AddPropByEveryIdFromSpell(id, 30, hero, hero, *cast, false); };

  // Attack lands in its extra part, 100 + 30 = 130. The bar here is anger, so Energy gives nothing
  // and Anger stops at its maximum of 20.
  EXPECT_THAT(add(CSPropIDType::Atk), FieldsAre(ToInt(CSPropIDType::ExtraAtk), 30));
  EXPECT_THAT(add(CSPropIDType::Energy), FieldsAre(0, 0));
  EXPECT_THAT(add(CSPropIDType::Anger), FieldsAre(0, 20));
  EXPECT_EQ(PropOf(hero, CSPropIDType::Atk), 130);
}

TEST_F(PropChangesTest, OnlyGainsFromFriendsAreConvertedAndShownOnce) {
  auto& hero = scene.Hero();
  constexpr auto kSpeed = CSPropIDType::TotalAtkSpeedRate;
  AddBuffRow({.id = 120});
  const auto rule = Append(hero.heroPropChgList, {.srcPropId = ToInt(CSPropIDType::TotalRateAtk),
                                                  .cond = 1,
                                                  .rule = 1,
                                                  .ruleParam1 = 500,
                                                  .targetPropId = ToInt(kSpeed)});
  const auto gain = [&](BattleHero& caster, int64_t amount) {
    OnAddProp(hero, CSPropIDType::TotalRateAtk, amount, *Marker(hero, {.caster = &caster, .duration = 3000}), false);
  };

  // None of these is converted: the creature's own gain, an enemy's gain and a loss.
  gain(hero, 100);
  gain(scene.Monster(), 100);
  gain(scene.Hero(), -100);
  EXPECT_EQ(PropOf(hero, kSpeed), 0);

  // The rule passes on 500 per mille of each gain: 50 + 20 = 70.
  gain(scene.Hero(), 100);
  gain(scene.Hero(), 40);
  EXPECT_EQ(PropOf(hero, kSpeed), 70);
  ASSERT_EQ(rule->chgPropList.size(), 2U);
  EXPECT_EQ(rule->chgPropList[0]->remainTime, 3000);
  EXPECT_THAT(BuffsOf(hero), testing::Contains(120));
}

TEST_F(PropChangesTest, ATowerGroupStopsAtItsFirstUnmetStep) {
  for (const auto& [id, race, prof] : {std::tuple(1, 1, 1), std::tuple(2, 1, 2), std::tuple(3, 2, 2)}) {
    HeroDesc& row = AddHeroRow(id);
    row.race = race;
    row.profType = prof;
  }
  using Step = HundredTowerBuffLibDesc;
  // Group 1 fails at step 3, as the heroes have two professions, not three, so the unconditional
  // step 4 is not reached. Group 2 fails at once, with one hero of profession 1 instead of two.
  for (const Step& step : {Step{.groupId = 1, .index = 1, .race = 1, .raceCount = 2},
                           Step{.groupId = 1, .index = 2, .race = 4, .raceCount = 5, .profs = 2},
                           Step{.groupId = 1, .index = 3, .profs = 3}, Step{.groupId = 1, .index = 4},
                           Step{.groupId = 2, .index = 1, .prof = 1, .profCount = 2}, Step{.groupId = 2, .index = 2}}) {
    AddRow(step);
  }

  EXPECT_THAT(GetHundredTowerBuffsByHeros({1, 2, 3, 99}), ElementsAre(FieldsAre(1, 2)));
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("no hero 99")));
}

}  // namespace
}  // namespace Brask
