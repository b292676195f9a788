/*
 * Places bodies in a world and checks what its queries report for points, circles, rays, swept
 * circles, past ticks and explosions, with the expected values worked out from the geometry.
 * Bodies are compared by address, so a query has to return the very object that was added. The
 * last test leaves the world aside and drives the broadphase tree alone through random removals
 * and moves, where it compares each answer with a check of all bodies.
 */
#include <map>
#include <random>

#include "core/base/error.h"
#include "core/containers/list.h"
#include "tests/support/world/physics_values.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using PhysicsQueryTest = PhysicsTest;

TEST_F(PhysicsQueryTest, PointsAndCirclesFindStaticBodiesFirst) {
  auto& ball = Dynamic(Circle(2, 1));
  auto& box = Static(Box(0, 0, 2, 2));

  EXPECT_THAT(world.QueryPoint(Xy(1.5, 1)), ElementsAre(&box, &ball));
  EXPECT_THAT(world.QueryPoint(Xy(1.5, 1), PhysicsWorld::FilterStatic), ElementsAre(&ball));
  EXPECT_THAT(world.QueryPoint(Xy(1.5, 1), PhysicsWorld::FilterExcept(ball)), ElementsAre(&box));
  // Inside the ball's bounding box but about 1.27 from its centre, so the exact shape has to be
  // tested too.
  EXPECT_THAT(world.QueryPoint(Xy(2.9, 1.9)), IsEmpty());

  EXPECT_THAT(world.QueryCircle(Xy(-0.9, 1), 1), ElementsAre(&box));
  // The corner at the origin is about 0.85 away here and about 1.13 in the next case, on either
  // side of the radius 1.
  EXPECT_THAT(world.QueryCircle(Xy(-0.6, -0.6), 1), ElementsAre(&box));
  EXPECT_THAT(world.QueryCircle(Xy(-0.8, -0.8), 1), IsEmpty());
  EXPECT_THROW(world.QueryPoint({}, {}, -1), ArgumentError);
}

TEST_F(PhysicsQueryTest, ARayKeepsTheNearestHitWithItsNormalInWorldSpace) {
  auto& far = Static(Box(8, 0, 10, 20));
  auto& near = Dynamic(Circle(3, 4));
  // The turned body makes a normal left in its local space come out wrong.
  near.Set(near.Position(), 1);
  const PhysicsRayCast ray(Xy(0, 0), Xy(12, 16));

  PhysicsRayResult result;
  ASSERT_TRUE(world.RayCast(ray, result, PhysicsUtil::Filter_StaticOnly));
  EXPECT_EQ(result.Body(), &far);
  EXPECT_THAT(result.ComputePoint(ray), IsAbout(8, 32.0 / 3));
  EXPECT_THAT(result.normal, IsAbout(-1, 0));

  // The result still holds the hit on the box at a distance of about 13.3, and the nearer circle
  // has to replace it.
  ASSERT_TRUE(world.RayCast(ray, result));
  EXPECT_EQ(result.Body(), &near);
  EXPECT_THAT(result.distance, IsAbout(4));
  EXPECT_THAT(result.normal, IsAbout(-0.6, -0.8));

  // The first ray is 2.5 long and ends before the circle's edge at 4. The second points away from
  // both bodies.
  for (const auto& miss : {PhysicsRayCast(Xy(0, 0), Xy(1.5, 2)), PhysicsRayCast(Xy(0, 0), Xy(-3, -4))}) {
    result.Reset();
    EXPECT_FALSE(world.RayCast(miss, result));
  }
  for (const auto inside : {Xy(3, 4), Xy(9, 1)}) {
    result.Reset();
    world.RayCast({inside, Xy(30, 30)}, result);
    EXPECT_TRUE(result.IsContained());
  }
}

TEST_F(PhysicsQueryTest, ASweptCircleStopsOneRadiusShort) {
  Static(Box(4, 0, 6, 10));
  Static(Circle(-6, -8));
  const auto distanceOf = [&](Fixed64Vector2 from, Fixed64Vector2 to) {
    PhysicsRayResult result;
    // A hit at the very start has distance 0, so a miss needs a value of its own.
    return world.CircleCast({from, to}, 1, result) ? result.distance : -1;
  };

  // The centre stops at x = 4 - 1 = 3, which the direction 0.6, 0.8 reaches after 5.
  EXPECT_THAT(distanceOf(Xy(0, 0), Xy(6, 8)), IsAbout(5)) << "a face";
  // The corner 4,0 lies straight ahead at a distance of 5, less the radius.
  EXPECT_THAT(distanceOf(Xy(1, -4), Xy(7, 4)), IsAbout(4)) << "a corner";
  EXPECT_THAT(distanceOf(Xy(0, 0), Xy(-6, -8)), IsAbout(8)) << "a circle";
  EXPECT_EQ(distanceOf(Xy(3.5, 5), Xy(0, 0)), 0) << "overlapping from the start";
  EXPECT_EQ(distanceOf(Xy(0, 0), Xy(1, 20)), -1) << "passing by";
}

