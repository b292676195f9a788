/*
 * Runs buff effects that keep their state on a creature or on the battle itself, outside the buff
 * object. A test gives a creature one or more buffs, drives them with hurts, raised events, casts
 * or target changes, and reads back that state: chains, lines, kill tags, damage nodes, forced
 * targets and remembered casts. Many tests then dispel a buff, because clearing such state is a
 * step of its own that the end of the buff has to trigger. Where two buffs share one slot, the
 * tests fix which one fills it and whose end empties it.
 */
#include "battle/ai/select/target_select.h"
#include "battle/spell/cast/cast_start.h"
#include "tests/battle/buff/rules/buff_test.h"
#include "tests/support/fixed_values.h"

namespace Brask {
namespace {

// Positions are in thousandths, so the hero stands at (6, 0, 10) in world units with the enemy 10
// units further along z. The line test computes its end points from these places, so moving either
// of them changes its expected numbers.
class HeroHooksTest : public BuffTest {
 protected:
  BattleHero& hero = scene.Hero({.x = 6000, .z = 10000});
  BattleHero& ally = scene.Hero({.x = 3000, .z = 12000});
  BattleHero& enemy = scene.Monster({.x = 6000, .z = 20000});
};

TEST_F(HeroHooksTest, ThirdTargetOfACastHurtsAllAndLaterOnesFollowSingly) {
  const HeroList enemies{&enemy, &scene.Monster(), &scene.Monster(), &scene.Monster()};
  auto& spell = scene.Spell(hero, {.categoryParam = ToInt(SpellCategoryParam::Auto)});
  scene.Buff(hero, On(Event::HurtManyTarget), {Effect(EffectType::SkeletaltGadDmg, {1000, 2, 3, 100})});
  // Each call makes a new cast with transfer data of its own, so the count of targets starts
  // again. The hit itself takes 10 from 1000, and whatever is missing below 990 is what the buff
  // added.
  const auto extraDamageOfACast = [&](int32_t targets) {
    const auto cast = scene.CastParam(hero, spell);
    cast->transParam = MakeShared<SpellTransParam>();
    cast->transParam->srcSpell = &spell;
    std::vector<int64_t> extra;
    for (const auto target : enemies) BattleHeroExt::SetHp(*target, 1000);
    for (int32_t i = 0; i < targets; ++i) scene.Hurt(*enemies[i], 10, {.caster = &hero, .cast = cast});
    // Read only after the last hit: the third one also hurts the two targets before it, and
    // reading inside the loop above would miss that.
    for (int32_t i = 0; i < targets; ++i) extra.push_back(990 - HpOf(*enemies[i]));
    return extra;
  };
  // The band allows for a small spread around 100.
  const auto oneAttack = testing::AllOf(testing::Ge(98), testing::Le(102));
  scene.Frames(4);

  EXPECT_THAT(extraDamageOfACast(2), ElementsAre(0, 0));
  EXPECT_THAT(extraDamageOfACast(4), ElementsAre(oneAttack, oneAttack, oneAttack, oneAttack));
  // No frame has passed since the run before, so the buff does not work again, although this is a
  // new cast with enough targets. Four frames later it does.
  EXPECT_THAT(extraDamageOfACast(4), ElementsAre(0, 0, 0, 0));
  scene.Frames(4);
  EXPECT_THAT(extraDamageOfACast(3), ElementsAre(oneAttack, oneAttack, oneAttack));
}

TEST_F(HeroHooksTest, EleventhRememberedCastLeavesTheFourNewest) {
  const auto buff = scene.Buff(hero, On(Event::HurtManyTarget), {Effect(EffectType::SkeletaltGadDmg, {1000, 0, 3})});
  const auto trigger = MakeShared<EffectTrigger>();
  trigger->triggerTarget = &enemy;
  trigger->extraParam1 = scene.Spell(hero).DescId;
  trigger->eventValue = 3;

  // The first ten numbers are distinct and out of order, so that age in the list and size of the
  // number disagree. At 11 the four highest stay, highest first, and 11 follows them. Sending 11
  // again adds no second entry, and the whole run logs a single error.
  for (const int32_t castSeq : {9, 1, 2, 10, 3, 4, 5, 8, 6, 7, 11, 11}) {
    trigger->eventValue2 = castSeq;
    Raise(hero, Event::HurtManyTarget, 0, trigger.get());
  }

  EXPECT_THAT(buff->EffectArgs.at(0)->argList, ElementsAre(10, 9, 8, 7, 11));
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("erro seq spell")));
}

