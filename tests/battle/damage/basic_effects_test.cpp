/*
 * Runs single effect rows against a foe and compares the change in hit points, shields or stored
 * bonuses with values worked out by hand. Most tests skip casting and call the effect object
 * directly through Run, with the fixture's cast supplying caster, spell object, targets and
 * trigger data. What a row reads from that shared cast, or from buffs on either side, therefore
 * has to be set up before Run is called. Damage comes back negative and healing positive, and
 * rates are in thousandths.
 */
#include "battle/buff/rules/buff_removal.h"
#include "battle/spell/book/spell_runes.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_mgr.h"
#include "tests/battle/damage/damage_test.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class BasicEffectsTest : public DamageTest {
 protected:
  // Runs one row as a hit of `cast`, and gives the hit points that the foe gained.
  int64_t Run(EffectType type, const std::vector<int32_t>& params, int32_t hitIdx = 1) {
    const int64_t before = HpOf(foe);
    const NewSpellEffectDesc row = Effect(type, params);
    EffectMgr::GetEffect(ToInt(type))->DoEffect({scene.battle(), *cast->caster, *cast, hitIdx, row}, foe);
    return HpOf(foe) - before;
  }

  // The buff has no effects of its own; it exists to be counted by its id, its Dot type or its
  // layers.
  Shared<BattleBuff> Layers(BattleHero& owner, int32_t buffId, int32_t layers) {
    return scene.Buff(owner, {.id = buffId, .buffType2 = {ToInt(BuffType2::Dot)}, .layerMax = 9}, {},
                      {.layers = layers});
  }
};

