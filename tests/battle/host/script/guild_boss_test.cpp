/*
 * Runs the same battles under two script ids and checks the wounds enemies start with, the
 * favourite's buff, the damage cap and the console exception. The constructor fills the config
 * rows and the record, and StoreWounds adds saved hit points. Both must come before SetUp or
 * Begin, which build the battle from them.
 */
#include "config/world/union_hunt_desc.h"
#include "tests/battle/host/script/script_test.h"

namespace Brask {
namespace {

constexpr int32_t kBoss = 50;
constexpr int32_t kFavourite = 51;
constexpr int32_t kBuff = 52;

class GuildBossTest : public ScriptTest, public testing::WithParamInterface<MainlandScriptID> {
 protected:
  GuildBossTest() {
    Use(GetParam());
    AddMonsterRow(kBoss).isBoss = 1;
    AddHeroRow(kFavourite);
    AddBuffRow({.id = kBuff, .duration = 100});
    // The zero ends the list: Sample::Hero behind it is the first hero of side A and gets no buff.
    AddRow(UnionHuntBossLoopDesc{.loopIndex = 0, .recommendHeroes = {kFavourite, 0, Sample::Hero}, .addBuffId = kBuff});
    scene.spawn.monster_id[0] = kBoss;
    scene.record.HerosA.List = {SampleHeroInfo(1), SampleHeroInfo(2, kFavourite), SampleHeroInfo(3, kFavourite)};
  }

  // Unlike the dungeon's own carry-over, the script does not look at the event id.
  void StoreWounds() {
    scene.record.CurBossHP = 321;
    scene.record.DungeonInfo.EnemyInfo = {
        .EventId = 9, .Enemys = {{.LineupPos = 1, .Hp = 900}, {.LineupPos = 3, .Hp = 250}, {.LineupPos = 4, .Hp = 0}}};
  }

  std::vector<int64_t> EnemyHp() {
    std::vector<int64_t> hp;
    for (const auto enemy : scene.battle().herosB) hp.push_back(HpOf(*enemy));
    return hp;
  }
};

TEST_P(GuildBossTest, EnemiesKeepTheirWoundsAndOnlyTheHuntBuffsItsFavourite) {
  StoreWounds();
  const HeroList& heroes = scene.SetUp().herosA;

  // CurBossHP beats the 900 stored for slot 1. The 250 of slot 3 becomes 125 of 500, a share in
  // thousandths, and a stored 0 leaves 1. Enemies with no entry start full.
  EXPECT_THAT(EnemyHp(), ElementsAre(321, 125, 1, 500, 500));
  EXPECT_THAT(BuffsOf(*heroes[0]), IsEmpty());
  // The favourite is fielded twice, but only the first copy gets the buff.
  EXPECT_THAT(BuffsOf(*heroes[1]), SizeIs(GetParam() == MainlandScriptID::UnionHunt ? 1 : 0));
  EXPECT_THAT(BuffsOf(*heroes[2]), IsEmpty());
}

TEST_P(GuildBossTest, DamageBeyondTheCapWinsAndIsReportedAsTheCap) {
  scene.record.HuntInfo.MaxBossDamage = 150;
  BattleObj& battle = Begin();
  const BattleHero& boss = *battle.herosB[0];

  ASSERT_TRUE(scene.RunToEnd());
  EXPECT_EQ(result(), BattleResultType::Success);
  // The boss has lost more than 150 of its 500 and still lives, so the win comes from the cap.
  EXPECT_THAT(HpOf(boss), testing::AllOf(testing::Gt(0), testing::Lt(350)));
  EXPECT_EQ(stats().TotalDamageBossHp, 150);
  EXPECT_EQ(battle.briefStatistics->TotalDamageBossHp, 150);
}

TEST_P(GuildBossTest, AConsoleBattleIgnoresTheGuildAndEndsWithTheBoss) {
  StoreWounds();
  scene.record.IsGMCommand = 1;
  scene.record.HuntInfo.MaxBossDamage = 1;
  BattleObj& battle = Begin();
  EXPECT_THAT(EnemyHp(), Each(500));
  EXPECT_THAT(BuffsOf(*battle.herosA[1]), IsEmpty());

  scene.Hurt(*battle.herosB[0], 10, {.caster = battle.herosA[0]});
  EXPECT_FALSE(scene.RunToEnd(FirstSecond));
  // The hit of 10 above already exceeded the cap of 1, so only this death can end the battle.
  scene.Kill(*battle.herosB[0]);
  scene.Frames();
  EXPECT_EQ(result(), BattleResultType::Success);
}

INSTANTIATE_TEST_SUITE_P(Scripts, GuildBossTest,
                         testing::Values(MainlandScriptID::UnionHunt, MainlandScriptID::UnionExpedition),
                         [](const auto& info) { return std::string(ToString(info.param)); });

}  // namespace
}  // namespace Brask
