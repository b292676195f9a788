/*
 * Checks the gates between the wish to cast and a cast: the caster's state, condition sets, target
 * type, reach and the battle's mode. CanCast asks about caster and spell alone, while Request runs
 * the action check with a target and returns cast parameters, or null on refusal. The fixture
 * places hero and enemy 3000 apart, and the range tests depend on that distance and on the hero's
 * radius of 600.
 */
#include "battle/spell/cast/cast_checks.h"

#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/record/input_records.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/cast/multi_condition.h"
#include "battle/spell/condition/spell_condition.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using namespace BattleSpellSvc;

constexpr int32_t kChance = 33;  // The condition that holds when a draw is at most its parameter.

// Slots are asked from the last to the first and empty ones are skipped. Modes 0 and 2 stop at the
// first failure, mode 1 at the first success. In mode 1 the empty slot 0 of "-FF" lets the set
// pass, while "FF" fails because its slot 0 was asked and failed.
TEST(MultiConditionTest, WalksLastFirstAndPassesWhenItRunsOut) {
  // Slots: T holds, F fails, - is empty.
  const struct {
    int32_t mode;
    std::string slots;
    bool passes;
    std::string asked;
  } cases[] = {
      {0, "T-T", true, "20"}, {0, "TFT", false, "21"}, {2, "FT", false, "10"}, {0, "", true, ""},
      {1, "F-T", true, "2"},  {1, "TF", true, "10"},   {1, "FF", false, "10"}, {1, "-FF", true, "21"},
  };
  for (const auto& c : cases) {
    SpellEffectTargetCondition set{.overlayRelationship = c.mode};
    // Param1 carries the slot's index, which lets the callback look up the answer and record the
    // order of questions.
    for (int32_t i = 0; i < Count(c.slots); ++i) set.targetCond[i] = {.Cond = c.slots[i] == '-' ? 0 : 1, .Param1 = i};
    std::string asked;
    const bool passes = CheckMultiCondition(&set, [&](const auto& slot) {
      asked += std::to_string(slot.Param1);
      return c.slots[slot.Param1] == 'T';
    });
    EXPECT_EQ(passes, c.passes) << c.slots;
    EXPECT_EQ(asked, c.asked) << c.slots;
  }
}

class CastCheckTest : public BattleTest {
 protected:
  bool CanCast(BattleSpell& spell, bool aiCast = false) {
    return CheckHeroCanCastSpell(scene.battle(), hero, spell, aiCast) == CastValid;
  }
  Shared<SpellCastParam> Request(const BattleSpell& spell, CastSpellTarget target, bool selectTest = false) {
    return CheckCastSpellAction(scene.battle(), hero, {.spellId = spell.DescId, .target = target}, false, selectTest);
  }

  BattleHero& hero = scene.Hero({.x = 5000, .z = 10000, .radius = 600});
  BattleHero& enemy = scene.Monster({.x = 5000, .z = 13000});
};

TEST_F(CastCheckTest, EachObstacleRefusesTheCast) {
  auto& spell = scene.Spell(hero);
  // This shows that the plain spell can be cast, so the later refusals come from the one obstacle
  // added. Action and state are put back after use for the same reason.
  ASSERT_TRUE(CanCast(spell));
  EXPECT_FALSE(CanCast(scene.Spell(hero, {.category = 2})));
  EXPECT_FALSE(CanCast(scene.Spell(hero, {.enterCD = 1})));
  EXPECT_FALSE(CanCast(scene.Spell(hero, {.costEnergy = 1})));

  hero.aiData._action = HeroActionType::KnockBack;
  EXPECT_FALSE(CanCast(spell));
  hero.aiData._action = HeroActionType::Idle;

  HeroStateSvc::AddState(hero, HeroStateID::Stun);
  EXPECT_FALSE(CanCast(spell));
  HeroStateSvc::SubState(hero, HeroStateID::Stun);

  // This goes last because the running cast is not undone.
  scene.Cast(hero, scene.Spell(hero, {.categoryParam = 3, .testEffectAreaType = 1}), enemy);
  EXPECT_FALSE(CanCast(spell));
}

TEST_F(CastCheckTest, AMissingConditionSetAlsoSkipsTheConditionsOfTheAi) {
  // A parameter of -1 makes kChance fail without depending on the draw.
  auto& spell = scene.Spell(hero, {.castCondTypeAI = kChance, .castCondAIParam1 = -1});
  EXPECT_TRUE(CanCast(spell, false));
  EXPECT_FALSE(CanCast(spell, true));

  // No set 77 exists here. The check then passes at once and does not reach the AI condition that
  // refused the cast above.
  spell.castCondMulti = 77;
  EXPECT_TRUE(CanCast(spell, true));
}

TEST_F(CastCheckTest, AnAnyOfSetWithAnEmptyFirstSlotPassesACastButNotTheConditionService) {
  SpellEffectTargetCondition set{.id = 78, .overlayRelationship = AnyOfConditions};
  set.targetCond[1] = {.Cond = kChance, .Param1 = -1};
  set.targetCond[2] = {.Cond = kChance, .Param1 = -1};
  AddRow(set);
  auto& spell = scene.Spell(hero, {.castCondMulti = 78});

  // This is the "-FF" case from above. The condition service refuses the same set, and also the
  // absent set 79, although an absent set lets a cast through.
  EXPECT_TRUE(CanCast(spell));
  EXPECT_FALSE(SpellConditionSvc::CheckCasterMultiCondition(scene.battle(), hero, 78));
  EXPECT_FALSE(SpellConditionSvc::CheckCasterMultiCondition(scene.battle(), hero, 79));
}

