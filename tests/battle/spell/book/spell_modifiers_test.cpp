/*
 * Checks the rules that swap a spell for another or change its numbers during battle. Replacement
 * conditions, spell filters and extra damage values are selected by numeric codes, so the tests
 * are mostly tables of a code, its parameters and the expected result. The scene is set up first
 * with distinct amounts of hit points, signs, buff layers and properties, so that a result can be
 * traced to its source.
 */
#include "battle/spell/book/spell_modifiers.h"

#include "battle/host/rules/sign_svc.h"
#include "battle/spell/book/spell_replacement.h"
#include "battle/spell/cast/cast_start.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

class SpellModifierTest : public BattleTest {};

TEST_F(SpellModifierTest, EitherConditionBringsInTheReplacementAtTheSpellsLevel) {
  auto& hero = scene.Hero();
  AddSpellRow({.id = 11, .level = 2, .category = 3});
  // The first condition does not hold here, so the outcome follows the second, which asks for two
  // living summons: one is too few, two suffice, and a death takes the replacement away again.
  const auto& spell =
      scene.Spell(hero, {.level = 2, .replaceSpellId = 11, .replaceSpellCond = {{{1, 7, 1}, {4, 0, 2}}}});
  const auto replacement = [&] { return BattleSpellReplaceSvc::CheckGetRepalceSpell(scene.battle(), hero, spell); };
  scene.Summon(hero);
  EXPECT_FALSE(replacement());

  auto& second = scene.Summon(hero);
  ASSERT_TRUE(replacement());
  EXPECT_EQ(replacement()->DescId, 11);
  EXPECT_EQ(replacement()->Level, 2);

  second.SetDead(HeroDieReason::Kill);
  EXPECT_FALSE(replacement());
}

TEST_F(SpellModifierTest, TheReplaceConditions) {
  auto& hero = scene.Hero({.atk = 500});
  scene.Monster({.descId = 900});
  scene.Monster({.descId = 900}).SetDead(HeroDieReason::Kill);
  scene.Buff(hero, {.id = 20, .layerMax = 5}, {}, {.layers = 3});
  BattleSignSvc::AddSign(hero, SignCreateType::Caster, hero.objId, 7, -1, 2);
  const int32_t atk = ToInt(CSPropIDType::Atk);

  // Type, two parameters, and whether the condition holds.
  const std::tuple<int32_t, int32_t, int32_t, bool> cases[] = {
      {1, 0, 99, true},  {1, 5, 1, false},   {2, 20, 3, true},    {2, 20, 4, false},    {2, 21, 0, false},
      {3, 900, 1, true}, {3, 900, 2, false}, {5, atk, 500, true}, {5, atk, 501, false}, {6, 7, 2, true},
      {6, 7, 3, false},  {6, 8, 0, false},   {0, 0, 0, false},    {7, 0, 0, false},
  };
  for (const auto& [type, param1, param2, holds] : cases) {
    EXPECT_EQ(BattleSpellReplaceSvc::CheckCondition(scene.battle(), hero, SpellReplaceCondType{type}, param1, param2),
              holds)
        << type << " " << param1 << " " << param2;
  }
}

TEST_F(SpellModifierTest, TheTwoSpellFiltersReadTheirCodesDifferently) {
  auto& hero = scene.Hero();
  auto& automatic = scene.Spell(hero, {.id = 10, .categoryParam = 2});
  std::vector<int32_t> forBonuses;
  std::vector<int32_t> forInfluences;
  for (int32_t filter = 0; filter <= 11; ++filter) {
    if (BattleSpellSvc::CheckSpell(automatic, filter)) forBonuses.push_back(filter);
    if (SpellExtraEffectSvc::CheckSpell(filter, automatic)) forInfluences.push_back(filter);
  }
  // Code 10 matches in both filters because it is the spell's own id. The small codes differ: 0, 3
  // and 4 fit this spell for influences, but 1 fits it for bonuses. Swapping one function for the
  // other would change which spells are affected.
  EXPECT_THAT(forBonuses, testing::ElementsAre(1, 10));
  EXPECT_THAT(forInfluences, testing::ElementsAre(0, 3, 4, 10));

  hero.spellExt.criModifyList = {MakeShared<SpellCriModify>(SpellCriModify{.spellId = 3, .criRateAdd = 100}),
                                 MakeShared<SpellCriModify>(SpellCriModify{.spellId = 1, .criRateAdd = 20}),
                                 MakeShared<SpellCriModify>(SpellCriModify{.spellId = 10, .criRateAdd = 3})};
  // The critical rate follows the influence reading: codes 3 and 10 match and give 100 + 3, while
  // the 20 under code 1 is left out.
  EXPECT_EQ(BattleSpellModify::GetSpellCriModifyRate(scene.battle(), hero, *scene.CastParam(hero, automatic), hero),
            103);
}

