/*
 * Builds a canvas with a button entirely from a script, clicks it from native code and checks the
 * transform that the script's listener changed.
 */
#include "client/lua/engine/engine_classes.h"

#include "client/lua/binder.h"
#include "platform/scene/scene.h"
#include "tests/support/platform/engine_test.h"

namespace Brask::Lua {
namespace {

using EngineClassesTest = EngineTest;

TEST_F(EngineClassesTest, AScriptBuildsAnInterfaceThatAnswersClicks) {
  const Interpreter lua;
  Binder binder(lua);
  PublishEngine(binder);

  lua.DoString(R"(
    local E = Brask.Engine
    local canvas = E.SceneObject("canvas"):AddComponent(E.Canvas)
    local object = E.SceneObject("button", canvas.transform)
    local transform = object.transform
    object:AddComponent(E.Image).color = E.Color(1, 0, 0)
    transform.anchoredPosition = E.Vec2(100, 0) * 2
    object:AddComponent(E.Button).clicked:AddListener(function()
      transform.localPosition = E.Quat.FromEuler(0, 90, 0) * E.Vec3(0, 0, 5)
    end))");
  // The script moves the button 100 * 2 to the right, and 1160 is 960 + 200.
  Click({1160, 540});

  // A quarter turn about y carries (0, 0, 5) to (5, 0, 0), give or take float rounding.
  EXPECT_THAT(Engine::FindObject("canvas/button")->transform().localPosition(), IsCloseTo(Engine::Vec3(5, 0, 0)));
}

}  // namespace
}  // namespace Brask::Lua
