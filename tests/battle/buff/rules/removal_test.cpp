/*
 * Exercises the ways a buff comes off its owner: layer by layer, by id, through an offered cause,
 * after a death, in bulk, and by release from memory. A test puts buffs on the fixture's knight,
 * takes them off by one of these paths, and compares what is left with the events, outputs or
 * errors the removal produced. The paths differ in event order and in how often a last activation
 * runs, so a change to one path has to be checked against the others. An ended buff is marked
 * through needRemove, and the handle a test holds keeps its fields readable afterwards.
 */
#include "battle/buff/rules/buff_activation.h"
#include "battle/buff/rules/buff_registry.h"
#include "battle/hero/battle_hero_ext.h"
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

using Cause = BuffRemoveEvent;
using testing::AllOf;

class BuffRemovalTest : public BuffTest {
 protected:
  // The result counts buffs that ended, so an offer that only takes off some layers gives 0.
  int32_t Offer(Cause cause, int64_t param = 0) {
    return SpellBuffEvent::RemoveBuffOnEvent(scene.battle(), &knight, cause, param);
  }
  // AllLayers makes the outcome independent of how high the buff is stacked, which leaves the id
  // and the cause to vary.
  int32_t RemoveById(int32_t buffId, Cause cause = Cause::SpellRemove) {
    return SpellBuffSvc::RemoveBuff(scene.battle(), knight, buffId, SpellBuffSvc::AllLayers, cause, 0, 0);
  }

  BattleHero& knight = scene.Hero();
};

TEST_F(BuffRemovalTest, LayersGoOneByOneAndTheViewIsTold) {
  auto& caster = scene.Hero();
  const auto buff = scene.Buff(knight, {.needNotifyView = 1, .layerMax = 5, .removeTriggerSpellCd = 1500}, {},
                               {.caster = &caster, .layers = 5});

  // Of 5 layers 2 go and 3 stay, so the buff lives on. Asking for 9 then gives the 3 that are
  // left, and one more call gives 0. The cooldown of 1500 reaches the caster with the first,
  // partial removal already.
  EXPECT_EQ(Dispel(*buff, 2), 2);
  EXPECT_FALSE(buff->needRemove);
  EXPECT_EQ(caster.aiData._forceNoMoveTimeLeft, 1500);
  EXPECT_EQ(caster.spellCastingInst._spellCommonCD, 1500);
  EXPECT_EQ(Dispel(*buff, 9, Cause::System), 3);
  EXPECT_EQ(Dispel(*buff), 0);

  std::vector<std::tuple<int32_t, int32_t, int32_t>> told;
  for (const auto& output : Removed()) told.emplace_back(output.removeLayer, output.buffLayer, output.removeSpellId);
  // The tuples hold layers taken, layers left and the reported spell. The call under Cause::System
  // reports spell 0 instead of 77, and the call that removed nothing leaves no output.
  EXPECT_THAT(told, ElementsAre(std::tuple(2, 3, 77), std::tuple(3, 0, 0)));
  EXPECT_TRUE(buff->needRemove && knight.needRemoveBuff && caster.needRemoveAddOtherBuff);
}

TEST_F(BuffRemovalTest, EachWayOfRemovalHasItsOrderOfEvents) {
  AddBuffRow({.id = 1,
              .buffType = ToInt(BuffType::Shield),
              .buffType2 = {ToInt(BuffType2::LightShield)},
              .remove_event = {ToInt(Cause::NoEnergy)}});
  Watch(knight, "on", {Event::SheilBuffRemove, Event::LightSheildEnd, Event::BuffNumChg, Event::BuffRemoveByLayer});
  // Heard() is called here to discard what adding the buff raised, so the lists below hold the
  // events of the removal alone.
  const auto fresh = [&] {
    const auto buff = scene.AddBuff(knight, 1);
    Heard();
    return buff;
  };

  // A direct dispel tells BuffNumChg before BuffRemoveByLayer; the other paths that raise both
  // tell them the other way round.
  Dispel(*fresh());
  EXPECT_THAT(Heard(), ElementsAre("on SheilBuffRemove 998", "on LightSheildEnd 0", "on BuffNumChg 2",
                                   "on BuffRemoveByLayer 1"));
  RemoveById(fresh()->DescId);
  EXPECT_THAT(Heard(), ElementsAre("on SheilBuffRemove 998", "on LightSheildEnd 0", "on BuffRemoveByLayer 1",
                                   "on BuffNumChg 2"));
  fresh();
  // An offered cause keeps the order of a removal by id, but the number sent with SheilBuffRemove
  // changes with the cause: 4 here, 998 for the two removals above.
  Offer(Cause::NoEnergy);
  EXPECT_THAT(Heard(),
              ElementsAre("on SheilBuffRemove 4", "on LightSheildEnd 0", "on BuffRemoveByLayer 1", "on BuffNumChg 2"));
  // Under Cause::System no BuffNumChg is raised at all.
  RemoveById(fresh()->DescId, Cause::System);
  EXPECT_THAT(Heard(), ElementsAre("on SheilBuffRemove 1000", "on LightSheildEnd 0", "on BuffRemoveByLayer 1"));
}

