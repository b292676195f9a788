/*
 * Checks how spell rows become a hero's spells and what state the hero keeps for them. Rows
 * registered with AddSpellRow are looked up by id and level, sorted into the hero's lists, and may
 * bring sub spells along. Problems in the rows show up as log lines, which the tests take from the
 * scene in order. The last tests cover data kept per spell: the modifiable effect rows and the
 * hurt records of recent casts.
 */
#include "battle/spell/book/spell_init.h"

#include "battle/spell/book/spell_modifiers.h"
#include "battle/spell/book/spell_queries.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

std::vector<int32_t> SpellIds(const SpellList& spells) {
  std::vector<int32_t> ids;
  for (const auto spell : spells) ids.push_back(spell->DescId);
  return ids;
}

class SpellInitTest : public BattleTest {};

TEST_F(SpellInitTest, ListsSortByPriorityThenIdAndKeepPassivesApart) {
  auto& hero = scene.Hero();
  scene.Spell(hero, {.id = 14, .category = 2, .categoryParam = 1});
  scene.Spell(hero, {.id = 10, .priority = 2});
  scene.Spell(hero, {.id = 13, .categoryParam = 1, .priority = -5});
  scene.Spell(hero, {.id = 12, .categoryParam = 1, .priority = 1});

  // Priority -5 does not put 13 first: it follows 12, which has priority 1, and both precede 10
  // with priority 2.
  EXPECT_THAT(SpellIds(hero.spellList), ElementsAre(12, 13, 10));
  EXPECT_THAT(SpellIds(hero.passiveSpellList), ElementsAre(14));
  // Spell 13 was added before 12, which has the same categoryParam, and the passive 14 does not
  // take the place although it came first.
  EXPECT_EQ(hero.normalSpell->DescId, 13);

  BattleSpellInitSvc::RemoveSpell(hero, hero.normalSpell);
  BattleSpellInitSvc::RemoveSpell(hero, hero.passiveSpellList[0]);

  // Removal clears spellList and allSpellMap, but passiveSpellList and normalSpell still hold the
  // removed spells. Finding a spell in those two is therefore no proof that the hero still knows
  // it.
  EXPECT_THAT(SpellIds(hero.spellList), ElementsAre(12, 10));
  EXPECT_THAT(hero.allSpellMap, SizeIs(2));
  EXPECT_THAT(SpellIds(hero.passiveSpellList), ElementsAre(14));
  EXPECT_EQ(hero.normalSpell->DescId, 13);
}

TEST_F(SpellInitTest, AddsOneLevelOfSubSpellsAndRefusesKnownOrMissingIds) {
  auto& hero = scene.Hero();
  // The sub spell id sits in a different parameter per effect type: the second for LightningChain
  // (11), the first for CastSpellByCond (12). The 99s stand in the other parameter and must not be
  // taken for ids.
  AddSpellRow({.id = 10, .level = 2, .hasSubSpell = 1},
              {Effect(EffectType::LightningChain, {99, 11}), Effect(EffectType::CastSpellByCond, {12, 99})});
  AddSpellRow({.id = 11, .level = 2, .hasSubSpell = 1}, {Effect(EffectType::RandomThunder, {0, 13})});
  AddSpellRow({.id = 12, .level = 2});
  AddSpellRow({.id = 13, .level = 2});
  AddSpellRow({.id = 10, .level = 3});

  EXPECT_EQ(BattleSpellInitSvc::HeroAddSpell(hero, 10, 2), 0);
  // Level 3 has a row, but the hero already knows spell 10, so the call is refused without a log
  // line and the level stays 2.
  EXPECT_EQ(BattleSpellInitSvc::HeroAddSpell(hero, 10, 3), -1);
  EXPECT_EQ(BattleSpellInitSvc::HeroAddSpell(hero, 20, 1), -1);

  // Spell 13 is absent because it is a sub spell of 11, itself a sub spell, and the search goes
  // one level deep.
  EXPECT_THAT(SpellIds(hero.spellList), ElementsAre(10, 11, 12));
  EXPECT_EQ(BattleSpellSvc::GetSpellLevel(hero, 10), 2);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("spell 20 no spellDesc")));
}

