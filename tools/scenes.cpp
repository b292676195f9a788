/*
 * Lists the scenes that can be run, pairing a name with the function that builds the scene, a
 * length in frames and a script of key presses. TestScenes hands the table out as a view of static
 * data, so it stays valid for the whole run; nothing is built until a caller invokes an entry's
 * function.
 */
#include "tools/scenes.h"

#include "client/framework/game_starter.h"
#include "platform/scene/scene_object.h"
#include "tools/battle_test/battle_test_scene.h"
#include "tools/hexmap/hexmap_scene.h"
#include "tools/nav_demo/demo_scenes.h"
#include "tools/world/world_scene.h"

namespace Brask {
namespace {

void BuildGame() { Engine::SceneObject::Create("GameStarter").AddComponent<GameStarter>(); }

// The game has to stay first. It leaves out its length, so the default of 0 lets it run until it
// quits; the 1800 frames of battle-test are 30 seconds.
constexpr TestScene kScenes[] = {
    {"game", BuildGame},
    {"tile-world", World::BuildTileWorldScene, 480, "0.1-2:Horizontal=1,2.5:3,3.5:2,4.5:4,5:1"},
    {"hex-map", HexagonMaps::BuildHexMapScene, 60, "0.1:primary@960x540,0.3:s,0.5:primary@1003x615,0.7:l"},
    {"battle-test", BuildBattleTestScene, 1800, "0.1:1,0.2:2,0.5:equals,1:3@1027x700"},
    {"nav-avoidance", Examples::BuildAvoidanceDemo, 1200},
    {"nav-ring", Examples::BuildRingDemo, 1500},
    {"nav-doors", Examples::BuildDoorDemo, 900},
    {"nav-moving-obstacle", Examples::BuildMovingObstacleDemo, 540},
    {"nav-patrol", Examples::BuildPatrolDemo, 600},
    {"nav-pause", Examples::BuildPauseDemo, 360},
    {"nav-push", Examples::BuildPushDemo, 240, "1:primary@960x740"},
    {"nav-wander", Examples::BuildWanderDemo, 360},
    {"nav-skirmish", Examples::BuildSkirmishDemo, 1200,
     "0.5:secondary@960x620,2:primary@900x540,3:1@880x540,3.5:2@1020x540"},
    {"nav-pickup", Examples::BuildPickupDemo, 900, "0.1:w@860x540,0.5:q@1060x540,1:q@960x640"},
};

}  // namespace

std::span<const TestScene> TestScenes() { return kScenes; }

}  // namespace Brask
