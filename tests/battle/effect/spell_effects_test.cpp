#include "battle/hero/rules/hero_state_svc.h"
#include "tests/battle/effect/effect_test.h"

namespace Brask {
namespace {

class SpellEffectTest : public EffectTest {
 protected:
  BattleSpell& SpellWithCd(int32_t id, SpellCategoryParam kind, int32_t cd) {
    return scene.Spell(enemy, {.id = id, .categoryParam = ToInt(kind), .cd = cd});
  }

  BattleSpell& SlowSpell(int32_t id, const EffectRows& effects = {}) {
    return scene.Spell(caster, {.id = id, .attackTime = 100, .hitTime = 900, .costEnergy = 100, .castOrientation = 1},
                       effects);
  }

  int32_t Casting() const {
    const auto spell = caster.spellCastingInst._castingSpell;
    return spell ? spell->DescId : 0;
  }
};

TEST_F(SpellEffectTest, CooldownEffectsPickTheirSpells) {
  const std::array spells{&SpellWithCd(51, SpellCategoryParam::Auto, 10000),
                          &SpellWithCd(52, SpellCategoryParam::Auto, 200000), &scene.Spell(enemy, ManualRow(53))};
  const std::tuple<Type, Params, Params> cases[] = {
      {Type::SetSpellCd, {0, 0, -9000}, {0, 0, 0}},           {Type::SetSpellCd, {1, 53, 100}, {6000, 6000, 6100}},
      {Type::SetSpellCd, {2, 0, 100}, {6100, 6100, 6000}},    {Type::CleanSpellCd, {0, 0}, {0, 6000, 6000}},
      {Type::CleanSpellCd, {51, 1, 700}, {5300, 6000, 6000}}, {Type::CleanSpellCd, {51, 2, 500}, {1000, 6000, 6000}},
      {Type::CleanSpellCd, {53, 0}, {6000, 6000, 6000}},      {Type::SpellEnterCd, {53, 51}, {10000, 6000, 10000}},
  };
  for (const auto& [type, params, after] : cases) {
    for (BattleSpell* spell : spells) spell->cd = 6000;
    Cast(type, params);
    EXPECT_EQ((Params{spells[0]->cd, spells[1]->cd, spells[2]->cd}), after)
        << ToString(type) << testing::PrintToString(params);
  }

  auto& normal = SpellWithCd(54, SpellCategoryParam::Normal, 1000);
  enemy.enterRandomNormalCd = 50;
  scene.RigNextDraw(50, 37);
  Cast(Type::RandomNormalSpellCD);
  EXPECT_EQ(normal.cd, 37);
}

TEST_F(SpellEffectTest, ManualSpellIsReplacedOnlyByAManualOne) {
  auto& old = scene.Spell(enemy, ManualRow(51));
  AddSpellRow({.id = 52, .categoryParam = ToInt(SpellCategoryParam::Auto)});
  AddSpellRow(ManualRow(53, SpellCategory::Replace));
  Cast(Type::ReplaceManualSpell, {52});
  ExpectError("52 1 failed");
  Cast(Type::ReplaceManualSpell, {53});
  EXPECT_EQ(enemy.manualActiveSpell->DescId, 53);
  EXPECT_TRUE(old.beReplace);
}

TEST_F(SpellEffectTest, HitCountOfTheRunningCastGrows) {
  BuffRows({1});
  scene.AddBuff(caster, 1, {.layers = 2});
  Set(caster, Prop::SpellHit, 250);
  Set(caster, Prop::NormalSpellSpeed, 9000);
  auto& spell = SlowSpell(51);
  const auto cast = scene.Cast(caster, spell, enemy);
  const std::tuple<Params, int32_t, int32_t> cases[] = {
      {{1, 9, 1, 500}, 4, 225}, {{1, 9, 2, 1, 300}, 3, 200}, {{1, 2, 3, 100}, 2, 450}, {{0, 9}, 0, 0}};
  for (const auto& [params, count, interval] : cases) {
    RunUnder(cast, enemy, Effect(Type::ChangeSpellHitTime, params));
    EXPECT_EQ(caster.spellCastingInst._needHitCount, count);
    EXPECT_THAT(spell.everyHitInterval, testing::Each(interval));
  }
  Cast(Type::ChangeSpellHitTime, {5, 9});
  EXPECT_EQ(caster.spellCastingInst._needHitCount, 0);
}

TEST_F(SpellEffectTest, ForcedCastReplacesTheCastThatRunsIt) {
  BuffRows({1});
  SlowSpell(52);
  scene.Place(enemy, 11000, 15000);
  scene.Cast(caster, SlowSpell(51, {Effect(Type::ForceCastSpell, {0, 1, 99, 52}), Effect(Type::AddBuff, {1})}), enemy);
  scene.Frames(6);
  EXPECT_EQ(Casting(), 52);
  EXPECT_NEAR(caster.facing, 90, 1);
  EXPECT_THAT(BuffsOf(enemy), ElementsAre(1));

  Cast(Type::ForceCastSpell, {0, 1, 99});
  ExpectError("get spell 99 failed");
}

TEST_F(SpellEffectTest, ForcedCastAimsAtTheLastManualPositionOnceThereIsOne) {
  SlowSpell(52);
  const auto aim = [&] {
    Cast(Type::ForceCastSpell, {1, 2, 52});
    EXPECT_FALSE(caster.spellCastingInst._castParam->selectTarget);
    return *caster.spellCastingInst._castParam->selectPosition;
  };
  EXPECT_EQ(aim(), Vector3IntFloat(7000, 0, 19000));
  caster.lastManualPos = Vector3IntFloat(2000, 0, 9000);
  EXPECT_EQ(aim(), Vector3IntFloat(2000, 0, 9000));
  EXPECT_EQ(scene.TakeDraws(), 2);
}

TEST_F(SpellEffectTest, ConditionalCastObeysConditionAndStatesAndCanBeFree) {
  AddSpellRow({.id = 52,
               .categoryParam = ToInt(SpellCategoryParam::Auto),
               .displacementType = 2,
               .attackTime = 900,
               .costEnergy = 100});
  Cast(Type::CastSpellByCond, {52, kTargetHasBuff, 1, 1});
  for (const auto state : {HeroStateID::StopFlash, HeroStateID::Palsy, HeroStateID::MoribundState}) {
    HeroStateSvc::AddState(caster, state);
    Cast(Type::CastSpellByCond, {52});
    HeroStateSvc::SubState(caster, state);
  }
  EXPECT_EQ(Casting(), 0);

  HeroStateSvc::AddState(caster, HeroStateID::StopCharge);
  Set(caster, Prop::Energy, 500);
  Cast(Type::CastSpellByCond, {52, 0, 0, 0, 0, 1});
  EXPECT_EQ(Casting(), 52);
  EXPECT_EQ(PropOf(caster, Prop::Energy), 500);
  Cast(Type::CastSpellByCond, {52});
  EXPECT_EQ(PropOf(caster, Prop::Energy), 400);

  Cast(Type::ConditionInterruptSpell, {kTargetHasBuff, 1, 1, 1});
  Cast(Type::ConditionInterruptSpell, {});
  EXPECT_EQ(Casting(), 52);
  Cast(Type::ConditionInterruptSpell, {0, 0, 0, 1});
  EXPECT_EQ(Casting(), 0);
}

TEST_F(SpellEffectTest, EachStrikeOfAChainPointsAtTheTargetBeforeIt) {
  BuffRows({1});
  auto& second = scene.Monster();
  constexpr int32_t kToTriggerTarget = 3;
  scene.Spell(caster, {.id = 52, .isInstant = 1}, {Effect(Type::AddBuff, {1, 1, 1, 0, kToTriggerTarget})});
  auto row = Effect(Type::RandomThunder, {2, 52});
  row.targetType = ToInt(EffectTargetType::EffectDecide);
  row.targetNumMax = 9;

  scene.Apply(caster, caster, {row});
  EXPECT_EQ((Params{Layers(caster, 1), Layers(enemy, 1), Layers(second, 1)}), (Params{1, 1, 0}));
}

TEST_F(SpellEffectTest, ColourOfTheMostPicksWinsAndRankBreaksATie) {
  BuffRows({1, 2, 3});
  BuffList listeners;
  for (const int32_t colour : {2, 1, 2, 1}) {
    auto& hero = scene.Monster();
    scene.AddBuff(hero, colour);
    scene.AddBuff(hero, 3);
    listeners.push_back(Listen(hero, BuffEffectEvent::TriggerSpecialEffect));
    caster._manualSpellSelectTarget.push_back(MakeShared<EffectTarget>(EffectTargetType::None, &hero, 0, 0));
  }
  for (const int32_t needed : {5, 3, 2})
    RunUnder(scene.CastParam(caster), enemy, Effect(Type::ColourMudRule, {1, 2, 3, needed}));

  Params heard;
  for (const auto& listener : listeners) heard.push_back(listener->execCount);
  EXPECT_THAT(heard, ElementsAre(0, 0, 0, 1));
}

}  // namespace
}  // namespace Brask