TEST_F(HeroHooksTest, SoulChainsAreBySideAndEndWithTheirLastMember) {
  AddBuffRow({.id = 7}, {Effect(EffectType::SoulChain)});
  const auto first = scene.AddBuff(hero, 7);
  const auto second = scene.AddBuff(ally, 7);
  scene.AddBuff(enemy, 7);

  // Two members share the 100, and each loses 51. After the ally has left the chain, the next 100
  // falls on the hero alone.
  scene.Hurt(hero, 100);
  Dispel(*second);
  scene.Hurt(hero, 100);
  Dispel(*first);

  EXPECT_EQ(HpOf(hero), 1000 - 51 - 100);
  EXPECT_EQ(HpOf(ally), 1000 - 51);
  EXPECT_EQ(hero.soulChainCount, 0);
  // The enemy carries the same buff id but has a chain of its own, which outlives that of the
  // hero's side.
  ASSERT_EQ(scene.battle().soulChains.size(), 1u);
  EXPECT_THAT(IdsOf(scene.battle().soulChains[0]->heroList), ElementsAre(enemy.objId));
}

TEST_F(HeroHooksTest, PreCastBonusesFillEachCastUntilTheirUsesAreSpent) {
  auto& normal = scene.Spell(hero, {.categoryParam = ToInt(SpellCategoryParam::Normal)});
  auto& skill = scene.Spell(hero, {.categoryParam = ToInt(SpellCategoryParam::Auto)});
  // The last number in each of these three rows is its uses: two casts, one cast, and -1 for no
  // end. The first row also splits by spell category, with 100 and 200 for the normal spell and
  // 300 and 0 for the other.
  scene.Buff(hero, {.id = 1}, {Effect(EffectType::XLZLEffectA, {100, 200, 300, 0, 2})});
  scene.Buff(hero, {.id = 2}, {Effect(EffectType::XLZLEffectB, {150, 3, -1, 500, 1})});
  const auto endless = scene.Buff(hero, {.id = 3}, {Effect(EffectType::DmgSpellHurtAddBuff, {7, 2, 3, 4000, -1})});
  const auto filledFor = [&](BattleSpell& spell) {
    const auto filled = MakeShared<SpellTransParam>();
    BattleSpellSvc::DoDmgSpellBeforeCast(hero, spell, *filled);
    return filled;
  };

  // The order matters: the normal spell comes first and takes the single use of buff 2, which is
  // why the second cast finds no steal bonus.
  const auto first = filledFor(normal);
  const auto second = filledFor(skill);

  EXPECT_EQ(std::pair(first->extraDamageAddRate, first->extraCriRate), std::pair(100L, 200L));
  EXPECT_EQ(std::pair(second->extraDamageAddRate, second->extraCriRate), std::pair(300L, 0L));
  EXPECT_THAT(first->condAddSteal, ElementsAre(testing::FieldsAre(3, -1, 500, 150)));
  EXPECT_THAT(second->condAddSteal, IsEmpty());
  EXPECT_THAT(*second->extraBuffInfo.at(0), testing::FieldsAre(7, 2, 3, 4000, IsEmpty()));
  // Buffs 1 and 2 ended with their last use. The endless one has to be dispelled before the hero's
  // list is empty.
  EXPECT_THAT(BuffsOf(hero), ElementsAre(3));
  Dispel(*endless);
  EXPECT_THAT(hero.dmgSpellCastDealInfos, IsEmpty());
}

TEST_F(HeroHooksTest, SuperSpellConsumesItsFieldsAndRebuildsAsManyAfterItsLastHit) {
  AddMonsterRow(70).heroType = ToInt(HeroType::MagicField);
  scene.MagicField(hero);
  scene.MagicField(hero);
  scene.Buff(hero, On(Event::Win), {Effect(EffectType::XianglongSuper, {0, 70, 2000, 5000})});
  const auto fieldsAfterARun = [&] {
    Raise(hero, Event::Win);
    return BattleHeroExt::GetSelfSummonCount(hero);
  };
  // With no cast under way, a run leaves both fields standing.
  EXPECT_EQ(fieldsAfterARun(), 2);

  scene.Cast(hero, scene.Spell(hero, {.prepareTime = 1000}), enemy);
  EXPECT_EQ(fieldsAfterARun(), 0);
  // The number of fields consumed becomes the number of hits to wait for. A further run before
  // those hits builds nothing.
  EXPECT_EQ(hero.spellCastingInst._needHitCount, 2);
  EXPECT_EQ(fieldsAfterARun(), 0);

  // Set by hand in place of two real hits. Reaching the needed count brings back two fields, and
  // the run after that does not add more.
  hero.spellCastingInst._hittedCount = 2;
  EXPECT_EQ(fieldsAfterARun(), 2);
  EXPECT_EQ(fieldsAfterARun(), 2);
  EXPECT_EQ(hero.summons.back()->DescId, 70);
}