TEST_F(SpellInitTest, MissingLevelsFallBackWithALineEach) {
  auto& hero = scene.Hero();
  AddSpellRow({.id = 10, .level = 1});

  // The lookup steps from 3 to 2 to 1, logging a line per step, until it meets a row. Level 0 has
  // nothing below it, so spell 11 yields null.
  EXPECT_EQ(BattleSpellSvc::GetOrCreateValidHeroSpell(scene.battle(), hero, 10, 3)->Level, 1);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("level 3 sublevel to 2"), HasSubstr("level 2 sublevel to 1")));
  EXPECT_FALSE(BattleSpellSvc::GetOrCreateValidHeroSpell(scene.battle(), hero, 11, 0));
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("invalid spell 11 level 0")));
}

TEST_F(SpellInitTest, FaultyRowsAreLoggedAndDodgingIsTurnedOff) {
  auto& hero = scene.Hero();
  AddSpellRow({.id = 10, .categoryParam = 3, .canDodge = 1, .targetFilter = 13}, {Effect(EffectType::Jump)})
      .testEffectAreaType = 0;

  // A faulty row still produces a spell; canDodge goes from 1 to 0 on the way.
  EXPECT_EQ(BattleSpellInitSvc::AddSpell(hero, 10, 1, true)->canDodge, 0);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("not support targetFilter == Random"),
                                              HasSubstr("need config testEffectAreaType"), HasSubstr("can not dodge")));
}

TEST_F(SpellInitTest, ModifiedRowsStayWithTheirSpell) {
  AddSpellRow({.id = 10}, {Effect(EffectType::Damage, {0, 90}), Effect(EffectType::ModifySpellEffectDesc)});
  auto& mine = *BattleSpellInitSvc::AddSpell(scene.Hero(), 10, 1, true)->newSpellEffectDescGroup;
  auto& theirs = *BattleSpellInitSvc::AddSpell(scene.Hero(), 10, 1, true)->newSpellEffectDescGroup;
  const auto modify = [&](int32_t row, int32_t column, int32_t value, int32_t max) {
    return BattleSpellModify::ModifySpellEffect(scene.battle(), 10, mine, row, SpellEffectDescModifyType{column}, value,
                                                max);
  };

  // The return value is the change really made, not the one asked for. From 90, adding 30 under a
  // maximum of 100 gives 10; a maximum of 0 means no cap, so 20 more reaches 120; the next call is
  // cut back to 100 and returns -20.
  EXPECT_EQ(modify(0, 2, 30, 100), 10);
  EXPECT_EQ(modify(0, 2, 20, 0), 20);
  EXPECT_EQ(modify(0, 2, 30, 100), -20);
  // An unlisted column is ignored silently, whereas a missing row is logged.
  EXPECT_EQ(modify(0, 9, 30, 0), 0);
  EXPECT_EQ(modify(5, 2, 30, 0), 0);

  EXPECT_EQ(mine.at(0)->param2, 100);
  EXPECT_EQ(theirs.at(0)->param2, 90);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("modifyEffectIndex 5 effect is null")));
}

TEST_F(SpellInitTest, KeepsTheHurtRecordsOfTenCasts) {
  auto& spell = scene.Spell(scene.Hero());
  // Eleven casts are one more than is kept, so the record of 11 drops out and 12 to 21 remain.
  for (int32_t seq = 11; seq <= 21; ++seq) BattleSpellSvc::CreateSpellDmgTargetBySeq(spell, seq);
  EXPECT_FALSE(BattleSpellSvc::GetSpellDmgTargetBySeq(spell, 11));

  // A late hit of an old cast takes the place of the oldest, until the next cast.
  const auto late = BattleSpellSvc::CreateSpellDmgTargetBySeq(spell, 5);
  EXPECT_EQ(BattleSpellSvc::CreateSpellDmgTargetBySeq(spell, 5), late);
  // The late record of 5 had replaced 12 at the back, so this cast pushes out 5 and leaves 22 down
  // to 13, newest first.
  BattleSpellSvc::CreateSpellDmgTargetBySeq(spell, 22);

  ASSERT_THAT(spell.hurtHeroInfo, SizeIs(10));
  EXPECT_EQ(spell.hurtHeroInfo.front()->castSeq, 22);
  EXPECT_EQ(spell.hurtHeroInfo.back()->castSeq, 13);
}

}  // namespace
}  // namespace Brask
