/*
 * Checks effects that move or copy property values between the owner and the caster, or from a
 * creator to its summon: stealing, sucking, converting, sharing, forbidding and snapshots. The
 * tests look at the values after a buff has run, run again or ended. Some transfers are undone by
 * that end and others last, and the expected values tell which.
 */
#include "tests/battle/buff/effect/derived/prop_effect_test.h"

namespace Brask {
namespace {

class PropTransferTest : public PropEffectTest {};

TEST_F(PropTransferTest, ATheftTakesWhatIsThereOnceAndGivesItBack) {
  Set(owner, Prop::CriRate, 70);
  // Only the 70 that exist can be taken, although 100 are asked for. A second run is refused and
  // logged, so the caster does not gain twice.
  const auto buff = Give(EffectType::StealProp, {Cri, 100});
  Rerun(*buff);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("already exec")));
  EXPECT_EQ(CriOf(owner), 0);
  EXPECT_EQ(CriOf(caster), 70);

  Dispel(*buff);
  EXPECT_EQ(CriOf(owner), 70);
  EXPECT_EQ(CriOf(caster), 0);
}

TEST_F(PropTransferTest, AThiefOfHitPointsReturnsOnlyWhatItHadRoomFor) {
  // There is room for only 30 below the maximum of 2000. On return the caster gives up those 30,
  // not 100, while the owner gets its full 100 back.
  Set(caster, Prop::Hp, 1970);
  const auto buff = Give(EffectType::StealProp, {ToInt(Prop::Hp), 100});
  EXPECT_EQ(HpOf(owner), 9900);
  Dispel(*buff);
  EXPECT_EQ(HpOf(owner), 10000);
  EXPECT_EQ(HpOf(caster), 1970);
}

TEST_F(PropTransferTest, StolenMaximumHitPointsStayStolen) {
  // A tenth of 10000 is 1000, limited to 400. This row also raises the caster's current hit
  // points, unlike the shorter one, which takes 960 of 9600 and adds to the maximum alone.
  Dispel(*Give(EffectType::StealTargetProp, {0, 100, 1, 400, 1}));
  EXPECT_EQ(PropOf(owner, Prop::HpMax), 9600);
  EXPECT_EQ(HpOf(caster), 2400);

  Give(EffectType::StealTargetProp, {0, 100});
  EXPECT_EQ(PropOf(caster, Prop::HpMax), 3360);
  EXPECT_EQ(HpOf(caster), 2400);
}

TEST_F(PropTransferTest, SuckingAddsUpAndEachHalfCanBeMadeToLast) {
  // The case that keeps the gain has to come last: the caster's extra 200 would break the 1200
  // expected from a later case.
  const struct {
    int32_t keepLoss, keepGain, ownerAtk, casterAtk;
  } cases[] = {{0, 0, 1000, 0}, {1, 0, 800, 0}, {0, 1, 1000, 200}};
  for (const auto& after : cases) {
    auto& victim = scene.Monster({.atk = 1000});
    const auto buff = Give(victim, {Effect(EffectType::SuckProp, {1, 100}),
                                    Effect(EffectType::SuckPropForever, {after.keepLoss, after.keepGain})});
    Rerun(*buff);
    EXPECT_EQ(PropOf(victim, Prop::Atk), 800);
    EXPECT_EQ(PropOf(caster, Prop::Atk), 1200);

    Dispel(*buff);
    EXPECT_EQ(PropOf(victim, Prop::Atk), after.ownerAtk);
    EXPECT_EQ(PropOf(caster, Prop::ExtraAtk), after.casterAtk);
  }
}

TEST_F(PropTransferTest, AConversionIsRedoneFromTheUnchangedValueAndScaledByThePropertyId) {
  Set(owner, Prop::CriRate, 2000);
  const auto loss = Give(EffectType::ConvProp, {Cri, -250, Power});
  Rerun(*loss);
  // Two runs still take 250 thousandths of the original 2000 once. Starting from 1500 would leave
  // 1125.
  EXPECT_EQ(CriOf(owner), 1500);
  EXPECT_EQ(PropOf(caster, Prop::CriPower), 0);
  Dispel(*loss);

  const auto gain = Give(EffectType::ConvProp, {Cri, 500, Power});
  Rerun(*gain);
  EXPECT_EQ(CriOf(owner), 2000);
  EXPECT_EQ(PropOf(caster, Prop::CriPower), 130);
  Dispel(*gain);
  EXPECT_EQ(PropOf(caster, Prop::CriPower), 0);
}

