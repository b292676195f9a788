/*
 * Checks a single creature's state: death, hit point limits, rates, shields, waiting and the
 * property snapshot. Most tests go through the helpers of BattleHeroExt, which add limits and
 * refusals on top of the raw slots; where a test needs an exact starting value, it writes the slot
 * directly. Creatures start with 1000 hit points and are in no list, so body units and shields are
 * attached by hand.
 */
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/hero_body_manager.h"
#include "config/battle/spell_effect_desc.h"
#include "tests/battle/hero/state/bare_battle.h"

namespace Brask {
namespace {

using namespace BattleHeroExt;
using enum CSPropIDType;
using testing::ElementsAre;
using BattleHeroTest = BareBattleTest;

TEST_F(BattleHeroTest, DiesOnceForItsFirstReason) {
  auto& hero = Creature();
  hero.SetDead(HeroDieReason::FallDeath);
  hero.SetDead(HeroDieReason::Kill);

  EXPECT_EQ(hero.dieReason, HeroDieReason::FallDeath);
  EXPECT_THAT(battle->deadHeros, ElementsAre(&hero));
}

TEST_F(BattleHeroTest, MaximumIsDerivedAndDoesNotAccumulate) {
  auto& hero = Creature();
  // The maximum is worked out from the initial one each time: 1000 - 50 - 100 = 850. The second
  // -100 starts again from 950 and ends at the same value.
  AddProp(hero, LoseHpMax, 50);
  AddProp(hero, HpMax, -100);
  AddProp(hero, HpMax, -100);
  EXPECT_EQ(GetHpMax(hero), 850);
  EXPECT_EQ(GetHp(hero), 850);
  EXPECT_EQ(GetHpMaxLoseRate(hero), 150);

  // 1000 - 50 + 250 = 1200 lifts the initial maximum too, while hit points stay at 850, which is
  // 708 per mille. The large loss below stops at 1 and leaves the initial maximum at 1200.
  AddHpMax(hero, 250);
  EXPECT_EQ(GetInitHpMax(hero), 1200);
  EXPECT_EQ(GetHpRate(hero), 708);

  AddHpMax(hero, -5000);
  EXPECT_EQ(GetHpMax(hero), 1);
  EXPECT_EQ(GetHp(hero), 1);
  EXPECT_EQ(GetInitHpMax(hero), 1200);
}

TEST_F(BattleHeroTest, WritesReportWhetherTheyApplied) {
  auto& hero = Creature();
  // Adding 0 counts as applied for hit points but not for other properties such as BaseAtk.
  EXPECT_TRUE(AddProp(hero, Hp, 0));
  EXPECT_TRUE(AddProp(hero, BaseAtk, 40));
  EXPECT_FALSE(AddProp(hero, BaseAtk, 0));
  EXPECT_FALSE(SetProp(hero, BaseAtk, 40));
  EXPECT_FALSE(AddProp(hero, Max, 1));

  // While the property has an entry here, writes to it are refused. The check adds its own amount,
  // 3 + 4 = 7; the two refused writes of 5 are not counted.
  hero.HeroCannotHasPropMap[BaseAtk] = 3;
  EXPECT_FALSE(AddProp(hero, BaseAtk, 5));
  EXPECT_FALSE(SetProp(hero, BaseAtk, 5));
  EXPECT_TRUE(CheckHeroCannotProp(hero, BaseAtk, 4, true));
  EXPECT_EQ(GetProp(hero, Atk), 40);
  EXPECT_EQ(hero.HeroCannotHasPropMap[BaseAtk], 7);
}

TEST_F(BattleHeroTest, GreyHitPointsAreCutOnlyBeyondTheWholeMaximum) {
  auto& hero = Creature();
  hero.prop.SetValue(Hp, 700, false);
  // 1000 is kept, since it does not exceed the whole maximum. One more does, and the value is then
  // cut to the missing hit points, 1000 - 700 = 300. A loss stops at 0.
  for (const auto& [added, expected] : {std::pair{1000, 1000}, {1, 300}, {-400, 0}}) {
    AddGrepHP(hero, added);
    EXPECT_EQ(GetProp(hero, GrepHp), expected);
  }
}

TEST_F(BattleHeroTest, RatesSurviveMissingDenominatorsAndAreClamped) {
  auto& hero = Creature(HeroType::Hero, BattleSide::SideA, 0);
  hero.DescId = 8;
  // With a maximum of 0 the rates give 0 instead of dividing; the defence rate also logs an error.
  EXPECT_EQ(GetHpRate(hero), 0);
  EXPECT_EQ(GetEergyRate(hero), 0);
  EXPECT_EQ(GetDefUpRate(hero), 0);
  EXPECT_THAT(log.Errors(), ElementsAre("BattleHeroExt.GetDefUpRate error startdef 1 8"));

  // The value is cut to 32 bits before it is clamped.
  for (const auto& [value, expected] : {std::pair<int64_t, int32_t>{-801, -800}, {1501, 1500}, {(1LL << 32) + 5, 5}}) {
    hero.prop.SetValue(CastSpellSpeed, value, false);
    EXPECT_EQ(GetExtraCastSpeedRate(hero), expected);
  }
}

TEST_F(BattleHeroTest, EndedShieldsDoNotCount) {
  auto& hero = Creature();
  for (const int64_t remain : {10, 200, 3000}) {
    hero.shieldBuff.emplace_back(MakeShared<BattleBuff>())->shieldRemain = remain;
  }
  hero.shieldBuff[1]->needRemove = true;
  EXPECT_EQ(GetShieldValue(hero), 3010);
}

TEST_F(BattleHeroTest, WaitingForbidsMovingOnce) {
  auto& hero = Creature();
  // Ending a wait that never began must not lower the counter, or the next wait would leave it at
  // 0 and the creature could move.
  hero.WaitingEnd();
  hero.SetWaitingReady();
  hero.SetWaitingReady();
  EXPECT_EQ(GetProp(hero, ForBitMove), 1);
  hero.WaitingEnd();
  EXPECT_EQ(GetProp(hero, ForBitMove), 0);
}

TEST_F(BattleHeroTest, EmptySnapshotKeepsThePreviousOne) {
  auto& hero = Creature();
  hero.SetPropCache(hero.prop.m_Prop);
  hero.SetPropCache({});
  // Slot 1 is among those Creature filled with 1000, so the first snapshot is still there.
  EXPECT_EQ(hero.GetPropCache().at(1), 1000);
  EXPECT_THAT(log.Errors(), ElementsAre("BattleHero.propCache set value length is 0"));
}

TEST_F(BattleHeroTest, BodyUnitsCountOnlyForRowsThatAsk) {
  auto& giant = Creature();
  giant.Body = {&Creature(HeroType::Body), &Creature(HeroType::Body)};
  const HeroList list{&Creature(), &giant};

  // The result counts the giant's two body units, not the creatures in the list.
  EXPECT_EQ(HeroBodyManager::FilterHeroListBodyCount(list, {.CountLargeSummoner = 1}), 2);
  EXPECT_EQ(HeroBodyManager::FilterHeroListBodyCount(list, {}), 0);
}

}  // namespace
}  // namespace Brask
