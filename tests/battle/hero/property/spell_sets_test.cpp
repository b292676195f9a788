/*
 * Builds the spell lists of heroes, monsters, shadows and commanders from small tables and
 * compares them with the expected pairs of spell and level. The fixture gives nine spells three
 * levels each, so a higher level or an unknown id takes the fallback or the error path. A test
 * fills the tables and the battle record first, runs an Init function on a creature, then reads
 * its spellList through SpellsOf and the errors from the scene. The talent test checks a computed
 * level directly instead.
 */
#include "battle/hero/property/spell_sets.h"

#include "battle/io/console/gm_switches.h"
#include "config/battle/monster_dyn_desc.h"
#include "config/battle/summon_desc.h"
#include "config/equip/artifact_desc.h"
#include "config/equip/equipment_prop_desc.h"
#include "config/equip/treasure_desc.h"
#include "config/hero/commander_desc.h"
#include "config/hero/hero_fetter_desc.h"
#include "config/hero/hero_star_desc.h"
#include "config/hero/hero_talent_desc.h"
#include "tests/battle/hero/property/property_test.h"

namespace Brask {
namespace {

using namespace BattleSpellInitSvc;
using testing::ElementsAre;
using testing::EndsWith;

// Spells 1 to 9 exist at levels 1 to 3. Spell 1 is the hero's normal attack.
class SpellSetsTest : public PropertyTest {
 protected:
  SpellSetsTest() {
    row.commSpellID = 1;
    for (int32_t id = 1; id <= 9; ++id) {
      const int32_t category = ToInt(id == 1 ? SpellCategoryParam::Normal : SpellCategoryParam::None);
      for (int32_t level = 1; level <= 3; ++level) {
        AddSpellRow({.id = id, .level = level, .categoryParam = category}, {Effect(EffectType::Damage)});
      }
    }
  }

  // In the order of its list.
  static Pairs SpellsOf(const BattleHero& hero) {
    Pairs spells;
    for (const auto spell : hero.spellList) spells.emplace_back(spell->DescId, spell->Level);
    return spells;
  }
};

// Hero 7 stands twice in the list and counts once, or group 2 would reach its MinCount without
// hero 9 and add spell 3. The extra {1, 3} does not raise the normal attack, which stays at level
// 1.
TEST_F(SpellSetsTest, AHeroTakesItsOwnSidesExtrasAndFetters) {
  AddRow(HeroFetterDesc{
      .FetterGroupID = 1, .MinCount = 2, .FetterHeroID = {kHero, 8}, .AwardSpellId = 2, .AwardSpellLevel = 2});
  AddRow(HeroFetterDesc{
      .FetterGroupID = 2, .MinCount = 2, .FetterHeroID = {kHero, 9}, .AwardSpellId = 3, .AwardSpellLevel = 1});
  scene.record.HerosB.List = {info, info, SampleHeroInfo(2, 8)};
  scene.record.InitHerosAddSpellA = {{5, 1}};
  // Level 5 of spell 4 has no row, so the level is lowered one at a time, 5 to 4 to 3, with an
  // error for each step.
  scene.record.InitHerosAddSpellB = {{4, 5}, {1, 3}};
  auto& hero = scene.Hero({.side = BattleSide::SideB, .descId = kHero});

  EXPECT_TRUE(InitHeroSpell(scene.battle(), hero));

  EXPECT_EQ(SpellsOf(hero), (Pairs{{1, 1}, {2, 2}, {4, 3}}));
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(EndsWith("hero 7 invalid spell 4 level 5 sublevel to 4"),
                                              EndsWith("hero 7 invalid spell 4 level 4 sublevel to 3")));
}

TEST_F(SpellSetsTest, ASpellWithoutAnyRowFailsTheHero) {
  scene.record.InitHerosAddSpellA = {{kUnknown, 1}, {2, 1}};
  auto& hero = scene.Hero({.descId = kHero});

  // Lowering ends at 0, and the failure stops the rest: spell 2, next in the list, is not learned,
  // while the normal attack stays.
  EXPECT_FALSE(InitHeroSpell(scene.battle(), hero));

  EXPECT_EQ(SpellsOf(hero), (Pairs{{1, 1}}));
  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre(EndsWith("spell 404 level 1 sublevel to 0"), EndsWith("invalid spell 404 level 1")));
}

TEST_F(SpellSetsTest, TheTestSwitchGivesAllThatTheRowLists) {
  row.talentSpellID = 5;
  row.spellID6 = 3;
  auto& hero = scene.Hero({.descId = kHero});
  ILGmCmdSvc::gmcfg.testSpellLevel = 2;

  scene.battle()._testHeroOnly = true;
  InitHeroSpell(scene.battle(), hero);
  EXPECT_EQ(SpellsOf(hero), (Pairs{{1, 1}, {3, 1}, {5, 1}}));

  // The level of 2 has no effect until testSpell is on as well, and even then the normal attack
  // stays at 1.
  ILGmCmdSvc::gmcfg.testSpell = 1;
  InitHeroSpell(scene.battle(), hero);
  EXPECT_EQ(SpellsOf(hero), (Pairs{{1, 1}, {3, 2}, {5, 2}}));
}

