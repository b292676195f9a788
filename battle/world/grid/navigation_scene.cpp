/*
 * Gives the navigation tools one process-wide scene, and through it layers, the main camera and
 * ray casts. The scene has to be set before anything is asked of it, or a `StateError` is thrown.
 * Layer masks set by hand take precedence over the scene's own layer names.
 */
#include "battle/world/grid/navigation_scene.h"

#include <utility>

#include "core/base/error.h"

namespace Brask {
namespace {

constexpr int32_t kLayerCount = 32;
constexpr int32_t kDefaultLayer = 0;

struct SceneState {
  Shared<INavigationScene> scene;
  std::optional<int32_t> terrain;
  std::optional<int32_t> blocks;
  std::optional<int32_t> units;
};

// The state is built on first use, so it does not depend on the order in which globals are
// initialised.
SceneState& State() {
  static SceneState state;
  return state;
}

INavigationScene& Scene() {
  if (!State().scene) throw StateError("The navigation tools have no scene.");
  return *State().scene;
}

// The mask keeps the shift within 0 to 31, so layer 3 gives 8 and layer 33 counts as layer 1.
int32_t MaskOfLayer(int32_t layer) { return 1 << (layer & (kLayerCount - 1)); }

int32_t MaskOr(std::optional<int32_t> mask, std::string_view layerName) {
  // A mask set to 0 still counts as set. Only an unset one needs the scene, and its name is looked
  // up again on each call.
  return mask ? *mask : MaskOfLayer(Scene().NameToLayer(layerName));
}

}  // namespace

namespace SceneServices {

void SetScene(Shared<INavigationScene> scene) { State().scene = std::move(scene); }

void Reset() { State() = {}; }

const ISceneCamera& mainCamera() {
  const Ptr<const ISceneCamera> camera = Scene().FindMainCamera();
  if (!camera) throw NullError("There is no main camera defined, please tag one camera as main.");
  return *camera;
}

}  // namespace SceneServices

namespace Layers {

int32_t terrain() { return MaskOr(State().terrain, "Terrain"); }
int32_t blocks() { return MaskOr(State().blocks, "Block"); }
int32_t units() { return MaskOr(State().units, "Unit"); }
void SetTerrain(int32_t mask) { State().terrain = mask; }
void SetBlocks(int32_t mask) { State().blocks = mask; }
void SetUnits(int32_t mask) { State().units = mask; }

bool InLayer(int32_t objectLayer, int32_t layerMask) { return (MaskOfLayer(objectLayer) & layerMask) != 0; }

}  // namespace Layers

namespace SharedSceneExtensions {

glm::vec3 ScreenToGroundPoint(const ISceneCamera& cam, const glm::vec3& screenPos, float groundHeight) {
  const SceneRay ray = cam.ScreenPointToRay(screenPos);
  if (ray.direction.y == 0.0f) return glm::vec3(0.0f);
  // From height 10 with a downward slope of -0.5, ground at 0 is met at distance 20. A distance of
  // 0 or less means the ground is not ahead of the ray.
  const float distance = (groundHeight - ray.origin.y) / ray.direction.y;
  return distance > 0.0f ? ray.origin + ray.direction * distance : glm::vec3(0.0f);
}

std::optional<SceneHit> ScreenToLayerHit(const ISceneCamera& cam, const glm::vec3& screenPos, int32_t layerMask,
                                         float maxDistance) {
  return Scene().Raycast(cam.ScreenPointToRay(screenPos), layerMask, maxDistance);
}

}  // namespace SharedSceneExtensions

void InvalidDestinationComponent::Start(int32_t objectLayer) {
  if (objectLayer != kDefaultLayer) return;
  Scene().LogWarning("The InvalidDestinationComponent must be assigned to the terrain layer to function correctly.");
  enabled = false;
}

}  // namespace Brask
