/*
 * Tests the component that joins scene objects to the fixed-step navigation game. Frame time goes
 * in through Step, the component spends it in logic frames, and the units' movement is copied back
 * to their objects. The game is reached through static functions, so the demos build the world
 * first and only then look up units.
 */
#include "core/base/error.h"
#include "platform/system/clock.h"
#include "tests/tools/nav_demo/demo_test.h"

namespace Brask::Examples {
namespace {

class DemoWorldTest : public DemoTest {
 protected:
  static SceneObject& Standing(const Vec3& position) {
    SceneObject& object = SceneObject::Create("unit");
    object.transform().SetPosition(position);
    return object;
  }
  static SteerableUnit& Walker() {
    SteerableUnit& unit = DemoUnit::Create(1);
    DemoUnit::AddWalker(unit);
    return unit;
  }
};

TEST_F(DemoWorldTest, StaysInertWithoutTheBuiltInLogic) {
  SceneObject::Create("GameWorld").AddComponent<GameWorldComponent>();
  Step(1);
  EXPECT_THAT(TakeLog(Engine::LogLevel::Exception), ElementsAre("不能在正式客户端使用 GameWorldComponent 组件!!!"));
  EXPECT_THROW(GameWorldComponent::game(), NullError);
}

TEST_F(DemoWorldTest, SpendsScaledTimeInFramesOf33Milliseconds) {
  BuildDemoWorld([] {});
  // 0.1 seconds hold three frames of 0.033 and leave 0.001. That rest is kept: with 0.0325 more it
  // makes 0.0335, just enough for a fourth frame.
  Step(0.1f);
  EXPECT_EQ(GameWorldComponent::game().GetLogicFrame(), 3);
  Step(0.0325f);
  EXPECT_EQ(GameWorldComponent::game().GetLogicFrame(), 4);
  Engine::Time().timeScale = 0;
  Step(1);
  EXPECT_EQ(GameWorldComponent::game().GetLogicFrame(), 4);
}

TEST_F(DemoWorldTest, MovesAndTurnsOnlyTheObjectsOfUnitsWithBodies) {
  BuildDemoWorld([] {});
  SceneObject& solid = Standing({0, 2, 0});
  SceneObject& ghost = Standing({0, 0, 20});
  DemoUnit::Launch(Walker(), solid);
  DemoUnit::LaunchWithoutBody(Walker(), ghost);
  // An object that already has a unit cannot be given another.
  EXPECT_THROW(GameWorldComponent::AddUnit(Walker(), solid), ArgumentError);

  for (SceneObject* object : {&solid, &ghost}) UnitOf(object).MoveTo(Vec3Ref(6, 0, 0), false);
  Run(4);
  // The target has height 0, yet the object keeps its own height of 2, as movement works on the
  // ground plane.
  EXPECT_LT(glm::distance(PlaceOf(solid), Vec3(6, 2, 0)), 0.3f);
  EXPECT_NEAR(solid.transform().eulerAngles().y, 90, 5);
  EXPECT_EQ(PlaceOf(ghost), Vec3(0, 0, 20));
}

TEST_F(DemoWorldTest, UnitsOutliveASecondEnabling) {
  BuildPatrolDemo();
  Step(1);
  const auto world = Engine::FindComponent<GameWorldComponent>();
  world->SetEnabled(false);
  world->SetEnabled(true);
  Step(0.07f);
  EXPECT_EQ(GameWorldComponent::game().GetLogicFrame(), 2);
  // Enabling again starts a new game counting from 0, while the unit still belongs to the old one,
  // which stopped after the 30 frames of the first second.
  EXPECT_EQ(UnitOf(Engine::FindObject("orange")).game().GetLogicFrame(), 30);
}

}  // namespace
}  // namespace Brask::Examples
