/*
 * Checks which spell an AI hero casts and where it is aimed, from the priority list, through the
 * target or point found for a spell, to the start of the cast. The fixture keeps one hero and the
 * two results of a try, target and cast; a successful Try fills both, and the cast tests hand them
 * on to HeroAIStartCastSpell. Outputs and random draws pile up in the scene, so a test clears them
 * right before the step it measures.
 */
#include "battle/ai/select/spell_select.h"

#include <algorithm>

#include "battle/host/record/spell_outputs.h"
#include "tests/battle/ai/ai_scene.h"

namespace Brask {
namespace {

using namespace AIHeroSpellSelect;
using testing::ElementsAre;

class SpellSelectTest : public AITest {
 protected:
  // Zeroes the wait between tries first, because a call made while that wait still runs does no
  // selection at all.
  bool Try() {
    hero.aiData._tryCalcSelectSpellTimeLeft = 0;
    return AIHeroBehavior::TryCalcCanCastSpell(hero, target, cast);
  }
  Ptr<BattleHero> TargetOf(BattleSpell& spell) {
    const auto chosen = CalcCastTargetBySpell(scene.battle(), hero, spell);
    return chosen ? chosen->hero : nullptr;
  }
  // Priority 1 puts this spell ahead of the ones the tests give 2 or 3. The hero must be listed in
  // autoFightHeroes before it is offered.
  BattleSpell& ManualSpell() {
    return scene.Spell(hero, {.categoryParam = ToInt(SpellCategoryParam::Manual),
                              .priority = 1,
                              .attackTime = 300,
                              .testEffectTargetType = ToInt(EffectTargetType::Enemy),
                              .testEffectAreaType = 1});
  }
  SpellList Castable() { return GetAllCanCastSpellPriority(scene.battle(), hero); }

