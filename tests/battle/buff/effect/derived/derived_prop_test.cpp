/*
 * Checks buff effects whose property amounts are worked out when they run: from conditions, random
 * draws, other properties, creature counts, buff layers or gem bonuses. A typical test gives a
 * buff, reruns or refreshes it, dispels it, and reads the critical rate along the way. The amounts
 * show whether a repeat replaces the earlier amount or adds to it, and whether the end of the buff
 * takes it back.
 */
#include "battle/spell/condition/condition_type.h"
#include "tests/battle/buff/effect/derived/prop_effect_test.h"

namespace Brask {
namespace {

class DerivedPropTest : public PropEffectTest {
 protected:
  static constexpr int32_t kAtLeast = 2;

  // 100 for every two creatures of the caster's side beyond the first.
  static NewSpellEffectDesc PerEnemyPair(int32_t cap) {
    return Effect(EffectType::ConditionModifyProp,
                  {ToInt(SpellConditionType::HeroEnemyCount), kAtLeast, 1, 0, 2, 100, cap, Cri});
  }

  void AddHeroes(int32_t count) {
    for (int32_t i = 0; i < count; ++i) scene.Hero();
  }
};

TEST_F(DerivedPropTest, AConditionalAmountComesAndGoesWithItsCondition) {
  const auto mark = scene.Buff(owner, {});
  // The amount is 100 + 500 * 100 / 1000 = 150 from the caster's SpellHit, and the three layers do
  // not multiply it.
  const auto buff = Give(EffectType::AddPropByCond,
                         {Cri, 100, ToInt(SpellConditionType::TargetBuffId), 1, mark->DescId, 1, Hit, 100}, 3);
  EXPECT_EQ(CriOf(owner), 150);
  Dispel(*mark);
  Rerun(*buff);
  EXPECT_EQ(CriOf(owner), 0);
  scene.AddBuff(owner, mark->DescId);
  Rerun(*buff);

  Dispel(*buff, 1);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("BuffEffectAddPropByCond.RemoveEffectByLayerInner Can Not")));
  EXPECT_EQ(CriOf(owner), 150);
  Dispel(*buff);
  EXPECT_EQ(CriOf(owner), 0);
}

TEST_F(DerivedPropTest, TheOtherCachedRowsRefuseALossOfLayersToo) {
  const auto source = ToInt(Prop::TotalRateAtk);
  const std::pair<NewSpellEffectDesc, const char*> cases[] = {
      {Effect(EffectType::AddPropRandom, {Cri, 40, 40}), "BuffEffectAddPropRandom"},
      {Effect(EffectType::AddPropDynamic, {Cri, 40, 0, 7}), "BuffEffectAddPropDynamic"},
      {Effect(EffectType::AddPropOnPropChg, {source, 1, 0, Cri, 1, 500}), "BuffEffectAddExtraPropOnPropChg"},
  };
  for (const auto& [row, name] : cases) {
    const auto buff = Give(owner, {row}, 2);
    const auto kept = CriOf(owner);
    Dispel(*buff, 1);
    EXPECT_THAT(scene.TakeErrors(),
                ElementsAre(std::string(name) + ".RemoveEffectByLayerInner Can Not Remove By Layer"));
    EXPECT_EQ(CriOf(owner), kept);
    // The conversion rule adds no critical rate of its own, so only its entry in the list shows
    // that it outlived the refused removal.
    EXPECT_EQ(Count(owner.heroPropChgList), row.effectType == ToInt(EffectType::AddPropOnPropChg) ? 1 : 0);
    Dispel(*buff);
    EXPECT_EQ(CriOf(owner), 0);
  }
}

TEST_F(DerivedPropTest, ARandomAmountIsDrawnAnewBetweenItsBounds) {
  // Bounds given high to low are put in order: 20 + 59 = 79. The rerun replaces that amount, and
  // equal bounds need no draw.
  scene.RigNextDraw(60, 59);
  const auto buff = Give(EffectType::AddPropRandom, {Cri, 80, 20});
  EXPECT_EQ(CriOf(owner), 79);
  scene.RigNextDraw(60, 0);
  Rerun(*buff);
  EXPECT_EQ(CriOf(owner), 20);
  EXPECT_EQ(scene.TakeDraws(), 2);

  Dispel(*buff);
  Give(EffectType::AddPropRandom, {Cri, 50, 50});
  EXPECT_EQ(CriOf(owner), 50);
  EXPECT_EQ(scene.TakeDraws(), 0);
}

TEST_F(DerivedPropTest, AnInterpolatedAmountFollowsTheCastersProperty) {
  // The amount runs from 10 to 410 as SpellHit goes from 0 to 1024 and is held at both ends. For
  // 1023 it is 10 + 399.6, cut to 409.
  for (const auto& [hit, expected] : {std::pair{-5, 10}, {256, 110}, {1023, 409}, {5000, 410}}) {
    Set(caster, Prop::SpellHit, hit);
    const auto buff = Give(EffectType::AddPropByOtherPropWithAddProp, {Cri, 10, 410, 9999, 1024});
    EXPECT_EQ(CriOf(owner), expected);
    Dispel(*buff);
  }
  EXPECT_EQ(CriOf(owner), 0);

  Refresh(*Give(EffectType::AddPropByOtherPropWithAddProp, {Cri, 10, 10}));
  EXPECT_EQ(CriOf(owner), 10);
}

