// Whole-world scenes: actors steering, blocking and colliding through the real navigation and physics.
#include <algorithm>

#include "battle/world/grid/grid_map.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/path/navigation_event.h"
#include "battle/world/physics/physics_world.h"
#include "battle/world/steering/steer_to_align.h"
#include "battle/world/unit/steerable_unit.h"
#include "tests/support/fixed_values.h"
#include "tests/support/log_capture.h"
#include "tests/support/world/map_scene.h"

namespace Brask {
namespace {

using Event = UnitNavigationEventMessage::Event;

constexpr Fixed64Vector3 At(double x, double z) { return {Fx(x), 0, Fx(z)}; }

double Distance(const AIMapActor& a, const AIMapActor& b) {
  return (a.WorldPos2() - b.WorldPos2()).Magnitude().AsDouble();
}

struct EventLog : IHandleMessage<UnitNavigationEventMessage> {
  void Handle(UnitNavigationEventMessage& message) override { events.push_back(message.eventCode); }
  std::vector<Event> events;
};

// A test on this fixture also fails when an error was logged. log is declared before scene, so it
// already listens while the scene is built.
class MapActorTest : public testing::Test {
 protected:
  void TearDown() override { EXPECT_THAT(log.Errors(), testing::IsEmpty()); }

  int32_t BlockedCells() const {
    int32_t blocked = 0;
    scene.game._gridMap->Apply(scene.game._gridMap->bounds(), [&](Cell& cell) { blocked += !cell.IsWalkable(1); });
    return blocked;
  }

