/*
 * Checks the scripts of three stages: an assistant joining side A, a damage boost for one hero's
 * spell, and heroes brought in by a trigger spell. Each test picks its script with Use and adds
 * the config rows it needs, then drives the shared scene and reads the creatures' state.
 */
#include "battle/io/console/gm_switches.h"
#include "config/world/campaign_unit_desc.h"
#include "tests/battle/host/script/script_test.h"

namespace Brask {
namespace {

class TutorialTest : public ScriptTest {};

TEST_F(TutorialTest, TheAssistantJoinsAtTheStartAndWaitsTwoSeconds) {
  Use(MainlandScriptID::NewbieXiuXing);
  AddMonsterRow(20000);
  AddFeatureRow(200000);
  AddPropRow(10026, 777);
  const BattleHero& assistant = *Begin().herosA.back();
  EXPECT_EQ(HpOf(assistant), 777);

  // Frame 55 still falls within the wait, so the position must equal the starting one; walking
  // shows only after the full run.
  scene.Frames(55);
  EXPECT_THAT(PosOf(assistant), Pair(6000, 9000));
  ASSERT_TRUE(scene.RunToEnd());
  EXPECT_GT(assistant.posZ, 9000);
  EXPECT_EQ(result(), BattleResultType::Success);
}

TEST_F(TutorialTest, OnlyTheShowcaseHerosShowcaseSpellHitsFourTimesAsHard) {
  Use(MainlandScriptID::NewbieSpell);
  ILGmCmdSvc::gmcfg.closeDmgFloat = 1;
  const auto damageOf = [&](int32_t heroId, int32_t spellId) {
    auto& hero = scene.Hero({.descId = heroId});
    auto& target = scene.Monster();
    scene.Cast(hero, scene.Spell(hero, {.id = spellId, .isInstant = 1}, {Effect(EffectType::Damage, {0, 0, 1000})}),
               target);
    // Relies on a target that starts with 1000 hit points. A new one is made on each call, so
    // damage can't add up between the cases.
    return 1000 - HpOf(target);
  };
  EXPECT_EQ(damageOf(155, 155012), 400);
  EXPECT_EQ(damageOf(155, 155013), 100);
  EXPECT_EQ(damageOf(156, 155012), 100);
}

TEST_F(TutorialTest, EachCastOfTheTriggerSpellBringsTheFirstHero) {
  Use(MainlandScriptID::SummonFirstHero);
  for (const int32_t id : {160, 161}) {
    AddMonsterRow(id);
    AddRow(BattleSummonFirstHero{.firstHeroId = id,
                                 .monsterId = id,
                                 .featureId = Sample::Feature,
                                 .propId = Sample::Prop,
                                 .posX = 4000,
                                 .posZ = 5000});
  }
  auto& caster = scene.Monster();
  auto& trigger = scene.Spell(caster, {.id = 3000009, .isInstant = 1});

  scene.Apply(caster, caster, {});
  // 160 and 161 have rows and 162 has none, so the list ends with two heroes, 160 ahead of 161.
  for (const int32_t chosen : {0, 161, 162}) {
    scene.battle().initBattleData->FirstDescID = chosen;
    scene.Cast(caster, trigger, caster);
  }
  EXPECT_THAT(DescIdsOf(scene.battle().herosA), ElementsAre(160, 161));
}

}  // namespace
}  // namespace Brask
