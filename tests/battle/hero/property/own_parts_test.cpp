// What a hero gets from its own progression.
#include "battle/hero/property/hero_prop_calc.h"
#include "battle/hero/property/part/equipment_part.h"
#include "battle/hero/property/part/institute_part.h"
#include "battle/hero/property/part/outfit_part.h"
#include "battle/hero/property/part/star_talent_part.h"
#include "battle/hero/property/part/wakeup_potential_part.h"
#include "config/equip/artifact_desc.h"
#include "config/equip/equipment_desc.h"
#include "config/equip/equipment_prop_desc.h"
#include "config/hero/hero_awaken_desc.h"
#include "config/hero/hero_show_desc.h"
#include "config/world/comm_param_desc.h"
#include "config/world/main_city_desc.h"
#include "tests/battle/hero/property/property_test.h"

namespace Brask {
namespace {

class OwnPartsTest : public PropertyTest {};

TEST_F(OwnPartsTest, EquipmentGrowsToSixteenAndThenTurnsBlack) {
  // At level 10 the main property gives 100 + 10 x 5 = 150 and the random one 100, in total 250.
  // Index 9 has no row and adds nothing.
  AddRow(EquipmentDesc{.equipmentId = 1, .rndPropGroup = 2});
  AddRow(EquipRandPropDesc{
      .rndPropGroup = 2, .rndIndex = 1, .addPropType = kAtk, .addPropValue = 100, .mainPropGrowVal = 5});
  AddRow(EquipmentBlackBaseDesc{.equipmentId = 1, .nowQuality = 1, .blackAddProp = {{{kAtk, 10'000, 1000}}}});
  AddRow(CommParamDesc{.ID = 273, .int_val = 19});

  // Growth stops at level 16 with 180 + 100 = 280. From there black adds 10000 plus 1000 for each
  // level above 16, so level 24 gives 280 + 18000. Level 25 gets nothing from this black row. The
  // star must be above the 19 of the parameter row, unless employeeTLevel is set: 280 + 10000 + 4
  // x 1000 = 14280.
  const struct {
    int32_t level, star, employee, gain;
  } cases[] = {{10, 20, 0, 250}, {16, 20, 0, 10'280}, {24, 20, 0, 18'280},
               {25, 20, 0, 280}, {20, 19, 0, 280},    {20, 19, 1, 14'280}};
  for (const auto& c : cases) {
    info.Equipment = {{.DescId = 1, .Level = c.level, .MainPropIndex = {1, 9}, .RandPropIndex = {1}}};
    stored.Star = c.star;
    row.employeeTLevel = c.employee;
    EquipmentPart::CalcEquipmentProp(info, prop);
    // The parts add to what prop already holds, so Take has to clear the value it returns or the
    // cases would pile up.
    EXPECT_EQ(Take(Atk), c.gain) << c.level;
  }
}

TEST_F(OwnPartsTest, SuitsAddEachTimeTheyAreListed) {
  // The -9 is skipped without ending the list. Suit 1 is listed twice and gives 2 x 3, and the
  // black suit brings the sum to 106.
  AddRow(EquipSuitDesc{.suitID = 1, .addProp = {{{kAtk, -9}, {kAtk, 3}}}, .blackaddProp = {{{kAtk, 100}}}});
  // An unknown piece of equipment is logged, and the suits are still counted.
  info.Equipment = {{.DescId = kUnknown}};
  stored.EquipmentSuit = {0, 1, kUnknown, 1};
  stored.EquipmentBlackSuit = {1};

  EquipmentPart::CalcEquipmentProp(info, prop);

  EXPECT_EQ(Take(Atk), 106);
  EXPECT_EQ(scene.TakeErrors(), (Lines{"EquipmentPartPropUtils.GetEquipmentAddProp DescId 404 not in table",
                                       "EquipmentPartPropUtils.GetEquipmentSuitProp not find suitId 404 "}));
}

TEST_F(OwnPartsTest, OutfitListsEndAtTheirFirstGap) {
  // The value 0 ends the artifact list and the property type 0 ends the skin list, so neither 900
  // is reached: 40 + 5 = 45. The fight power of both rows is collected as extra power, 4 + 30.
  AddRow(ArtifactPropDesc{
      .artifactId = 1, .level = 2, .fightPower = 4, .propType = {kAtk, kAtk, kAtk}, .propValue = {40, 0, 900}});
  AddRow(HeroSkinDesc{.id = 5, .heroSkinPropId = 6});
  AddRow(HeroSkinPropDesc{.id = 6, .fightPower = 30, .prop = {{{kAtk, 5}, {0, 10}, {kAtk, 900}}}});
  info.Artifact = {1, 2};
  // The weapon is looked up at level 0, which has no row here. That is logged, and the level 2 row
  // of info.Artifact still counts.
  stored.WeaponId = 1;
  info.SkinDescId = 5;

  ArtifactPart::CalcArtifactProp(info, prop);
  SkinPart::CalcSkinProp(info, prop);

  EXPECT_EQ(prop.GetValue(Atk), 45);
  EXPECT_EQ(prop.GetValue(ExtraPower), 34);
  EXPECT_EQ(scene.TakeErrors(), Lines{"EquipmentPart.CalcArtifactProp error desc level 1 0"});
}

TEST_F(OwnPartsTest, OneTalentSwitchesTheOthers) {
  AddRow(HeroStarTalent{.heroID = kHero,
                        .code = 102,
                        .talentEffect = {{{2, kAtk, 1}, {5, 77, 1}}},
                        .replaceEx = 1,
                        .talentEffectEx = {{{2, kAtk, 2}}}});
  AddRow(HeroStarTalent{.heroID = kHero, .code = 301, .talentEffect = {{{2, kDef, 3}}}, .ActReplace = 1});

  // The hex digits, lowest first, choose codes 102 and 302. Code 302 has no row, so nothing sets
  // the switch, and the type 5 effect is left out because it is not a property.
  stored.StarTalentByteArray = {0x202};
  EXPECT_EQ(PairsOf(HeroStarTenlentPart::GetHeroTanlentAddProp(info)), (Pairs{{kAtk, 1}}));
  // Now code 301 is active, and its ActReplace matches the replaceEx of code 102, which moves to
  // its second effect list.
  stored.StarTalentByteArray = {0x102};
  EXPECT_EQ(PairsOf(HeroStarTenlentPart::GetHeroTanlentAddProp(info)), (Pairs{{kAtk, 2}, {kDef, 3}}));
}

TEST_F(OwnPartsTest, PotentialsHaveTwoSwitches) {
  using namespace HeroWakeupPotentialPart;
  auto& potential = AddRow(HeroAwakenSysPotentialDesc{.heroID = kHero,
                                                      .code = 101,
                                                      .PotentialId = 1,
                                                      .potentialEffect = {{{2, kAtk, 1}, {3, kDef, 2}}},
                                                      .potentialEffectEx = {{{2, kAtk, 3}, {7}}}});
  stored.PotentialByteArray = {1};
  const Pairs plain{{kAtk, 1}, {kDef, 2}};

  // Both switches get the same number, so replaceEx decides which one matters: 1 lets the spell
  // switch exchange the properties, 2 lets the engine switch change the energy type through effect
  // 7. A switch value of 2 leaves the properties plain, although the spell list does change at 2.
  const struct {
    int32_t replaceEx, switches;
    Pairs props;
    int32_t energy;
  } cases[] = {{1, 0, plain, 0}, {1, 1, {{kAtk, 3}}, 0}, {2, 0, plain, 0}, {2, 1, plain, 1}, {1, 2, plain, 0}};
  for (const auto& c : cases) {
    potential.replaceEx = c.replaceEx;
    stored.SwithAwakeSpell = stored.SwithAwakeEngineType = c.switches;
    EXPECT_EQ(PairsOf(GetHeroPotentialAddProp(info)), c.props);
    EXPECT_EQ(CalcChangeEnergyType(info), c.energy);
  }
  // This variant gets no stored hero, so the switches cannot affect it. With 0 there are no
  // potentials.
  EXPECT_EQ(PairsOf(GetHeroPotentialtPropMonstor(kHero, 1)), plain);
  EXPECT_EQ(PairsOf(GetHeroPotentialtPropMonstor(kHero, 0)), Pairs{});
}

TEST_F(OwnPartsTest, TheFullCalculationTakesEveryOwnPart) {
  // The parts give 1, 2, 4 and 8 on top of a base of 100, so a lost or doubled part changes the
  // sum in a way that can be told apart. Both entry points must reach 115.
  AddRow(HeroStarTalent{.heroID = kHero, .code = 101, .talentEffect = {{{2, kAtk, 1}}}});
  AddRow(HeroAwakenSysPotentialDesc{.heroID = kHero, .code = 101, .potentialEffect = {{{2, kAtk, 2}}}});
  AddRow(ArtifactPropDesc{.artifactId = 1, .propType = {kAtk}, .propValue = {4}});
  AddRow(HeroSkinDesc{.id = 1, .heroSkinPropId = 1});
  AddRow(HeroSkinPropDesc{.id = 1, .prop = {{{kAtk, 8}}}});
  stored.StarTalentByteArray = stored.PotentialByteArray = {1};
  stored.WeaponId = info.SkinDescId = 1;

  CalculatePlayerPropUtils::CalculateHeroProp(info, prop, nullptr, nullptr, nullptr, nullptr, 0, {}, 0, {});
  EXPECT_EQ(Take(Atk), 115);
  CalculatePlayerPropUtils::CalculateHeroPropNoSys(info, prop, nullptr, nullptr, {}, {}, 0, 0, {}, 0, {});
  EXPECT_EQ(Take(Atk), 115);
}

TEST_F(OwnPartsTest, InstituteExperienceOfTheOwnRaceSetsTheLevel) {
  using namespace HeroAtlasPart;
  AddRow(MainCityInstituteDesc{.groupId = 1, .skillID = 10});
  AddRow(MainCityInstituteSkillDesc{.skillId = 10, .skillLv = 1, .addExp = 99, .addPropId = kAtk, .addPropVal = 1});
  AddRow(MainCityInstituteSkillDesc{.skillId = 10, .skillLv = 2, .addExp = 100, .addSpellId = 8, .addSpellVal = 2});
  AddRow(MainCityInstituteSkillDesc{.skillId = 20, .skillLv = 1, .addExp = 500, .addSpellId = 9});
  AddRow(MainCityInstituteLevelDesc{.groupId = 1, .level = 1, .addInstituteProp = {{{kDef, 10}}}});
  AddRow(MainCityInstituteLevelDesc{.groupId = 1, .level = 2, .exp = 100, .addInstituteProp = {{{kDef, 20}}}});

  // Skill 20 is not in the institute of the hero's group. Its 500 experience would lift the level
  // to 2, but only the 99 of skill 10 count, which is one short.
  EXPECT_EQ(PairsOf(GetHeroInstituteAddProp(row, {{10, 1}, {20, 1}})), (Pairs{{kAtk, 1}, {kDef, 10}}));
  // Exactly 100 is enough for level 2. Its bonus takes the place of the 10 of level 1.
  EXPECT_EQ(PairsOf(GetHeroInstituteAddProp(row, {{10, 2}})), (Pairs{{kDef, 20}}));
  // Level 1 asks for no experience, but without a skill there is no level bonus either.
  EXPECT_EQ(PairsOf(GetHeroInstituteAddProp(row, {})), Pairs{});
  // Level 1 of skill 10 has no spell, level 3 has no row and is logged, and spell 9 belongs to the
  // foreign skill 20.
  EXPECT_EQ(PairsOf(GetHeroInstituteAddSpell(row, {{10, 1}, {10, 2}, {10, 3}, {20, 1}})), (Pairs{{8, 2}}));
  EXPECT_EQ(scene.TakeErrors(), Lines{"GetHeroInstituteAddSpell error,institute[i].Id10,institute[i].val 3"});
}

}  // namespace
}  // namespace Brask
