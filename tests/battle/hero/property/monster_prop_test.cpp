/*
 * Checks how monsters and commanders get their properties from config rows, and how race and
 * damage type change a rate. A property row is combined with a feature row and, when one is given,
 * a ratio row; talents, a weapon and stage rules come on top. Some tests go through Init, which
 * builds a monster in the scene, while others call the calculation directly on the prop of the
 * fixture and must empty it between runs. The later tests cover race counters, their trace lines,
 * the rates per damage type and the subrace lists.
 */
#include "battle/hero/property/battle_prop_calc.h"

#include <functional>
#include <set>
#include <string>

#include "battle/hero/property/monster_prop_calc.h"
#include "battle/hero/property/race_counts.h"
#include "battle/host/state/battle_const.h"
#include "battle/host/state/battle_switches.h"
#include "config/battle/monster_dyn_desc.h"
#include "config/battle/monster_prop_desc.h"
#include "config/battle/race_damage_counter_desc.h"
#include "config/equip/artifact_desc.h"
#include "config/hero/hero_bonus_desc.h"
#include "config/hero/hero_star_desc.h"
#include "config/world/mainland_rule_desc.h"
#include "tests/battle/hero/property/property_test.h"

namespace Brask {
namespace {

using namespace BattlePropCalcSvc;
using namespace CalculatePlayerPropUtils;
using testing::ElementsAre;
using testing::EndsWith;

class MonsterPropTest : public PropertyTest {
 protected:
  // Adds a new monster on every call and empties the properties the scene gave it, so what a test
  // reads comes from the rows. Edits to kind, base and feature must therefore be made before the
  // call.
  BattleHero& Init(Ptr<const MonsterDynRatioDesc> ratio = nullptr, int32_t side = BattleSide::SideB) {
    BattleHero& monster = scene.Monster({.side = side});
    monster.prop = {};
    InitMonsterProp(monster, kind, Sample::Feature, Sample::Prop, false, ratio);
    return monster;
  }

