#include "battle/hero/property/hero_prop_calc.h"

#include <map>

#include "battle/hero/property/hero_base_props.h"
#include "config/equip/artifact_desc.h"
#include "config/equip/equipment_prop_desc.h"
#include "config/hero/hero_bonus_desc.h"
#include "config/hero/hero_level_desc.h"
#include "config/hero/hero_military_desc.h"
#include "config/hero/hero_star_desc.h"
#include "config/world/union_tree_desc.h"
#include "core/base/error.h"
#include "tests/battle/hero/property/property_test.h"

namespace Brask {
namespace {

using namespace CalculatePlayerPropUtils;
using testing::ElementsAre;
using testing::HasSubstr;

class HeroPropCalcTest : public PropertyTest {
 protected:
  bool Calculate() { return CalculateHeroProp(info, prop, &treasures, &tree, nullptr, nullptr, 1, {}, 0, {}); }
  int64_t Calculated(CSPropIDType id) {
    Calculate();
    return Take(id);
  }

  TreasurePropData treasures;
  ProfessionTreeInfo tree;
};

TEST_F(HeroPropCalcTest, EndsWithFullHitPointsPowerAndBars) {
  row.basePhyDef = 30;
  row.baseCriRate = 55;
  row.magicRateRdu = 66;

  ASSERT_TRUE(Calculate());

  const std::pair<CSPropIDType, int64_t> expected[] = {
      {Hp, 1000},   {InitHpMax, 1000}, {Speed, 3000},   {CriRate, 55}, {MagicDmgReduceRate, 66},
      {Power, 230}, {EnergyMax, 1000}, {AngerMax, 100},
  };
  for (const auto& [id, value] : expected) EXPECT_EQ(prop.GetValue(id), value) << ToString(id);
  EXPECT_EQ(prop.power, 230);
}

TEST_F(HeroPropCalcTest, AnUnknownHeroGetsNothing) {
  stored.DescId = kUnknown;
  treasures.PropList = {{kAtk, 5}};

  EXPECT_FALSE(Calculate());
  EXPECT_EQ(prop.GetValue(Atk), 0);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre("CalculatePlayerPropUtils.CalculateHeroProp hero id 404 no Desc "));
}

TEST_F(HeroPropCalcTest, GrowthFollowsKindAwakeningStarAndRank) {
  row.growthAtk = 100'000;
  for (const int32_t group : {1, 2, 1003, 2003}) {
    AddRow(HeroStarLevelPropDesc{.heroType = group, .level = 1, .growth = {0, 5000 + group * 10}});
  }
  AddRow(HeroMilitaryLevelPropDesc{.heroType = 1, .level = 4, .growth = {0, 500}});
  AddRow(HeroMilitaryLevelBasePropDesc{.militaryLv = 4, .level = 1, .growth = {0, 990}});

  const struct {
    int32_t employee, wakeUp, star, rank, gain;
  } cases[] = {{0, 0, 2, 0, 501}, {1, 0, 2, 0, 502},  {0, 3, 2, 0, 1503}, {1, 3, 2, 0, 2503},
               {0, 0, 0, 0, 100}, {0, 0, 24, 0, 100}, {0, 0, 2, 4, 900}};
  for (const auto& c : cases) {
    row.employeeTLevel = c.employee;
    stored = {.DescId = kHero, .Level = 1, .Star = c.star, .WakeUpLevel = c.wakeUp, .MilitaryUpLevel = c.rank};
    EXPECT_EQ(Calculated(Atk), 100 + c.gain);
  }
}

// Each column of the hero's row feeds one component; a star of 0 keeps the growth at 1000.
TEST_F(HeroPropCalcTest, EachColumnOfTheRowFeedsItsOwnProperty) {
  const std::pair<int32_t HeroDesc::*, CSPropIDType> columns[] = {
      {&HeroDesc::baseHP, BaseHpMax},
      {&HeroDesc::baseAtk, BaseAtk},
      {&HeroDesc::basePhyDef, BaseDef},
      {&HeroDesc::baseMagDef, BaseMagicDef},
      {&HeroDesc::moveSpeed, BaseSpeed},
      {&HeroDesc::defaultQuality, BaseQuality},
      {&HeroDesc::defaultStar, BaseStar},
      {&HeroDesc::baseCriRate, BaseCriRate},
      {&HeroDesc::baseCriPower, BaseCriPower},
      {&HeroDesc::baseCriPowerRes, BaseCriPowerRes},
      {&HeroDesc::baseUnCri, BaseUncri},
      {&HeroDesc::baseHit, BaseHit},
      {&HeroDesc::baseDodge, BaseDodge},
      {&HeroDesc::baseSpellHit, BaseSpellHit},
      {&HeroDesc::baseSpellRes, BaseSpellRes},
      {&HeroDesc::baseBlockRate, BaseBlockRate},
      {&HeroDesc::baseBlockPower, BaseBlockPower},
      {&HeroDesc::baseDmgRate, BaseDmgRate},
      {&HeroDesc::baseUnDmgRate, BaseUndmgRate},
      {&HeroDesc::baseSteal, BaseSteal},
      {&HeroDesc::DmgConvRate, DmgConvRate},
      {&HeroDesc::magicRateAdd, MagicDmgAddRate},
      {&HeroDesc::magicRateRdu, MagicDmgReduceRate},
      {&HeroDesc::physicalRateAdd, PhysicalRateAdd},
      {&HeroDesc::physicalRateRdu, PhysicalRateRdu},
      {&HeroDesc::profAddDmgRate, ProfAddDmgRate},
      {&HeroDesc::profRduDmgRate, ProfRduDmgRate},
  };
  int32_t value = 10;
  for (const auto& [column, id] : columns) row.*column = ++value;
  // Growth per million of the star growth: 1000 x 3000 / 1,000,000 adds 3.
  row.growthHP = 3000;
  row.growthAtk = 5000;
  row.growthPhyDef = 7000;
  row.growthMagDef = 11'000;
  stored.Star = 0;

  ASSERT_TRUE(CalculateHeroProp(stored, prop));

  const std::map<CSPropIDType, int64_t> grown{{BaseHpMax, 3}, {BaseAtk, 5}, {BaseDef, 7}, {BaseMagicDef, 11}};
  for (const auto& [column, id] : columns) {
    const auto growth = grown.find(id);
    EXPECT_EQ(prop.GetValue(id), row.*column + (growth == grown.end() ? 0 : growth->second)) << ToString(id);
  }
  for (const auto id : {Shield, BaseHeal, BaseBeHeal, Hp}) EXPECT_EQ(prop.GetValue(id), 0) << ToString(id);
}

TEST_F(HeroPropCalcTest, SuperEvolutionStartsAtItsStarAndSkipsMagicDefence) {
  row.growthAtk = row.growthMagDef = 100'000;
  AddRow(HeroSuperEvolvePropDesc{.group = 1, .level = 2, .growth = {300, 700}});
  stored.SuperEvolve = 1;
  stored.SuperEvolveLevel = 2;

  for (const auto& [star, atk] : Pairs{{19, 200}, {20, 230}, {21, 270}, {26, 300}}) {
    stored.Star = star;
    EXPECT_EQ(Calculated(Atk), atk) << star;
    EXPECT_EQ(Calculated(MagicDef), 100) << star;
  }
}

TEST_F(HeroPropCalcTest, MissingGrowthRowsAreLoggedAndCountAsOne) {
  row.growthAtk = 100'000;
  stored = {.DescId = kHero, .Level = 999, .Star = 20, .SuperEvolve = 1, .MilitaryUpLevel = 1};

  EXPECT_EQ(Calculated(Atk), 300);
  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre(HasSubstr("no HeroStarLevelPropDesc 1-999"), HasSubstr("HeroMilitaryLevelPropDesc  1"),
                          HasSubstr("no HeroSuperEvolvePropDesc 1-0")));
}