  BattleHero& hero = scene.Hero({.x = 5000, .z = 10000, .slot = 4, .ai = true});
  Maybe<SpellSelectCastTarget> target;
  Shared<SpellCastParam> cast;
};

TEST_F(SpellSelectTest, ThreeSpellsAreSortedUnstably) {
  auto& first = scene.Spell(hero, {.priority = 2});
  auto& second = scene.Spell(hero, {.priority = 2});
  auto& third = scene.Spell(hero, {.priority = 1});
  hero.spellList = {&first, &second, &third};
  // The two spells of priority 2 come out in reverse of their list order. A stable sort would give
  // third, first, second, so swapping the sort would change which spell is cast.
  EXPECT_THAT(Castable(), ElementsAre(&third, &second, &first));
}

TEST_F(SpellSelectTest, ShuffleDrawsOnEveryTryEvenWithoutATarget) {
  for (int32_t i = 0; i < 4; ++i) scene.Spell(hero);
  hero.samePriorityRandSpell = true;

  // Copied before Castable runs, so that the twin yields the same numbers as the battle's own
  // generator.
  SRandom twin = scene.battle().Random;
  SpellList left = hero.spellList;
  SpellList expected;
  while (!left.empty()) {
    // The last spell left is taken without a draw, so four spells cost three draws, with limits 4,
    // 3 and 2.
    const int32_t index = left.size() > 1 ? twin.Next(Count(left)) : 0;
    expected.push_back(left[index]);
    left.erase(left.begin() + index);
  }
  EXPECT_EQ(Castable(), expected);

  scene.TakeDraws();
  EXPECT_FALSE(Try());
  EXPECT_EQ(scene.TakeDraws(), 3);
  // Called directly and not through Try, so the wait started by the attempt above still holds and
  // nothing is shuffled.
  EXPECT_FALSE(AIHeroBehavior::TryCalcCanCastSpell(hero, target, cast));
  EXPECT_EQ(scene.TakeDraws(), 0);
}

TEST_F(SpellSelectTest, RotationNearDeathAndThePlayerNarrowTheChoice) {
  auto& normal = scene.Spell(hero, {.categoryParam = ToInt(SpellCategoryParam::Normal), .priority = 3});
  auto& skill = scene.Spell(hero, {.categoryParam = ToInt(SpellCategoryParam::Auto), .priority = 2});
  auto& manual = ManualSpell();
  scene.battle().autoFightHeroes.clear();
  EXPECT_THAT(Castable(), ElementsAre(&skill, &normal));
  scene.battle().autoFightHeroes = {hero.objId};
  EXPECT_THAT(Castable(), ElementsAre(&manual, &skill, &normal));

  hero.spellCastSequence = MakeShared<SpellCastSequence>();
  hero.spellCastSequence->nextCastSpellId = skill.DescId;
  // A rotation that names the skill drops the manual spell despite its better priority, while the
  // normal one stays as a fallback.
  EXPECT_THAT(Castable(), ElementsAre(&skill, &normal));
  HeroStateSvc::AddState(hero, HeroStateID::MoribundState);
  // Near death the skill goes too, although the rotation still names it as next.
  EXPECT_THAT(Castable(), ElementsAre(&normal));
}

TEST_F(SpellSelectTest, ReplacementWithoutATargetStillRetargetsALaterSpell) {
  auto& far = Enemy(5000, 20000);
  auto& near = Enemy(5000, 12500);
  hero.aiData._targetInView = &far;
  // Always replaced, by a spell that reaches neither enemy.
  const int32_t shortReach = AddSpellRow({.maxDist = 1}).id;
  scene.Spell(hero, {.priority = 1,
                     .replaceSpellId = shortReach,
                     .replaceSpellCond = {{{.Type = ToInt(SpellReplaceCondType::ConsumeRune)}}}});
  // Reaches the near enemy, 2500 away, but not the one in view, 10000 away, so a hit has to come
  // from choosing a new target.
  auto& later = scene.Spell(hero, {.priority = 2, .maxDist = 3000});

  EXPECT_EQ(SelectCastSpell(scene.battle(), hero, target), &later);
  EXPECT_EQ(target->hero, &near);
  // The new choice is also written back to the hero, not just returned for this one spell.
  EXPECT_EQ(hero.aiData._targetInView, &near);
}

TEST_F(SpellSelectTest, PointOutOfRangeIsPulledIn) {
  Enemy(5000, 16375);  // Its body is within reach, its centre is not.
  scene.Spell(hero, {.maxDist = 6000, .castPosType = ToInt(SpellCastPosType::AnyPosition)});

  ASSERT_TRUE(Try());
  EXPECT_FALSE(cast->selectTarget);
  // The enemy's centre is 6375 away and the reach is 6000. The point lands 5900 away, 100 short of
  // the full reach, while target keeps the enemy's real position.
  EXPECT_NEAR(cast->selectPosition->z, 15900, 1);
  EXPECT_EQ(target->posZ, 16375);
}

TEST_F(SpellSelectTest, ManualPositionCastAtAFarEnemyAimsShortAndPauses) {
  Enemy(5000, 19000);
  // Its test cast reaches the enemy 9000 away; the cast itself reaches 6000.
  scene.Spell(hero, {.categoryParam = ToInt(SpellCategoryParam::Manual),
                     .priority = 1,
                     .attackTime = 300,
                     .maxDist = 6000,
                     .castPosType = ToInt(SpellCastPosType::AnyPosition),
                     .castTargetAddDistance = 3000,
                     .testEffectTargetType = ToInt(EffectTargetType::Enemy),
                     .testEffectAreaType = 1});
  scene.battle().autoFightHeroes = {hero.objId};
  ASSERT_TRUE(Try());
  EXPECT_EQ(cast->selectPosition->x, 5000);
  EXPECT_NEAR(cast->selectPosition->z, 15900, 1);
  // Leaves just the outputs of the cast itself, so that index 0 below is its own test result.
  scene.ClearOutputs();

  AIHeroBehavior::HeroAIStartCastSpell(hero, *target, *cast);

  const auto codes = scene.OutputCodes();
  const auto shown = std::find(codes.begin(), codes.end(), BattleIOType::CastSpellSelectTestResult);
  const auto frozen = std::find(codes.begin(), codes.end(), BattleIOType::SuperSpellTimeFreeze);
  ASSERT_NE(frozen, codes.end());
  // A missing test result fails here as well: shown would then be the end iterator, which is not
  // less than frozen.
  EXPECT_LT(shown, frozen);
  // The view is shown the enemy that was chosen, not the point that the cast aims at.
  EXPECT_EQ(
      scene.Outputs<CastSpellSelectTestResultOutput>(BattleIOType::CastSpellSelectTestResult).at(0).selectTargetPosZ,
      19000);
  EXPECT_TRUE(scene.runner()._pauseBattle);
}

TEST_F(SpellSelectTest, TargetFollowsTheWantedLineUnlessOneIsForced) {
  auto& front = scene.Hero({.slot = 1, .side = BattleSide::SideB});
  auto& back = scene.Hero({.slot = 7, .side = BattleSide::SideB});
  auto& middle = scene.Hero({.slot = 5, .side = BattleSide::SideB});
  auto& spell = scene.Spell(hero);
  hero.aiData._targetInView = &back;
  for (const auto& [line, expected] : {std::pair{0, &back}, {1, &front}, {2, &middle}, {4, &middle}, {5, &back}}) {
    spell.targetLinePos = line;
    EXPECT_EQ(TargetOf(spell), expected) << "line " << line;
  }

  hero.forceAttackTarget = &middle;
  EXPECT_EQ(TargetOf(spell), &middle);
  spell.maxDist = 3000;
  scene.Place(front, 5000, 11000);
  // The front hero is now 1000 away and in reach, yet he is no substitute: a forced target out of
  // reach means no target.
  EXPECT_FALSE(TargetOf(spell));
}

TEST_F(SpellSelectTest, HealsPreferTheWounded) {
  auto& healthy = scene.Hero({.slot = 1});
  auto& wounded = scene.Hero({.slot = 7});
  BattleHeroExt::SetHp(wounded, 10);
  auto& heal = scene.Spell(hero, {.spellType = ToInt(SpellType::Heal)});
  const auto pick = [&] { return SelectCastTargetByRuleRestore(scene.battle(), hero, heal, {&healthy, &wounded}); };

  EXPECT_EQ(pick(), &wounded);
  heal.targetLinePos = 1;
  // A wanted line outranks the wound: slot 1 is chosen at full health.
  EXPECT_EQ(pick(), &healthy);
  heal.castTargetType = SpellCastTargetType::Self;
  // A heal on oneself ignores the candidates, and finds no target while the caster is unhurt.
  EXPECT_FALSE(pick());
  BattleHeroExt::SetHp(hero, 10);
  EXPECT_EQ(pick(), &hero);
}

TEST_F(SpellSelectTest, SomeSpellsAimAtPointsOfTheirOwn) {
  auto& ahead = scene.Spell(hero, {.castPosType = ToInt(SpellCastPosType::SideDefaultDirection)});
  // No enemy is needed: the point lies 1000 ahead of the hero, who stands at z 10000.
  EXPECT_THAT(*CalcCastTargetBySpell(scene.battle(), hero, ahead), IsAt(5000, 11000));

  auto& area = scene.Spell(hero, {.spellType = ToInt(SpellType::AreaDamage)});
  scene.MagicField(scene.Hero(), {.x = 1000, .z = 1000}).specialType = HeroSpecialType::AttackPoint;
  scene.MagicField(hero, {.x = 2000, .z = 3000}).specialType = HeroSpecialType::AttackPoint;
  // The other hero's field was made first and has the same special type, so ownership decides and
  // not the order of creation.
  EXPECT_THAT(*CalcCastTargetBySpell(scene.battle(), hero, area), IsAt(2000, 3000));
}

TEST_F(SpellSelectTest, ManualCastShowsItsTargetsAndPauses) {
  auto& enemy = Enemy(5000, 12000);
  ManualSpell();
  scene.battle().autoFightHeroes = {hero.objId};
  ASSERT_TRUE(Try());
  scene.ClearOutputs();

  AIHeroBehavior::HeroAIStartCastSpell(hero, *target, *cast);

  EXPECT_THAT(scene.OutputCodes(), testing::Contains(BattleIOType::SuperSpellTimeFreeze));
  EXPECT_EQ(scene.OutputCodes().front(), BattleIOType::CastSpellSelectTestResult);
  const auto shown = scene.Outputs<CastSpellSelectTestResultOutput>(BattleIOType::CastSpellSelectTestResult);
  EXPECT_EQ(shown.at(0).selectTargetPosZ, enemy.posZ);
  EXPECT_TRUE(scene.runner()._pauseBattle);
  // Compares the pointers: the running cast holds the very object that the try produced, so later
  // changes to it are seen by both.
  EXPECT_EQ(hero.spellCastingInst._castParam, cast);
}

}  // namespace
}  // namespace Brask
