/*
 * Plays the demo in which workers fetch dropped crates and bring them to the middle. Keys typed at
 * ground points create workers and crates, and the fixture builds the demo before each test. A
 * crate's progress is read from the scene: it has a parent while carried, loses it on delivery and
 * is destroyed shortly after.
 */
#include "tools/nav_demo/pickup_demo.h"

#include "platform/render/frame_record.h"
#include "tests/tools/nav_demo/demo_test.h"

namespace Brask::Examples {
namespace {

class PickupDemoTest : public DemoTest {
 protected:
  PickupDemoTest() { BuildPickupDemo(); }

  ObjectHandle DropCrate(float x, float z) {
    TapAt(Key{'q'}, x, z);
    // The newest object comes last, so this is the crate just dropped.
    return Named("crate").back();
  }
};

TEST_F(PickupDemoTest, OneWorkerFetchesTheCratesInTheOrderOfTheirDropping) {
  TapAt(Key{'w'}, -10, 0);
  // The way to the first leads through the third.
  const std::vector crates{DropCrate(14, 0), DropCrate(0, 9), DropCrate(7, 0)};

  for (size_t i = 0; i < crates.size(); ++i) {
    RunUntil([&] { return crates[i]->parent() != nullptr; });
    EXPECT_EQ(crates[i]->transform().localPosition(), Engine::kUp);
    RunUntil([&] { return !crates[i]->parent(); });
    // Delivery counts as laying the crate down within 4 units of the origin.
    EXPECT_LT(glm::length(PlaceOf(crates[i])), 4);
    EXPECT_NEAR(RunUntil([&] { return !crates[i]; }), 0.2f, 0.05f);
    EXPECT_THAT(Named("crate"), SizeIs(crates.size() - i - 1));
  }
}

TEST_F(PickupDemoTest, EnteringAgainNeverCostsACrate) {
  TapAt(Key{'w'}, -6, 0);
  Run(3);
  // Calls the trigger handler directly, as if the worker had entered once more, since the moment
  // of a real entry would be hard to hit.
  const auto enter = [] {
    Engine::FindComponent<PickupMaster>()->OnTriggerEnter(*Named("worker").at(0)->GetComponent<Engine::Collider>());
  };
  enter();  // While it is queued.
  DropCrate(10, 0);
  DropCrate(0, 10);
  Step();
  enter();  // While it has a target.
  // A crate handed out twice or forgotten would stay in the scene and run into the time limit.
  RunUntil([] { return Named("crate").empty(); });
}

TEST_F(PickupDemoTest, KeysNeedTerrainAndTheCrateKeyComesFirst) {
  TapAt(Key{'q'}, 80, 0);
  EXPECT_THAT(Named("crate"), IsEmpty());
  // No frame is run here, so this tap and the one in DropCrate fall into the same frame. Only the
  // crate may appear.
  Engine::Input().Tap(Key{'w'});
  EXPECT_THAT(PlaceOf(DropCrate(1, 2)), IsCloseTo(Vec3(1, 0, 2)));
  EXPECT_THAT(Named("worker"), IsEmpty());
  EXPECT_THAT(Engine::Frame().labels.at(0).text, HasSubstr("position.\n\nPress W"));
}

}  // namespace
}  // namespace Brask::Examples
