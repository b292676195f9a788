/*
 * Checks what relics give: properties, buffs, a swapped spell, or a reward for a kill, a death or
 * the win. Relic() turns a partly filled row into a config row with a fresh id and returns the
 * record entry that points to it. Tests put such entries into the run's lists before set-up and
 * then mostly compare critical rates across side A, in the order of slots 1, 4 and 7.
 */
#include "config/equip/dungeon_relic_desc.h"
#include "tests/battle/host/script/script_test.h"

namespace Brask {
namespace {

constexpr int32_t kArcher = 60;  // Of race 2, in slots 4 and 7.
constexpr int32_t kCri = ToInt(CSPropIDType::CriRate);

class RelicTest : public ScriptTest {
 protected:
  RelicTest() {
    HeroDesc& archer = AddHeroRow(kArcher);
    archer.race = 2;
    archer.rangeType = ToInt(HeroRangeType::Remote);
    scene.record.HerosA.List = {SampleHeroInfo(1), SampleHeroInfo(4, kArcher), SampleHeroInfo(7, kArcher)};
  }

  // Unless the row says otherwise, it gives 10 critical rate.
  static RelicInfo Relic(DungeonRelicEffectDesc row) {
    // The row is taken by value so that defaults can be filled in. A fresh id for each call lets
    // several relics, and each case of a loop, have their own row.
    row.reclicType = FreshRowId();
    if (row.propType[0] == 0) row.propType = {kCri};
    if (row.propValue[0] == 0) row.propValue = {10};
    // Slot 4 is the first archer, and the 7 is the factor that the link cases below multiply by.
    return {.RelicId = AddRow(row).reclicType, .RelicWinNum = 7, .OwnerHero = 4};
  }

  static std::vector<int64_t> CriOf(const HeroList& heroes) {
    std::vector<int64_t> rates;
    for (const auto hero : heroes) rates.push_back(PropOf(*hero, CSPropIDType::CriRate));
    return rates;
  }