TEST_F(PropTransferTest, ASummonFollowsItsCreatorAtEachRefresh) {
  auto& summon = scene.Summon(caster);
  const auto buff = Give(summon, {Effect(EffectType::SummonLerpPropFromCreator, {Hit, 500, 0, Atk, 300, 1})});
  EXPECT_EQ(PropOf(summon, Prop::SpellHit), 250);
  EXPECT_EQ(PropOf(summon, Prop::Atk), 300);

  Set(caster, Prop::SpellHit, 100);
  Refresh(*buff);
  Dispel(*buff);
  // The refresh replaces the 250 by 100 * 500 / 1000 = 50, and the end of the buff leaves it.
  EXPECT_EQ(PropOf(summon, Prop::SpellHit), 50);
}

TEST_F(PropTransferTest, AForbiddenPropertyReturnsWithTheFirstBuffToEnd) {
  Set(owner, Prop::CriRate, 70);
  Give(EffectType::BuffOwnerCannotOwnProp, {0, Cri});
  const auto second = Give(EffectType::BuffOwnerCannotOwnProp, {Cri, Cri});
  BattleHeroExt::AddProp(owner, Prop::CriRate, 5);
  EXPECT_EQ(CriOf(owner), 0);
  Dispel(*second);
  // The first forbidding buff is still there, yet the old 70 returns. The 5 added meanwhile is
  // lost.
  EXPECT_EQ(CriOf(owner), 70);
}

TEST_F(PropTransferTest, SharesOfTheCasterAreTruncatedInFloatingPointAddUpAndAreUndone) {
  Set(caster, Prop::CriRate, 100);
  const auto buff = Give(EffectType::BuffOwnerExtendsCasterProp, {Cri, 290, 9999, 1000, Atk, 100});
  // 0.29 * 100 falls just short of 29 in floating point and is cut to 28. The pair with 9999 adds
  // nothing, and each run adds another 100 attack.
  EXPECT_EQ(CriOf(owner), 28);
  Rerun(*buff);
  EXPECT_EQ(PropOf(owner, Prop::Atk), 1350);

  Dispel(*buff);
  EXPECT_EQ(CriOf(owner), 0);
  EXPECT_EQ(PropOf(owner, Prop::Atk), 1150);
}

TEST_F(PropTransferTest, ASnapshotStandsInForTheCasterWhileItsBuffLasts) {
  Set(owner, Prop::SpellHit, 40);
  const auto snapshot = Give(EffectType::CopyBuffOwnerPropNow, {});
  Set(owner, Prop::SpellHit, 0);
  Give(EffectType::BuffOwnerExtendsCasterProp, {-1, 0, Hit, 1000});
  EXPECT_EQ(PropOf(owner, Prop::SpellHit), 40);

  Dispel(*snapshot);
  Give(EffectType::BuffOwnerExtendsCasterProp, {-1, 0, Hit, 1000});
  // The earlier 40 came from the snapshot. Now the caster's own 500 is added, making 540.
  EXPECT_EQ(PropOf(owner, Prop::SpellHit), 540);
}

TEST_F(PropTransferTest, BadRowsAreLoggedAndChangeNothing) {
  auto& summon = scene.Summon(caster);
  const auto before = summon.prop.m_Prop;
  const std::pair<NewSpellEffectDesc, const char*> cases[] = {
      {Effect(EffectType::SuckProp, {3, 100}), "error prop param:3"},
      {Effect(EffectType::SuckProp, {1, 0}), "error value param:0"},
      {Effect(EffectType::RelativeProp, {21}), "invalid param1 21"},
      {Effect(EffectType::SummonLerpPropFromCreator, {Cri, 0, 0, 371}), "PropID:371"},
      {Effect(EffectType::AddPropByOtherPropWithAddProp, {371, 5, 5}), "not is CsPropID"},
      {Effect(EffectType::AddPropByHpMaxLose, {0}), "BuffEffectAddPropByTargetLossHpMaxRate.DoEffectInner"},
  };
  for (const auto& [row, error] : cases) {
    Dispel(*Give(summon, {row}));
    EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr(error)));
  }
  EXPECT_EQ(summon.prop.m_Prop, before);
}

}  // namespace
}  // namespace Brask