TEST_F(SpellSetsTest, AMonsterGathersFromEverySource) {
  const MonsterBaseDesc kind{
      .monsterBaseId = 50, .spellId = {1, 0, 8, kUnknown}, .spellLv = {2, 0, 3, 1}, .heroId = kHero};
  AddRow(EquipSuitDesc{.suitID = 1, .suitSpellId = {1, 2}});
  for (int32_t level = 1; level <= 3; ++level) {
    AddRow(HeroStarTalent{
        .heroID = kHero, .code = 100 + level, .talentId = 1, .star = level, .talentEffect = {{{5, 3, level}}}});
  }
  row.exclusiveArtifact = 1;
  // The artifact gives spell 4 and swaps 8 for 9, which takes over level 3.
  AddRow(ArtifactPropDesc{.artifactId = 1, .activeSkill = 4, .activeSkillLevel = 1, .beReplace = 8, .replaceSkill = 9});
  // Spell 5 takes the level of the creator's spell 70, which is 3. Spell 7 is not given, as the
  // creator has no spell 71.
  AddRow(SummonSpellMapDesc{.descId = 50, .spellId = 5, .creatorSpellId = 70});
  AddRow(SummonSpellMapDesc{.descId = 50, .spellId = 7, .creatorSpellId = 71});
  AddRow(TreasureDesc{.treasureId = 1, .skillFitProf = {kProfession}, .skillId = 6});
  const MainlandSpawnDesc spawn{.treasureId = {0, 1}, .treasureStar = {1, 2}};
  const MonsterDynRatioDesc ratio{.monsterStar = 2, .starTalentStep = 1, .weaponLevel = 1};
  auto& creator = scene.Hero();
  scene.Spell(creator, {.id = 70, .level = 3});
  auto& monster = scene.Monster({.descId = 50, .profType = ProfType{kProfession}});

  InitMonsterSpell(monster, kind, Sample::Prop, &creator, &spawn, Ids{0, 1}, &ratio);

  EXPECT_EQ(SpellsOf(monster), (Pairs{{1, 2}, {2, 1}, {3, 2}, {4, 1}, {5, 3}, {6, 2}, {9, 3}}));
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(EndsWith("InitMonsterSpell invalid spell 404 lv 1 monsterId 50")));
}

TEST_F(SpellSetsTest, AShadowFollowsItsCreatorsLevels) {
  // A level of 0 becomes 1. 1001 and 1002 name spells of the creator: spell 3 copies level 3 from
  // the first, and spell 4 is left out because the creator lacks the second.
  const MonsterBaseDesc kind{
      .specialType = ToInt(HeroSpecialType::Shadow), .spellId = {1, 2, 3, 4}, .spellLv = {0, 2, 1001, 1002}};
  auto& creator = scene.Hero();
  scene.Spell(creator, {.id = 1001, .level = 3});
  auto& shadow = scene.Summon(creator);

  InitMonsterSpell(shadow, kind, Sample::Prop, &creator, nullptr, {}, nullptr);

  EXPECT_EQ(SpellsOf(shadow), (Pairs{{1, 1}, {2, 2}, {3, 3}}));
}

TEST_F(SpellSetsTest, AnOpenLevelFollowsTheTalentStepsOneBeyondTheCreaturesLevel) {
  row.talentCode = 4;
  // Step ids run on from talentCode times 100, and the first gap ends them: 402 is missing, so the
  // 50 of 403 is not reached.
  AddRow(HeroTalentStepsProp{.id = 400, .lvLimit = 10, .chooseTalentReward = {{{0, 2, 1}, {}, {}, {0, 3, 1}}}});
  AddRow(HeroTalentStepsProp{.id = 401, .lvLimit = 20, .chooseTalentReward = {{{1, 2, 2}}}});
  AddRow(HeroTalentStepsProp{.id = 403, .chooseTalentReward = {{{1, 2, 50}}}});
  const MonsterBaseDesc kind{.heroId = kHero};
  auto& monster = scene.Monster();

  // Rewards add up through the first step whose lvLimit is above the creature's level. At 9 that
  // is step 400 alone, 1; at 10 it is 400 and 401, 1 + 2 = 3.
  for (const auto& [creatureLevel, spellLevel] : Pairs{{9, 1}, {10, 3}, {99, 3}}) {
    monster.level = creatureLevel;
    EXPECT_EQ(CalcMonsterDynamicSpellLevel(monster, kind, 2, 0), spellLevel);
  }
  EXPECT_EQ(CalcMonsterDynamicSpellLevel(monster, kind, 1, 0), 1);
  // The reward for spell 3 stands behind empty entries, which end the reading, so it stays at 0.
  EXPECT_EQ(CalcMonsterDynamicSpellLevel(monster, kind, 3, 0), 0);
  EXPECT_EQ(CalcMonsterDynamicSpellLevel(monster, {}, 3, 0), 1);
  EXPECT_EQ(CalcMonsterDynamicSpellLevel(monster, kind, kUnknown, 0), 1);
  EXPECT_EQ(CalcMonsterDynamicSpellLevel(monster, {.heroId = kUnknown}, 3, 0), 1);
  EXPECT_EQ(scene.TakeErrors().size(), 2U);
}

TEST_F(SpellSetsTest, ACommanderSkipsASkillWithoutARow) {
  auto& commander = scene.Commander();

  // Unlike a hero's, a commander's level is not lowered: spell 2 at level 4 is dropped although
  // level 3 exists, and the next skill still counts.
  InitCommanderSpell(commander, {.id = 6, .commanderSkill = {{{2, 4}, {3, 2}}}});

  EXPECT_EQ(SpellsOf(commander), (Pairs{{3, 2}}));
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(EndsWith("invalid spell 2 lv 4 commanderId 6")));
}

}  // namespace
}  // namespace Brask
