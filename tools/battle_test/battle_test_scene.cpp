/*
 * Sets up a battle scene in code. It first chooses the battle logic and its threading, then starts
 * the asset engine, and at last loads an empty scene. The objects are made in the load callback: a
 * ground with a camera, the map component, a frame counter, and the root with its input.
 */
#include "tools/battle_test/battle_test_scene.h"

#include "battle/host/machine/ai_machine.h"
#include "battle/world/scene/grid_map_scene_component.h"
#include "client/framework/asset/vessa_engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "tools/battle_test/game_scene_root.h"
#include "tools/battle_test/test_game_input.h"
#include "tools/scene_kit.h"

namespace Brask {

using Engine::SceneObject;

void BuildBattleTestScene() {
  SceneKit::UseBuiltInBattleLogic();
  // The scene reads the map world between passes, and a headless run would outrun a logic thread.
  AIMachine::useThreadRunILRuntime = false;
  Vessa::VessaEngine::Initialize();

  // Single mode replaces the scene that was open, so objects made before this call would not
  // belong to the new one.
  Engine::Scenes().Load("BattleTest", Engine::SceneLoadMode::Single, [] {
    SceneKit::AddGroundAndCamera();
    SceneObject::Create("GameWorld").AddComponent<GridMapSceneComponent>();
    SceneObject::Create("FrameCountText").AddComponent<Engine::PlainText>().text = "0";

    SceneObject& object = SceneObject::Create("GameSceneRoot");
    auto& root = object.AddComponent<GameSceneRoot>();
    // The boxes are put on templates, to serve as moulds for each side and not as creatures in the
    // scene.
    root.moldSide1 = SceneKit::AddBox(SceneObject::CreateTemplate("Side1"));
    root.moldSide2 = SceneKit::AddBox(SceneObject::CreateTemplate("Side2"));
    object.AddComponent<TestGameInput>();
  });
}

}  // namespace Brask
