/*
 * Checks the spell list that HeroSpellSvc::GetHeroAllSpell builds as pairs of spell and level. A
 * test fills config rows and the stored hero, then calls Spells(), which also hands in the
 * treasures and commander of the side. Spells are given first, then raised, replaced or removed,
 * so the expected levels show the order in which the sources apply.
 */
#include <limits>

#include "battle/hero/property/hero_spell_svc.h"
#include "battle/hero/property/part/military_continue_part.h"
#include "config/equip/artifact_desc.h"
#include "config/equip/equipment_prop_desc.h"
#include "config/equip/treasure_desc.h"
#include "config/hero/commander_desc.h"
#include "config/hero/hero_awaken_desc.h"
#include "config/hero/hero_military_desc.h"
#include "config/hero/hero_star_desc.h"
#include "config/hero/hero_talent_desc.h"
#include "tests/battle/hero/property/property_test.h"

namespace Brask {
namespace {

class HeroSpellsTest : public PropertyTest {
 protected:
  HeroSpellsTest() { row.commSpellID = 1; }

  Pairs Spells() { return PairsOf(HeroSpellSvc::GetHeroAllSpell(info, &treasures, &commander)); }

  TreasureInfo treasures;
  DBCommander commander;
};

TEST_F(HeroSpellsTest, TalentStepsGiveRaiseAndRemove) {
  row.talentCode = 4;
  AddRow(
      ArtifactPropDesc{.artifactId = 1, .activeSkill = 20, .activeSkillLevel = 3, .beReplace = 1, .replaceSkill = 9});
  // Reached through info.Artifact, the row gives spell 20 at 3 but does not turn spell 1 into 9.
  // With stored.WeaponId, as in FinalReplacementsKeepOrRestartTheLevel, the replacement counts.
  info.Artifact = {1, 0};
  AddRow(HeroTalentStepsProp{.id = 399, .chooseTalentReward = {{{0, 99, 1}}}});
  AddRow(HeroTalentStepsProp{.id = 400, .chooseTalentReward = {{{0, 20, 2}, {1, 20, 4}, {1, 30, 1}}}});
  AddRow(HeroTalentStepsProp{.id = 402, .chooseTalentReward = {{{2, 20}, {0, 30, 2}}}});

  // The rows read are 400 up to 400 + steps. Step -1 must not reach 399, row 401 does not exist
  // and is passed over, and the largest count would overflow if simply added to 400. At step 1
  // spell 20 goes from 3 to 3 + 4 = 7, while the raise of spell 30 finds nothing to raise.
  const std::pair<int32_t, Pairs> cases[] = {{-1, {{1, 1}, {20, 3}}},
                                             {1, {{1, 1}, {20, 7}}},
                                             {2, {{1, 1}, {30, 2}}},
                                             {std::numeric_limits<int32_t>::max(), {{1, 1}, {30, 2}}}};
  for (const auto& [steps, spells] : cases) {
    stored.TalentSteps = steps;
    EXPECT_EQ(Spells(), spells) << steps;
  }
}

TEST_F(HeroSpellsTest, ABlackSuitMayDisplaceThePlainOne) {
  auto& suit = AddRow(EquipSuitDesc{.suitID = 5, .suitSpellId = {0, 10}, .blacksuitSpellId = {11}});
  stored.EquipmentSuit = stored.EquipmentBlackSuit = {0, 5};
  EXPECT_EQ(Spells(), (Pairs{{1, 1}, {10, 1}, {11, 1}}));

  suit.blacksuitSpellReplace = 1;
  EXPECT_EQ(Spells(), (Pairs{{1, 1}, {11, 1}}));

  // The flag sits in the black suit's own row, so an id without a row displaces nothing and spell
  // 10 returns.
  stored.EquipmentBlackSuit = {kUnknown};
  EXPECT_EQ(Spells(), (Pairs{{1, 1}, {10, 1}}));
  EXPECT_EQ(scene.TakeErrors(), Lines{"herospellsvc.GetHeroAllSpell not find black suitId 404 "});
}

TEST_F(HeroSpellsTest, TheSideGivesCardsTreasuresAndGemBuffs) {
  AddRow(CommanderHeroCardDesc{.cardId = 1, .heroId = kHero, .type = 1, .effect = {{{1, 1, 2}, {1, 10, 3}}}});
  AddRow(CommanderHeroCardDesc{.cardId = 2, .heroId = 8, .type = 1, .effect = {{{1, 1, 50}}}});
  // The second 1, behind the empty slot, adds nothing: spell 1 ends at 1 + 2 = 3, not 5.
  commander = {.DescId = 1, .Slots = {2, 1, 0, 1}};
  AddRow(TreasureDesc{.treasureId = 1, .skillFitProf = {1, kProfession}, .skillId = 20});
  // The profession stands behind a 0, which ends the list, so spell 21 is not given.
  AddRow(TreasureDesc{.treasureId = 2, .skillFitProf = {1, 0, kProfession}, .skillId = 21});
  treasures.LineupTreasure = {{{.Id = 1, .SkillLevel = 4}, {.Id = 2, .SkillLevel = 4}}};
  treasures.GemPropAtEnd.BuffIds = {0, 30};

  EXPECT_EQ(Spells(), (Pairs{{1, 3}, {10, 3}, {20, 4}, {30, 1}}));
}

TEST_F(HeroSpellsTest, FinalReplacementsKeepOrRestartTheLevel) {
  AddRow(
      ArtifactPropDesc{.artifactId = 1, .activeSkill = 10, .activeSkillLevel = 5, .beReplace = 10, .replaceSkill = 11});
  AddRow(CommanderHeroCardDesc{.cardId = 1, .heroId = kHero, .type = 1, .effect = {{{1, 10, 1}}}});
  auto& potential =
      AddRow(HeroAwakenSysPotentialDesc{.heroID = kHero,
                                        .code = 101,
                                        .potentialEffect = {{{4, 10, 2}, {10, 10, 12, 11, 13}, {6, 1, 99}}},
                                        .replaceEx = 1,
                                        .potentialEffectEx = {{{4, 10, 2}, {6, 10, 14, 11, 15}, {10, 1, 99}}}});
  stored.WeaponId = 1;
  stored.PotentialByteArray = {1};
  commander = {.DescId = 1, .Slots = {1}};

  // The weapon's 10 at level 5 gains 1 from the card and 2 from the potential, becomes 11 and then
  // 13, and keeps its 8. The type 6 entry has no effect in the plain list.
  EXPECT_EQ(Spells(), (Pairs{{1, 1}, {13, 8}}));
  stored.SwithAwakeSpell = 2;
  // In the other list type 6 replaces and type 10 does nothing. The level restarts at 1 and the
  // raises still count: 1 + 1 + 2 = 4.
  EXPECT_EQ(Spells(), (Pairs{{1, 1}, {15, 4}}));

  // The final spell is meant for one particular replacement.
  AddRow(HeroStarTalent{.heroID = kHero, .code = 101, .talentEffect = {{{1, 10, 16}, {5, 2, 3}}}});
  stored.StarTalentByteArray = {1};
  // The star talent's pair wins over the weapon's, so neither 10 nor 11 is left for the potential
  // to replace.
  EXPECT_EQ(Spells(), (Pairs{{1, 1}, {2, 3}, {16, 8}}));

  // Type 8 takes spell 10 away before the talent can make it 16, and spell 2 restarts at 1 as 40.
  potential.potentialEffectEx = {{{8, 10}, {6, 2, 40}}};
  EXPECT_EQ(Spells(), (Pairs{{1, 1}, {40, 1}}));
}

TEST_F(HeroSpellsTest, RankSkillsDifferInTheLineUpAndAsAnAid) {
  AddRow(HeroMilitarySysContinueDesc{.heroID = kHero,
                                     .code = 101,
                                     .SpellCastMaxCount = 2,
                                     .continueEffect = {{{12, 20, 2}, {10, 20, 21}}},
                                     .continueEffectShow = {{{5, 30, 1}}}});
  AddRow(HeroMilitarySysContinueDesc{.heroID = kHero, .code = 203, .continueEffect = {{{11, 4}, {4, 20, 1}}}});

  stored.ContinueByteArray = {0x21};
  EXPECT_EQ(HeroMilitaryContinuePart::GetHeroAllMilitarySpellCount(stored), 2);

  // Each hex digit, lowest first, picks a code: 0x31 means 101 and 203. The 4 of type 11 takes the
  // place of the 2 and is not added to it.
  stored.ContinueByteArray = {0x31};
  EXPECT_EQ(HeroMilitaryContinuePart::GetHeroAllMilitarySpellCount(stored), 4);
  // Spell 20 starts at 2, is raised to 3 by the second row and only then becomes 21, although the
  // replacement is listed earlier.
  EXPECT_EQ(PairsOf(HeroMilitaryContinuePart::GetHeroAllMilitarySpell(info)), (Pairs{{21, 3}}));
  EXPECT_EQ(Spells(), (Pairs{{1, 1}, {30, 1}}));
}

TEST_F(HeroSpellsTest, AMissingRowOrNormalAttackIsLogged) {
  row.commSpellID = 0;
  EXPECT_EQ(Spells(), Pairs{});
  stored.DescId = kUnknown;
  EXPECT_EQ(Spells(), Pairs{});
  EXPECT_EQ(scene.TakeErrors(), (Lines{"HeroSpellSvc.GetHeroAllSpellTest hero desc 7 no normal spell",
                                       "HeroSpellSvc.GetHeroAllSpell 404 no HeroDesc"}));
}

}  // namespace
}  // namespace Brask