  LogCapture log;
  MapScene scene;
};

TEST_F(MapActorTest, WalksRoundAStandingActorAndThenBlocksItsOwnCell) {
  const auto heard = MakeShared<EventLog>();
  scene.game._gameMapservices->messageBus->Subscribe<UnitNavigationEventMessage>(heard);
  auto& post = scene.Actor({.position = At(10.5, 10.5), .radius = 1});
  auto& walker = scene.Actor({.position = At(3.5, 10.5)});
  scene.Run();
  // The post has radius 1 and stands at a cell's centre, so it blocks 3 by 3 cells, and the walker
  // blocks one. A moving actor gives its cell free, which leaves 9 during the walk.
  EXPECT_EQ(BlockedCells(), 9 + 1);

  walker.MoveTo(Vec3Ref(At(17.5, 10.5)));
  scene.Run(15);
  EXPECT_EQ(BlockedCells(), 9);
  double closest = 100;
  // The nearest approach happens on the way, so the distance is taken after each frame and not
  // just at the end.
  for (int32_t frame = 0; frame < 240; ++frame) {
    scene.Run();
    closest = std::min(closest, Distance(walker, post));
  }

  EXPECT_GT(closest, 1.4);
  EXPECT_EQ(*post.WorldPos(), At(10.5, 10.5));
  EXPECT_THAT(*walker.WorldPos(), IsNear(At(17.5, 10.5), 0.3));
  EXPECT_THAT(heard->events, testing::ElementsAre(Event::DestinationReached));
  EXPECT_FALSE(walker._cell->IsWalkable(1));
}

TEST_F(MapActorTest, ActorsMeetingHeadOnSlidePastEachOther) {
  auto& east = scene.Actor({.position = At(3, 10)});
  auto& west = scene.Actor({.position = At(17, 10.2)});
  east._noBlock = west._noBlock = true;
  east.MoveTo(Vec3Ref(At(17, 10)));
  west.MoveTo(Vec3Ref(At(3, 10.2)));

  double closest = 100;
  for (int32_t frame = 0; frame < 240; ++frame) {
    scene.Run();
    closest = std::min(closest, Distance(east, west));
  }

  EXPECT_GT(closest, 0.45) << "without collisions they would pass 0.2 apart";
  EXPECT_THAT(*east.WorldPos(), IsNear(At(17, 10), 0.3));
  EXPECT_THAT(*west.WorldPos(), IsNear(At(3, 10.2), 0.3));
}

TEST_F(MapActorTest, StandingActorsSeparateOnlyInAForcedPhysicsPeriod) {
  auto& a = scene.Actor({.position = At(10, 10)});
  auto& b = scene.Actor({.position = At(10.25, 10)});
  scene.Run(30);
  EXPECT_EQ(Distance(a, b), 0.25);

  // The period counts from now. Of the next frames, at 33, 66 and 99 ms, only the first two lie
  // inside it. Just a gets a period, so a is pushed and b stays exactly where it was.
  a.ForceSetPhsicsSyncEndTime(3 * GameTime::LogicTimeOneFrameMs);
  scene.Run(2);
  const Fixed64Vector3 pushed = *a.WorldPos();
  EXPECT_LT(pushed.x, Fx(9.8));

  scene.Run(5);
  EXPECT_EQ(*a.WorldPos(), pushed) << "the frame at the end time is outside the period";
  EXPECT_EQ(*b.WorldPos(), At(10.25, 10));
}

TEST_F(MapActorTest, SpeedModesSetThePaceAndStopMoveHoldsTheActor) {
  auto& actor = scene.Actor({.position = At(10, 1), .physics = false});
  const auto speedAfter = [&](int32_t frames) {
    scene.Run(frames);
    return actor.Velocity().Magnitude().AsDouble();
  };

  actor.MoveTo(Vec3Ref(At(10, 19)));
  actor.SetToWalk(2);
  EXPECT_NEAR(speedAfter(5), 2, 1e-6);
  actor.SetToRun(6);
  // The speed has gained 100 * 0.033 = 3.3 and is 5.3 here. One more frame would take it past 6,
  // where it is capped. The charge gains 6.6 in the same way and reaches 12.6, still short of 20.
  EXPECT_NEAR(speedAfter(2), 2 + 100 * 0.033, 1e-6);
  EXPECT_NEAR(speedAfter(1), 6, 1e-6);
  actor.SetToCharge(20);
  EXPECT_NEAR(speedAfter(2), 6 + 200 * 0.033, 1e-6);

  actor.StopMove(true);
  const Fixed64Vector3 stoppedAt = *actor.WorldPos();
  EXPECT_EQ(speedAfter(10), 0);
  EXPECT_EQ(*actor.WorldPos(), stoppedAt);
  EXPECT_EQ(BlockedCells(), 0) << "without physics there is no obstacle";

  actor.MoveTo(Vec3Ref(At(10, 19)));
  EXPECT_GT(speedAfter(1), 0);
}

TEST_F(MapActorTest, ATeleportSharesTheVectorUntilTheEndOfTheFrame) {
  auto& a = scene.Actor({.position = At(2, 2)});
  auto& b = scene.Actor({.position = At(8, 8)});
  const Vec3Ref spot(At(5, 5));
  a.ForceSetPosition(spot);
  b.ForceSetPosition(spot);

  // Both actors hold spot itself and not a copy, so a write through a shows in b at once. The
  // physics body took the values at the teleport and keeps 5.
  a.WorldPos()->x = 6;
  EXPECT_EQ(b.GetPosXInt(), 6000);
  EXPECT_EQ(a._physicsBody->Position(), Fixed64Vector2(5, 5));

  scene.Run();
  // After the frame a has a vector of its own, so this write reaches neither b nor spot.
  a.WorldPos()->x = 7;
  EXPECT_EQ(b.GetPosXInt(), 6000);
  EXPECT_EQ(spot->x, 6);
}

TEST_F(MapActorTest, AForcedStepCountsTwiceWithoutABody) {
  auto& solid = scene.Actor({.position = At(2, 2)});
  auto& ghost = scene.Actor({.position = At(2, 8), .physics = false});
  // The step is 2 * 0.5 = 1. The actor with a body goes from x 2 to 3, the one without to 4.
  for (auto* actor : scene.actors) actor->ForceSetPosition(At(2, 0), Fixed64::Half);

  EXPECT_EQ(*solid.WorldPos(), At(3, 2));
  EXPECT_EQ(*ghost.WorldPos(), At(4, 8));
}

TEST_F(MapActorTest, TurningNormalisesTheTargetDirectionAgain) {
  auto& actor = scene.Actor({.position = At(5, 5)});
  actor.SetFacing(90);
  actor.SetAlignWithTarget(At(5, 15));
  const Vec3Ref direction = actor._steerUnit->AlignWithTarget()->targetOrientation;
  // In raw form 1 is 0x100000000. The first normalisation ends 4 units above it. The next frame
  // normalises the same vector in place and ends 1 unit below, so a step added or left out would
  // show in these bits.
  EXPECT_EQ(direction->z, Raw(0x100000004));

  scene.Run();
  EXPECT_EQ(direction->z, Raw(0xFFFFFFFF));
  scene.Run(30);
  EXPECT_LT(actor.Facing(), 5);

  // An invalid target must still be recognisable as invalid and not come out as some real
  // direction.
  actor.SetAlignWithTarget(Fixed64Vector3::InvalidValue);
  EXPECT_FALSE(actor._steerUnit->AlignWithTarget()->targetOrientation->IsValidValue());
}

TEST_F(MapActorTest, ARebuiltActorBlocksNothingUntilItHasMoved) {
  auto& actor = scene.Actor({.position = At(5.5, 5.5)});
  scene.Run();
  actor.MoveTo(Vec3Ref(At(15, 15)));  // Still queued when its unit is gone.

  actor.RemoveAndDestroy();
  EXPECT_FALSE(actor.IsInMap());
  EXPECT_THAT(scene.game._physicsWorld->Bodies(), testing::IsEmpty());
  EXPECT_EQ(BlockedCells(), 0);

  actor.CreateSteerableUnit(true, actor.WorldPos(), 0);
  // The order queued above belonged to the old unit and must not move the new one.
  scene.Run(10);
  EXPECT_EQ(*actor.WorldPos(), At(5.5, 5.5));
  EXPECT_EQ(BlockedCells(), 0);

  actor.ForceSetPosition(Vec3Ref(At(6.5, 5.5)));
  scene.Run();
  EXPECT_EQ(BlockedCells(), 1);
}

// Two ranks of twelve change sides through a gap in a wall; one actor dies and one is rebuilt on the way.
class Crowd {
 public:
  Crowd() {
    for (int32_t i = 0; i < 24; ++i) {
      // Even actors start at z 35 and odd ones at z 5, in twelve columns from x 2 to 24. Radius
      // and speed cycle with i, so the actors are not all alike.
      auto& actor =
          scene_.Actor({.position = At(2 + 2 * (i / 2), i % 2 ? 5 : 35), .radius = Fx(0.375 + i % 3 * 0.125)});
      actor.SetToRun(4 + i % 4);
    }
  }

