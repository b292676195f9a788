/*
 * Checks what happens at the moment a cast starts: cooldown and costs, waiting bonuses, extra
 * buffs, events to the caster's buffs, the remembered aim and the choice of extra targets. The
 * tests place what waits on the hero, cast through the scene, and read the result from the cast,
 * the hero or the targets. Many spells here are instant, which lets one test cast several times in
 * a row.
 */
#include "battle/spell/cast/cast_start.h"

#include "battle/spell/cast/spell_control.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class CastStartTest : public BattleTest {
 protected:
  void AddBonus(const NextSpellExtraObj& bonus) {
    hero.nextSpellAddProp.push_back(MakeShared<NextSpellExtraObj>(bonus));
  }

  BattleHero& hero = scene.Hero();
  BattleHero& enemy = scene.Monster();
};

TEST_F(CastStartTest, StartsTheCooldownPaysAndGivesTheCastBuff) {
  AddBuffRow({.id = 20});
  auto& spell = scene.Spell(hero, {.castAddBuff = 20, .cd = 4000, .Cost1Type = 2, .Cost1Param1 = 100});

  const auto cast = scene.Cast(hero, spell, enemy);

  EXPECT_EQ(spell.cd, 4000);
  EXPECT_EQ(HpOf(hero), 900);
  EXPECT_THAT(BuffsOf(hero), ElementsAre(20));
  EXPECT_EQ(cast->SrcSpell(), &spell);
  EXPECT_EQ(hero.spellCastingInst._castParam, cast);
}

TEST_F(CastStartTest, WaitingBonusesRunOutRestAndSkipOtherSpells) {
  auto& spell = scene.Spell(hero, {.isInstant = 1});
  // The values 1, 20 and 300 can be told apart in a sum, so the total shows which bonuses took
  // part.
  AddBonus({.propType = NextSpellPropType::CriRate, .value = 1, .effectNum = 1});
  AddBonus({.propType = NextSpellPropType::CriRate, .value = 20, .configCDFrame = 3});
  AddBonus({.propType = NextSpellPropType::CriRate, .value = 300, .targetSpellId = 99});
  scene.Frames();

  EXPECT_EQ(scene.Cast(hero, spell, enemy)->ExtraCriRate(), 21);
  scene.Frames(2);
  // The first bonus had one use, and the second rests for 3 frames, of which 2 have passed.
  EXPECT_EQ(scene.Cast(hero, spell, enemy)->ExtraCriRate(), 0);
  scene.Frames();

  const auto inherited = scene.CastParam(hero, spell, &enemy);
  // A cast with a transParam takes no waiting bonus and does not use one up: the ordinary cast
  // that follows still gets the 20.
  inherited->transParam = MakeShared<SpellTransParam>();
  BattleSpellSvc::CastSpell(scene.battle(), *inherited);
  EXPECT_EQ(inherited->ExtraCriRate(), 0);
  EXPECT_EQ(scene.Cast(hero, spell, enemy)->ExtraCriRate(), 20);
}

TEST_F(CastStartTest, ExtraBuffsGoToTheirKindOfTargetUntilUsedUp) {
  auto& spell = scene.Spell(hero, {.categoryParam = 2, .isInstant = 1});
  const auto wait = [&](int32_t buffId, ExtraBuffTargetType type, int32_t times) {
    AddBuffRow({.id = buffId});
    // The buffs wait under Auto, which corresponds to the spell's categoryParam of 2.
    hero.spellExtraBuffMap[SpellCategoryParam::Auto].push_back(MakeShared<ExtraBuffParam>(
        ExtraBuffParam{.effectTimes = times, .targetType = type, .buffId = buffId, .buffLevel = 1, .buffLayer = 1}));
  };
  wait(20, ExtraBuffTargetType::Enemy, 1);
  wait(21, ExtraBuffTargetType::Enemy, 0);
  wait(22, ExtraBuffTargetType::Friend, 1);
  auto& second = scene.Monster();

  scene.Cast(hero, spell, enemy);
  scene.Cast(hero, spell, second);

  // Buff 20 had a single use and was spent on the first enemy. An effectTimes of 0 means no limit,
  // so 21 reaches both. Buff 22 waits for a friend and stays off these enemies.
  EXPECT_THAT(BuffsOf(enemy), ElementsAre(20, 21));
  EXPECT_THAT(BuffsOf(second), ElementsAre(21));
}