TEST_F(HeroPropCalcTest, AMissingParameterRowRaises) {
  ResetTables();
  AddHeroRow(kHero);

  EXPECT_THAT([&] { Calculate(); }, testing::ThrowsMessage<Error>(AllOf(HasSubstr("CommParamDesc"), HasSubstr("272"))));
}

TEST_F(HeroPropCalcTest, OnlyComponentsSurviveTheBaseValues) {
  treasures.PropList = {{ToInt(Atk), 7000},
                        {ToInt(BaseRateAtk), 500},
                        {ToInt(EnhancePropId5), ToInt(BaseRateAtk)},
                        {ToInt(EnhancePropRate5), 100},
                        {ToInt(EnhancePropId1), 9999},
                        {ToInt(EnhancePropRate1), 100}};
  EXPECT_EQ(Calculated(Atk), 155);

  stored.WeaponId = 3;
  AddRow(ArtifactPropDesc{.artifactId = 3, .propType = {ToInt(Atk)}, .propValue = {100}});
  EXPECT_EQ(Calculated(Atk), 155);
}

TEST_F(HeroPropCalcTest, TheRowDecidesWhetherPublicSpeedCounts) {
  treasures.PropList = {{ToInt(TotalAtkSpeedRate), 200}};
  EXPECT_EQ(Calculated(AtkSpeedRate), 0);

  CalculateHeroPropNoSys(info, prop, &treasures, nullptr, {}, {}, 0, 0, {}, 0, {});
  EXPECT_EQ(Take(AtkSpeedRate), 200);

  row.notActiveProp = 1;
  EXPECT_EQ(Calculated(AtkSpeedRate), 200);
}