  // Every actor's raw position and facing after the frame.
  std::vector<int64_t> Step() {
    const int32_t frame = scene_.game.GetLogicFrame();
    if (frame == 70) scene_.actors[3]->RemoveAndDestroy();
    if (frame == 90) {
      scene_.actors[8]->RemoveAndDestroy();
      scene_.actors[8]->CreateSteerableUnit(true, scene_.actors[8]->WorldPos(), 0);
    }
    // Orders are spread out: actor i gets one in frame i and again every 60 frames. Actor 8,
    // rebuilt in frame 90, so waits until frame 128 for its next one. The target mirrors the
    // start: column x 2 goes to x 26 on the other side.
    for (int32_t i = frame % 60; i < Count(scene_.actors); i += 60) {
      if (scene_.actors[i]->IsInMap()) scene_.actors[i]->MoveTo(Vec3Ref(At(26 - 2 * (i / 2), i % 2 ? 35 : 5)));
    }
    scene_.Run();

    std::vector<int64_t> state;
    // Removed actors are listed too, so a state always has 24 * 3 = 72 values. Raw values let a
    // difference of a single bit show.
    for (const auto* actor : scene_.actors) {
      const Fixed64Vector2 position = actor->WorldPos2();
      state.insert(state.end(), {position.x.RawValue(), position.y.RawValue(), actor->Facing()});
    }
    return state;
  }

  int32_t Crossed() const {
    int32_t crossed = 0;
    // An odd actor has crossed when it is above z 20, an even one when it is not. An actor that
    // died counts where it was left.
    for (int32_t i = 0; i < Count(scene_.actors); ++i)
      crossed += (scene_.actors[i]->WorldPos()->z > 20) == (i % 2 == 1);
    return crossed;
  }

 private:
  // Static, because it runs while scene_ is still being initialised. The two blocks leave a gap
  // from x 10 to 18.
  static FlatGrid WalledField() {
    FlatGrid grid = MapScene::Field(28, 40);
    grid.blocked = {RectangleXZ::MinMaxRect(0, 19, 10, 21), RectangleXZ::MinMaxRect(18, 19, 28, 21)};
    return grid;
  }

  MapScene scene_{WalledField()};
};

TEST_F(MapActorTest, ACrowdGivesTheSameBitsInEveryFrameOfEveryRun) {
  // Both worlds live at once and are stepped in turn, so state shared between them could show as a
  // difference.
  Crowd first;
  Crowd second;
  uint64_t digest = 0;
  for (int32_t frame = 0; frame < 400; ++frame) {
    const auto state = first.Step();
    ASSERT_EQ(state, second.Step()) << "frame " << frame;
    // Each value is mixed into the result so far, so order counts as well as content. Unsigned
    // arithmetic wraps round, which is well defined and the same on each platform.
    for (const int64_t value : state) digest = (digest ^ static_cast<uint64_t>(value)) * 0x100000001B3 + (digest >> 32);
  }

  EXPECT_GE(first.Crossed(), 20);
  // Recorded: it shows that no compiler, optimisation level or change has moved a bit, not that the bits are right.
  EXPECT_EQ(digest, 0xC499EED9674BDEBDu);
}

}  // namespace
}  // namespace Brask