TEST_F(SpellModifierTest, ExtraValues) {
  auto& caster = scene.Hero({.atk = 500, .props = {{CSPropIDType::SpellHit, 250}}, .x = 5000, .z = 10000});
  auto& target = scene.Monster({.hp = 50000, .def = 60, .x = 5000, .z = 12250});
  // These amounts feed the table below: 8000 total hurt for cond 3, defence down from 100 to 60
  // for cond 5, and 10000 of 50000 hit points for cond 6.
  caster.totalHurt = 8000;
  target.startPropDef = 100;
  BattleHeroExt::SetHp(target, 10000);
  BattleSignSvc::AddSign(caster, SignCreateType::Target, target.objId, 7, -1, 5);
  scene.Buff(target, {.id = 20, .buffType = ToInt(BuffType::Negative), .layerMax = 5}, {}, {.layers = 3});
  const int64_t atk = ToInt(CSPropIDType::Atk);

  // Rates are per thousand. Cond 2 takes 500 per thousand of the attack above 100, (500 - 100) / 2
  // = 200, and gives 0 below its threshold. Cond 6 turns the 800 per thousand of lost hit points
  // into 800 * 50 / 1000 = 40. Cond 8 counts 3 of the 5 signs, its maximum, for 300. Cond 10 adds
  // 10 for each of 3 layers to a base of 1. Cond 3 stops at 0 for a negative rate, but cond 7
  // passes -9 through.
  const std::pair<DamageInfluenceNode, int64_t> cases[] = {
      {{.cond = 1, .param1 = 100}, 5000},
      {{.cond = 1, .param1 = 100, .param2 = 1, .param3 = 2000}, 2000},
      {{.cond = 1, .limit = 1500, .param1 = 100}, 1500},
      {{.cond = 2, .param1 = atk, .param2 = 100, .param3 = 500}, 200},
      {{.cond = 2, .param1 = atk, .param2 = 100, .param3 = 500, .param4 = 70}, 70},
      {{.cond = 2, .param1 = atk, .param2 = 600, .param3 = 500}, 0},
      {{.cond = 3, .param1 = 100}, 800},
      {{.cond = 3, .param1 = 100, .param2 = atk, .param3 = 200}, 100},
      {{.cond = 3, .param1 = -100}, 0},
      {{.cond = 5, .param1 = 50}, 20},
      {{.cond = 6, .param1 = 50}, 40},
      {{.cond = 7, .param1 = -9}, -9},
      {{.cond = 8, .param1 = 7, .param2 = 100, .param3 = 3}, 300},
      {{.cond = 9, .param1 = 20, .param2 = 1, .param3 = 10}, 1},
      {{.cond = 10, .param1 = 20, .param2 = 1, .param3 = 10}, 31},
      {{.cond = 11, .param1 = 40, .param2 = 99}, 40},
      {{.cond = 12, .param1 = 50}, 150},
      {{.cond = 13, .param1 = 1, .param2 = 100, .param3 = 7}, 14},
      {{.cond = 13, .param1 = 1, .param2 = 0, .param3 = 7}, 0},
      {{.cond = 13, .param1 = 2, .param2 = 100}, 0},
      {{.cond = 14, .param1 = 100}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpellExtraEffectSvc::GetExtraValue(scene.battle(), caster, target, c.first), c.second) << &c - cases;
  }
}

}  // namespace
}  // namespace Brask
