#include "battle/host/rules/sign_svc.h"
#include "battle/spell/book/spell_runes.h"
#include "tests/battle/effect/effect_test.h"

namespace Brask {
namespace {

class ResourceEffectTest : public EffectTest {
 protected:
  static Params SignCounts(const BattleHero& hero) {
    Params counts;
    for (const auto& sign : hero.signList) counts.push_back(sign->count);
    return counts;
  }
};

TEST_F(ResourceEffectTest, SignsAddUpAndAreClearedByCreator) {
  BattleSignSvc::AddSign(enemy, SignCreateType::Caster, enemy.objId, 7, -1, 9);
  Cast(Type::AddSign, {0, 7, 1000});
  EXPECT_THAT(SignCounts(enemy), ElementsAre(9, 1));
  Cast(Type::AddSign, {0, 7, 1000, 2, 3});
  EXPECT_THAT(SignCounts(enemy), ElementsAre(4));
  Cast(Type::ClearSign, {0, 7, 1});
  EXPECT_THAT(SignCounts(enemy), ElementsAre(3));
  Cast(Type::AddSign, {0, 7, 1000, 1});
  EXPECT_THAT(SignCounts(enemy), ElementsAre(1));

  Cast(Type::AddSign, {ToInt(SignCreateType::Target), 8, 1000});
  EXPECT_TRUE(BattleSignSvc::GetSign(caster, enemy.objId, 8));
}

TEST_F(ResourceEffectTest, SignCanStandForTheTriggeringSpell) {
  Cast(Type::AddSign, {0, 0, 1000, 0, 0, 1});
  ExpectError("Change SignId failed");

  const auto cast = Triggered(enemy, caster);
  RunUnder(cast, enemy, Effect(Type::AddSign, {0, 0, 1000, 0, 0, 1}));
  EXPECT_TRUE(BattleSignSvc::GetSign(enemy, caster.objId, Sample::PlainSpell + 99999));
  RunUnder(cast, enemy, Effect(Type::ClearSign, {0, 0, 0, 1}));
  EXPECT_THAT(enemy.signList, IsEmpty());
}

TEST_F(ResourceEffectTest, SignWithoutItsCreatorOrItsIdIsRefused) {
  // A spell's cast has no buff to be the creator; the creator lookup logs first.
  const int32_t byBuff = ToInt(SignCreateType::Buff);
  for (const auto& [type, params, line] :
       {std::tuple{Type::AddSign, Params{byBuff, 7, 1000}, "SpellEffectAddSign.DoEffectInner caster"},
        {Type::ClearSign, Params{byBuff, 7}, "SpellEffectClearSign.DoEffectInner caster"}}) {
    Cast(type, params);
    EXPECT_THAT(scene.TakeErrors(),
                ElementsAre(testing::_, testing::AllOf(HasSubstr(line), HasSubstr("GetSignCreatorId failed"))));
  }
  EXPECT_THAT(enemy.signList, IsEmpty());

  BattleSignSvc::AddSign(enemy, SignCreateType::Caster, caster.objId, 7, -1, 2);
  Cast(Type::ClearSign, {0, 7, 0, 1});
  ExpectError("SpellEffectClearSign.DoEffectInner caster " + std::to_string(caster.objId) + "-" +
              std::to_string(caster.DescId) + "  Change SignId failed castParam.effectTrigge is null");
  EXPECT_THAT(SignCounts(enemy), ElementsAre(2));
}

TEST_F(ResourceEffectTest, GlobalSignOfACreatureLeavesWithIt) {
  BuffRows({1});
  scene.AddBuff(enemy, 1);
  Cast(Type::AddGlobalSign, {7, 3, 1});
  Cast(Type::AddGlobalSign, {7, 1, 0, 1});
  EXPECT_EQ(BattleGlobalSignSvc::GetSignCount(scene.battle(), BattleSide::SideB, 7), 7);
  scene.Kill(enemy);
  scene.Frames();
  EXPECT_EQ(BattleGlobalSignSvc::GetSignCount(scene.battle(), BattleSide::SideB, 7), 1);
}

TEST_F(ResourceEffectTest, RuneGainsStopAtTheCap) {
  scene.Hero();
  const int32_t race = ToInt(RaceType::Ren);
  const std::tuple<Type, Params, int32_t> steps[] = {{Type::AddRune, {4, 12}, 12},
                                                     {Type::AddRune, {4, 5, 10}, 10},
                                                     {Type::AddRune, {4, -2, 3}, 8},
                                                     {Type::AddRune, {4, 5, 10}, 10},
                                                     {Type::CleanRune, {4}, 0},
                                                     {Type::AddRuneByLineRaceNum, {4, race, 3}, 6},
                                                     {Type::AddRuneByLineRaceNum, {4, race + 1, 3}, 6},
                                                     {Type::AddRuneByLineRaceNum, {4, race, 3, 7}, 7}};
  for (const auto& [type, params, value] : steps) {
    Cast(type, params);
    EXPECT_EQ(BattleSpellRuneSvc::GetRuneValue(enemy, 4), value) << ToString(type) << testing::PrintToString(params);
  }
}

TEST_F(ResourceEffectTest, EnergyMovesBetweenCasterAndTarget) {
  Set(enemy, Prop::SpellHit, 250);
  const struct {
    Type type;
    Params params;
    int64_t ofCaster, ofTarget;  // From 500 and 200.
  } cases[] = {
      {Type::ChangeEnergy, {50}, 500, 250},
      {Type::ChangeEnergy, {600, 0, 0, 0, 0, 0, 1}, 500, 600},
      {Type::ChangeEnergy, {50, 0, 0, 0, 0, 0, 0, 2}, 500, 200},
      {Type::ChangeEnergy, {50, 0, 0, 0, 0, 0, 0, 0, 300}, 700, 0},
      {Type::ChangeEnergyByProp, {0, 0, 10, 1, 0, 1000, 0, 100, 50}, 500, 310},
      {Type::ChangeEnergyByProp, {1, 0, 10, 1, 0, 60, 0, 100, 50}, 560, 200},
      {Type::ChangeEnergyByProp, {0, 0, 0, 1, 0, 1000, 0, -100, 50}, 500, 50},
      {Type::ChangeEnergyByProp, {0, 0, 10, 2}, 500, 200},
      {Type::StealTargetEnergy, {-1, -1}, 500, 0},
      {Type::StealTargetEnergy, {300, 0, 1}, 800, 0},
      {Type::StealTargetEnergy, {300, 1, 1}, 500, 200},
      {Type::BtzbFullEnergy, {}, 0, 1000},
  };
  for (const auto& each : cases) {
    Set(caster, Prop::Energy, 500);
    Set(enemy, Prop::Energy, 200);
    Cast(each.type, each.params);
    EXPECT_EQ(std::pair(PropOf(caster, Prop::Energy), PropOf(enemy, Prop::Energy)),
              std::pair(each.ofCaster, each.ofTarget))
        << ToString(each.type) << testing::PrintToString(each.params);
  }

  Cast(Type::AddCommanderEnergy, {40});
  EXPECT_THAT(scene.battle().CommanderEnergy, ElementsAre(40, 0));
}

TEST_F(ResourceEffectTest, FillingEnergyCostsWhatTheSpellHasNotPaid) {
  Set(caster, Prop::Energy, 1000);
  Set(enemy, Prop::Energy, 400);
  Set(enemy, Prop::GetEnergyRate, 1000);
  scene.Cast(caster, scene.Spell(caster, {.isInstant = 1, .costEnergy = 100}, {Effect(Type::BtzbFullEnergy)}), enemy);
  EXPECT_EQ(PropOf(caster, Prop::Energy), 700);
}

TEST_F(ResourceEffectTest, OneHeroGainsFromOneSpellOnceInThreeSeconds) {
  auto& hero = scene.Monster({.descId = 177});
  auto& spell = scene.Spell(caster, {.id = 12401701, .isInstant = 1}, {Effect(Type::ChangeEnergy, {10})});
  for (const auto& [frames, energy] : {std::pair{0, 10}, {90, 10}, {1, 20}}) {
    scene.Frames(frames);
    scene.Cast(caster, spell, hero);
    EXPECT_EQ(PropOf(hero, Prop::Energy), energy);
  }
}

TEST_F(ResourceEffectTest, RageFollowsTheEventOrItself) {
  Cast(Type::SetRageMax, {1, 50, ToInt(Prop::Atk), 500});
  EXPECT_EQ(PropOf(enemy, Prop::ZhenQiMax), 100);

  Cast(Type::AddZhenQi, {1, 500});
  ExpectError("no eventValue");
  const auto cast = Triggered(caster, enemy);
  cast->effectTrigger->eventValue = 81;
  RunUnder(cast, enemy, Effect(Type::AddZhenQi, {1, 500}));
  Set(enemy, Prop::ZhenQiEffectValue, 5);
  Cast(Type::AddZhenQi, {2, -250, 0, 1});
  EXPECT_EQ(PropOf(enemy, Prop::ZhenQi), 30);
  EXPECT_EQ(PropOf(enemy, Prop::ZhenQiEffectValue), 0);
}

}  // namespace
}  // namespace Brask