TEST_F(BuffRemovalTest, TheLastActivationRunsPerLayerOnlyByIdAndNeverOnDeath) {
  // Three buffs of 4 layers go by three paths. By id the last activation runs 4 times, once per
  // layer; a direct dispel runs it once for the whole buff; the owner's death does not run it.
  AddBuffRow(On(Event::BuffRemove, 0, 1, {.id = 1, .layerMax = 9}), {IdleRow()});
  const auto byId = scene.AddBuff(knight, 1, {.layers = 4});
  RemoveById(1);
  const auto directly = scene.AddBuff(knight, 1, {.layers = 4});
  Dispel(*directly);
  const auto byDeath = scene.AddBuff(knight, 1, {.layers = 4});
  // The owner still lives, so the cause is refused. The same offer ends the buff once SetDead has
  // been called.
  EXPECT_EQ(Offer(Cause::OwnerDead), 0);
  knight.SetDead(HeroDieReason::Kill);
  EXPECT_EQ(Offer(Cause::OwnerDead), 1);

  EXPECT_EQ(std::tuple(byId->execCount, directly->execCount, byDeath->execCount), std::tuple(4, 1, 0));
}

TEST_F(BuffRemovalTest, WhatStacksOntoAnEndingBuffIsLost) {
  // The row reacts to its own removal by adding buff 1 again. That addition stacks onto the ending
  // buff instead of creating a new one: the old object is left with Layer 1, yet the knight holds
  // no buff.
  const auto buff = scene.Buff(
      knight, On(Event::BuffRemove, 0, 0, {.id = 1, .relation = ToInt(BuffRelationType::AddLayer), .layerMax = 3}),
      {AddRowFor(1)});

  Dispel(*buff);

  EXPECT_EQ(buff->Layer, 1);
  EXPECT_THAT(BuffsOf(knight), IsEmpty());
}

TEST_F(BuffRemovalTest, RemovalSlotsMatchTheirParameterOnceTheBuffHasRunEnough) {
  const int32_t cast = ToInt(Cause::CastSpell);
  // Slots are read across the arrays: parameter 40 takes 2 layers, while parameter 41 has a layer
  // count of 0, which means the whole buff. limitMinCount blocks both until the buff has run once.
  const auto buff = scene.Buff(knight,
                               On(Event::Dodge, 0, 0,
                                  {.layerMax = 5,
                                   .limitMinCount = 1,
                                   .remove_event = {cast, cast},
                                   .remove_param1 = {40, 41},
                                   .remove_layer = {2, 0}}),
                               {IdleRow()}, {.layers = 5});
  // This offer matches a slot but comes before the first Dodge. The offer of 39 comes after it but
  // matches no slot, so all 5 layers are still there.
  Offer(Cause::CastSpell, 40);
  Raise(knight, Event::Dodge);
  Offer(Cause::CastSpell, 39);
  EXPECT_EQ(buff->Layer, 5);

  EXPECT_EQ(Offer(Cause::CastSpell, 40), 0);
  EXPECT_EQ(buff->Layer, 3);
  EXPECT_EQ(Offer(Cause::CastSpell, 41), 1);
}

TEST_F(BuffRemovalTest, LostHitPointsCountFromTheLatestRefresh) {
  const auto buff = scene.Buff(knight, {.remove_event = {ToInt(Cause::OwnerLostHp)}, .remove_param1 = {200}});
  SpellBuffEvent::OnLostHp(scene.battle(), knight, 150);
  // Adding the same buff again restarts the count. Without that, 150 + 199 would already pass the
  // limit of 200; with it, 199 is just short and the next single point ends the buff.
  scene.AddBuff(knight, buff->DescId);

  SpellBuffEvent::OnLostHp(scene.battle(), knight, 199);
  EXPECT_FALSE(buff->needRemove);
  SpellBuffEvent::OnLostHp(scene.battle(), knight, 1);
  EXPECT_TRUE(buff->needRemove);
}

