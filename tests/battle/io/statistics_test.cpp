/*
 * Plays out hits, kills, casts and heals in a scene and checks the counters they leave behind.
 * Per-hero numbers collect in each hero's fightInfo and statisticsDict, battle-wide ones in
 * battleStats, and the running score in battleMainlandScore. Some values are kept up to date as
 * events arrive, while others are written by a closing call such as OnBattleEndWirteSpellStat,
 * BattleStatsDealKillScore or FillBattleStatisticsInfo, which has to come after the events it sums
 * up.
 */
#include "battle/io/statistics.h"

#include "battle/host/record/statistics_records.h"
#include "battle/io/kill_score.h"
#include "battle/io/special_statistics.h"
#include "config/battle/battle_special_statistics_desc.h"
#include "config/battle/monster_kill_score_desc.h"
#include "config/world/elite_desc.h"
#include "tests/battle/io/io_test.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::IsEmpty;
namespace Special = BattleSpecialStatisticsSvc;

class StatisticsTest : public IoTest {
 protected:
  BattleStatistics& stats() { return *scene.battle().battleStats; }

  // Puts a bare record into heroStatsMap without creating a hero, replacing one with the same
  // objId. The map owns the record, so the returned reference lasts as long as that entry does.
  OneFightInfo& AddFightRecord(uint32_t objId, int32_t side, int32_t lineupPos, int64_t damage = 0) {
    return *(scene.battle().heroStatsMap[objId] = MakeShared<OneFightInfo>(
                 OneFightInfo{.Hero = {.ObjId = objId, .Side = side, .LineupPos = lineupPos}, .Damage = damage}));
  }
};

TEST_F(StatisticsTest, ASummonsDamageGoesToItsCreatorAndFriendlyFireToNobody) {
  auto& hero = scene.Hero();
  auto& wolf = scene.Summon(hero);
  auto& enemy = scene.Monster();

  scene.Hurt(enemy, 70, {.caster = &wolf});
  scene.Hurt(enemy, 30, {.caster = &hero, .damageType = SpellDamageType::Real});
  scene.Hurt(hero, 5, {.caster = &wolf});
  scene.Hurt(hero, 9, {.caster = &enemy, .damageType = SpellDamageType::Real});

  // The wolf's 70 and the hero's own 30 add up here. The wolf's 5 on its creator is friendly fire,
  // so it appears neither in this sum nor in Hurt, which holds just the enemy's 9.
  EXPECT_EQ(hero.fightInfo->Damage, 100);
  EXPECT_EQ(hero.fightInfo->MaxDamage, 70);
  EXPECT_EQ(hero.fightInfo->Hurt, 9);
  EXPECT_EQ(enemy.fightInfo->Hurt, 100);
  EXPECT_EQ(stats().TotalSummonHurt, 70);
  // Two hits were of the Real type, one from each side, and one of them is counted.
  EXPECT_EQ(stats().RealHurtTimes, 1);
}

TEST_F(StatisticsTest, DamageIsBucketedByItsSourceSpell) {
  auto& hero = scene.Hero();
  auto& enemy = scene.Monster();
  auto& slash = scene.Spell(hero, {.spellRangeType = ToInt(SpellRangeType::Melee)});
  const auto cast = scene.CastParam(hero, *scene.Buff(enemy, {}));
  cast->transParam = MakeShared<SpellTransParam>();
  // The cast itself comes from a buff on the enemy. srcSpell is what leads the damage back to
  // slash, both for its own total and for the bucket.
  cast->transParam->srcSpell = &slash;

  BattleStatisticSvr::OnHurt(scene.battle(), hero, enemy, {.damageType = 2, .statDmg = 40, .isBackHit = true}, *cast);
  BattleStatisticSvr::OnHurt(scene.battle(), hero, enemy, {.statDmg = 2}, *cast);

  EXPECT_EQ(slash.statTotoalDamage, 42);
  // Key 0 holds the sum and the other keys a damage type each, in order of arrival: 40 of type 2,
  // then 2 of the default type 1. The second list repeats this for back hits, which covers the
  // first hit alone.
  EXPECT_THAT(stats().SkillHurts,
              ElementsAre(FieldsAre(1, ElementsAre(FieldsAre(0, 42), FieldsAre(2, 40), FieldsAre(1, 2)),
                                    ElementsAre(FieldsAre(0, 40), FieldsAre(2, 40)))));
}