TEST_F(CastCheckTest, TargetTypes) {
  auto& summon = scene.Summon(hero);
  auto& ally = scene.Hero();
  // Whether the summon may aim at itself, its creator, another friend and an enemy.
  const char* const expected[] = {"----", "---x", "xxx-", "x---", "-xx-", "xxxx", "-xxx", "xxxx", "-x--", "----"};
  for (int32_t type = 0; type < Count(expected); ++type) {
    std::string fits;
    for (const BattleHero* target : {&summon, &hero, &ally, &enemy}) {
      fits += CheckCastTargetType(scene.battle(), summon, *target, SpellCastTargetType{type}) == CastValid ? 'x' : '-';
    }
    EXPECT_EQ(fits, expected[type]) << type;
  }
}

TEST_F(CastCheckTest, ARejectedTargetUsesUpASequenceNumberAndATestDoesNot) {
  const auto& spell = scene.Spell(hero);
  const int32_t before = scene.battle().castSpellSeq;

  // The hero is no valid target for its own spell here, but the refusal still takes a number. The
  // test request takes none and reports 0, so the real cast gets before + 2.
  EXPECT_FALSE(Request(spell, {.heroId = hero.objId}));
  EXPECT_EQ(Request(spell, {.heroId = enemy.objId}, true)->CastSeq, 0);
  const auto cast = Request(spell, {.heroId = enemy.objId, .posX = 1, .posZ = 1});

  EXPECT_EQ(cast->CastSeq, before + 2);
  EXPECT_EQ(cast->selectTarget, &enemy);
  // The named hero's position wins over the coordinates 1 and 1 in the request.
  EXPECT_EQ(*cast->selectPosition, Vector3IntFloat(5000, 0, 13000));
  EXPECT_EQ(*cast->casterPosOnStart, Vector3IntFloat(5000, 0, 10000));
}

TEST_F(CastCheckTest, APositionMustBeInReachAndNameNoCreature) {
  auto& spell = scene.Spell(hero, {.maxDist = 1000, .castPosType = 2, .castTargetAddDistance = 1500});

  // Reach is measured from the hero's edge: 1000 + 600 = 1600 from z 10000, so 11600 is the last
  // point that passes. castTargetAddDistance does not extend it for a position.
  EXPECT_TRUE(Request(spell, {.posX = 5000, .posZ = 11600}));
  EXPECT_FALSE(Request(spell, {.posX = 5000, .posZ = 11601}));
  EXPECT_FALSE(Request(spell, {.heroId = enemy.objId, .posX = 5000, .posZ = 11000}));
  // For a creature the extra distance counts: 1000 + 1500 + 600 = 3100 covers the 3000 to the
  // enemy.
  EXPECT_TRUE(TargetInSpellRange(hero, enemy, spell));

  hero.spellExt.addRemoteSpellMaxDistRate = 500;
  hero.spellExt.addRemoteSpellMaxDist = 200;
  spell.maxDistOffset = 30;
  // The rate applies to the base distance alone: 1000 * 1.5 = 1500, then 200 and 30 are added.
  EXPECT_EQ(GetSpellMaxDist(hero, spell, false), 1730);
}

TEST_F(CastCheckTest, TheManualButtonNeedsATarget) {
  scene.Spell(hero, {.categoryParam = 3, .testEffectAreaType = 1});
  hero.aiData._action = HeroActionType::EnterMap;
  EXPECT_EQ(HeroCanCastSuperSpellForView(scene.battle(), hero), 0);

  hero.aiData._action = HeroActionType::Idle;
  EXPECT_EQ(HeroCanCastSuperSpellForView(scene.battle(), hero), 1);

  // The hero stays idle and able to cast, so the change back to 0 is due to the lost target.
  scene.Kill(enemy);
  EXPECT_EQ(HeroCanCastSuperSpellForView(scene.battle(), hero), 0);
}

TEST_F(CastCheckTest, WhereASpellIsForbidden) {
  const auto& normal = scene.Spell(hero, {.categoryParam = 1});
  const auto& other = scene.Spell(hero, {.categoryParam = 2});
  const auto& elsewhere = scene.Spell(hero, {.categoryParam = 1, .forbiddenOtherBattle = 1});
  // Hangup bars the spell with categoryParam 2, but not when the combat type is TowerDefense, as
  // the last row shows. The spell with forbiddenOtherBattle passes just in the first row.
  const struct {
    MainlandCombatType combat;
    MainlandScriptID script;
    int32_t lineUp;
    std::string forbidden;  // For the three spells.
  } cases[] = {
      {MainlandCombatType::Normal, MainlandScriptID::None, 1, "---"},
      {MainlandCombatType::Normal, MainlandScriptID::Dungeon, 2, "--x"},
      {MainlandCombatType::TowerDefense, MainlandScriptID::None, 1, "--x"},
      {MainlandCombatType::Normal, MainlandScriptID::Hangup, 1, "-xx"},
      {MainlandCombatType::TowerDefense, MainlandScriptID::Hangup, 1, "--x"},
  };
  for (const auto& c : cases) {
    scene.battle().combatType = c.combat;
    scene.battle().mainlandScriptId = c.script;
    scene.battle().mainlandLineposDescId = c.lineUp;
    std::string forbidden;
    for (const BattleSpell* spell : {&normal, &other, &elsewhere}) {
      forbidden += ForbiddenInThisMainland(scene.battle(), *spell) ? 'x' : '-';
    }
    EXPECT_EQ(forbidden, c.forbidden) << &c - cases;
  }
}

}  // namespace
}  // namespace Brask