  BattleDungeonInfo& run = scene.record.DungeonInfo;
};

TEST_F(RelicTest, ChoosesItsHeroesAndMultipliesByLinks) {
  // With heroRange 1 only the owner in slot 4 gains, and its race is not compared. linkRace 2
  // multiplies by the archers on the side, 2 * 10 = 20. A linkWinMax of 5 or 9 multiplies by
  // RelicWinNum instead, 7 * 10 = 70, even beside a linkRace. A linkRace nobody has gives 0.
  const std::pair<DungeonRelicEffectDesc, std::vector<int64_t>> cases[] = {
      {{}, {10, 10, 10}},
      {{.heroRange = 1, .raceType = 5}, {0, 10, 0}},
      {{.raceType = 2}, {0, 10, 10}},
      {{.raceType = 2, .rowType = ToInt(HeroLineType::Back)}, {0, 0, 10}},
      {{.rangeType = ToInt(HeroRangeType::Melee)}, {10, 0, 0}},
      {{.linkRace = 2}, {20, 20, 20}},
      {{.linkRace = 2, .linkWinMax = 5}, {70, 70, 70}},
      {{.linkWinMax = 9}, {70, 70, 70}},
      {{.linkRace = 5}, {0, 0, 0}},
  };
  for (const auto& [row, expected] : cases) {
    // Relic 404 has no row. It is put first to show that it does not stop the one behind it.
    run.Relics = {{.RelicId = 404}, Relic(row)};
    EXPECT_EQ(CriOf(scene.SetUp().herosA), expected);
  }
}

TEST_F(RelicTest, EnemyRelicsNeedAPlayersRelicAndCountThePlayersLinks) {
  run.EnemyRelics = {Relic({.linkRace = 2})};
  EXPECT_THAT(CriOf(scene.SetUp().herosB), Each(0));
  run.Relics = {Relic({})};
  // The factor is the two archers of side A, so 2 * 10 = 20 for each enemy.
  EXPECT_THAT(CriOf(scene.SetUp().herosB), Each(20));
}

TEST_F(RelicTest, AMatchingRelicOnTheSameHeroRaisesTheBuffsLevel) {
  // Both levels get a row so that a raised buff can find its own.
  for (const int32_t level : {1, 2}) {
    for (const int32_t id : {1, 2, 3}) AddBuffRow({.id = id, .level = level});
  }
  run.Relics = {Relic({.buffID = 2, .upgradeBuffId = 1, .buffLevel = 1}),
                Relic({.raceType = 2, .buffID = 1, .upgradeBuffId = 3, .buffLevel = 1}),
                Relic({.buffID = 3, .buffLevel = 1, .buffTime = 5000})};
  const auto levelsOf = [](const BattleHero& hero) {
    std::vector<std::pair<int32_t, int32_t>> levels;
    for (const auto& buff : hero.buffList) levels.emplace_back(buff->DescId, buff->Level);
    return levels;
  };

  const HeroList& heroes = scene.SetUp().herosA;
  EXPECT_THAT(levelsOf(*heroes[0]), ElementsAre(Pair(3, 1), Pair(2, 1)));
  // Buff 2 names buff 1 in upgradeBuffId, and only archers receive buff 1, so only theirs reaches
  // level 2. Buff 1 stays at level 1 although buff 3, which it names, is on the same hero.
  EXPECT_THAT(levelsOf(*heroes[1]), ElementsAre(Pair(3, 1), Pair(2, 2), Pair(1, 1)));
  EXPECT_EQ(heroes[0]->buffList[0]->remainTime, 5000);
}

TEST_F(RelicTest, SwapsTheManualSpellOfItsHero) {
  for (const int32_t id : {1, 2})
    AddSpellRow({.id = id, .categoryParam = ToInt(SpellCategoryParam::Manual), .testEffectAreaType = 1});
  scene.record.InitHerosAddSpellA = {{1, 1}};
  // The swap follows targetHero, not raceType: the sample hero gets spell 2 although race 2 means
  // the archers, who keep spell 1.
  run.Relics = {Relic({.targetHero = Sample::Hero, .newSpellId = 2, .raceType = 2})};

  const HeroList& heroes = scene.SetUp().herosA;
  EXPECT_EQ(heroes[0]->manualActiveSpell->DescId, 2);
  // The old spell stays in the map and is only marked as replaced.
  EXPECT_TRUE(heroes[0]->allSpellMap.at(1)->beReplace);
  EXPECT_EQ(heroes[1]->manualActiveSpell->DescId, 1);
}

TEST_F(RelicTest, KillsDeathsAndTheWinRewardSideAWhoeverHoldsTheRelic) {
  // ListenParam 1 answers a kill, 2 a death and 3 the win. ChooseRange 1 narrows the reward to the
  // hero who acted.
  run.Relics = {Relic({.ListenParam = 1, .ChooseRange = 1, .propValue = {1}}),
                Relic({.ListenParam = 3, .propValue = {100}}),
                Relic({.ListenParam = 3, .ChooseRange = 1, .propValue = {1000}})};
  run.EnemyRelics = {Relic({.ListenParam = 2})};
  BattleObj& battle = Begin();
  // A copy, so that the indexes still hold after a hero dies.
  const HeroList heroes = battle.herosA;
  EXPECT_THAT(CriOf(heroes), Each(0));

  scene.Kill(*battle.herosB[0], heroes[0]);
  // Killing one's own summon counts neither as a kill nor as a death.
  scene.Kill(scene.Summon(*heroes[0]), heroes[0]);
  EXPECT_THAT(CriOf(heroes), ElementsAre(1, 0, 0));
  scene.Kill(*heroes[2], battle.herosB[1]);
  EXPECT_THAT(CriOf(heroes), ElementsAre(11, 10, 10));

  KillAll(battle.herosB);
  ASSERT_TRUE(scene.RunToEnd(FirstSecond));
  // 1 for the kill, 10 for the death and 100 for the win. KillAll names no killer, so it adds
  // nothing, and the win has no acting hero, so the 1000 goes to nobody.
  EXPECT_EQ(CriOf(heroes)[0], 111);
}

TEST_F(RelicTest, RestoresHitPointsAndEnergy) {
  run.Relics = {Relic({.ListenParam = 1,
                       .ChooseRange = 1,
                       .AddHpByRate = 100,
                       .propType = {ToInt(CSPropIDType::Energy)},
                       .propValue = {5000}})};
  BattleObj& battle = Begin();
  BattleHero& hero = *battle.herosA[0];
  scene.Hurt(hero, 300);

  scene.Kill(*battle.herosB[0], &hero);
  // Healing is recorded in the same list as damage. The hero falls from 1000 to 700, and the 100
  // restored bring it to 800.
  EXPECT_EQ(scene.Hurts().back().damage, 100);
  EXPECT_EQ(scene.Hurts().back().newHp, 800);
  // Of the 5000 given only 1000 remain, the ceiling for energy.
  EXPECT_EQ(PropOf(hero, CSPropIDType::Energy), 1000);
}

}  // namespace
}  // namespace Brask