  MonsterBaseDesc& kind = AddMonsterRow(1);
  // Both references point at the sample rows held by the managers, so a test changes what the next
  // calculation looks up by id.
  MonsterPropDesc& base = Edit(MonsterPropDescMgr::Instance().Require(Sample::Prop));
  MonsterFeatureDesc& feature = Edit(MonsterFeatureDescMgr::Instance().Require(Sample::Feature));
};

using enum CSPropIDType;
using Column = std::function<int32_t(CSPropIDType)>;

// Fills the column of each base property in a property or ratio row, which name them alike, and, when one is given, in
// a feature row, which alone has the profession rates.
template <class Row>
void FillColumns(Row& row, const Column& value, Ptr<MonsterFeatureDesc> feature = nullptr,
                 const Column& coefficient = {}) {
  // The column type is deduced for each call, so a row may store its columns in different integer
  // types. The coefficient function is called only when a feature row is given, because its
  // default is empty and calling an empty std::function throws.
  const auto fill = [&]<class T>(CSPropIDType id, T Row::*column, int32_t MonsterFeatureDesc::*coefficientColumn) {
    row.*column = value(id);
    if (feature) (*feature).*coefficientColumn = coefficient(id);
  };
  fill(BaseHpMax, &Row::baseHP, &MonsterFeatureDesc::coeffHP);
  fill(BaseAtk, &Row::baseAtk, &MonsterFeatureDesc::coeffAtk);
  fill(BaseDef, &Row::basePhyDef, &MonsterFeatureDesc::coeffPhyDef);
  fill(BaseMagicDef, &Row::baseMagDef, &MonsterFeatureDesc::coeffMagDef);
  fill(BaseCriRate, &Row::baseCri, &MonsterFeatureDesc::coeffCri);
  fill(BaseCriPower, &Row::baseCriPower, &MonsterFeatureDesc::coeffCriPower);
  fill(BaseUncri, &Row::baseUnCri, &MonsterFeatureDesc::coeffUnCri);
  fill(BaseHit, &Row::baseHit, &MonsterFeatureDesc::coeffHit);
  fill(BaseDodge, &Row::baseDodge, &MonsterFeatureDesc::coeffDodge);
  fill(BaseBlockRate, &Row::baseBlockRate, &MonsterFeatureDesc::coeffBlockRate);
  fill(BaseDmgRate, &Row::baseDmgRate, &MonsterFeatureDesc::coeffDmgRate);
  fill(BaseUndmgRate, &Row::baseUnDmgRate, &MonsterFeatureDesc::coeffUnDmgRate);
  fill(BaseBlockPower, &Row::baseBlockPower, &MonsterFeatureDesc::coeffBlockPower);
  fill(BaseSteal, &Row::baseSteal, &MonsterFeatureDesc::coeffSteal);
  fill(DmgConvRate, &Row::dmgConvRate, &MonsterFeatureDesc::dmgConvRate);
  fill(PhysicalRateAdd, &Row::physicalRateAdd, &MonsterFeatureDesc::physicalRateAdd);
  fill(PhysicalRateRdu, &Row::physicalRateRdu, &MonsterFeatureDesc::physicalRateRdu);
  fill(MagicDmgReduceRate, &Row::magicRateRdu, &MonsterFeatureDesc::magicRateRdu);
  fill(MagicDmgAddRate, &Row::magicRateAdd, &MonsterFeatureDesc::magicRateAdd);
  fill(BaseSpellHit, &Row::baseSpellHit, &MonsterFeatureDesc::coeffSpellHit);
  fill(BaseSpellRes, &Row::baseSpellRes, &MonsterFeatureDesc::coeffSpellRes);
  fill(BaseCriPowerRes, &Row::baseCriPowerRes, &MonsterFeatureDesc::coeffCriPowerRes);
  // A ratio row is filled without a feature row and has to stop here, before the empty coefficient
  // function is called.
  if (!feature) return;
  feature->coeffProfAddDmgRate = coefficient(ProfAddDmgRate);
  feature->coeffProfRduDmgRate = coefficient(ProfRduDmgRate);
}

// Each run gives one kind of row a value of its own for every property, and makes the other two neutral: the first
// properties multiply, (p x f / 1000) x r / 1000, and the others add, (p + f) x r / 1000.
TEST_F(MonsterPropTest, EachColumnOfTheThreeRowsFeedsItsOwnProperty) {
  const std::set<CSPropIDType> first{BaseHpMax, BaseAtk, BaseDef, BaseMagicDef, DmgConvRate};
  const CSPropIDType second[] = {BaseCriRate,     BaseCriPower,    BaseCriPowerRes,    BaseUncri,
                                 BaseHit,         BaseDodge,       BaseSpellHit,       BaseSpellRes,
                                 BaseBlockRate,   BaseBlockPower,  BaseDmgRate,        BaseUndmgRate,
                                 PhysicalRateAdd, PhysicalRateRdu, MagicDmgReduceRate, MagicDmgAddRate};
  // The number of the property serves as its value, so two swapped columns show up as a wrong
  // number instead of cancelling out.
  const Column own = [](CSPropIDType id) { return ToInt(id); };
  // Neutral means 1000 where the coefficient multiplies and 0 where it is added.
  const Column neutralFactor = [&](CSPropIDType id) { return first.contains(id) ? PerMille : 0; };
  const Column thousand = [](CSPropIDType) { return PerMille; };

  enum class Source { Prop, Feature, Ratio };
  // With the ratio row under test, the other rows give 1000 x 1000 / 1000 or 1000 + 0, and 1000 x
  // r / 1000 leaves r. In the other two runs no ratio row is passed, so the value comes through
  // unscaled.
  for (const Source source : {Source::Prop, Source::Feature, Source::Ratio}) {
    MonsterPropDesc props;
    MonsterFeatureDesc coefficients;
    MonsterDynRatioDesc ratio;
    FillColumns(props,
                source == Source::Prop      ? own
                : source == Source::Feature ? neutralFactor
                                            : thousand,
                &coefficients, source == Source::Feature ? own : neutralFactor);
    if (source == Source::Ratio) FillColumns(ratio, own);

    CalculateMonsterProp(coefficients, props, prop, 0, 0, false, source == Source::Ratio ? &ratio : nullptr);

    for (const CSPropIDType id : first) EXPECT_EQ(prop.GetValue(id), ToInt(id)) << ToString(id);
    for (const CSPropIDType id : second) EXPECT_EQ(prop.GetValue(id), ToInt(id)) << ToString(id);
    // Only the coefficients have profession rates, and a ratio row has none to scale them with.
    for (const CSPropIDType id : {ProfAddDmgRate, ProfRduDmgRate}) {
      EXPECT_EQ(prop.GetValue(id), source == Source::Feature ? ToInt(id) : 0) << ToString(id);
    }
    // The steal columns were filled as well, yet steal must stay 0: monsters do not take it from
    // these rows.
    for (const CSPropIDType id : {BaseSteal, Shield, BaseSpeed}) EXPECT_EQ(prop.GetValue(id), 0) << ToString(id);
    // The runs expect the same numbers, so values left over could hide a column that is not read.
    // The ratio run would also still see the profession rates of the feature run.
    prop = {};
  }
}

TEST_F(MonsterPropTest, RowsCombineWithATruncationAtEachStep) {
  base.baseHP = 100'000;
  feature.coeffHP = 1500;
  base.baseAtk = 3;
  feature.coeffAtk = 500;
  base.baseCri = 30;
  feature.coeffCri = 25;
  base.baseSteal = 100;
  feature.coeffProfAddDmgRate = 40;
  const MonsterDynRatioDesc ratio{.monsterLv = 9, .baseHP = 800, .baseAtk = 10'000, .baseCri = 500, .baseSteal = 1000};

  // HP is 100000 x 1500 / 1000 = 150000, then x 800 / 1000 = 120000. Attack is 3 x 500 / 1000 = 1
  // after truncation, then x 10 = 10; truncating only at the end would give 15. The critical rate
  // is (30 + 25) x 500 / 1000 = 27.
  const auto& scaled = Init(&ratio);

  EXPECT_EQ(HpOf(scaled), 120'000);
  EXPECT_EQ(PropOf(scaled, Atk), 10);
  EXPECT_EQ(PropOf(scaled, CriRate), 27);
  EXPECT_EQ(PropOf(scaled, Steal), 0);
  EXPECT_EQ(PropOf(scaled, Speed), 3000);
  EXPECT_EQ(PropOf(scaled, AngerMax), 100);
  // The level comes from the ratio row.
  EXPECT_EQ(scaled.level, 9);
  EXPECT_EQ(PropOf(scaled, ProfAddDmgRate), 0);
  // Without a ratio row the profession rate comes through as it stands in the feature row.
  EXPECT_EQ(PropOf(Init(), ProfAddDmgRate), 40);

  // A commander uses the same two rows but no ratio, so HP stops at 150000. It gets an energy
  // maximum where the monster has an anger maximum.
  CalculateCommandeProp(feature, base, prop);
  EXPECT_EQ(prop.GetValue(Hp), 150'000);
  EXPECT_EQ(prop.GetValue(EnergyMax), 1000);
  EXPECT_EQ(prop.GetValue(AngerMax), 0);
}

TEST_F(MonsterPropTest, TalentsGoUpToTheStepOfTheRowThatRules) {
  // The values are powers of ten, so a sum tells which codes counted. The 5000 of code 101 must
  // not appear at star 2, where code 102 stands for the first talent.
  for (const auto& [code, value] : Pairs{{101, 5000}, {102, 1}, {201, 10}, {301, 100}}) {
    AddRow(HeroStarTalent{.heroID = kHero, .code = code, .talentId = code / 100, .talentEffect = {{{2, kAtk, value}}}});
  }
  base.starTalentStep = 1;
  const MonsterDynRatioDesc ratio{.starTalentStep = 3};
  const auto gain = [&](bool isEmployee, Ptr<const MonsterDynRatioDesc> ratioRow) {
    CalculateMonsterProp(feature, base, prop, kHero, /*star=*/2, isEmployee, ratioRow);
    return Take(TotalAtk);
  };

  // The three sums are code 102 alone, 102 with 201, and 102 with 201 and 301. In the last call
  // the step 3 of the ratio row rules over the step 1 of the property row.
  EXPECT_EQ(gain(false, nullptr), 1);
  EXPECT_EQ(gain(true, nullptr), 11);
  EXPECT_EQ(gain(true, &ratio), 111);
}

TEST_F(MonsterPropTest, TheWeaponIsOneLevelBelowTheRows) {
  kind.heroId = kHero;
  row.exclusiveArtifact = 3;
  // The row has level 0, so it is found when weaponLevel is 1; a weaponLevel of 0 means no weapon.
  // The artifact id comes from the hero row that kind.heroId names.
  AddRow(ArtifactPropDesc{.artifactId = 3, .level = 0, .propType = {kAtk}, .propValue = {7}});

  EXPECT_EQ(PropOf(Init(), Atk), 50);
  base.weaponLevel = 1;
  EXPECT_EQ(PropOf(Init(), Atk), 57);
}

TEST_F(MonsterPropTest, StageRulesTouchOnlySideB) {
  const MainlandPropRuleDesc rule{.hpMaxRate = 500, .dmgConvRate = -250};
  // The battle keeps a pointer to this local rule, so the rule has to outlive the Init calls
  // below.
  scene.battle().propRuleDesc = &rule;
  scene.battle().topLevelA = 180;
  scene.stage.mainlandType = ToInt(MainlandType::UnionBoss);
  const auto summary = [](const BattleHero& monster) {
    return std::vector<int64_t>{HpOf(monster), PropOf(monster, InitHpMax), PropOf(monster, DmgConvRate), monster.level};
  };

  // HP rises by half, from 500 to 750, the conversion rate falls by 250 from 1000, and the level
  // is taken from topLevelA. Side A keeps its plain values under the same rule.
  EXPECT_THAT(summary(Init()), ElementsAre(750, 750, 750, 180));
  EXPECT_THAT(summary(Init(nullptr, BattleSide::SideA)), ElementsAre(500, 500, 1000, 1));
}

TEST_F(MonsterPropTest, AMissingRowLeavesTheProperties) {
  auto& monster = scene.Monster({.hp = 77});

  // An unknown feature id or property id is logged and the call ends before it writes, so the 77
  // HP survive both calls.
  InitMonsterProp(monster, kind, kUnknown, Sample::Prop, false, nullptr);
  InitCommanderProp(monster, Sample::Feature, kUnknown);

  EXPECT_EQ(HpOf(monster), 77);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(EndsWith("BattlePropCalcSvc.InitMonsterProp invalid featureId 404"),
                                              EndsWith("BattlePropCalcSvc.InitCommanderProp invalid propId 404")));
}

TEST_F(MonsterPropTest, OnlyARaceAdvantageIsScaled) {
  // The entry is picked by the target's race, and Shen is 2. The reference points into the stored
  // row, so the loop can change the rate in place.
  auto& counter = AddRow(RaceDamageCounterDesc{.race = 1}).dstRace[2];
  auto& caster = scene.Hero({.props = {{DoProCounterRate, 100}}});
  auto& target = scene.Monster({.race = RaceType::Shen});
  const struct {
    int32_t damage, resist, rate;
  } cases[] = {{1000, 50, 1000}, {800, 50, 800}, {1500, 1200, -330}, {1200, 50, 1254}};
  // A rate above 1000 is scaled twice: 1200 x 1100 / 1000 = 1320, then x (1000 - 50) / 1000 =
  // 1254. A resistance above 1000 makes the result negative, 1650 x -200 / 1000 = -330, and it is
  // not clamped. Rates of 1000 or less stay as they are.
  for (const auto& c : cases) {
    counter = {c.damage, 1300};
    target.prop.SetValue(BeProCounterRate, c.resist, true);
    EXPECT_EQ(GetRaceCounterDamage(caster, target), c.rate);
  }
  EXPECT_EQ(GetRaceCounterCri(scene.battle(), RaceType::Ren, RaceType::Shen), 1300);

  // Max and -1 lie outside the race table. Whichever side has such a race, the call returns 1000
  // and logs one error, hence four errors for the four calls.
  auto& stranger = scene.Monster({.race = RaceType::Max});
  EXPECT_EQ(GetRaceCounterDamage(caster, stranger), 1000);
  EXPECT_EQ(GetRaceCounterDamage(stranger, caster), 1000);
  EXPECT_EQ(GetRaceCounterCri(scene.battle(), RaceType::Ren, RaceType{-1}), 1000);
  EXPECT_EQ(GetRaceCounterCri(scene.battle(), RaceType::Max, RaceType::Ren), 1000);
  EXPECT_EQ(scene.TakeErrors().size(), 4U);

  // The row still holds 1200 from the last case, so without the special caster id this would again
  // be 1254.
  caster.DescId = CommDefine::DmgCalcNpcObjID;
  EXPECT_EQ(GetRaceCounterDamage(caster, target), 1000);
}

TEST_F(MonsterPropTest, TheRaceCounterTraceShowsOnlyThePropertiesItRead) {
  auto& counter = AddRow(RaceDamageCounterDesc{.race = 1}).dstRace[2];
  auto& caster = scene.Hero({.props = {{DoProCounterRate, 100}}});
  auto& target = scene.Monster({.props = {{BeProCounterRate, 50}}, .race = RaceType::Shen});
  auto& stranger = scene.Monster({.props = {{BeProCounterRate, 50}}, .race = RaceType::Max});
  const auto line = [&](const BattleHero& to, const std::string& rest) {
    return "BattlePropCalcSvc.GetRaceCounterDamage caster " + std::to_string(caster.objId) + " target " +
           std::to_string(to.objId) + rest;
  };
  BattleSwitches::_logLevel = BattleConst::LLTrace;
  // The creation of the scene's units may not count, as the match below expects exactly the three
  // lines of the calls.
  scene.log.Clear();

  counter = {1200, 1000};
  GetRaceCounterDamage(caster, target);
  // At 800 there is no advantage to scale, so the trace shows 0 for both rates although the heroes
  // have 100 and 50.
  counter = {800, 1000};
  GetRaceCounterDamage(caster, target);
  GetRaceCounterDamage(caster, stranger);

  EXPECT_THAT(scene.log.Lines(LogLevel::Trace),
              ElementsAre(EndsWith(line(target, " dmgRate 1254 doRate 100 beRate 50")),
                          EndsWith(line(target, " dmgRate 800 doRate 0 beRate 0")),
                          EndsWith(line(stranger, " dmgRate 1000 doRate 0 beRate 0"))));
  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre(EndsWith("GetRaceCounterDamage invalid target race Max, use default value 1000")));
}

TEST_F(MonsterPropTest, DamageTypeAndRolePickTheRate) {
  const auto& hero = scene.Hero(
      {.props = {{PhysicalRateAdd, 1}, {PhysicalRateRdu, 2}, {MagicDmgAddRate, 3}, {MagicDmgReduceRate, 4}}});
  const auto rates = [&](DamageRole role) {
    std::vector<int64_t> byType;
    // Types 0 and 3 read the physical rate, 1 and 4 the magic rate, and 2 and 6 give 0. The four
    // properties have different values, so a mix-up of type or role is visible.
    for (const int32_t type : {0, 1, 2, 3, 4, 6}) {
      byType.push_back(GetHeroPropByDmgType(hero, SpellDamageType{type}, role));
    }
    return byType;
  };

  EXPECT_THAT(rates(DamageRole::Attacker), ElementsAre(1, 3, 0, 1, 3, 0));
  EXPECT_THAT(rates(DamageRole::Defender), ElementsAre(2, 4, 0, 2, 4, 0));
  // A role that is neither attacker nor defender yields 0 for every type tried.
  EXPECT_THAT(rates(DamageRole{2}), testing::Each(0));
}

TEST_F(MonsterPropTest, SubracesAndRaceCounts) {
  AddRow(HeroSubraceDesc{.heroId = kHero, .type = 1, .param1 = 50, .subrace = {1, 4}});
  AddRow(HeroSubraceDesc{.heroId = kHero, .type = 2, .subrace = {2}});
  AddRow(HeroSubraceDesc{.heroId = kHero, .type = 3, .subrace = {3}});
  AddRow(HeroSubraceDesc{.heroId = kHero, .type = 4, .subrace = {5}});

  // The last argument is a bit mask of row types: 4 is bit 2 and lets in type 2. Type 1 needs no
  // bit but asks for at least its param1, so 50 is enough and 49 is not.
  EXPECT_THAT(GetSubraceList(kHero, 50, 4), ElementsAre(RaceType::Ren, RaceType::MainGod, RaceType::Shen));
  // Bits 3 and 4 are set, but the type 4 row adds nothing.
  EXPECT_THAT(GetSubraceList(kHero, 49, 8 + 16), ElementsAre(RaceType::Yao));
  // Although -1 has every bit set, it selects no rows.
  EXPECT_THAT(GetSubraceList(kHero, 49, -1), ElementsAre());

  std::map<RaceType, int32_t> counts;
  for (const auto race : {RaceType::TimeTraveler, RaceType::Yao, RaceType::Void}) AddAllRaceNum(counts, race);
  // Yao counts once for itself. TimeTraveler and Void get no entry of their own; together they add
  // one each to Ren, Shen and Yao.
  EXPECT_EQ(counts, (std::map<RaceType, int32_t>{{RaceType::Ren, 1}, {RaceType::Shen, 1}, {RaceType::Yao, 2}}));
}

}  // namespace
}  // namespace Brask
