/*
 * Checks the forms of immunity a buff can grant: against tagged buffs, damage, deadly hits, single
 * effects and whole states. Most leave an entry with a count of uses on the creature, and hits or
 * applied effects use it up. The tests differ mainly in what a second application does to that
 * count (refill it, add to it or leave it) and in whether the entry outlives its buff.
 */
#include "tests/battle/buff/effect/effect_scene.h"

namespace Brask {
namespace {

class ImmunityEffectTest : public BuffEffectScene {
 protected:
  BattleHero& hero = scene.Hero();
  BattleHero& enemy = scene.Monster();
};

TEST_F(ImmunityEffectTest, TagImmunityHoldsUntilItsLastBuffEnds) {
  // Yields null when the immunity turns the buff away, which the expectations below rely on. The
  // caster is an enemy because a stun from the hero's own side gets through, as a later check
  // shows.
  const auto stun = [&] { return scene.Buff(hero, Tagged(BuffType2::Stun), {}, {.caster = &enemy}); };
  const auto present = stun();

  // This form only bars new stuns. The one given next also marks those already present for
  // removal.
  const auto keeping = Give(hero, Type::OnlySetImmuneState, {ToInt(BuffType2::Stun), 99});
  EXPECT_FALSE(present->needRemove);
  const auto stripping = Give(hero, Type::SetImmuneState, {0, 0, 0, 0, 0, 0, 0, 0, 0, ToInt(BuffType2::Stun)});
  scene.AddBuff(hero, stripping->DescId);
  EXPECT_TRUE(present->needRemove);

  // Immunity now rests on the stripping buff alone. That one was added twice, yet a single dispel
  // below ends it.
  Dispel(*keeping);
  Watch(hero, "hero", {Event::ImmueStater});
  EXPECT_FALSE(stun());
  EXPECT_THAT(Heard(), ElementsAre("hero ImmueStater 10"));
  EXPECT_TRUE(scene.Buff(hero, Tagged(BuffType2::Stun), {}, {.caster = &scene.Hero()}));
  Dispel(*stripping);
  EXPECT_TRUE(stun());
}

TEST_F(ImmunityEffectTest, DamageImmunityIsRefilledAndEndsWithItsLastUse) {
  // Two uses, for hits of 300 or more. A hit of 299 and one of real damage pass and cost no use.
  const auto buff = Give(hero, Type::ImmuneDmg, {2, 0, 1, 300, 0, 0, 1});
  EXPECT_EQ(scene.Hurt(hero, 299).chgHp, -299);
  EXPECT_EQ(scene.Hurt(hero, 300, {.damageType = SpellDamageType::Real}).chgHp, -300);
  EXPECT_EQ(scene.Hurt(hero, 300).chgHp, 0);

  // One use was left. The refresh brings it back to two, so the buff survives the next hit and
  // ends with the one after.
  scene.AddBuff(hero, buff->DescId);
  scene.Hurt(hero, 300);
  EXPECT_FALSE(buff->needRemove);
  EXPECT_EQ(scene.Hurt(hero, 300).chgHp, 0);
  EXPECT_TRUE(buff->needRemove);
  EXPECT_THAT(hero.spellExt.dmgImmuneExList, IsEmpty());
}

TEST_F(ImmunityEffectTest, ConditionalImmunityKeepsItsCountThroughARefresh) {
  BattleHeroExt::SetProp(hero, Prop::Energy, 500);
  // A hit of at least 100 is turned away for 200 energy, at most twice. The hit of 99 passes and
  // costs neither energy nor a use.
  const auto buff = Give(hero, Type::ConditionImmuneDmg, {ToInt(ConditionImmuneDmgType::UseEnergy), 0, 200, 100, 2});
  EXPECT_EQ(scene.Hurt(hero, 100).chgHp, 0);
  EXPECT_EQ(PropOf(hero, Prop::Energy), 300);
  EXPECT_EQ(scene.Hurt(hero, 99).chgHp, -99);

  scene.AddBuff(hero, buff->DescId);
  EXPECT_EQ(scene.Hurt(hero, 100).chgHp, 0);
  // The refresh left the count at one. A refill to two would have kept the buff alive here.
  EXPECT_TRUE(buff->needRemove);
  EXPECT_THAT(hero.conditionImmuneDmgNodes, IsEmpty());
}

TEST_F(ImmunityEffectTest, AProtectionOutlivesItsBuffUnlessItsRowSaysOtherwise) {
  Dispel(*Give(hero, Type::ImmuneDeadlyHit, {1, 0, 0, 0, 0, 0, 1}));
  EXPECT_THAT(hero.spellExt.immuneDeadlyHits, IsEmpty());

  // The rune has to be there before the buff is given. It adds one use to the row's own, so two
  // hits leave 1 hit point and the third kills, although the buff itself is long gone.
  hero.spellRuneInfo.spellRuneList.push_back({7, 1});
  Dispel(*Give(hero, Type::ImmuneDeadlyHit, {1, 1, 7}));
  for (const int64_t hp : {1, 1, 0}) {
    scene.Hurt(hero, 5000);
    EXPECT_EQ(HpOf(hero), hp);
  }
}

TEST_F(ImmunityEffectTest, TheNewerProtectionGrowsOnRefreshAndIsNotRefilled) {
  const auto buff = Give(hero, Type::ImmuneDeadlyHitNew, {2, 3, 0, /*The hit costs nothing.*/ 1});
  scene.Hurt(hero, 5000);
  EXPECT_EQ(HpOf(hero), 1000);

  scene.AddBuff(hero, buff->DescId);
  // Two uses less the one spent, plus three for the refresh, make 4. Refilling first would give 5.
  EXPECT_EQ(At(hero.spellExt.immuneDeadlyHits, 0)->count, 4);

  // Emptied by hand while the buff lives on, so that the refresh finds no entry to add to. It
  // reports this, and the later end of the buff has to cope with the empty list too.
  hero.spellExt.immuneDeadlyHits.clear();
  BattleSwitches::_logLevel = 0;
  scene.AddBuff(hero, buff->DescId);
  ExpectError(
      Format("BuffEffectImmuneDeadlyHitNew.RefreshBuffByInner:【ERROR】 => AddCount Failed NotFound Hero:{0}-{1}, "
             "buffDescId:{2}",
             hero.objId, hero.DescId, buff->DescId));
  Dispel(*buff);
  EXPECT_THAT(hero.spellExt.immuneDeadlyHits, IsEmpty());
}

TEST_F(ImmunityEffectTest, EffectImmunityGainsAUseOnRefresh) {
  const int32_t curse = AddBuffRow({}).id;
  const auto buff = Give(hero, Type::ImmuneEffect, {1, 1000, ToInt(Type::AddBuff), 1, curse});
  scene.AddBuff(hero, buff->DescId);

  // One use from the row and one from the refresh block two attempts. The third one lands.
  for (const int32_t layers : {0, 0, 1}) {
    scene.Apply(enemy, hero, {AddRowFor(curse)});
    EXPECT_EQ(SpellBuffSvc::GetBuffLayer(hero, curse), layers);
  }
  EXPECT_THAT(hero.spellExt.effectImmuneList, IsEmpty());
}

TEST_F(ImmunityEffectTest, AnImmuneEventLastsAsLongAsItsBuff) {
  const auto buff = Give(hero, Type::SpecialImmune, {0, 0, 0, 0, 0, 0, 0, 0, ToInt(ImmuneStateType::AllDamage), 1});
  EXPECT_TRUE(In(hero, HeroStateID::ImmuneStateCond));
  Dispel(*buff);
  EXPECT_FALSE(In(hero, HeroStateID::ImmuneStateCond));
}

}  // namespace
}  // namespace Brask