TEST_F(CastStartTest, ACastTellsTheCastersBuffsWhetherItsTargetChanged) {
  using enum BuffEffectEvent;
  // Each counts the events of its kind, with the value given when it is not 0.
  const auto listener = [&](BuffEffectEvent event, int32_t value = 0) {
    return scene.Buff(hero, {.totalActiveEvent = ToInt(event), .totalActiveParam1 = value},
                      {Effect(EffectType::AddRune, {1, 1})});
  };
  const auto sameTarget = listener(CastDmgSpellToTarget, 1);
  const auto otherTarget = listener(CastDmgSpellToTarget, 2);
  const auto normalTarget = listener(NormalTargetChange);
  const auto aiTarget = listener(AiTargetChange);
  auto& strike = scene.Spell(hero, {.categoryParam = 1, .spellType = 1, .isInstant = 1});
  auto& second = scene.Monster();

  // The targets are first, same and new. With no earlier target the first cast already counts as a
  // change, so otherTarget and normalTarget reach 2, and the repeat gives sameTarget its 1. The AI
  // counter ends at 1 because it does not count the first target as well.
  for (BattleHero* target : {&enemy, &enemy, &second}) {
    hero.aiData._targetInView = target;
    scene.Cast(hero, strike, *target);
  }

  EXPECT_EQ(sameTarget->execCount, 1);
  EXPECT_EQ(otherTarget->execCount, 2);
  EXPECT_EQ(normalTarget->execCount, 2);
  EXPECT_EQ(aiTarget->execCount, 1);
  EXPECT_EQ(hero.lastDmgSpellTarget, second.objId);
}

TEST_F(CastStartTest, AManualCastRemembersWhereItWasAimed) {
  auto& manual = scene.Spell(hero, {.categoryParam = 3, .isInstant = 1, .testEffectAreaType = 1});
  scene.CastAt(hero, manual, 4000, 9000);
  EXPECT_EQ(hero.lastManualPos, Vector3IntFloat(4000, 0, 9000));

  // A cast at a creature stores that creature's position in place of the earlier point.
  scene.Cast(hero, manual, enemy);
  EXPECT_EQ(hero.lastManualPos, Vector3IntFloat(enemy.posX, 0, enemy.posZ));
}

TEST_F(CastStartTest, AnAidHeroStopsAtItsLimit) {
  hero.heroType = HeroType::AidHero;
  auto& spell = scene.Spell(hero, {.isInstant = 1});
  spell.CastMaxCount = 1;
  scene.Cast(hero, spell, enemy);
  // Outputs of the permitted cast are dropped here, so the empty list below speaks for the refused
  // cast alone.
  scene.ClearOutputs();

  scene.Cast(hero, spell, enemy);

  EXPECT_EQ(spell.CastCount, 1);
  EXPECT_THAT(scene.OutputCodes(), IsEmpty());
}

TEST_F(CastStartTest, ASplitAttackTakesLivingEnemiesAheadAtAPrice) {
  // One extra target is allowed, and the rate of 300 lowers the damage of the cast by 300.
  auto& archer = scene.Hero(
      {.props = {{CSPropIDType::SplitAtcExtraNum, 1}, {CSPropIDType::SplitAtcSubRate, 300}}, .x = 5000, .z = 5000});
  auto& aimed = scene.Monster({.x = 5000, .z = 7000});
  // The monster behind the archer and the friend ahead must both be passed over.
  scene.Monster({.x = 5000, .z = 3000});
  scene.Hero({.x = 5000, .z = 6000});
  auto& beside = scene.Monster({.x = 6000, .z = 7000});
  scene.Monster({.x = 4000, .z = 7000});

  const auto cast =
      scene.Cast(archer, scene.Spell(archer, {.categoryParam = 1, .isInstant = 1, .maxDist = 3000}), aimed);

  ASSERT_EQ(Count(*cast->attackTargetList), 2);
  // Both monsters beside the aimed one are about 2236 away, within 3000, and the single extra
  // place goes to the one created first.
  EXPECT_EQ(cast->attackTargetList->back()->hero, &beside);
  EXPECT_EQ(cast->ExtraDamageAddRate(), -300);
}

}  // namespace
}  // namespace Brask