TEST_F(StatisticsTest, KillsAndHitCountsStopAtEight) {
  auto& hero = scene.Hero();
  auto& spell = scene.Spell(hero, ManualRow());
  spell.RangeType = SpellRangeType::Remote;
  for (int32_t i = 0; i < 10; ++i) {
    auto& enemy = scene.Monster();
    hero._manualSpellSelectTarget.push_back(MakeShared<EffectTarget>(EffectTargetType::Enemy, &enemy, 0, 0));
    scene.Kill(enemy, &hero);
  }

  BattleStatisticSvr::OnManualSpellHits(scene.battle(), *scene.CastParam(hero, spell), spell);

  // The plain kill count has no ceiling, unlike the list of kill details.
  EXPECT_EQ(stats().KillMonsterNum, 10);
  EXPECT_EQ(hero.fightInfo->KillInfo.size(), 8U);
  ASSERT_THAT(Column(stats().EnergySkillHits, &BattleEnergySkillHits::SkillType), ElementsAre(0, 2));
  // Ten targets were selected, and one cast marks each count it reached, from 1 up to the limit of
  // 8.
  EXPECT_THAT(Column(stats().EnergySkillHits[1].HitState, &BattleEnergySkillHitCount::HitNum),
              ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
}

TEST_F(StatisticsTest, ACastCountsOnceAndSixSpellsAreWritten) {
  auto& hero = scene.Hero();
  auto& enemy = scene.Monster();
  auto& first = scene.Spell(hero, {.id = 1});
  for (int32_t id = 2; id <= 7; ++id) scene.Spell(hero, {.id = id});
  const EffectTargetList targets{MakeShared<EffectTarget>(EffectTargetType::All, &enemy, 0, 0),
                                 MakeShared<EffectTarget>(EffectTargetType::All, &hero, 0, 0)};

  for (int32_t casts = 0; casts < 2; ++casts) {
    // One cast object serves three effect rows and a new one is made for the next cast. The
    // counters go up once per cast object, so they end at 2 and not at 6.
    const auto cast = scene.CastParam(hero, first);
    for (int32_t rows = 0; rows < 3; ++rows) BattleStatisticSvr::OnSpellEffect(scene.battle(), *cast, first, targets);
  }
  BattleStatisticSvr::OnBattleEndWirteSpellStat(scene.battle());

  ASSERT_EQ(hero.fightInfo->SpellStat.size(), 6U);
  EXPECT_THAT(hero.fightInfo->SpellStat[0], FieldsAre(1, 1, 2, 2, 0));
}

TEST_F(StatisticsTest, SpecialCountersAreWrittenOnceInTheOrderOfTheirTypes) {
  constexpr int32_t kHero = 1205;
  constexpr int32_t kRage = 77;
  using Row = BattleSpecialStatisticsDesc;
  AddRow(Row{.HeroId = kHero, .idx = 1, .type = 9, .param1 = 1, .param3 = kRage});
  AddRow(Row{.HeroId = kHero, .idx = 2, .type = 1, .param1 = kRage});
  AddRow(Row{.HeroId = kHero, .idx = 3, .type = 1, .param1 = kRage});  // Only the first of the two counts.
  AddRow(Row{.HeroId = kHero, .idx = 4, .type = 3});
  AddRow(Row{.HeroId = kHero, .idx = 5, .type = 2, .param1 = ToInt(BuffType::Negative)});
  AddRow(Row{.HeroId = kHero, .idx = 6, .type = 6});  // No kill is by a manual spell.
  auto& hero = scene.Hero({.descId = kHero});
  auto& enemy = scene.Monster();
  // Start from an empty dictionary, so that the counters come from the InitStatist call below.
  hero.statisticsDict.clear();
  Special::InitStatist(hero);

  Special::StatistMaxBuffLayer(*scene.Buff(hero, {.id = kRage}));
  scene.Hurt(enemy, 30, {.caster = &hero, .isCrit = true});
  // The buff turns negative between the two hits, so the type 2 counter sees the 20 and misses the
  // 30.
  scene.Buff(enemy, {})->buffType = BuffType::Negative;
  scene.Hurt(enemy, 20, {.caster = &hero});
  scene.Kill(enemy, &hero);
  // The hero's death and the end of the battle could both write the counters. The exact list below
  // shows that each is written one time.
  scene.Kill(hero);
  Special::OnBattleEnd(scene.battle());

  // Ids are HeroId * 100 + idx, and the order follows type: 1, 2, 3, 9. The critical hit of 30 is
  // the type 3 entry. Type 6 stayed at zero and is left out.
  EXPECT_THAT(stats().SpecialList,
              ElementsAre(FieldsAre(120502, 1), FieldsAre(120505, 20), FieldsAre(120504, 30), FieldsAre(120501, 1)));
}

TEST_F(StatisticsTest, AManualKillOrHealIsJudgedByTheCastsOwnObject) {
  constexpr int32_t kHero = 1206;
  using Row = BattleSpecialStatisticsDesc;
  AddRow(Row{.HeroId = kHero, .idx = 1, .type = 6});
  AddRow(Row{.HeroId = kHero, .idx = 2, .type = 7});
  auto& hero = scene.Hero({.descId = kHero});
  auto& enemy = scene.Monster();
  hero.statisticsDict.clear();
  Special::InitStatist(hero);
  const auto manualBuff = scene.Buff(enemy, {.categoryParam = ToInt(SpellCategoryParam::Manual)});
  const auto plainBuff = scene.Buff(enemy, {});

  // A manual spell and a buff whose own row is manual count; a buff that is not manual does not.
  for (ISpellObj* source : {static_cast<ISpellObj*>(&scene.Spell(hero, ManualRow())),
                            static_cast<ISpellObj*>(manualBuff.get()), static_cast<ISpellObj*>(plainBuff.get())}) {
    const auto cast = scene.CastParam(hero, *source, &enemy);
    Special::OnHeroDie(scene.battle(), enemy, hero, cast.get());
    Special::OnHeal(scene.battle(), hero, hero, {.damage = 10}, *cast);
  }

  // Two of the three sources count, which gives 2 kills here and 2 * 10 = 20 healed below. The
  // dictionary is keyed by type, and each entry starts with the row's idx.
  EXPECT_THAT(hero.statisticsDict.at(6), ElementsAre(FieldsAre(1, 2)));
  EXPECT_THAT(hero.statisticsDict.at(7), ElementsAre(FieldsAre(2, 20)));
}

TEST_F(StatisticsTest, TheRunningScoreGrantsEachBandOnceWithOutputsOff) {
  const int32_t buffId = AddBuffRow({}).id;
  auto& row = AddRow(MonsterKillScoreDesc{.mainlandId = Sample::Stage, .scoreType = 2, .param = 10, .score = 5});
  // Rates are in thousandths. Each full 10 damage is worth 5 points, so this band pays half a
  // point per damage and the next one, at 2000, a whole point.
  row.team[0] = {.wave = {0, 100}, .scoreRate = 1000};
  row.team[1] = {.wave = {101, 900}, .scoreRate = 2000, .buffid = {buffId}, .bufflayer = {1}};
  scene.record.OftenScoreAdd = 120;
  auto& hero = scene.Hero();
  auto& boss = scene.Monster();
  const BattleMainlandScore& score = *scene.battle().battleMainlandScore;
  BattleSwitches::needJsonOutput = false;

  scene.Hurt(boss, 60, {.caster = &hero});
  EXPECT_EQ(score.MainlandScore, 30);
  EXPECT_THAT(BuffsOf(boss), IsEmpty());

  scene.Hurt(boss, 91, {.caster = &hero});  // 100 at half a point, and 50 at a whole one.
  // The total is now 151. The second band holds 51, of which five full tens count: 5 * 5 * 2 = 50,
  // plus 50 from the first band. The leftover 1 earns nothing.
  EXPECT_EQ(score.MainlandScore, 100);
  // OftenScoreAdd is a percentage: 100 * 120 / 100.
  EXPECT_EQ(score.MainlandAddScore, 120);
  ASSERT_THAT(BuffsOf(boss), ElementsAre(buffId));

  // Drop the band's buff, so that the next hit would show whether the band grants it again.
  boss.buffList[0]->needRemove = true;
  scene.battle().initBattleData->CrisisContractScoreAdd = 150;
  scene.Hurt(boss, 100, {.caster = &hero});
  EXPECT_EQ(score.MainlandScore, 100);
  // At 251 damage the bands come to 50 + 150 = 200, and 200 * 120% * 150% = 360. MainlandScore
  // keeps the 100 it had, as no new band was reached, and the buff is not granted a second time.
  EXPECT_EQ(score.MainlandAddScore, 360);
  EXPECT_THAT(BuffsOf(boss), IsEmpty());
}

TEST_F(StatisticsTest, TheFinalScoreCountsDeadEnemies) {
  auto& kills = AddRow(MonsterKillScoreDesc{.mainlandId = Sample::Stage, .scoreType = 1, .param = 5, .score = 100});
  kills.team[0] = {.wave = {2, 3}, .scoreRate = 3000};
  AddRow(MonsterKillScoreDesc{.mainlandId = Sample::Stage, .index = 1, .scoreType = 2, .param = 10, .score = 1});
  auto& hero = scene.Hero();
  auto& late = scene.Monster({.descId = 5});
  late.heroInfo->Wave = 2;
  scene.Kill(late, &hero);
  scene.Kill(scene.Monster({.descId = 5}), &hero);
  scene.Monster({.descId = 5}).totalDamage = 75;
  scene.Frames();

  Special::BattleStatsDealKillScore(scene.battle());

  // The wave 2 kill is worth 100 at triple rate. The other dead monster is outside waves 2 to 3
  // and gets the plain 100. The living one adds a point per full 10 of its 75 damage, which is 7.
  EXPECT_EQ(stats().KillScore, 300 + 100 + 7);
}

TEST_F(StatisticsTest, AKillsScoreIsAThirtyTwoBitProduct) {
  auto& kills =
      AddRow(MonsterKillScoreDesc{.mainlandId = Sample::Stage, .scoreType = 1, .param = 5, .score = 3'000'000});
  // The rate is multiplied in first and the division by 1000 follows, so the product has to fit 32
  // bits. At this rate the largest score that does is 2147483.
  kills.team[0] = {.wave = {1, 1}, .scoreRate = 1000};
  auto& hero = scene.Hero();
  auto& enemy = scene.Monster({.descId = 5});
  enemy.heroInfo->Wave = 1;
  scene.Kill(enemy, &hero);

  Special::BattleStatsDealKillScore(scene.battle());

  // 3000000 x 1000 wraps to -1294967296 in 32 bits.
  EXPECT_EQ(stats().KillScore, -1'294'967);
}

TEST_F(StatisticsTest, TheBriefNamesBothPlayersTheirPowerAndTheirTreasures) {
  scene.record.RoleA = {.RoleBase = {.Uid = 11, .Nick = "ann", .Level = 30}, .IconFrameId = 4, .RealmId = 2};
  scene.record.TreasureInfoA.LineupTreasure.TreasureList = {{.Id = 0, .Level = 3}, {.Id = 5}, {.Id = 6, .Level = 2}};
  scene.record.CommanderInfoB.Commander = {.DescId = 9, .Level = 2};
  BattleObj& battle = scene.battle();
  scene.Hero({.props = {{CSPropIDType::Power, 300}}});
  scene.Hero({.props = {{CSPropIDType::Power, 200}}});
  scene.Monster({.hp = 5000, .isBoss = true});
  scene.Monster({.hp = 700});
  *battle.briefStatistics = {};
  // Cleared along with the brief, so that the values checked below come from the OnBattleInit
  // call.
  stats().InitBossHp = 0;

  Special::OnBattleInit(battle);

  const BattleRoleBriefInfo& attacker = battle.briefStatistics->Attacker;
  EXPECT_EQ(attacker.Uid, 11);
  EXPECT_EQ(attacker.Nick, "ann");
  EXPECT_EQ(attacker.Level, 30);
  EXPECT_EQ(attacker.IconFrameId, 4);
  EXPECT_EQ(attacker.RealmId, 2);
  EXPECT_EQ(attacker.TeamPower, 500);
  // Treasure id 0 marks an empty place and is skipped. Id 5 is listed but has level 0, so it gets
  // no entry in IdLevel.
  EXPECT_THAT(attacker.Treasure.TreasureList, ElementsAre(5, 6));
  EXPECT_THAT(attacker.Treasure.IdLevel, ElementsAre(FieldsAre(6, 2)));
  EXPECT_THAT(battle.briefStatistics->Defender.Commnander, FieldsAre(9, 2));
  EXPECT_EQ(stats().InitBossHp, 5000);
}

TEST_F(StatisticsTest, TheHeroListPutsLineUpsFirstAndHoldsTwenty) {
  const auto listed = [&] {
    Special::FillBattleStatisticsInfo(scene.battle(), false);
    std::vector<int64_t> ids;
    for (const auto& info : stats().HerosInfo) ids.push_back(info->Hero.ObjId);
    return ids;
  };
  AddFightRecord(1, BattleSide::SideB, 0, 10);
  AddFightRecord(2, BattleSide::SideB, 0, 20);
  AddFightRecord(3, BattleSide::SideB, 1);
  AddFightRecord(4, BattleSide::SideA, 0);
  AddFightRecord(5, BattleSide::SideA, 1);
  // Records with a line-up position come first, side A before side B, and the rest follow by
  // falling damage. Record 4 has neither a position nor damage and is left out.
  EXPECT_THAT(listed(), ElementsAre(5, 3, 2, 1));

  for (uint32_t id = 10; id < 29; ++id) AddFightRecord(id, BattleSide::SideA, 1);
  EXPECT_EQ(listed().size(), 20U);
  // Side A now has 20 records with a position, which fill the list and push out all of side B.
  // That leaves the defender's brief empty, and the attacker's stops at 10.
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("heroCount too many")));
  EXPECT_EQ(scene.battle().briefStatistics->Attacker.HeroList.size(), 10U);
  EXPECT_THAT(scene.battle().briefStatistics->Defender.HeroList, IsEmpty());
}

