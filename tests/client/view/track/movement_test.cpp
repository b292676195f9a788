/*
 * Checks movement along tracks and curves: a track that grows and shrinks around a walker, arcs,
 * flights, followers, a ground that projects itself, and the drawn battle lines. Each test puts
 * the component it needs on the fixture's object or on one beside it, then moves it with Step or
 * with direct calls. Expected positions follow from simple geometry, such as ten-unit segments and
 * quarter circles. Checks for removed objects come after a Step.
 */
#include "client/view/track/battle_line_renderer.h"
#include "client/view/track/bezier.h"
#include "client/view/track/followers.h"
#include "client/view/track/track_manager.h"
#include "tests/support/platform/engine_test.h"

namespace Brask {
namespace {

using namespace Engine;

class MovementTest : public EngineTest {
 protected:
  // Ten units straight ahead, with a lamp that lights when it is walked on.
  static TrackSegment& Straight(const char* name) {
    // The segment is a template from which the track makes its own copies, so tests look at the
    // copies in segments() and not at this object.
    auto& segment = SceneObject::CreateTemplate(name).AddComponent<LineTrackSegment>();
    segment.pathParent = SceneObject::Create("path", &segment.transform()).transform();
    for (const float z : {0.0f, 10.0f})
      SceneObject::Create("point", segment.pathParent).transform().SetPosition({0, 0, z});
    segment.conditionalDecorations = {SceneObject::Create("lamp", &segment.transform())};
    // The lamp starts dark so that a lit one can only be the track's doing.
    segment.conditionalDecorations[0]->SetActive(false);
    return segment;
  }

  // Each call adds another TrackManager to the same object, so the arc test ends up with two of
  // them, one for each direction.
  TrackManager& BeginTrack(std::vector<ThemeZone> zones) {
    auto& theme = Create<ThemeData>();
    theme.zones = std::move(zones);
    auto& track = object.AddComponent<TrackManager>();
    track.Begin(theme, 0);
    return track;
  }

