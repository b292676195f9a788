#include "battle/buff/effect/special_space.h"

#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

class SpecialSpaceEffectTest : public BuffTest {
 protected:
  static constexpr int32_t kCenterZ = 20000;

  // Around (10000, 20000): a circle of radius 5000, or a rectangle of 5000 along x and 2000 along z.
  static NewSpellEffectDesc Space(int32_t kind = 1, int32_t shape = 1) {
    return Effect(EffectType::SpecialSpace, {kind, shape, 0, 10000, kCenterZ, 5000, 2000});
  }

  // Where the mover gets on its way to (10000, z), with the map's rounding to thousandths.
  int32_t ReachedZ(BattleHero& mover, int32_t z) {
    const Vec3Ref wanted(Fixed64Vector3(10, 0, Fixed64::FromThousandths(z)));
    const Vec3Ref reached = BuffEffectSpecialSpace::GetSpaceBorderWithType(mover, wanted);
    EXPECT_EQ(reached->x.AsThousandths(), 10000);
    return reached->z.AsThousandths();
  }

  BattleHero& keeper = scene.Hero({.x = 10000, .z = kCenterZ});
};

TEST_F(SpecialSpaceEffectTest, HostileBodiesStopWhereTheyWouldNoLongerBeWhollyOutside) {
  const struct {
    bool hostile;
    int32_t kind, shape, startZ, wantedZ, reachedZ;
  } cases[] = {
      // Stepping back by 500 from the centre: 15500 is 4500 from it, which a body of 500 still fills.
      {true, 1, 1, 10000, 20000, 15000},
      {true, 1, 1, 18000, 30000, 30000},  // Inside already: out freely.
      {false, 1, 1, 10000, 20000, 20000},
      {true, 2, 1, 10000, 20000, 20000},  // This kind holds nobody.
      {true, 1, 3, 10000, 20000, 20000},  // Nor does an unknown shape.
      // 800 short: a single candidate, 300 from the mover, which lies outside.
      {true, 1, 1, 15000, 15800, 15300},
      // 400 short: no candidate at all, so the mover stays.
      {true, 1, 1, 15250, 15650, 15250},
      // A rectangle only has to be touched: its edge is at 19000, so a body at 18500 touches it and 18000 does not.
      {true, 1, 2, 10000, 20000, 18000},
  };
  for (const auto& move : cases) {
    const auto space = scene.Buff(keeper, {}, {Space(move.kind, move.shape)});
    BattleHero& mover =
        move.hostile ? scene.Monster({.x = 10000, .z = move.startZ}) : scene.Hero({.x = 10000, .z = move.startZ});
    EXPECT_NEAR(ReachedZ(mover, move.wantedZ), move.reachedZ, 2) << move.startZ << " to " << move.wantedZ;
    Dispel(*space);
  }
}

TEST_F(SpecialSpaceEffectTest, TheFirstBuffOfAnIdOpensTheSpaceAndTheFirstToEndClosesIt) {
  AddBuffRow({.id = 40}, {Space()});
  auto& intruder = scene.Monster({.x = 10000, .z = 10000});
  const auto first = scene.AddBuff(keeper, 40);
  const auto second = scene.AddBuff(scene.Hero({.x = 2000, .z = 2000}), 40);
  EXPECT_EQ(ReachedZ(intruder, 20000), 15000);

  Dispel(*first);
  EXPECT_EQ(ReachedZ(intruder, 20000), 20000);
  Dispel(*second);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("this buff.DescId:40 ,specialSpaceMap Not Found!")));
}

TEST_F(SpecialSpaceEffectTest, ADeadKeeperHoldsNobody) {
  const auto space = scene.Buff(keeper, {}, {Space()});
  auto& intruder = scene.Monster({.x = 10000, .z = 10000});
  scene.Kill(keeper);
  ASSERT_TRUE(scene.battle().specialSpaceMap.Contains(space->DescId));
  EXPECT_EQ(ReachedZ(intruder, 20000), 20000);
}

TEST_F(SpecialSpaceEffectTest, AHostileLineIsReportedWhereTheMoverWantsToGoAndItStillGoes) {
  // Through the keeper, across its facing along +z: from x 8000 to 12000, as the half length counts whole units.
  const auto line = scene.Buff(keeper, {}, {Effect(EffectType::LineDmgAndBreakSomeSpell, {0, 2900})});
  auto& intruder = scene.Monster({.x = 10000, .z = 10000});
  auto& ally = scene.Hero({.x = 10000, .z = 10000});
  const auto heardByIntruder = Listen(intruder, Event::OnSpecialLine, line->DescId);
  const auto heardByAlly = Listen(ally, Event::OnSpecialLine);

  const struct { int32_t wantedZ, heard; } cases[] = {{20000, 1}, {20375, 2}, {20625, 2}, {kCenterZ, 3}};
  for (const auto& move : cases) {
    EXPECT_EQ(ReachedZ(intruder, move.wantedZ), move.wantedZ);
    EXPECT_EQ(heardByIntruder->execCount, move.heard) << move.wantedZ;
  }
  EXPECT_EQ(ReachedZ(ally, kCenterZ), kCenterZ);
  EXPECT_EQ(heardByAlly->execCount, 0);

  // Past an end of the segment a body does not count, even one that covers the end.
  auto& wide = scene.Monster({.x = 12250, .z = 10000});
  const auto heardWide = Listen(wide, Event::OnSpecialLine);
  const Vec3Ref pastTheEnd(Fixed64Vector3(Fixed64::FromThousandths(12250), 0, kCenterZ / 1000));
  BuffEffectSpecialSpace::GetSpaceBorderWithType(wide, pastTheEnd);
  EXPECT_EQ(heardWide->execCount, 0);
}

}  // namespace
}  // namespace Brask