TEST_F(StatisticsTest, StarsNeedAWonEliteStage) {
  scene.stage.mainlandType = ToInt(MainlandType::EliteMainline);
  auto& row = AddRow(EliteMainlandCommDesc{.mainlandId = Sample::Stage, .scene = 1});
  AddHeroRow(7).profType = 2;
  BattleStatistics won{.Result = 1, .LogicFightTime = 30};
  for (const FightHero& hero : {FightHero{.DescID = 7, .CurrHp = 5, .Side = 1}, {.DescID = 404, .Side = 1}}) {
    won.HerosInfo.push_back(MakeShared<OneFightInfo>(OneFightInfo{.Hero = hero}));
  }

  const struct {
    EliteMainlandCommDesc::StarCondition condition;
    bool holds;
  } cases[] = {{{2, {}, 30}, true}, {{2, {}, 29}, false}, {{3, {}, 2}, true}, {{3, {}, 1}, false},
               {{4, {2}, 1}, true}, {{4, {2}, 2}, false}, {{1, {}, 0}, false}};
  // Bit 0 is the star for winning, and starCondition[1] decides bit 2. Type 2 allows a fight time
  // up to its limit, so 30 passes and 29 fails. Type 3 limits the number of heroes, here two. Type
  // 4 asks for that many heroes of a listed profType; hero 404 has no row and adds none.
  for (const auto& [condition, holds] : cases) {
    row.starCondition[1] = condition;
    EXPECT_EQ(BattlePart::UpdateBattleStar(won, scene.stage, 1), holds ? 0b101 : 0b001) << condition.type;
  }
  // Scene 2 has no row, so even a won battle gets no star for it.
  EXPECT_EQ(BattlePart::UpdateBattleStar(won, scene.stage, 2), 0);
  EXPECT_EQ(BattlePart::UpdateBattleStar({.Result = 2}, scene.stage, 1), 0);
}

}  // namespace
}  // namespace Brask