  SceneObject& object = SceneObject::Create("object");
  Transform& transform = object.transform();
  Transform& other = SceneObject::Create("other").transform();
};

TEST_F(MovementTest, TheTrackGrowsAheadAndIsRemovedBehind) {
  // The zones' lengths are 15 and 1000, so the change from a and b to c is due once 15 units have
  // been walked.
  TrackManager& track = BeginTrack({{15, {Straight("a"), Straight("b")}}, {1000, {Straight("c")}}});
  track.segmentRemovalDistance = 30;
  const auto isLit = [&](int index) { return track.segments()[index]->conditionalDecorations[0]->activeSelf(); };
  track.UpdateMovement(0);
  ASSERT_EQ(track.segments().size(), 10u);
  // No two neighbours share a name, so the ten segments come from the first zone even though they
  // reach to 100. The zone follows the distance walked, not the place where a segment is put.
  for (int i = 1; i < 10; ++i) EXPECT_NE(track.segments()[i]->name(), track.segments()[i - 1]->name());
  EXPECT_TRUE(isLit(0) && !isLit(1));
  EXPECT_THAT(track.GetFuturePointInWorldUnit(35).position, IsCloseTo(Vec3(0, 0, 35)));
  // Ten segments of ten units end at 100, and a request beyond that gives the end of the track.
  EXPECT_THAT(track.GetFuturePointInWorldUnit(500).position, IsCloseTo(Vec3(0, 0, 100)));

  const Handle<TrackSegment> first = track.currentSegment();
  track.UpdateMovement(25);
  // One update crosses at most one segment border: 25 - 10 leaves 15, more than the next segment's
  // own length. The update by 0 that follows lets the track deal with the rest.
  EXPECT_EQ(track.currentSegmentDistance(), 15);
  track.UpdateMovement(0);
  Step();
  EXPECT_EQ(track.segments().back()->name(), "c");
  track.Recenter();
  // Recentring makes the place reached the origin, so the start of the first segment lies 25 units
  // behind it.
  EXPECT_THAT(first->transform().position(), IsCloseTo(Vec3(0, 0, -25)));

  // The first segment now starts 25 + 6 = 31 units back, just past the removal distance of 30.
  track.UpdateMovement(6);
  Step();
  EXPECT_FALSE(first);
  track.End();
  Step();
  // The segments are children of the manager's object, so no child may be left after End.
  EXPECT_EQ(transform.childCount(), 0);
}

TEST_F(MovementTest, ArcsJoinIntoACircle) {
  for (const bool clockwise : {false, true}) {
    auto& arc = SceneObject::CreateTemplate("arc").AddComponent<SplineTrackSegment>();
    arc.isClockwise = clockwise;
    arc.centerDirection = clockwise ? SplineTrackSegment::Direction::Right : SplineTrackSegment::Direction::Left;
    TrackManager& track = BeginTrack({{1000, {arc}}});
    track.UpdateMovement(0);

    // A quarter of a circle with radius 10 is 10 * pi / 2 long.
    EXPECT_FLOAT_EQ(track.currentSegment().worldLength(), 15.707964f);
    // Two quarters make a half circle, so the end of the second lies one diameter, 20, to the side
    // and faces back.
    const TrackPoint half = track.segments()[1]->GetPointAt(1);
    EXPECT_THAT(half.position, IsCloseTo(Vec3(clockwise ? 20 : -20, 0, 0)));
    EXPECT_THAT(half.rotation * kForward, IsCloseTo(kBack));
  }
}

TEST_F(MovementTest, AFlightArcsToItsTargetWhateverTheParentsScale) {
  transform.SetLocalScale(Vec3(3));
  other.SetPosition({0, 0, 8});
  auto& flight = SceneObject::Create("arrow", &transform).AddComponent<BezierController>();
  flight.p1 = flight.p2 = kUp;
  flight.totalTime = 1;
  flight.SetTargetTrans(other);
  // A position given before the flight begins gives way to the target transform, while the one
  // given halfway does move the end.
  flight.SetTargetPos({99, 0, 0});

  StepFrames(2, 0.5f);
  // The control points are offsets from their own ends, scaled by the distance of 8: (0, 8, 0) and
  // (0, 8, 8). Halfway the height is 2 * 3/8 * 8 = 6 and z is 3/8 * 8 + 1/8 * 8 = 4. The parent's
  // scale of 3 must not enter into it.
  EXPECT_THAT(flight.transform().position(), IsCloseTo(Vec3(0, 6, 4)));
  // The arrow faces along the way it has just moved, from the origin to here; the curve itself is
  // level at its middle.
  EXPECT_THAT(flight.transform().forward(), IsCloseTo(Normalized(Vec3(0, 6, 4))));
  flight.SetTargetPos({1, 0, 0});
  Step(0.5f);
  EXPECT_THAT(flight.transform().position(), IsCloseTo(Vec3(1, 0, 0)));
  EXPECT_EQ(transform.localScale(), Vec3(3));

  // The curve stays at 2, which takes the time past 1. It has to stop there, or the point would
  // overshoot the end.
  const Bezier doubled{{}, {}, {}, kUp, Curve::Line(0, 2, 1, 2)};
  EXPECT_EQ(doubled.GetPointAtTime(0.75f), kUp);
}

TEST_F(MovementTest, FollowersKeepUpOnTheirOwnAxes) {
  other.SetPosition({3, 4, 35});
  other.object().AddComponent<Camera>().fieldOfView = 20;
  const Camera& camera = object.AddComponent<Camera>();
  auto& follow = object.AddComponent<SimpleFollow>();
  follow.target = other;
  follow.followAxis = FollowAxis::X | FollowAxis::Z;
  follow.followOffset = Vec3(1);
  auto& ground = SceneObject::Create("ground").AddComponent<GroundFollow>();
  ground.cam = other;
  ground.offsetZ = {-10, 10, 20, 1};
  ground.offsetX = {-1, 1, 2, 0.1f};

  Step();
  // Only x and z follow, each with an offset of 1, so y stays at 0 although the target is at 4.
  EXPECT_EQ(transform.position(), Vec3(4, 0, 36));
  EXPECT_EQ(camera.fieldOfView, 20);
  // Two shifts of 20 bring z to 40, which leaves the camera at -5, between -10 and 10. The camera
  // is also 3 away in x, but that does not count until the next frame.
  EXPECT_EQ(ground.transform().position(), Vec3(0, 0, 40));
  Step();
  EXPECT_EQ(ground.transform().position(), Vec3(2, 0, 40)) << "the window narrows as the ground comes near";
}

TEST_F(MovementTest, TheGroundsRowsProjectAsTheCameraDoes) {
  Material& material = Create<Material>(nullptr);
  object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  other.SetPosition({1, 5, -9});
  Camera& camera = other.object().AddComponent<Camera>();
  object.AddComponent<BossMoveGround>().viewCamera = camera;

  Step();

  const Vec4 point(2, 1, 3, 1);
  const auto row = [&](const char* name) { return glm::dot(material.GetVector(name), point); };
  // The rows give x, y and w before the perspective division. Dividing by w gives -1 to 1, and
  // half of that plus 0.5 gives the viewport's 0 to 1.
  EXPECT_THAT(Vec2(row("_ViewMatU"), row("_ViewMatV")) / row("_ViewMatW") * 0.5f + 0.5f,
              IsCloseTo(Vec2(camera.WorldToViewportPoint(point))));
  EXPECT_EQ(material.GetVector("_CameraInitialPos"), Vec4(1, 5, -9, 0));
}

TEST_F(MovementTest, ShortAndFallingLinesGetFlatterArcs) {
  // The object is moved away from the origin to show that the points are not shifted by its
  // position.
  transform.SetPosition({7, 7, 7});
  const auto& drawn = object.AddComponent<LineRenderer>();
  object.AddComponent<SmoothPath>();
  auto& line = object.AddComponent<BattleLineRenderer>();
  // From the origin: the end, and the middle of the arc.
  const std::pair<Vec3, Vec3> cases[] = {
      {{0, 0, 8}, {0, 1, 4}}, {{0, 0, 2}, {0, 0.5f, 1}}, {{0, -8, 0}, {0, -4, 0}}, {{0, 0, 0}, {0, -4, 0}}};
  for (const auto& [end, middle] : cases) {
    line.DrawParabola({}, end, 1);
    ASSERT_EQ(drawn.points.size(), 11u);
    // Index 5 is the middle of eleven points.
    EXPECT_THAT(drawn.points[5], IsCloseTo(middle));
  }
}

TEST_F(MovementTest, TheFlowRunsDownAndRestartsAfterItsWait) {
  auto& drawn = object.AddComponent<LineRenderer>();
  drawn.SetSharedMaterial(Create<Material>(nullptr));
  auto& line = object.AddComponent<BattleLineRenderer>();

  line.SetFlowAnimation(0.75f);
  // From the second frame the value falls by a third per half second, and in place of reaching 0
  // it is back at 1.
  for (const float z : {1.5f, 1.0f, 2 / 3.0f, 1 / 3.0f, 1.0f}) {
    Step(0.5f);
    EXPECT_FLOAT_EQ(drawn.sharedMaterial()->GetVector("_UV").z, z);
  }
  line.StopFlowAnimation(0.5f);
  // A frame passes after the stop to show that the animation no longer overwrites the 0.5 it was
  // given.
  Step();

  EXPECT_EQ(drawn.sharedMaterial()->GetVector("_UV"), Vec4(0.1f, 1, 0.5f, 0));
}

}  // namespace
}  // namespace Brask
