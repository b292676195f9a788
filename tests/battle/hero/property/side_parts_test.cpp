// What a hero gets from its side.
#include "battle/hero/property/hero_prop_calc.h"
#include "battle/hero/property/part/arena_part.h"
#include "battle/hero/property/part/commander_part.h"
#include "battle/hero/property/part/honor_wall_part.h"
#include "battle/hero/property/part/military_continue_part.h"
#include "battle/hero/property/part/treasure_part.h"
#include "battle/hero/property/part/wakeup_potential_part.h"
#include "config/equip/honor_wall_desc.h"
#include "config/equip/treasure_desc.h"
#include "config/equip/treasure_star_desc.h"
#include "config/hero/commander_desc.h"
#include "config/hero/hero_awaken_desc.h"
#include "config/hero/hero_military_desc.h"
#include "config/world/arena_rule_desc.h"
#include "config/world/comm_param_desc.h"
#include "config/world/union_tree_desc.h"
#include "tests/battle/hero/property/property_test.h"

namespace Brask {
namespace {

using CalculatePlayerPropUtils::AddLineupPropData;

class SidePartsTest : public PropertyTest {};

// For each property: its id, the gains of heroes and summons, and the losses of the enemy's.
std::vector<Ids> TotalsOf(const TreasureGemPropAtEndInfo& side) {
  std::vector<Ids> totals;
  for (const auto& entry : side.SpecialBuff) {
    totals.push_back({entry.PropId, entry.AddForSelf.Value, entry.AddForSelfSummon.Value, entry.DecForEnemy.Value,
                      entry.DecForEnemySummon.Value});
  }
  return totals;
}

// A commander's properties reach a hero even where its type does not fit, while the spell power of
// its skill needs fitCommanderType to hold type 4.
TEST_F(SidePartsTest, ACommandersSkillsCountOnlyWhereItFits) {
  AddRow(CommanderDesc{.id = 1, .type = 4, .commanderSkill = {{{9, 1}}}});
  AddSpellRow({.id = 9, .powerRate = -30});
  // Star and level form one key, star times 1000 plus level: 2 and 3 look up 2003. The -5 is left
  // out, as the gain is 20 and not 15.
  AddRow(CommanderPropDesc{.commanderId = 1, .level = 2003, .addProps = {{{kAtk, -5}, {kAtk, 20}}}});
  const DBCommander commander{.DescId = 1, .Level = 3, .StarLv = 2};

  for (const auto& [fit, power] : Pairs{{3, 0}, {4, -30}}) {
    row.fitCommanderType = {fit};
    AddLineupPropData(info, prop, nullptr, &commander, nullptr, nullptr, nullptr);
    EXPECT_EQ(prop.GetValue(Atk), 20);
    EXPECT_EQ(Take(SpellPowerRate), power);
  }

  // Without a star the key is 3, which has no row. The hero still fits type 4 from the last round,
  // so a commander without its property row brings no skill either.
  CommanderPart::AddCommanderProp(info, prop, {.DescId = 1, .Level = 3});
  EXPECT_EQ(Take(SpellPowerRate), 0);
  EXPECT_EQ(scene.TakeErrors(), Lines{"CommanderPartPart.CalcCommanderPartProp no desc 1-3"});
}

// Each card's value is a power of two, so a gain names its cards: 5 is 1 + 4 and 7 is 1 + 2 + 4.
// Cards 4 and 5, kept out by their type and their hero, would add 8 and 16.
TEST_F(SidePartsTest, CardsServeAHeroALineOrAProfession) {
  const auto addCard = [](CommanderHeroCardDesc card, int32_t value) {
    // Reading stops at the entry that starts with 0; if it were merely skipped, the 900 after it
    // would show in the gains.
    AddRow(card).effect = {{{1, kAtk, value}, {0, kAtk, 900}, {1, kAtk, 900}}};
  };
  addCard({.cardId = 1, .heroId = kHero, .type = 2}, 1);
  addCard({.cardId = 2, .condType = 1, .condParams = 2, .type = 2}, 2);
  addCard({.cardId = 3, .condType = 2, .condParams = kProfession, .type = 2}, 4);
  addCard({.cardId = 4, .heroId = kHero, .type = 1}, 8);
  addCard({.cardId = 5, .heroId = 8, .type = 2}, 16);

  for (const auto& [slot, gain] : Pairs{{3, 5}, {4, 7}, {6, 7}, {7, 5}}) {
    info.LineupPos = slot;
    CommanderPart::CalcCommanderSlotProp(info, prop, {.Slots = {kUnknown, 1, 2, 3, 4, 5, 0, 1}});
    EXPECT_EQ(Take(Atk), gain) << slot;
    EXPECT_EQ(scene.TakeErrors(), Lines{"CommanderPart.CalcCommanderSlotProp no carddesc 404"});
  }
}

// Both nodes raise attack, and the larger gain stands in place of the sum: two heroes of the race
// bring 100 from node 1 and 300 from node 2, which makes 300.
TEST_F(SidePartsTest, OnlyTheBestTreeNodeOfAPropertyCounts) {
  for (const int32_t node : {1, 2}) {
    AddRow(UnionCommanderTreeNodeDesc{.commanderId = 1, .nodeId = node, .nodeLevelId = node * 10, .propId = kAtk});
  }
  AddRow(UnionCommanderTreeNodeLevelDesc{.nodeId = 10, .level = 1, .raceType = 1, .condition = {{{3, 500}, {1, 100}}}});
  AddRow(UnionCommanderTreeNodeLevelDesc{.nodeId = 20, .level = 1, .raceType = 1, .condition = {{{2, 300}}}});
  AddRow(CommParamDesc{.ID = 301, .int_val = 1500});
  const CommanderTree tree{.CommanderId = 1, .NodeList = {{1, 1}, {2, 1}}};
  const auto gain = [&](int32_t count) {
    const std::map<RaceType, int32_t> races{{RaceType::Ren, count}};
    AddLineupPropData(info, prop, nullptr, nullptr, &tree, &races, nullptr);
    return Take(Atk);
  };

  for (const auto& [count, value] : Pairs{{0, 0}, {1, 100}, {2, 300}, {3, 500}}) EXPECT_EQ(gain(count), value);
  // The map still counts Ren alone, but for a hero of this race parameter 301 applies in
  // thousandths: 500 * 1500 / 1000 = 750.
  row.race = ToInt(RaceType::TimeTraveler);
  EXPECT_EQ(gain(3), 750);
}

TEST_F(SidePartsTest, TheArenaPaysForEachRecommendedHero) {
  AddRow(ArenaExplorationDailyRuleDesc{.seasonNum = 1,
                                       .day = 2,
                                       .recommendHeros = {11, 12, 0, 13},
                                       .addPropIds = {kAtk, 0, kDef},
                                       .addPropValue = {7, 7, 7}});

  // A 0 ends both lists of the row: hero 13 behind it is not recommended, so two heroes at 7 each
  // make 14, and defence is not paid.
  const auto props = ArenaPart::GetAddProps(1, 2, {11, 12, 13}).value();
  AddLineupPropData(info, prop, nullptr, nullptr, nullptr, nullptr, &props);

  EXPECT_EQ(Take(Atk), 14);
  EXPECT_EQ(PairsOf(ArenaPart::GetAddProps(1, 2, {13}).value()), (Pairs{{kAtk, 0}}));
  EXPECT_FALSE(ArenaPart::GetAddProps(1, 3, {11}));
}

TEST_F(SidePartsTest, TreasuresAddByStarEvolutionAndGem) {
  AddRow(TreasureDesc{.treasureId = 1, .quality = 3, .baseAtk = 50'000});
  // Base attack and growth are both in thousandths: 50'000 is 50 points, and star 2 reads the
  // second growth, 50 * 3000 / 1000 = 150. Stars 0 and 12 find none and leave the 50.
  AddRow(TreasureStarLevelPropDesc{.quality = 3, .level = 1, .growth = {0, 3000}});
  AddRow(TreasureEvolutionDesc{
      .evolutionCode = 1, .addProp = {{{{}, kDef, 1000}}}, .addPropInBattle = {{{{3, 1}, kDef, 1}, {{3}, kDef, 2}}}});
  AddRow(TreasureGemstoneDesc{.id = 1,
                              .addPropInBattle = {{{.PvpOrPve = 2, .prof = {kProfession}, .ID = kDef, .Value = 4},
                                                   {.specialBuffId = 9, .ID = kDef, .Value = 8}}}});
  TreasureLineUpData lineUp{{{.Id = kUnknown}, {.Id = 1, .Level = 2}, {.Id = 1, .Level = 1, .GemId = {0, 1}}}};

  for (const auto& [star, atk] : Pairs{{0, 50}, {2, 150}, {12, 50}}) {
    lineUp.TreasureList.back().Star = star;
    AddLineupPropData(info, prop, &lineUp, nullptr, nullptr, nullptr, nullptr);
    // The 5 is 1 from the evolution entry that lists {3, 1} and 4 from the gem's entry without a
    // special buff. The evolution's addProp comes through AddTreasureCommonProp instead.
    EXPECT_EQ(prop.GetValue(Def), 5);
    EXPECT_EQ(Take(Atk), atk);
  }
  HeroTreasurePart::AddTreasureCommonProp(info, prop, {.TreasureEvolution = {{.Id = 1}}});
  EXPECT_EQ(Take(Def), 1000);

  stored.DescId = kUnknown;
  HeroTreasurePart::AddTreasureLineUpProp(info, prop, lineUp);
  EXPECT_EQ(Take(Atk), 0);
  EXPECT_EQ(scene.TakeErrors(), Lines{"AddTreasureLineUpProp error,no hero 404"});
}

// Each side is first filled with its own gains and the losses it inflicts, and then the two are
// set against each other. An entry without heroType covers heroes and summons, 1 means heroes and
// 2 summons.
TEST_F(SidePartsTest, GemBonusesAreSetAgainstTheEnemys) {
  AddRow(TreasureGemstoneDesc{
      .id = 1,
      .addPropInBattle = {{{.CanBeDec = 1, .specialBuffId = 7, .ID = kAtk, .Value = 10},
                           {.CanBeDec = 1, .DecEnemy = 1, .heroType = {2}, .ID = kDef, .Value = 50}}}});
  AddRow(TreasureGemstoneDesc{
      .id = 2,
      .addPropInBattle = {{{.CanBeDec = 1, .DecEnemy = 1, .specialBuffId = 8, .heroType = {1}, .ID = kAtk, .Value = 3},
                           {.PvpOrPve = 1, .CanBeDec = 1, .specialBuffId = 9, .ID = kHp, .Value = 1}}}});
  TreasureInfo a{.LineupTreasure = {{{.GemId = {1, 0, 1}}}}, .GemPropAtEnd = {.BuffIds = {99}}};
  TreasureInfo b{.LineupTreasure = {{{.GemId = {kUnknown, 2}}}}};

  // The 2 leaves out the entry with PvpOrPve 1, so neither kHp nor buff 9 turns up. Gem 1 counts
  // twice, as the 0 between its places does not end the list.
  HeroTreasurePart::FillTreasureInfo(a, 2);
  HeroTreasurePart::FillTreasureInfo(b, 2);
  HeroTreasurePart::UpdateAllSideAddPropEnd(a.GemPropAtEnd, b.GemPropAtEnd);

  // Two gems give 2 * 10 = 20 attack; the enemy's loss of 3 hits heroes alone, hence 17 and 20.
  // Side b has no defence of its own, so an entry is made to carry 0 - 100 for its summons.
  EXPECT_EQ(TotalsOf(a.GemPropAtEnd), (std::vector<Ids>{{kAtk, 17, 20, 0, 0}, {kDef, 0, 0, 0, 100}}));
  EXPECT_EQ(TotalsOf(b.GemPropAtEnd), (std::vector<Ids>{{kAtk, 0, 0, 3, 0}, {kDef, 0, -100, 0, 0}}));
  EXPECT_EQ(b.GemPropAtEnd.SpecialBuff.back().AddForSelfSummon.Id, kDef);
  // Own buffs come first, then the other side's. The 99 from before is dropped, 7 is listed once
  // for two gems, and an entry without a special buff leaves a 0.
  EXPECT_EQ(a.GemPropAtEnd.BuffIds, (Ids{7, 0, 8}));
  EXPECT_EQ(b.GemPropAtEnd.BuffIds, (Ids{8, 7, 0}));
  EXPECT_EQ(scene.TakeErrors(), Lines{"FillTreasureInfo error no TreasureGemstoneDesc 404"});
}

TEST_F(SidePartsTest, RankBonusesDependOnWhereTheirGiverStands) {
  using namespace HeroMilitaryContinuePart;
  AddRow(HeroMilitarySysContinueDesc{
      .heroID = 8,
      .code = 101,
      .addPropInBattle = {{{.AstHero = {1}, .ID = kAtk, .Value = 5},
                           {.AstHero = {2, 1}, .CanBeDec = 1, .specialBuffId = 6, .ID = kDef, .Value = 7}}}});
  DBMilitaryUpForAllInfo side;
  for (const int32_t serial : {1, 2, 3}) {
    side.MilitaryForAll.push_back({.SerialNum = serial, .DescId = 8, .Military = {101, 102}, .AstorHero = {1}});
  }

  // This must come first, since it sets where each giver stands from the list that holds its
  // serial number. Giver 3 is in neither; had it kept its {1}, attack would be 10.
  UpdateSideMilitaryAllInfo({.List = {SampleHeroInfo(1)}, .AssistList = {SampleHeroInfo(2)}}, side);
  TreasureInfo treasures;
  FillmilitaryInfo(treasures, side, 1);

  EXPECT_EQ(side.MilitaryForAll[1].AstorHero, (Ids{2, 3}));
  // An entry with CanBeDec is held back from these direct gains and goes into the treasures'
  // totals, 7 from giver 1 and 7 from giver 2.
  EXPECT_EQ(PairsOf(GetMilitaryAllAddProp(info, side)), (Pairs{{kAtk, 5}}));
  EXPECT_EQ(TotalsOf(treasures.GemPropAtEnd), (std::vector<Ids>{{kDef, 14, 14, 0, 0}}));
  EXPECT_EQ(treasures.GemPropAtEnd.BuffIds, Ids{6});
}

TEST_F(SidePartsTest, SideWideListsFilterByProfessionAndRanksAreInherited) {
  // The second number of an effect is a profession, 0 for all, and pairs of property and value
  // follow. The active giver takes potentialEffectEx in its place, with replaceEx set.
  AddRow(HeroAwakenSysPotentialDesc{
      .heroID = 8,
      .code = 101,
      .potentialEffect = {{{9, 0, kAtk, 1, kDef, 2}, {9, kProfession, 0, 0, kAtk, 4}, {9, 5, kAtk, 900}}},
      .replaceEx = 1,
      .potentialEffectEx = {{{9, 0, kAtk, 8}}}});
  AddRow(HeroMilitarySysContinueDesc{
      .heroID = 8,
      .code = 101,
      .addPropInBattle = {{{.ID = kAtk, .Value = 16}, {.prof = {kProfession}, .ID = kAtk, .Value = 32}}}});
  const DBWakeUpForAllInfo wakeUp{{{.DescId = 8, .Wakeup = {101}}, {.DescId = 8, .IsActive = 1, .Wakeup = {101}}}};
  const DBMilitaryUpForAllInfo ranks{{{.DescId = 8, .Military = {101}}}};
  const DBMilitaryUpForAllInfo noRanks;

  CalculatePlayerPropUtils::CalculateHeroProp(info, prop, nullptr, nullptr, &wakeUp, &noRanks, 0, {}, 0, {});
  EXPECT_EQ(PairsOf(*prop.WakeUpForAllProp), (Pairs{{kAtk, 1}, {kDef, 2}, {kAtk, 4}, {kAtk, 8}}));
  EXPECT_EQ(Take(TotalAtk), 13);
  CalculatePlayerPropUtils::CalculateHeroProp(info, prop, nullptr, nullptr, &wakeUp, &ranks, 0, {}, 0, {});
  // The ranks' list takes the place of the awakenings' one, while an empty set of ranks left it
  // alone. The values still add up: 1 + 4 + 8 = 13, and 13 + 16 + 32 = 61.
  EXPECT_EQ(PairsOf(*prop.WakeUpForAllProp), (Pairs{{kAtk, 16}, {kAtk, 32}}));
  EXPECT_EQ(Take(TotalAtk), 61);

  stored.DescId = kUnknown;
  HeroWakeupPotentialPart::CalcWakeupAllProp(info, prop, wakeUp);
  HeroMilitaryContinuePart::CalcMilitaryAllProp(info, prop, ranks);
  // Without a hero row, entries bound to a profession drop out: 1 + 8 + 16 = 25.
  EXPECT_EQ(Take(TotalAtk), 25);
  EXPECT_FALSE(HeroWakeupPotentialPart::GetWakeUpForAllModuleProp(kUnknown, wakeUp));
  EXPECT_EQ(scene.TakeErrors(), Lines(3, "GetWakeupAllAddProp error,no HeroDesc 404"));
}

TEST_F(SidePartsTest, HonoursAreFilteredByBattleAndStage) {
  using namespace HonorWallPart;
  AddRow(HonorWallHonorDesc{.honorID = 1, .rewardMainlandTypeEX = 5});
  AddRow(HonorWallHonorDesc{.honorID = 2, .pvpOrPve = 1, .rewardMainlandTypeEX = 5, .rewardMainlandSubTypeEX = 2});
  AddRow(HonorWallHonorDesc{.honorID = 3, .pvpOrPve = 2});
  AddRow(HonorWallHonorDesc{.honorID = 4, .rewardMainlandType = 5, .rewardMainlandType1 = 6});
  const Ids owned{4, 3, 2, 1};

  // The order of the owned ids is kept. The EX columns play no part here: honour 1 passes for type
  // 6 as well as 5.
  EXPECT_EQ(GetHonorWallIds(owned, 1, 5, 9), (Ids{4, 2, 1}));
  EXPECT_EQ(GetHonorWallIds(owned, 2, 6, 0), (Ids{4, 3, 1}));
  EXPECT_EQ(GetHonorWallIds(owned, 2, 6, 9), (Ids{3, 1}));
  EXPECT_EQ(GetHonorWallIds(owned, 3, 5, 0), Ids{});
  EXPECT_EQ(GetHonorWallEXIdsInBattle(owned, 5, 1), Ids{1});
  EXPECT_EQ(GetHonorWallIdByTypes({4, 3, kUnknown, 1}, 0, 1), Ids{1});
  EXPECT_EQ(scene.TakeErrors(), Lines{"GetHonorWallIdByTypes error,no HonorWallHonorDesc 404"});
}

TEST_F(SidePartsTest, HonoursAddByHeroAndExtraRate) {
  AddRow(HonorWallUpLvDesc{.level = 2, .race1atk = 100, .race1hp = 200, .race2atk = 900});
  AddRow(HonorWallHonorDesc{.honorID = 1,
                            .heroRace = {3, 1},
                            .addHonorProp = {{{kDef, 7}}},
                            .addHonorPropEx = {{{kDef, 100}}},
                            .SpecialMainlandExtraRate = 50});
  AddRow(HonorWallHonorDesc{.honorID = 2,
                            .addHonorProp = {{{kDef, 1000}}},
                            .heroDescLimitEx = {8},
                            .addHonorPropEx = {{{kDef, 9}}},
                            .SpecialMainlandExtraRate = 50});
  AddRow(HonorWallHonorDesc{.honorID = 3, .heroProf = {5}, .addHonorProp = {{{kDef, 9}}}});

  // Level 2 adds thousandths for the hero's race: 100 + 10% = 110 and 1000 + 20% = 1200. Honour 1,
  // in the last list too, has its 7 raised by half to 10 and adds its extra 100; with honour 2's
  // plain 1000 that makes 1110.
  CalculatePlayerPropUtils::CalculateHeroProp(info, prop, nullptr, nullptr, nullptr, nullptr, 0, {1, 2, 3}, 2, {1});

  EXPECT_EQ(prop.GetValue(Atk), 110);
  EXPECT_EQ(prop.GetValue(Hp), 1200);
  EXPECT_EQ(prop.GetValue(Def), 1110);
}

// The unused entries of a list column are 0, so a restricted list also admits a row that leaves its value 0.
TEST_F(SidePartsTest, RestrictedListsAlsoAdmitAnUnsetValue) {
  AddRow(HonorWallHonorDesc{.honorID = 1, .heroRace = {3}, .addHonorProp = {{{kDef, 7}}}});
  for (const auto& [race, def] : Pairs{{2, 0}, {3, 7}, {0, 7}}) {
    row.race = race;
    CalculatePlayerPropUtils::CalculateHeroProp(info, prop, nullptr, nullptr, nullptr, nullptr, 0, {1}, 0, {});
    EXPECT_EQ(Take(Def), def) << "race " << race;
  }

  AddRow(CommanderDesc{.id = 1, .type = 3});
  AddRow(CommanderDesc{.id = 2, .type = 0});
  row.fitCommanderType = {4};
  EXPECT_FALSE(CommanderPart::CheckCommanderFitHero(1, kHero));
  EXPECT_TRUE(CommanderPart::CheckCommanderFitHero(2, kHero));
}

}  // namespace
}  // namespace Brask