TEST_F(BuffRemovalTest, ADeathEndsOnlyTheBuffsThatDependOnTheDead) {
  auto& witch = scene.Monster();
  auto& wolf = scene.Monster();
  // The deduced type is an array of two elements, so the unused second slot is written out as 0.
  const std::array onCasterDeath{ToInt(Cause::CasterDead), 0};
  scene.Buff(knight, {.id = 1, .remove_event = onCasterDeath}, {}, {.caster = &witch});
  scene.Buff(knight, {.id = 2, .remove_event = onCasterDeath}, {}, {.caster = &wolf});
  scene.Buff(knight, {.id = 3}, {}, {.caster = &witch});
  scene.Buff(knight, {.id = 4, .isLinkBuff = 1}, {}, {.caster = &witch});
  // A second addition of the link buff must not create a second link record.
  scene.AddBuff(knight, 4, {.caster = &witch});
  EXPECT_EQ(scene.battle().buffLinkDatas.size(), 1u);

  scene.Kill(witch, &knight);
  scene.Frames();

  // Buff 1 goes because its caster died, and buff 4 because it is linked to her. Buff 2 has a
  // living caster, and buff 3 has the dead caster but no removal cause.
  EXPECT_THAT(BuffsOf(knight), ElementsAre(2, 3));
  EXPECT_THAT(scene.battle().buffLinkDatas, IsEmpty());
}

TEST_F(BuffRemovalTest, BulkRemovalsGoNewestFirstAndIgnoreTheRowsProtection) {
  scene.Buff(knight, {.id = 1, .needNotifyView = 1, .notDispelling = 1, .buffType = ToInt(BuffType::Negative)});
  scene.Buff(knight, {.id = 2, .needNotifyView = 1, .buffType = ToInt(BuffType::Control)});
  scene.Buff(knight, {.id = 3, .needNotifyView = 1, .buffType2 = {0, 0, ToInt(BuffType2::Dot)}});
  scene.Buff(knight, {.id = 4, .needNotifyView = 1, .buffType = ToInt(BuffType::Positive)});

  SpellBuffSvc::RemoveAllNegativeBuff(scene.battle(), knight);
  SpellBuffSvc::RemoveAllBuffByBuffType2(scene.battle(), knight, BuffType2::Dot);

  std::vector<int32_t> order;
  for (const auto& output : Removed()) order.push_back(output.buffId);
  // The negative sweep takes Control as well as Negative, newest first, hence 2 before 1, and
  // notDispelling does not save buff 1. Buff 3 is found although Dot stands in the third slot of
  // buffType2.
  EXPECT_THAT(order, ElementsAre(2, 1, 3));
}

TEST_F(BuffRemovalTest, AnEffectStateThatDoesNotFitItsRowIsLeftAlone) {
  const auto extraHpMax = Effect(EffectType::AddProp, {ToInt(CSPropIDType::ExtraHpMax), 100});
  const auto buff = scene.Buff(knight, {.id = 9}, {extraHpMax, extraHpMax, extraHpMax});
  EXPECT_EQ(BattleHeroExt::GetHpMax(knight), 1300);
  // State 0 now disagrees with its row's type, and state 1 points just past the rows 0 to 2. Both
  // are logged and skipped on refresh and again on removal, so only the third bonus is taken back:
  // 1300 - 100 = 1200.
  buff->EffectArgs[0]->effectType = ToInt(EffectType::AddBuff);
  buff->EffectArgs[1]->index = 3;

  SpellBuffSvc::RefreshBuff(scene.battle(), *buff);
  Dispel(*buff);

  EXPECT_EQ(BattleHeroExt::GetHpMax(knight), 1200);
  const auto mismatch = HasSubstr("buff 9 effectType not match, desc=5 arg=8");
  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre(AllOf(HasSubstr("SpellBuffSvc.RefreshBuff battle"), mismatch),
                          HasSubstr("SpellBuffSvc.RefreshBuff buff 9 invalid NewSpellEffectDesc index 3"),
                          AllOf(HasSubstr("SpellBuffSvc.RemoveBuffEffect battle"), mismatch),
                          HasSubstr("SpellBuffSvc.RemoveBuffEffect buff 9 invalid NewSpellEffectDesc index 3")));
}

TEST_F(BuffRemovalTest, ThePurgeReleasesAnEndedBuff) {
  // A weak pointer watches the buff without keeping it alive. It must survive 29 frames and be
  // gone after the 30th, together with its registration for AliveHeroChange.
  const std::weak_ptr<BattleBuff> buff =
      scene
          .Buff(knight, On(Event::AliveHeroChange, 0, 0, {.duration = 1000, .remove_event = {ToInt(Cause::NoEnergy)}}),
                {IdleRow()})
          .shared();
  scene.Frames(29);
  EXPECT_FALSE(buff.expired());

  scene.Frames();
  EXPECT_TRUE(buff.expired());
  EXPECT_THAT(scene.battle().listenEvent, IsEmpty());
}

}  // namespace
}  // namespace Brask
