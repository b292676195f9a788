/*
 * Plays battles with an extra dungeon task and checks that the task and the battle are judged
 * separately. SetTask fills the record before the battle is set up, since the task is read at that
 * point. A monster id adds a special creature to the given side, while id 0 on side B marks one of
 * the regular enemies by its spawn position. The outcome is then read from the result and the
 * statistics.
 */
#include "battle/hero/rules/hero_state_svc.h"
#include "tests/battle/host/script/script_test.h"

namespace Brask {
namespace {

constexpr int32_t kSpecial = 70;
constexpr int32_t kMarkSpell = 7000011;

class DungeonTest : public ScriptTest {
 protected:
  DungeonTest() {
    AddMonsterRow(kSpecial);
    AddFeatureRow(kSpecial);
    AddPropRow(71, 2000);
    AddSpellRow({.id = kMarkSpell, .category = ToInt(SpellCategory::Passive)});
    task.BattleScriptDungeon = ToInt(MainlandScriptID::Dungeon);
    // Diffculty is the index into this list, so only 0 and 1 are valid, and 1 selects the row with
    // 2000 hit points.
    task.PropId = {Sample::Prop, 71};
  }

  void SetTask(int32_t side, int32_t descId, int32_t pos) {
    task.HeroAddSide = side;
    task.HeroAddDescId = descId;
    task.HeroAddLinePos = pos;
  }

  BattleDungeonInfo& task = scene.record.DungeonInfo;
};

TEST_F(DungeonTest, AnEscortReportsItsHitPointsWithTheWin) {
  SetTask(BattleSide::SideA, kSpecial, 10);
  task.SpecialHeroHp = 800;
  task.Diffculty = 1;
  BattleObj& battle = Begin();
  BattleHero& escort = *battle.herosA.back();
  // SpecialHeroHp is in thousandths: 800 of 500 hit points is 400. After the loss of 100, 300 of
  // 500 is reported as 600. The 2000 of row 71 is not used for an escort.
  EXPECT_EQ(HpOf(escort), 400);
  EXPECT_THAT(escort.spellList, IsEmpty());

  scene.Hurt(escort, 100);
  scene.Frames(FirstSecond);
  KillAll(battle.herosB);
  scene.Frames();

  EXPECT_EQ(result(), BattleResultType::Success);
  EXPECT_EQ(stats().DungeonSpecialHeroHp, 600);
  EXPECT_EQ(stats().DungeonTaskFailed, 0);
}

TEST_F(DungeonTest, ALostEscortFailsTheTaskButNotTheBattle) {
  SetTask(BattleSide::SideA, kSpecial, 10);
  task.SpecialHeroHp = 1000;
  scene.Kill(*Begin().herosA.back());

  ASSERT_TRUE(scene.RunToEnd());
  EXPECT_EQ(result(), BattleResultType::Success);
  EXPECT_EQ(stats().DungeonSpecialHeroHp, 0);
  EXPECT_EQ(stats().DungeonTaskFailed, 1);
}

TEST_F(DungeonTest, AProtectedTargetOutlivesTheBattle) {
  SetTask(BattleSide::SideB, kSpecial, 10);
  task.Diffculty = 1;
  const BattleHero& target = *Begin().herosB.back();

  // The battle is won while the target still has its full hit points, so it does not count among
  // the enemies to defeat.
  ASSERT_TRUE(scene.RunToEnd());
  EXPECT_EQ(result(), BattleResultType::Success);
  EXPECT_EQ(HpOf(target), 2000);
  EXPECT_TRUE(HeroStateSvc::IsInState(target, HeroStateID::NoMove));
  EXPECT_EQ(stats().DungeonTaskFailed, 0);
}

TEST_F(DungeonTest, TheMarkSkipsEmptySpawnSlots) {
  SetTask(BattleSide::SideB, 0, 3);
  // Position 3 counts the empty first slot, so it means the third slot, which holds the second
  // enemy that really appears.
  scene.spawn.monster_id = {0, Sample::Monster, Sample::Monster, Sample::Monster};
  const HeroList& enemies = scene.SetUp().herosB;

  ASSERT_THAT(enemies, SizeIs(3));
  EXPECT_TRUE(enemies[1]->allSpellMap.contains(kMarkSpell));
  EXPECT_EQ(stats().DungeonHeroLinepos, enemies[1]->heroInfo->LineupPos);
}

TEST_F(DungeonTest, AMarkedEnemyThatOutlastsTheLimitFailsTheTaskAndTurnsImmune) {
  SetTask(BattleSide::SideB, 0, 1);
  task.TimeLimit = 2;
  const BattleHero& marked = *Begin().herosB[0];
  // The limit of 2 runs out somewhere between frame 55 and frame 65.
  scene.Frames(55);
  EXPECT_EQ(stats().DungeonTaskFailed, 0);
  scene.Frames(10);
  EXPECT_EQ(stats().DungeonTaskFailed, 1);
  EXPECT_TRUE(HeroStateSvc::IsInState(marked, HeroStateID::ImmuneDamage));

  for (const auto enemy : Living(scene.battle().herosB)) {
    // Once the task has failed, the immune enemy no longer stands in the way: the death of the
    // others is enough to win.
    if (enemy != &marked) scene.Kill(*enemy);
  }
  scene.Frames();
  EXPECT_EQ(result(), BattleResultType::Success);
}

TEST_F(DungeonTest, TheStagesTimeLimitFailsBoth) {
  SetTask(BattleSide::SideB, kSpecial, 10);
  scene.stage.timeLimit = 1;
  Begin();
  scene.Frames(FirstSecond);
  EXPECT_EQ(result(), BattleResultType::FailedTimeout);
  // Running out of the stage's own time fails the task too, although the task sets no limit here.
  EXPECT_EQ(stats().DungeonTaskFailed, 1);
}

TEST_F(DungeonTest, ATaskThatDoesNotFitTheTablesIsLoggedAndLeftOut) {
  const struct {
    int32_t side, descId, pos, difficulty;
    const char* error;
  } cases[] = {
      {BattleSide::SideB, kSpecial, 10, 2, "dungeon error, diffcult 2 count 2"},
      {BattleSide::SideA, kSpecial, 10, -1, "dungeon error, diffcult -1 count 2"},
      {BattleSide::SideB, 0, 6, 0, "HeroAddLinePos 6"},
      {BattleSide::None, 0, 0, 0, "no monster MonsterBaseDesc 0"},
      {BattleSide::None, kSpecial, 10, 0, "no monster MonsterBaseDesc 70"},
  };
  for (const auto& broken : cases) {
    SetTask(broken.side, broken.descId, broken.pos);
    task.Diffculty = broken.difficulty;
    // Setup carries on after a bad task, only without the special creature. Taking the errors
    // below also empties the log for the next case.
    EXPECT_THAT(DescIdsOf(scene.SetUp().creatures), testing::Not(testing::Contains(kSpecial)));
    EXPECT_THAT(scene.TakeErrors(), testing::Contains(HasSubstr(broken.error)));
  }
}

}  // namespace
}  // namespace Brask