TEST_F(HeroPropCalcTest, SystemsAreLeftOutByTheirBits) {
  AddRow(EquipSuitDesc{.suitID = 1, .addProp = {{{kAtk, 1}}}});
  stored.EquipmentSuit = {1};
  treasures.PropList = {{kAtk, 8}};
  AddRow(UnionProfessionTreeNodeDesc{.nodeId = 1, .profType = kProfession, .mainPropId = kAtk, .vicePropId = kAtk});
  AddRow(UnionProfessionTreeNodeDesc{.nodeId = 2, .profType = 5, .mainPropId = kAtk});
  for (const int32_t node : {1, 2}) {
    AddRow(UnionProfessionTreeNodeLevelDesc{
        .nodeId = node, .level = 3, .mainPropTotalValue = 10, .vicePropTotalValue = 6});
    tree.ProfessionTreeList.push_back({node, 3});
  }
  AddRow(HeroUpLv{.lv = 1, .provingAddPropId = kAtk, .provingAddPropValue = 200});

  EXPECT_EQ(Calculated(TotalAtk), 225);
  for (const auto& [system, total] : Pairs{{0, 225}, {1, 224}, {8, 217}, {16, 209}, {9, 216}, {6, 225}}) {
    CalculateHeroPropNoSys(info, prop, &treasures, &tree, {}, {}, 1, system, {}, 0, {});
    EXPECT_EQ(Take(TotalAtk), total) << system;
  }
}

TEST_F(HeroPropCalcTest, PowerWeighsPropertiesAndSpells) {
  LoadRows(CalPowerParamDescMgr::Instance(),
           "atk\tdef\thp\tspellPower\tcri\tTotalHeal\n1000\t1000\t100\t200\t400\t100");
  prop.SetValue(Atk, 1000, false);
  prop.SetValue(Def, 500, false);
  prop.SetValue(HpMax, 10'000, false);
  prop.SetValue(Heal, 900, false);
  EXPECT_EQ(CalculateHeroPower(prop), 2500);

  AddSpellRow({.id = 1, .powerRate = 250});
  AddSpellRow({.id = 2, .powerRate = -70});
  AddSpellPower(prop, {{1, 1}, {1, 1}, {1, 2}, {2, 1}});
  prop.SetValue(CriRate, 100, false);
  prop.SetValue(CriPower, 1500, false);
  prop.SetValue(TotalHeal, 400, false);
  prop.SetValue(ExtraPower, 25, false);
  EXPECT_EQ(prop.GetValue(SpellPowerRate), 500);

  // 60,000 from critical hits and 40,000 from healing make the second factor 1100, like that of the spells.
  EXPECT_EQ(CalculateHeroPower(prop), 2775);
}

}  // namespace
}  // namespace Brask
