/*
 * Checks the closed circle that a buff opens around a boss: who counts as a valid target while it
 * is open, and where a jump inside it may end. Open may be called repeatedly, and the most recent
 * space sets the rules.
 */
#include "battle/buff/effect/boss_space.h"

#include "battle/host/rules/battle_map_svc.h"
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

class BossSpaceEffectTest : public BuffTest {
 protected:
  static constexpr int32_t kInsideMark = 7;

  // The body can use boss although it is declared further down, since members are initialised
  // before it runs.
  BossSpaceEffectTest() { scene.Buff(boss, {.id = kInsideMark}); }

  // A circle of radius 4000 around the boss.
  Shared<BattleBuff> Open(int32_t type = 0, int32_t limitLevel = 0) {
    return scene.Buff(boss, {},
                      {Effect(EffectType::BossSpace, {6000, 20000, 4000, limitLevel, kInsideMark, 0, 0, type})});
  }

  BattleHero& boss = scene.Monster({.x = 6000, .z = 20000});
};

TEST_F(BossSpaceEffectTest, TypeAndLevelDecideWhoMayBeTargetedAcrossTheBorder) {
  auto& summon = scene.Summon(boss);
  auto& minion = scene.Monster();
  auto& hero = scene.Hero();
  const auto& spell = scene.Spell(boss);
  const auto buffOnOutsider = scene.Buff(minion, {});
  // Three pairs with the boss, one without him, and a check made for a buff instead of a spell,
  // which passes in every space below.
  const auto verdicts = [&] {
    const auto valid = BuffEffectBossSpace::IsValidTargetHeroSpecialType;
    return std::vector{valid(&spell, summon, boss), valid(&spell, minion, boss), valid(&spell, hero, boss),
                       valid(&spell, hero, minion), valid(buffOnOutsider.get(), hero, boss)};
  };

  Open(0, 0);
  EXPECT_THAT(verdicts(), ElementsAre(true, false, false, true, true));
  Open(0, 1);
  // Level 1 admits the boss's fellow monster, but still not the hero.
  EXPECT_THAT(verdicts(), ElementsAre(true, true, false, true, true));
  Open(1);
  EXPECT_THAT(verdicts(), ElementsAre(true, true, true, false, true));
  const auto latest = Open(2);
  EXPECT_THAT(verdicts(), testing::Each(true));

  Dispel(*latest);
  EXPECT_FALSE(BattleMapSvc::IsInBossSpace(boss));
}

TEST_F(BossSpaceEffectTest, JumpLandsOnTheFarthestStepInsideOrStays) {
  Open();
  // The circle ends at z 24 and the wish is 28.25. Five whole units back is 23.25, while 24.25
  // would still be outside.
  EXPECT_NEAR(BuffEffectBossSpace::ToBossSpacePos(boss, {6, 0, Fixed64::FromThousandths(28250)}).z.AsThousandths(),
              23250, 20);

  auto& outsider = scene.Hero({.x = 6000, .z = 5000});
  // Neither his place at z 5 nor the wished z 1 is in the circle, so he stays put and the failure
  // is logged.
  EXPECT_EQ(BuffEffectBossSpace::ToBossSpacePos(outsider, {6, 0, 1}), Fixed64Vector3(6, 0, 5));
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("ToBossSpacePos find pos fail")));
}

}  // namespace
}  // namespace Brask
