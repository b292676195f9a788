/*
 * Runs the effects that give, stack, time, move and remove buffs, and reads the outcome from the
 * buffs that creatures hold. Cast applies one row from caster to enemy, CastOn picks another
 * target, and RunUnder takes a ready cast so that a count, a trigger or a source buff can be
 * carried into it. Buffs stay on a creature between calls, so many checks rest on what earlier
 * lines left behind, and some tables clear them after each case.
 */
#include "battle/buff/rules/buff_removal.h"
#include "battle/host/record/buff_outputs.h"
#include "tests/battle/effect/effect_test.h"

namespace Brask {
namespace {

class BuffSpellEffectTest : public EffectTest {
 protected:
  BuffSpellEffectTest() { BuffRows({1, 2, 3, 4}); }

  void Reset(BattleHero& hero) { SpellBuffSvc::RemoveAllBuff(scene.battle(), hero); }
};

TEST_F(BuffSpellEffectTest, ConditionPicksOneOfTwoBuffs) {
  BuffRows({2}, {.level = 3});
  // Gives buff 2 if the target holds buff 1, else buff 1. The first call finds nothing and gives 1
  // with four layers, which makes the second call choose 2.
  auto row = Effect(Type::AddBuffByCond, {kTargetHasBuff, 1, 1, 2, 1, 4});
  scene.Apply(caster, enemy, {row});
  EXPECT_EQ(Layers(enemy, 1), 4);

  row.addBuff = -1;
  row.addBuffLv = 3;
  row.addBuffTime = 5000;
  scene.Apply(caster, enemy, {row});
  EXPECT_THAT(BuffsOf(enemy), ElementsAre(1, 2));
  EXPECT_EQ(BuffOn(enemy, 2).Level, 3);
  EXPECT_EQ(BuffOn(enemy, 2).remainTime, 5000);
}

TEST_F(BuffSpellEffectTest, GroupIsFilledInOrderAndAnAbsentReceiverIsTheTarget) {
  GroupRow(9, {3, 1});
  Cast(Type::AddBuffByGroup, {9, 0});
  EXPECT_THAT(BuffsOf(enemy), IsEmpty());
  // Each cast gives one buff in the order of the group: 3, then 1, and the third cast has nothing
  // left to give.
  for (int i = 0; i < 3; ++i) Cast(Type::AddBuffByGroup, {9, 1, 0, 0, 2});
  EXPECT_THAT(BuffsOf(enemy), ElementsAre(3, 1));
  EXPECT_EQ(Layers(enemy, 3), 1);

  Cast(Type::AddBuffByGroup, {8, 1});
  ExpectError("invalid groupId 8");
}

TEST_F(BuffSpellEffectTest, BuffDependsOnHowManyTheCastHasReached) {
  // Shared by the four runs, because the count of creatures reached lives in the cast. With a
  // fresh one each time, each creature would be the first.
  const auto cast = scene.CastParam(caster);
  std::vector<Params> buffs;
  for (int i = 0; i < 4; ++i) {
    auto& hero = scene.Monster();
    RunUnder(cast, hero, Effect(Type::AddBuffByTargetNum, {1, 1, 2, 2}));
    buffs.push_back(BuffsOf(hero));
  }
  EXPECT_THAT(buffs, ElementsAre(Params{1}, Params{1}, Params{2}, Params{}));
}

TEST_F(BuffSpellEffectTest, LayersAreCopiedFromAnotherBuff) {
  scene.AddBuff(caster, 1, {.layers = 3});
  Cast(Type::AddBuffByALayer, {1, 2, 1});
  EXPECT_EQ(Layers(enemy, 2), 3);

  // No layer has been lost yet: that is nothing one by one, and one layer at once.
  Cast(Type::AddBuffByALayer, {1, 3, 1, 0, 0, 0, 1, 1});
  EXPECT_EQ(Layers(enemy, 3), 0);
  Cast(Type::AddBuffByALayer, {1, 3, 1, 0, 0, 0, 0, 1});
  EXPECT_EQ(Layers(enemy, 3), 1);
}

TEST_F(BuffSpellEffectTest, LayerChancesAreRolledFromTheTop) {
  // The chances are for 1, 2 and 3 layers and are tried from the last. A chance of 1000 is certain
  // and costs no draw.
  Cast(Type::RandomAddBuffManyLayer, {1, 500, 500, 1000});
  EXPECT_EQ(Layers(enemy, 1), 3);
  EXPECT_EQ(scene.TakeDraws(), 0);

  scene.RigNextDraw(1000, 900);
  // Three layers have a chance of 500 and the draw of 900 misses it. The 0 for two layers and the
  // 1000 for one need no draw, so one is spent in total.
  Cast(Type::RandomAddBuffManyLayer, {2, 1000, 0, 500});
  EXPECT_EQ(Layers(enemy, 2), 1);
  EXPECT_EQ(scene.TakeDraws(), 1);
}

TEST_F(BuffSpellEffectTest, DurationFollowsSpellHitDistanceLayersAndLostHp) {
  const auto durationBy = [&](Type type, const Params& params) {
    Reset(enemy);
    Cast(type, params);
    return Layers(enemy, 1) > 0 ? BuffOn(enemy, 1).remainTime : 0;
  };
  for (const auto& [spellHit, duration] : {std::pair{19, 100}, {20, 200}, {59, 200}, {60, 300}}) {
    Set(caster, Prop::SpellHit, spellHit);
    EXPECT_EQ(durationBy(Type::AiMaProAddBuff, {1, 100, 200, 300}), duration);
  }

  // The duration grows with distance times the last value, held between 1000 and 5000. If 500
  // gives 2000, then 100 would give 400 and is raised to 1000, while 2000 would give 8000 and is
  // cut to 5000.
  EXPECT_EQ(durationBy(Type::AddBuffTimeByDist, {1, 1, 1000, 5000, 500}), 2000);
  EXPECT_EQ(durationBy(Type::AddBuffTimeByDist, {1, 1, 1000, 5000, 100}), 1000);
  EXPECT_EQ(durationBy(Type::AddBuffTimeByDist, {1, 1, 1000, 5000, 2000}), 5000);

  // The row's own duration is -1.
  EXPECT_EQ(durationBy(Type::AddBuffTimeByCond, {1, 2, 0, 1, 1, 500}), 0);
  scene.AddBuff(caster, 2, {.layers = 3});
  // The base of -1 is summed as a plain number: -1 + 3 layers x 500 = 1499.
  EXPECT_EQ(durationBy(Type::AddBuffTimeByCond, {1, 2, 0, 1, 1, 500}), 1499);

  scene.Hurt(caster, 350);
  // 350 HP lost is three full steps of 100, so 2000 + 3 x 1000 = 5000. The fifth value of 6000
  // below is higher and wins.
  EXPECT_EQ(durationBy(Type::TJSGin, {100, 1, 2000, 1000}), 5000);
  EXPECT_EQ(durationBy(Type::TJSGin, {100, 1, 2000, 1000, 6000}), 6000);
  EXPECT_EQ(durationBy(Type::TJSGout, {100, 1, 2000, 1000, 0, 1000}), 0);
  RunUnder(scene.CastParam(caster), enemy, Effect(Type::TJSGout, {100, 1, 2000, 1000, 0, 1000}));
  EXPECT_EQ(BuffOn(enemy, 1).remainTime, 5000);
}

TEST_F(BuffSpellEffectTest, LevelComesFromASpellOrBuff) {
  BuffRows({1}, {.level = 2});
  scene.Spell(caster, {.id = 50, .level = 2});
  Cast(Type::AddBuffLevelByPoint, {1, 1, 0, 0, 1, 51});
  Cast(Type::AddBuffLevelByPoint, {1, 1, 0, 0, 1, 50, 2});
  ExpectError("AddBuffLevelBySpell.DoEffectInner caster");
  EXPECT_THAT(BuffsOf(enemy), IsEmpty());

  Cast(Type::AddBuffLevelByPoint, {1, 1, 0, 2, 1, 50, 1});
  ExpectError("GetBuffLevel caster:");
  EXPECT_EQ(BuffOn(enemy, 1).Level, 2);
  EXPECT_EQ(BuffOn(enemy, 1).caster, &enemy);

  Cast(Type::AddBuffToSelfByPoint, {1, 3, 0, 1, 2, 1});
  EXPECT_EQ(BuffOn(caster, 1).Level, 2);
  EXPECT_EQ(Layers(caster, 1), 3);
}

TEST_F(BuffSpellEffectTest, SummonGetsItsOldestStageBuffAgain) {
  Cast(Type::DDYZ, {70, 1, 0, 1, 2});
  ExpectError("can not get target:70");

  auto& summon = scene.Summon(caster, {.descId = 70});
  // Added first, so it is the older one and gains the layer, even though the row lists 1 before
  // it.
  scene.AddBuff(summon, 2);
  scene.AddBuff(summon, 1);
  Cast(Type::DDYZ, {70, 1, 0, 1, 2});
  EXPECT_EQ(Layers(summon, 2), 2);
  EXPECT_EQ(Layers(summon, 1), 1);
}

TEST_F(BuffSpellEffectTest, RemovalCountsLayers) {
  // A count of 0 takes all layers and -2 takes half, rounded down: 5 loses 2 and 1 loses none.
  // ConditionRemoveBuff writes half as -1, so 7 loses 3, and its third value is the buff that must
  // be present. RemoveBuff1ByBuff2Layer takes its second value less the layers of buff 2: 5 - 2 =
  // 3, while 2 - 2 = 0 takes none.
  const struct {
    Type type;
    Params params;
    int32_t before, after;
  } cases[] = {
      {Type::RemoveBuff, {1, 1, 0}, 5, 0},
      {Type::DispelBuff, {1, 1, 1}, 5, 4},
      {Type::RemoveBuff, {1, 1, -2}, 5, 3},
      {Type::RemoveBuff, {1, 1, -2}, 1, 1},
      {Type::RemoveBuff, {1, 1, -1}, 5, 0},
      {Type::RemoveBuff, {1, 1, 0, 0, 1}, 5, 5},
      {Type::RemoveBuff, {2, 9, 2}, 5, 3},
      {Type::RemoveBuff1ByBuff2Layer, {1, 5, 2}, 7, 4},
      {Type::RemoveBuff1ByBuff2Layer, {1, 2, 2}, 7, 7},
      {Type::ConditionRemoveBuff, {kTargetHasBuff, 1, 2, 1, -1}, 7, 4},
      {Type::ConditionRemoveBuff, {kTargetHasBuff, 1, 2, 1, -1}, 1, 1},
      {Type::ConditionRemoveBuff, {kTargetHasBuff, 1, 3, 1, 0}, 7, 7},
  };
  GroupRow(9, {77, 1});
  for (const auto& each : cases) {
    scene.AddBuff(enemy, 1, {.layers = each.before});
    scene.AddBuff(enemy, 2, {.layers = 2});
    Cast(each.type, each.params);
    EXPECT_EQ(Layers(enemy, 1), each.after) << ToString(each.type) << testing::PrintToString(each.params);
    Reset(enemy);
    scene.Frames(5);
  }

  scene.AddBuff(enemy, 1, {.layers = 5});
  enemy.BigBodySummonUnit = 3;
  // With BigBodySummonUnit at 3, a count of -1 takes three of the five layers.
  RunUnder(Triggered(caster, enemy), enemy, Effect(Type::RemoveBuff, {1, 1, -1}));
  EXPECT_EQ(Layers(enemy, 1), 2);
}

TEST_F(BuffSpellEffectTest, UndispellableBuffGoesOnlyByForce) {
  BuffRows({5}, {.needNotifyView = 1, .notDispelling = 1, .buffType = ToInt(BuffType::Control), .buffType2 = {7}});
  const std::pair<Type, Params> removals[] = {{Type::RemoveBuff, {1, 5, 0}},
                                              {Type::RemoveBuff, {3, 2, 0}},
                                              {Type::RemoveBuff1ByBuff2Layer, {5, 1, 2}},
                                              {Type::ConditionRemoveBuff, {0, 0, 0, 5, 0}},
                                              {Type::RemoveBuff, {4, 7, 0}}};
  // Copied rather than bound by reference, because the force flag is appended to the parameters of
  // a constant row.
  for (auto [type, params] : removals) {
    scene.AddBuff(enemy, 5)->notDispelling = type == Type::ConditionRemoveBuff;  // It alone asks the live buff.
    Cast(type, params);
    EXPECT_EQ(Layers(enemy, 5), 1);
    params.push_back(1);
    Cast(type, params);
    EXPECT_EQ(Layers(enemy, 5), 0);
  }
  const auto removed = scene.Outputs<RemoveBuffOutput>(BattleIOType::RemoveBuff);
  ASSERT_THAT(removed, SizeIs(5));
  EXPECT_NE(removed.front().removeSpellId, 0);
  EXPECT_EQ(removed.back().removeSpellId, 0);
}

TEST_F(BuffSpellEffectTest, DispelDrawsOnlyWhenItLeavesSome) {
  const Params negatives{11, 12, 13, 14, 15};
  BuffRows(negatives, {.buffType = ToInt(BuffType::Negative)});
  // Taking 2 of 5 costs two draws; taking all or none costs no draw. A count of 0 means all, and
  // -2 means half, which is 2 here.
  for (const auto& [wanted, left, draws] : {std::tuple{2, 3, 2}, {5, 0, 0}, {0, 0, 0}, {-2, 3, 2}, {-1, 5, 0}}) {
    // Buffs left over from the case before are given again, so five ids are present each time.
    for (const int32_t id : negatives) scene.AddBuff(enemy, id);
    Cast(Type::DispelBuff, {3, 1, 0});
    Cast(Type::DispelBuff, {3, 2, wanted});
    EXPECT_THAT(BuffsOf(enemy), SizeIs(left)) << wanted;
    EXPECT_EQ(scene.TakeDraws(), draws) << wanted;
  }
}

TEST_F(BuffSpellEffectTest, GivenBuffsAreTakenBack) {
  BuffRows({5}, {.notDispelling = 1});
  BuffRows({6}, {.notDispelling = 2});
  GroupRow(9, {1, 2, 5, 6});
  for (const int32_t id : {1, 3, 5, 6}) scene.AddBuff(enemy, id, {.caster = &caster});
  scene.AddBuff(enemy, 2);

  CastOn(caster, Type::RemoveAddToOtherBuff, {2, 9});
  // 3 is outside the group, 5 has notDispelling 1, and 2 was not given by caster, so these stay. 6
  // goes, since a value of 2 does not protect it here.
  EXPECT_THAT(BuffsOf(enemy), ElementsAre(3, 5, 2));
}

TEST_F(BuffSpellEffectTest, LayersFollowACount) {
  scene.Monster({.profType = ProfType::Guard});
  scene.Summon(enemy);
  scene.Summon(caster).specialType = HeroSpecialType::BigBodySummon;
  Set(caster, Prop::SpellHit, 3500);
  const int32_t prop = ToInt(Prop::SpellHit);
  // Mode 1 lifts 1 layer to 3 but leaves 5 alone, while mode 2 lowers 5 to 3. Mode 4 adds whole
  // steps of the property: 3500 / 1000 is 3, so 2 become 5, and with a cap of 2 they become 4.
  const std::tuple<Params, int32_t, int32_t> cases[] = {{{1, 1, 1}, 1, 3},
                                                        {{1, 1, 1}, 5, 5},
                                                        {{1, 1, 2}, 5, 3},
                                                        {{1, 1, 3}, 1, 5},
                                                        {{1, 1, 4, prop, 1000, 0, 10}, 2, 5},
                                                        {{1, 1, 4, prop, 1000, 0, 2}, 2, 4},
                                                        {{1, 1, 5}, 4, 1},
                                                        {{1, 1, 6}, 1, 3}};
  for (const auto& [params, before, after] : cases) {
    scene.AddBuff(caster, 1, {.layers = before});
    CastOn(caster, Type::AddBuffDynamicLayer, params);
    EXPECT_EQ(Layers(caster, 1), after) << testing::PrintToString(params);
    Reset(caster);
  }
  CastOn(caster, Type::AddBuffDynamicLayer, {1, 1, 4, prop, 0});
  ExpectError("param5 0");

  AddBuffRow({.id = 5, .layerMax = 3});
  CastOn(caster, Type::AddBuffDynamicLayer, {1, 1, 1, 2});
  // Three layers fill buff 5, which brings buff 3 along. Buff 1 can hold more than three, so the
  // buff 2 named for it is not given.
  CastOn(caster, Type::AddBuffDynamicLayer, {5, 1, 1, 3});
  EXPECT_THAT(BuffsOf(caster), ElementsAre(1, 5, 3));
}

TEST_F(BuffSpellEffectTest, LayersFollowZhenQi) {
  Cast(Type::AddBuffByZhenQiRate, {200, 1, 1});
  ExpectError("max :0");

  Set(caster, Prop::ZhenQiMax, 100);
  // One layer for each full 200 in 1000 of the maximum: 39 of 100 is 390, so one layer. Layers are
  // set, not added, as the fall from 5 to 3 to 0 shows.
  for (const auto& [zhenQi, layers] : {std::pair{39, 1}, {100, 5}, {60, 3}, {10, 0}}) {
    Set(caster, Prop::ZhenQi, zhenQi);
    Cast(Type::AddBuffByZhenQiRate, {200, 1, 1});
    EXPECT_EQ(Layers(enemy, 1), layers);
  }
}

TEST_F(BuffSpellEffectTest, DisplayBuffShowsTheHighestStage) {
  for (const auto& [buffId, shown] : {std::pair{2, 5}, {3, 2}, {4, 3}}) {
    scene.AddBuff(enemy, buffId, {.layers = 5});
    // Buff 2 alone shows its own 5 layers. Once buff 3 or 4 is there, the value is 2 or 3 and no
    // longer follows the layers.
    Cast(Type::JNCalShowBuff, {1, 2, 0, 3, 4});
    EXPECT_EQ(Layers(caster, 1), shown);
  }
}

TEST_F(BuffSpellEffectTest, RemainingTimeIsShiftedSetAndRefreshed) {
  BuffRows({5}, {.buffType2 = {7}, .duration = 3000});
  const auto buff = scene.AddBuff(enemy, 5, {.layers = 2});
  // A -1 stays as it is unless a refresh names a time. With a fourth value of 1 the time is taken
  // off once per layer of buff 5: 1000 - 300 x 2 = 400, and 900 x 2 stops at 0. A plain refresh
  // restores 3000 but does not shorten 4000.
  const std::tuple<Type, Params, int32_t, int32_t> cases[] = {{Type::AddBuffRemainTime, {2, 500, 5}, 1000, 1500},
                                                              {Type::AddBuffRemainTime, {2, 500, 5}, -1, -1},
                                                              {Type::AddBuffRemainTime, {2, 300, 5, 1, 5}, 1000, 400},
                                                              {Type::AddBuffRemainTime, {2, 900, 5, 1, 5}, 1000, 0},
                                                              {Type::AddBuffRemainTime, {1, 500, 5}, 1000, 1000},
                                                              {Type::FlushBuffTime, {1, 5}, 1000, 3000},
                                                              {Type::FlushBuffTime, {1, 5}, 4000, 4000},
                                                              {Type::FlushBuffTime, {2, 7}, -1, -1},
                                                              {Type::FlushBuffTime, {2, 7, 2000}, -1, 2000}};
  for (const auto& [type, params, before, after] : cases) {
    buff->remainTime = before;
    Cast(type, params);
    EXPECT_EQ(buff->remainTime, after) << ToString(type) << testing::PrintToString(params);
  }

  const auto cast = Triggered(caster, enemy);
  cast->effectTrigger->extraParam1 = 5;
  // The row names no buff, so the id comes from extraParam1 of the trigger, and 500 is added to
  // the 2000 left by the last case.
  RunUnder(cast, caster, Effect(Type::AddBuffRemainTime, {1, 500}));
  EXPECT_EQ(buff->remainTime, 2500);
}

TEST_F(BuffSpellEffectTest, ConversionNeedsOneWholeLayer) {
  scene.AddBuff(enemy, 1);
  Cast(Type::ConvBuff, {1, 2, 500});
  EXPECT_THAT(BuffsOf(enemy), ElementsAre(1));

  // One layer at 500 in 1000 was half a layer, so nothing happened. Now 1 + 4 = 5 give 2.5, cut to
  // 2, and buff 1 is used up whole.
  scene.AddBuff(enemy, 1, {.layers = 4});
  Cast(Type::ConvBuff, {1, 2, 500});
  EXPECT_THAT(BuffsOf(enemy), ElementsAre(2));
  EXPECT_EQ(Layers(enemy, 2), 2);
}

TEST_F(BuffSpellEffectTest, BuffIsPassedOnALimitedNumberOfTimes) {
  const auto row = Effect(Type::BuffTrans, {2, -100});
  auto link = scene.AddBuff(enemy, 1, {.caster = &caster, .layers = 2});
  for (const int32_t rate : {-100, -200}) {
    auto& next = scene.Monster();
    RunUnder(scene.CastParam(caster, *link), next, row);
    // The next pass must start from the buff just received, because that one carries the passes
    // already made and the rate, which falls by 100 each time.
    link = SpellBuffSvc::GetBuff(next, 1);
    EXPECT_EQ(link->Layer, 2);
    EXPECT_EQ(link->DmgHealReviseRate, rate);
  }
  auto& last = scene.Monster();
  RunUnder(scene.CastParam(caster, *link), last, row);
  EXPECT_THAT(BuffsOf(last), IsEmpty());

  Cast(Type::BuffTrans, {2});
  ExpectError("is not buff");
}

TEST_F(BuffSpellEffectTest, GroupMovesFromItsHolderUnlessThisCastMadeIt) {
  GroupRow(9, {1, 2});
  scene.Spell(caster, {.id = 50});
  auto& other = scene.Monster();
  const auto row = Effect(Type::MRYMBuffTrans, {9, 1, 49, 50});
  // Both rows belong to one cast, so the second adds a layer to what the first gave. The later
  // cast takes the group from other and brings both layers to enemy.
  scene.Apply(caster, other, {row, row});
  EXPECT_EQ(Layers(other, 1), 2);

  scene.Apply(caster, enemy, {row});
  EXPECT_THAT(BuffsOf(other), IsEmpty());
  EXPECT_EQ(Layers(enemy, 1), 2);
}

TEST_F(BuffSpellEffectTest, ListeningBuffNeedsATriggerAndKeepsItsValue) {
  Cast(Type::CNZDListenBuff, {1});
  EXPECT_THAT(BuffsOf(enemy), IsEmpty());

  const auto cast = Triggered(enemy, caster);
  cast->effectTrigger->eventValue = 42;
  // The buff lands on enemy although the effect runs at caster, and it keeps the 42 of the
  // trigger.
  RunUnder(cast, caster, Effect(Type::CNZDListenBuff, {1, 1, 0, 0, 2}));
  EXPECT_EQ(BuffOn(enemy, 1).createEventParam, 42);
}

TEST_F(BuffSpellEffectTest, SecondBuffComesOnceBelowTheThreshold) {
  auto& spell = scene.Spell(caster, {.isInstant = 1}, {Effect(Type::GravityScherm, {0, 1, 3000, 500, 2})});
  scene.Hurt(enemy, 500);
  scene.Cast(caster, spell, enemy);
  EXPECT_EQ(Layers(enemy, 2), 0);

  // Exactly half the HP is not yet below the threshold of 500 in 1000; one more point is. Each
  // cast adds a layer of buff 1, but buff 2 stays at one.
  scene.Hurt(enemy, 1);
  scene.Cast(caster, spell, enemy);
  scene.Cast(caster, spell, enemy);
  EXPECT_EQ(Layers(enemy, 1), 3);
  EXPECT_EQ(Layers(enemy, 2), 1);
}

TEST_F(BuffSpellEffectTest, AtMostThreeChargesAreSpent) {
  scene.AddBuff(caster, 1, {.layers = 4});
  Cast(Type::CetaceanKingCreateBullet, {1, 0, 2, 3, 4});
  EXPECT_EQ(Layers(caster, 1), 4);

  // The first cast spends three of the four layers and gives buff 4; the second spends the last
  // one and gives buff 2. The number spent picks the entry.
  Cast(Type::CetaceanKingCreateBullet, {1, 3, 2, 3, 4});
  Cast(Type::CetaceanKingCreateBullet, {1, 3, 2, 3, 4});
  EXPECT_THAT(BuffsOf(enemy), ElementsAre(4, 2));
  EXPECT_THAT(BuffsOf(caster), IsEmpty());
}

TEST_F(BuffSpellEffectTest, BandFromAMarkedAllyCatchesTheEnemiesInIt) {
  auto& ally = scene.Hero({.x = 7000, .z = 23000});
  auto& second = scene.Monster({.x = 7500, .z = 21000});
  auto& aside = scene.Monster({.x = 10000, .z = 21000});
  scene.AddBuff(ally, 1);

  // aside shares z 21000 with second, so x alone keeps it out of the band.
  CastOn(caster, Type::YTSWSuckEnergy, {1, 1000, 2, 3, 4});
  EXPECT_THAT(BuffsOf(ally), ElementsAre(1, 3));
  EXPECT_THAT(BuffsOf(second), ElementsAre(2));
  EXPECT_THAT(BuffsOf(aside), IsEmpty());
  EXPECT_EQ(Layers(caster, 4), 2);
}

}  // namespace
}  // namespace Brask
