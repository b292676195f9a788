#include "tools/scenes.h"

#include "client/framework/game_starter.h"
#include "platform/scene/scene_object.h"

namespace Brask {
namespace {

void BuildGame() { Engine::SceneObject::Create("GameStarter").AddComponent<GameStarter>(); }

constexpr TestScene kScenes[] = {
    {"game", BuildGame},
};

}  // namespace

std::span<const TestScene> TestScenes() { return kScenes; }

}  // namespace Brask
