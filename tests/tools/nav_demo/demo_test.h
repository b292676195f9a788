// The fixture of the navigation demos' tests.
#pragma once

#include "battle/world/grid/grid_map.h"
#include "battle/world/map/game_app.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/system/input.h"
#include "tests/support/log_capture.h"
#include "tests/support/platform/engine_test.h"
#include "tools/nav_demo/demo_scenes.h"
#include "tools/nav_demo/demo_unit.h"
#include "tools/nav_demo/game_world_component.h"

namespace Brask::Examples {

using namespace testing;
using Engine::Key;
using Engine::SceneObject;
using Engine::Vec3;

// Advances a demo in frames of one logic step and finds its objects by name. A test on this
// fixture also fails if errors were logged while it ran.
class DemoTest : public EngineTest {
 protected:
  static constexpr float kLogicFrame = 0.033f;

  ~DemoTest() override { EXPECT_THAT(log.Errors(), IsEmpty()); }

  // The frame count is cut to a whole number: 4 seconds give 121 frames, or 3.993 seconds.
  void Run(float seconds) { StepFrames(static_cast<int>(seconds / kLogicFrame), kLogicFrame); }
  // The game seconds that it took; fails the test after a minute.
  float RunUntil(const std::function<bool()>& done) {
    float seconds = 0;
    // The condition is checked before each step, so one that already holds returns 0 without
    // running a frame.
    for (; !done() && seconds < 60; seconds += kLogicFrame) Step(kLogicFrame);
    EXPECT_TRUE(done());
    return seconds;
  }
  void TapAt(Key key, float x, float z) {
    // The key acts where the pointer is, so the pointer goes first to the screen point of this
    // spot on the ground. The step then lets the demo handle the tap before the caller looks.
    Engine::Input().MovePointer(Engine::Camera::Main()->WorldToScreenPoint({x, 0, z}));
    Engine::Input().Tap(key);
    Step(kLogicFrame);
  }

  // Oldest first.
  static std::vector<ObjectHandle> Named(std::string_view prefix) {
    // Handles, unlike plain pointers, can still be tested after their object is destroyed, which
    // callers use to wait for its end.
    std::vector<ObjectHandle> found;
    for (SceneObject* object : Engine::Scenes().ActiveObjects()) {
      if (object->name().starts_with(prefix)) found.emplace_back(object);
    }
    return found;
  }
  static Vec3 PlaceOf(const ObjectHandle& object) { return object->transform().position(); }
  static Vec3 PlaceOf(std::string_view name) { return PlaceOf(Engine::FindObject(name)); }
  static UnitFacade& UnitOf(const ObjectHandle& object) { return GameWorldComponent::GetUnit(*object)->UnitData(); }
  static bool IsWalkable(const Vec3& point, AttributeMask attributes = AttributeMask::None) {
    return GameWorldComponent::game()._gridMap->GetCell(ToFixed(point))->IsWalkable(attributes);
  }

  LogCapture log;
};

}  // namespace Brask::Examples