TEST_F(HeroHooksTest, FirstKillTagStaysAndTheEndOfAnyRemovesIt) {
  const auto first = scene.Buff(hero, {}, {Effect(EffectType::KillTag, {1, 2})});
  const auto second = scene.Buff(hero, {}, {Effect(EffectType::KillTag, {3, 4})});
  EXPECT_THAT(*hero.KillTagParams, testing::FieldsAre(1, 2, first));

  // The slot holds the first buff's values, yet the end of the second one empties it while the
  // first is still on the hero.
  Dispel(*second);
  EXPECT_FALSE(hero.KillTagParams);
}

TEST_F(HeroHooksTest, LineRunsThroughTheOwnerAcrossTheCastersFacingInWholeUnits) {
  AddBuffRow({.id = 7}, {Effect(EffectType::LineDmgAndBreakSomeSpell, {0, 2500})});
  const auto buff = scene.AddBuff(enemy, 7, {.caster = &hero});
  // The ally's buff has the same id. The map keeps one line per id, and the one already there
  // stays, as the end points and the caster below show.
  scene.AddBuff(ally, 7);

  const auto line = *scene.battle().specialLineMap.Find(7);
  // The half length of 2500 counts as 2 whole units, so the line runs from x = 6 + 2 to x = 6 - 2
  // at the owner's z of 20.
  EXPECT_LT(Fixed64Vector3::Distance(line->startPos, {8, 0, 20}), Fx(0.01));
  EXPECT_LT(Fixed64Vector3::Distance(line->endPos, {4, 0, 20}), Fx(0.01));
  EXPECT_EQ(line->casterObj, hero.objId);

  Dispel(*buff);
  // The entry goes with the buff that made it, even though the ally still carries id 7.
  EXPECT_FALSE(scene.battle().specialLineMap.Contains(7));
}

TEST_F(HeroHooksTest, ThumpRegistersItsSecondBonusOnlyWhenAskedAndRemovesBoth) {
  // A reference to the live list, so the checks below see nodes come and go. The list's index is
  // the enum value less one.
  const auto& nodes = hero.dmgInfluence.data[ToInt(DamageInfluenceType::norSpellProp) - 1].infList;
  const auto plain = scene.Buff(hero, {}, {Effect(EffectType::Thump, {100, 500, 300})});
  const auto both = scene.Buff(hero, {}, {Effect(EffectType::Thump, {100, 500, 300, 1, 400, 250})});
  // One node comes from the plain row and two from the row whose fourth number is 1. The assertion
  // also guards the index 2 used next.
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(std::tuple(nodes[2]->cond, nodes[2]->condParam1, nodes[2]->condParam2, nodes[2]->param1, nodes[2]->param2),
            std::tuple(3, -1, 400, 137L, 250L));

  Dispel(*both);
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0]->buffObjId, plain->objId);
}

TEST_F(HeroHooksTest, CooperatorFollowsItsPartnersTargetsUntilTheBuffEnds) {
  auto& other = scene.Monster();
  // Set before the buff is given: the cooperator takes over the target its partner already has,
  // not just later changes.
  AIHeroBehavior::SetAITarget(hero, &enemy);
  const auto buff = scene.Buff(ally, {}, {Effect(EffectType::CooperativeAttack)}, {.caster = &hero});
  EXPECT_EQ(BattleHeroExt::GetForceAttackTarget(ally), &enemy);

  AIHeroBehavior::SetAITarget(hero, &other);
  EXPECT_EQ(BattleHeroExt::GetForceAttackTarget(ally), &other);

  Dispel(*buff);
  // A change of target after the end must not reach the former cooperator.
  AIHeroBehavior::SetAITarget(hero, &enemy);
  EXPECT_FALSE(BattleHeroExt::GetForceAttackTarget(ally));
}

}  // namespace
}  // namespace Brask