TEST_F(BasicEffectsTest, RatesOfTheDamageEffects) {
  using enum EffectType;
  // The values are chosen so that one wrong operand shows. Buff 22 has 2 layers on the hero and 4
  // on the foe, which tells a rate that counts the caster's layers from one that counts the
  // target's.
  Set(hero, {{Prop::Def, 400}, {Prop::SpellHit, 50}, {Prop::Energy, 350}});
  BattleSpellRuneSvc::AddRune(hero, 5, 3);
  Layers(hero, 21, 1);
  Layers(hero, 22, 2);
  Layers(foe, 22, 4)->criticalDamage = 600;
  const int32_t knownSpell = scene.Spell(hero).DescId;
  // Damage split among targets divides by this count: 1000 / 3 gives the 333 of the first case.
  cast->effectTargetCount = 3;
  // The first entry holds no hero; the foe comes second.
  cast->attackTargetList = MakeShared<EffectTargetList>(EffectTargetList{
      MakeShared<EffectTarget>(), MakeShared<EffectTarget>(EffectTargetType::Enemy, &foe, foe.posX, foe.posZ)});

  struct Case {
    EffectType type;
    std::vector<int32_t> params;
    int64_t damage;
  };
  // Some cases traced: the Def bonus is 1000 + 400 * 500 / 1000 = 1200. Distance adds 50, plus 100
  // for each of the 2 units beyond 3, in all 250 on 1000. Three runes at 200 raise 500 by 60% to
  // 800. Hit index 2 adds 2 * 10, while a negative step adds nothing. In DynamicRateDmg, mode 4
  // finds 150 twice in 350 energy and adds 20, and a divisor of 0 adds nothing. Mode 9 counts 400
  // / 100 = 4 steps of Def but stops at its limit of 3, giving 530.
  const Case cases[] = {
      {Damage, {0, 0, 1000, 0, 1}, 333},
      {Damage, {0, 0, 1000, 0, 0, 0, 0, 0, 1, 300}, 300},
      {AddExtraDmgByDef, {0, 0, 1000, 500}, 1200},
      {CreatorDmg, {0, 0, 1000}, 0},
      {DmgAddByDistance, {0, 0, 1000, 50, 3, 100}, 1250},
      {DmgAddByDistance, {0, 0, 1000, 50, 6, 100}, 1050},
      {DmgAddByRuneNum, {0, 0, 500, 5, 200}, 800},
      {DmgRateAddByBuffLayer, {0, 0, 500, 22, 10, 1}, 540},
      {DmgRateAddByBuffLayer, {0, 0, 500, 22, 10, 2}, 520},
      {DmgRateAddByHitIdx, {0, 0, 500, 10}, 520},
      {DmgRateAddByHitIdx, {0, 0, 500, -10}, 500},
      {DmgByBuffType2Layer, {2, 1, 1, 3, 9, 100'000}, 4000},
      {DmgByBuffType2Layer, {2, 1, 1, 3, 9, 500}, 200},
      {RandomDamage, {0, 0, 0, 300, 900, 50}, 900},
      {DynamicRateDmg, {0, 0, 500, 1, 100, knownSpell}, 600},
      {DynamicRateDmg, {0, 0, 500, 1, 100, 1}, 500},
      {DynamicRateDmg, {0, 0, 500, 3, 22, 100}, 700},
      {DynamicRateDmg, {0, 0, 500, 4, 150, 10}, 520},
      {DynamicRateDmg, {0, 0, 500, 4, 0, 10}, 500},
      {DynamicRateDmg, {3, 0, 500, 5, 22, 500}, 800},
      {DynamicRateDmg, {0, 0, 500, 6, 22, 100}, 600},
      {DynamicRateDmg, {0, 0, 500, 7, 750, 100}, 600},
      {DynamicRateDmg, {0, 0, 500, 7, 600, 40}, 900},
      {DynamicRateDmg, {0, 0, 500, 7, 499, 100}, 0},
      {DynamicRateDmg, {0, 0, 500, 8, 21, 100, 0, 0, 30, 599}, 630},
      {DynamicRateDmg, {0, 0, 500, 8, 22, 100, 0, 0, 30, 600}, 500},
      {DynamicRateDmg, {0, 0, 500, 9, ToInt(Prop::Def), 100, 10, 3}, 530},
      {DynamicRateDmg, {0, 0, 500, 10, 900, 100, 0, 0, 100}, 650},
      {DynamicRateDmg, {0, 0, 500, 0, 0, 0, 0, 1, 200}, 200},
      {DynamicRateDmg, {0, 0, 500, 0, 0, 0, 0, 2, 300}, 300},
  };
  for (const Case& c : cases) {
    // Restores the foe before each case, so that one case's loss does not carry over into the
    // next.
    Set(foe, {{Prop::Hp, 600'000}});
    EXPECT_EQ(-Run(c.type, c.params, /*hitIdx=*/2), c.damage) << ToString(c.type) << testing::PrintToString(c.params);
  }
}

TEST_F(BasicEffectsTest, ASpellHurtsReportsAndThenHealsItsCaster) {
  // Leaves the hero room to be healed. The last parameter returns 250 thousandths of the 1000
  // damage, as a second record after the hurt.
  Set(hero, {{Prop::Hp, 100}});
  scene.Apply(hero, foe, {Effect(EffectType::Damage, {0, 0, 1000, 0, 0, 0, 250})});

  const auto records = scene.Hurts();
  ASSERT_THAT(records, SizeIs(2));
  EXPECT_EQ(records[0].chgHp, -1000);
  EXPECT_EQ(records[1].chgHp, 250);
}

TEST_F(BasicEffectsTest, LayersMultiplyAfterTheFinalCap) {
  cast->spellObj = Layers(foe, 21, 3);
  // The cap brings 1000 down to 200, and 3 layers then make it 600. Multiplying first would have
  // ended at 200.
  EXPECT_EQ(Run(EffectType::Damage, {0, 0, 1000, 0, 0, 0, 0, 0, 2, 200}), -600);
}

TEST_F(BasicEffectsTest, AbsoluteDamagePassesDefenceAndShields) {
  Set(foe, {{Prop::Def, 9000}});
  scene.Shield(foe, 5000);
  EXPECT_EQ(Run(EffectType::AbsDamage, {0, ToInt(SpellLostHpType::OnlyHp), 1000}), -1000);
}

TEST_F(BasicEffectsTest, ASummonStrikesWithItsCreatorsAttack) {
  // The summon's own attack is 1, so a loss of 1000 can only come from the hero's. For a caster
  // without a creator the same effect deals 0, as the table of rates shows.
  cast = scene.CastParam(scene.Summon(hero, {.atk = 1}), &foe);
  EXPECT_EQ(Run(EffectType::CreatorDmg, {0, 0, 1000}), -1000);
}

TEST_F(BasicEffectsTest, UnusedDrawsAreStillTaken) {
  // This is a copy, so drawing from it does not move the battle's generator. The effect discards
  // one draw and uses the next for the range 300 to 900; with equal bounds it draws nothing.
  SRandom random = scene.battle().Random;
  random.Next();
  EXPECT_EQ(-Run(EffectType::RandomDamage, {0, 0, 0, 300, 900}), random.Next(300, 900));
  EXPECT_EQ(scene.TakeDraws(), 2);
  EXPECT_EQ(-Run(EffectType::RandomDamage, {0, 0, 0, 400, 400}), 400);
  EXPECT_EQ(scene.TakeDraws(), 0);

  ILGmCmdSvc::Reset();
  Set(hero, {{Prop::Def, 400}});
  EXPECT_EQ(Run(EffectType::DmgByBuffType2Layer, {2, 1, 0, 0, 0, 1000}), -400);
  EXPECT_EQ(scene.TakeDraws(), 1);
}

TEST_F(BasicEffectsTest, HealModes) {
  // With 1 hit point left, the heals below have room to take full effect.
  Set(foe, {{Prop::Hp, 1}});
  Layers(hero, 21, 3);
  cast->transParam = MakeShared<SpellTransParam>();
  cast->transParam->recordRate = 70;
  cast->effectTrigger = MakeShared<EffectTrigger>();
  cast->effectTrigger->eventValue = 50;

  EXPECT_EQ(Run(EffectType::Heal, {0, 0, 4, 2, 30}), 0) << "nothing is added to a heal of 0";
  EXPECT_THAT(scene.Hurts(), IsEmpty());
  // Mode 2 heals by recordRate 70 in place of 200. Mode 3 adds 10 for each of the 3 layers of buff
  // 21, and mode 5 adds 50 thousandths of the heal, taken from eventValue: 200 + 10 = 210.
  EXPECT_EQ(Run(EffectType::Heal, {200, 0, 2}), 70);
  EXPECT_EQ(Run(EffectType::Heal, {200, 0, 3, 10, 21}), 230);
  EXPECT_EQ(Run(EffectType::Heal, {200, 0, 4, 2, 30}), 2230);
  EXPECT_EQ(Run(EffectType::Heal, {200, 0, 5}), 210);
}

TEST_F(BasicEffectsTest, AShieldIsRefilledUpToItsSize) {
  const auto shield = scene.Shield(foe, 1000);
  shield->shieldRemain = 100;
  // Mode 2 adds 100 and 50 per hit, but hit 5 counts only up to the limit of 2: 100 + 100 + 2 * 50
  // = 300. The next refill would reach 1200 and stops at the shield's size of 1000.
  Run(EffectType::AddShieldValue, {shield->DescId, 2, 100, 50, 2, 0}, /*hitIdx=*/5);
  EXPECT_THAT(ShieldsOf(foe), ElementsAre(300));
  Run(EffectType::AddShieldValue, {shield->DescId, 1, 900});
  EXPECT_THAT(ShieldsOf(foe), ElementsAre(1000));

  scene.ClearOutputs();
  Run(EffectType::AddShieldValue, {shield->DescId, 1, 900});
  // A shield that is already full produces no record.
  EXPECT_THAT(scene.Hurts(), IsEmpty());

  // A caster that reduces shields wholly still reports its refill of nothing.
  Set(hero, {{Prop::ReductionShieldRate, 1000}});
  shield->shieldRemain = 500;
  Run(EffectType::AddShieldValue, {shield->DescId, 1, 100});
  EXPECT_THAT(ShieldsOf(foe), ElementsAre(500));
  ASSERT_THAT(scene.Hurts(), SizeIs(1));
  EXPECT_EQ(scene.Hurts()[0].chgShield, 0);
}

TEST_F(BasicEffectsTest, ANextSpellBonusIsRenewedAndBadRowsAreLogged) {
  // A bonus of 0 is dropped silently, while the unknown property type 8 and spell type 3 are
  // dropped with an error.
  Run(EffectType::AddNextSpellDmg, {2, 1, 0, 1});
  Run(EffectType::AddNextSpellDmg, {2, 8, 100, 1});
  Run(EffectType::AddNextSpellDmg, {3, 1, 100, 1});
  EXPECT_THAT(foe.nextSpellAddProp, IsEmpty());
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("propType:8 error"), HasSubstr("spellType:3 error")));

  Run(EffectType::AddNextSpellDmg, {2, 1, 100, 4, 0, 100});
  ASSERT_THAT(foe.nextSpellAddProp, SizeIs(1));
  EXPECT_EQ(foe.nextSpellAddProp[0]->configCDFrame, 3);

  Set(foe, {{Prop::Atk, 1500}});
  // Replaces the stored bonus instead of adding a second one: the list keeps one entry, and its 4
  // uses become 1.
  Run(EffectType::AddNextSpellDynamicDmg, {2, 1, 0, 1, 1200, -900});
  ASSERT_THAT(foe.nextSpellAddProp, SizeIs(1));
  EXPECT_EQ(foe.nextSpellAddProp[0]->value, -300);
  EXPECT_EQ(foe.nextSpellAddProp[0]->effectNum, 1);
}

TEST_F(BasicEffectsTest, ABuffTakesBackOnlyTheBonusesMarkedForIt) {
  scene.Buff(hero, {},
             {Effect(EffectType::AddNextSpellDmg, {1, 1, 100, 1, 0, 0, 1}),
              Effect(EffectType::AddNextSpellDmg, {1, 2, 200, 1})});
  EXPECT_THAT(hero.nextNorAtkAddProp, SizeIs(2));

  SpellBuffSvc::RemoveAllBuff(scene.battle(), hero);
  ASSERT_THAT(hero.nextNorAtkAddProp, SizeIs(1));
  EXPECT_EQ(hero.nextNorAtkAddProp[0]->value, 200);
}

}  // namespace
}  // namespace Brask