TEST_F(PhysicsQueryTest, HistoryReachesAsFarBackAsItIsKept) {
  world.HistoryLength = 3;
  auto& body = Dynamic(Circle(0, 0));
  const auto xBehind = [&](int32_t ticks) {
    Fixed64Vector2 position, facing;
    const bool found = body.TryGetSpace(ticks, position, facing);
    return std::pair(position.x.AsInt(), found);
  };
  const auto stepFrom = [&](double x) {
    body.Set(Xy(x, 0), 0);
    world.Update();
  };

  body.Set(Xy(7, 0), 0);
  // No step has been recorded yet, so the current position comes back along with false.
  EXPECT_EQ(xBehind(1), std::pair(7, false));

  for (const double x : {10, 20}) stepFrom(x);
  EXPECT_EQ(xBehind(1), std::pair(20, true));
  // Only 10 and 20 are recorded. A request from before that gets the oldest position, with false
  // to mark it.
  EXPECT_EQ(xBehind(3), std::pair(10, false));

  for (const double x : {30, 40, 50}) stepFrom(x);
  EXPECT_EQ(xBehind(3), std::pair(30, true));
  EXPECT_EQ(xBehind(4), std::pair(30, false));
  // Two ticks back the body was at 40, although it now stands at 50.
  EXPECT_THAT(world.QueryPoint(Xy(40, 0), {}, 2), ElementsAre(&body));
  EXPECT_THAT(world.QueryPoint(Xy(40, 0)), IsEmpty());
}

TEST_F(PhysicsQueryTest, AnExplosionReachesWhatNoOccluderShadows) {
  auto& open = Dynamic(Circle(3, 3));
  auto& wall = Static(Circle(-2, -2));
  // Hidden behind the wall as seen from the origin. The next body is about 12.7 away, beyond the
  // radius of 10.
  Dynamic(Circle(-5, -5));
  Dynamic(Circle(9, -9));

  std::map<const PhysicsBody*, Fixed64> weights;
  const auto record = [&](auto&, const PhysicsRayResult& hit, Fixed64 weight) { weights[hit.Body().get()] += weight; };
  world.PerformExplosion({}, 10, record, {}, PhysicsUtil::Filter_StaticOnly, 0, 8);

  // Each of the two is struck by one of the 8 rays, and each ray carries an equal share of the
  // weight, 1 / 8.
  EXPECT_THAT(weights, testing::UnorderedElementsAre(std::pair(&open, Fx(0.125)), std::pair(&wall, Fx(0.125))));
}

TEST_F(PhysicsQueryTest, AStaticBodyPutBackIsFoundAtItsNewPlace) {
  for (const double x : {0, 5, 10}) Static(Circle(x, 0));
  auto& moved = *world.Bodies().front();

  world.RemoveBody(moved);
  EXPECT_THAT(world.QueryPoint(Xy(0, 0)), IsEmpty());
  world.AddBody(moved, Xy(50, 50), 0);
  EXPECT_THAT(world.QueryPoint(Xy(50, 50)), ElementsAre(&moved));
}

TEST_F(PhysicsQueryTest, TheTreeStaysBalancedAndMissesNothingAsBodiesComeMoveAndGo) {
  TreeBroadphase tree;
  std::mt19937 random(3);
  std::vector<PhysicsBody*> bodies;
  // Dynamic bodies that have left the world, whose proxy ids are free for this tree.
  for (int32_t i = 0; i < 200; ++i) {
    auto& body = *bodies.emplace_back(&Dynamic(Circle(0, 0)));
    world.RemoveBody(body);
    body.Set({3 * i, 0}, 0);
    tree.AddBody(body);
  }
  // The bodies went in sorted by x, the order in which a tree without balancing would grow into a
  // chain.
  EXPECT_LE(tree.Height(), 10);
  EXPECT_LE(tree.MaxBalance(), 1);

  for (int32_t round = 0; round < 150; ++round) {
    auto& leaving = *bodies[random() % bodies.size()];
    tree.RemoveBody(leaving);
    Remove(bodies, &leaving);
    auto& moving = *bodies[random() % bodies.size()];
    // Raw takes the 32 random bits as a fraction below 1, so x stays under 600 and y under 20.
    moving.Set({Raw(random()) * 600, Raw(random()) * 20}, 0);
    tree.UpdateBody(moving);

    const PhysicsAABB area(moving.Position(), Fixed64(15));
    IBroadPhase::Bodies found;
    tree.QueryOverlap(area, found);
    // The tree may report too many bodies but must not leave out one whose box meets the area. The
    // limit of half the bodies below keeps it from passing by returning everything.
    for (auto* body : bodies) ASSERT_TRUE(!body->AABB().Intersect(area) || Contains(found, body));
    ASSERT_FALSE(Contains(found, &leaving));
    ASSERT_LT(found.size(), bodies.size() / 2);
    // The stored height has to agree with one counted afresh after each change.
    ASSERT_EQ(tree.Height(), tree.ComputeHeight());
  }
}

}  // namespace
}  // namespace Brask