TEST_F(DerivedPropTest, ACountedAmountIsUndoneByARefreshButNotByTheEnd) {
  // With the caster this makes six on its side, so (6 - 1) / 2 = 2 pairs give 200. The refresh
  // keeps it at 200, and the end of the buff leaves it.
  AddHeroes(5);
  const auto buff = Give(owner, {PerEnemyPair(0)});
  Refresh(*buff);
  Dispel(*buff);
  EXPECT_EQ(CriOf(owner), 200);

  Give(owner, {PerEnemyPair(150)});
  EXPECT_EQ(CriOf(owner), 350);
}

TEST_F(DerivedPropTest, AnUndoSurvivesAnEarlierRowDroppingTheBuffsCast) {
  const auto buff = Give(owner, {PerEnemyPair(0), Effect(EffectType::AddPropByOtherPropWithAddProp, {Power, 10, 10})});
  EXPECT_EQ(PropOf(owner, Prop::CriPower), 10);
  Dispel(*buff);
  EXPECT_EQ(PropOf(owner, Prop::CriPower), 0);
}

TEST_F(DerivedPropTest, GemBonusesGoToHeroesAndAtTheirRateToSummonsForGood) {
  scene.battle().initBattleData->TreasureInfoA.GemPropAtEnd.SpecialBuff = {
      {.AddForSelf = {Cri, 30}, .AddForSelfSummon = {Atk, 500}}};
  const EffectRows rows = {Effect(EffectType::OnceAddPropBySide)};
  auto& summon = scene.Summon(caster);
  auto& hired = scene.Monster({.side = BattleSide::SideA});
  auto& rival = scene.Hero({.side = BattleSide::SideB});
  for (BattleHero* hero : {&caster, &hired, &rival}) Dispel(*Give(*hero, rows));
  const auto buff = Give(summon, rows);
  // Give has already run the row once without a rate, and that run must add nothing: the rerun
  // alone brings 500 * 400 / 1000 = 200.
  buff->TransParam = MakeShared<SpellTransParam>();
  buff->TransParam->gemInfluencedRate = 400;
  Rerun(*buff);

  EXPECT_EQ(CriOf(caster), 30);
  EXPECT_EQ(CriOf(hired), 0);
  EXPECT_EQ(CriOf(rival), 0);
  EXPECT_EQ(PropOf(summon, Prop::ExtraAtk), 200);
}

TEST_F(DerivedPropTest, ASideFollowsTheLayersOfTheBuff) {
  // 5 + 10 * 3 = 35 goes to the caster, not to the buff's owner. A run with two layers left
  // replaces it by 5 + 10 * 2 = 25.
  const auto buff = Give(EffectType::DynamicBuffLayerAddProp, {1, 5, 10, Cri}, 3);
  EXPECT_EQ(CriOf(caster), 35);
  EXPECT_EQ(CriOf(owner), 0);
  Dispel(*buff, 1);
  Rerun(*buff);
  EXPECT_EQ(CriOf(caster), 25);
  Dispel(*buff);
  EXPECT_EQ(CriOf(caster), 0);
}

TEST_F(DerivedPropTest, BothSidesChangeByDirectionAndAreRestored) {
  // The caster's SpellHit of 500 gives 100 + (200 - 100) * 500 / 1000 = 150, and its attack of
  // 1000 gives 200. The direction sets the sign for each side.
  const struct {
    int32_t direction, source, enemy, ally;
  } cases[] = {{2, 0, -150, 150}, {1, 0, 150, -150}, {-1, Atk, -200, -200}, {0, 9999, 100, 100}};
  for (const auto& change : cases) {
    const auto buff =
        Give(EffectType::AllHeroAddProp, {0, Cri, Cri, 100, 200, 1000, change.source, change.direction, 1});
    Rerun(*buff);
    EXPECT_EQ(CriOf(owner), change.enemy);
    EXPECT_EQ(CriOf(caster), change.ally);
    // A hero who joins after the change never received it, so the restoration must not touch it.
    auto& latecomer = scene.Hero();
    Dispel(*buff);
    for (const BattleHero* hero : {&owner, &caster, &latecomer}) EXPECT_EQ(CriOf(*hero), 0);
  }

  const auto repeated = Give(EffectType::AllHeroAddProp, {0, Cri, 0, 100, 100});
  Rerun(*repeated);
  Dispel(*repeated);
  EXPECT_EQ(CriOf(owner), 100);
}

TEST_F(DerivedPropTest, AConversionRuleTurnsAFriendsGiftIntoAnotherProperty) {
  auto& ally = scene.Hero();
  const int32_t source = ToInt(Prop::TotalRateAtk);
  const auto rule = Give(ally, {Effect(EffectType::AddPropOnPropChg, {source, 1, 0, Cri, 1, 500})});
  Rerun(*rule);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("already exist")));
  Give(ally, {Effect(EffectType::AddProp, {source, 100})});
  EXPECT_EQ(CriOf(ally), 50);

  Dispel(*rule);
  // The first gift became 100 * 500 / 1000 = 50 and stays after the rule ends, but this second one
  // is no longer converted.
  Give(ally, {Effect(EffectType::AddProp, {source, 100})});
  EXPECT_EQ(CriOf(ally), 50);
}

TEST_F(DerivedPropTest, OverlaidRatesMultiply) {
  const auto first = Give(caster, {Effect(EffectType::MultiOverlayProp, {1, 500})}, 3);
  Give(caster, {Effect(EffectType::MultiOverlayProp, {1, 200})});
  // 1000 * 1.5 * 1.2 = 1800, where adding the rates would give 1700. The three layers of the first
  // buff do not count.
  EXPECT_EQ(PropOf(caster, Prop::Atk), 1800);
  Dispel(*first);
  EXPECT_EQ(PropOf(caster, Prop::Atk), 1200);
}

}  // namespace
}  // namespace Brask
