/*
 * Checks ray and sphere casts, trigger events and the movement of bodies. Place builds an object
 * with one component, and default shapes are one unit in size, so surfaces lie half a unit from
 * the centre. Casts answer directly, while triggers and bodies need frames to be stepped. Expected
 * positions follow from these sizes.
 */
#include "platform/physics/physics.h"

#include "platform/physics/bodies.h"
#include "platform/scene/scene_object.h"
#include "tests/support/platform/engine_test.h"

namespace Brask::Engine {
namespace {

// Creates a named object and sets its position and scale before the component is added, so the
// component starts out in its place.
template <class T>
T& Place(const std::string& name, const Vec3& position, const Vec3& scale = Vec3(1)) {
  SceneObject& object = SceneObject::Create(name);
  object.transform().SetPosition(position);
  object.transform().SetLocalScale(scale);
  return object.AddComponent<T>();
}

struct Doorman : Component, TriggerListener {
  std::vector<std::string> seen;
  void OnTriggerEnter(Collider& other) override { seen.push_back("+" + other.name()); }
  void OnTriggerExit(Collider& other) override { seen.push_back("-" + other.name()); }
};

using PhysicsTest = EngineTest;

TEST_F(PhysicsTest, CastsFindTheNearestColliderThatTheOptionsAllow) {
  Place<Terrain>("ground", {-50, 0, -50}).heights = {{0, 2}};
  Place<BoxCollider>("block", {0, 3, 0}).object().layer = LayerOf("Block");
  Place<SphereCollider>("aura", {0, 6, 0}).isTrigger = true;
  const Ray down({0, 10, 0}, kDown);

  // The nearest hit is the trigger sphere, whose top is at 6 + 0.5, so the distance from 10 is
  // 3.5. Without triggers the ray goes on to the block's top at 3.5.
  EXPECT_FLOAT_EQ(Physics().Raycast(down)->distance, 3.5f);
  EXPECT_THAT(Physics().Raycast(down, {.ignoreTriggers = true})->point, IsCloseTo(Vec3(0, 3.5f, 0)));
  // The ground rises along x from 0 to 2, and x = 25 is 75 units in from its edge: three quarters
  // of the rise, or 1.5.
  EXPECT_THAT(Physics().Raycast({{25, 10, 0}, kDown})->point, IsCloseTo(Vec3(25, 1.5f, 0)));
  EXPECT_FALSE(Physics().Raycast(down, {.maxDistance = 3}));
  // The block reaches x = 0.5 and the sphere adds its radius of 0.5, so 0.9 touches and 1.1
  // misses.
  EXPECT_TRUE(Physics().SphereCast({{0.9f, 10, 0}, kDown}, 0.5f, {.layers = LayerMask::Of({"Block"})}));
  EXPECT_FALSE(Physics().SphereCast({{1.1f, 10, 0}, kDown}, 0.5f, {.layers = LayerMask::Of({"Block"})}));
}

TEST_F(PhysicsTest, TriggersReportEachEntryAndExitOnce) {
  auto& door = Place<BoxCollider>("door", {});
  door.isTrigger = true;
  const Doorman& doorman = door.object().AddComponent<Doorman>();
  Transform& guest = Place<SphereCollider>("guest", {}).transform();

  // Box and sphere overlap while x is within 1 of the door: outside, inside, still inside,
  // outside. Staying inside must not report again.
  for (const float x : {3.0f, 0.9f, 0.0f, -1.1f}) {
    guest.SetPosition({x, 0, 0});
    Step(0.05f);
  }

  EXPECT_THAT(doorman.seen, testing::ElementsAre("+guest", "-guest"));
}

TEST_F(PhysicsTest, BodiesRestOnTheFloorAndStopAtWalls) {
  Place<BoxCollider>("floor", {0, -0.5f, 0}, {100, 1, 100});
  Place<BoxCollider>("wall", {5, 1, 0}, {1, 2, 100});
  auto& crate = Place<BoxCollider>("crate", {-20, 4, 0}).object().AddComponent<RigidBody>();
  auto& walker = Place<CharacterController>("walker", {});
  crate.AddForce({100, 0, 0});

  for (int frame = 0; frame < 200; ++frame) {
    // The walker asks for 20 units in x but stops at 4, its radius of 0.5 short of the wall face
    // at 4.5. It still slides 200 * 0.01 = 2 along z. The downward part keeps it pressed to the
    // floor.
    walker.Move({0.1f, -1, 0.01f});
    Step();
  }

  EXPECT_THAT(walker.transform().position(), IsCloseTo(Vec3(4, 0, 2)));
  EXPECT_TRUE(walker.grounded());
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 1e-4);
  EXPECT_GT(crate.transform().position().x, -19);
  // The push has moved the crate, and it must come to a full stop rather than creep on.
  EXPECT_EQ(crate.velocity, Vec3{});
}

}  // namespace
}  // namespace Brask::Engine
