#include "tools/scenes.h"

#include "client/framework/game_starter.h"
#include "platform/scene/scene_object.h"
#include "tools/hexmap/hexmap_scene.h"
#include "tools/world/world_scene.h"

namespace Brask {
namespace {

void BuildGame() { Engine::SceneObject::Create("GameStarter").AddComponent<GameStarter>(); }

constexpr TestScene kScenes[] = {
    {"game", BuildGame},
    {"tile-world", World::BuildTileWorldScene, 480, "0.1-2:Horizontal=1,2.5:3,3.5:2,4.5:4,5:1"},
    {"hex-map", HexagonMaps::BuildHexMapScene, 60, "0.1:primary@960x540,0.3:s,0.5:primary@1003x615,0.7:l"},
};

}  // namespace

std::span<const TestScene> TestScenes() { return kScenes; }

}  // namespace Brask
