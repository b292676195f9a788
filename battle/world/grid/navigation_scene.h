// What the navigation tools need of a scene: its layers, its main camera and ray casts. A battle has no scene.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "battle/world/grid/float_geometry.h"
#include "core/base/checked.h"

namespace Brask {

// A camera of the scene.
class ISceneCamera {
 public:
  virtual ~ISceneCamera() = default;
  virtual SceneRay ScreenPointToRay(const glm::vec3& screenPos) const = 0;
};

// Where a ray met the scenery.
struct SceneHit {
  glm::vec3 point{};
  float distance = 0.0f;
};

// The scene, as the platform provides it.
class INavigationScene {
 public:
  virtual ~INavigationScene() = default;
  // -1 for an unknown name.
  virtual int32_t NameToLayer(std::string_view name) const = 0;
  virtual Ptr<const ISceneCamera> FindMainCamera() const = 0;
  virtual std::optional<SceneHit> Raycast(const SceneRay& ray, int32_t layerMask, float maxDistance) const = 0;
  virtual void LogWarning(std::string_view message) = 0;
};

namespace SceneServices {

// Everything below raises an error while no scene is set.
void SetScene(Shared<INavigationScene> scene);
// Forgets the scene and the layer masks that were set.
void Reset();

const ISceneCamera& mainCamera();

}  // namespace SceneServices

// The masks of the scene's layers "Terrain", "Block" and "Unit", unless they are set to something else.
namespace Layers {

int32_t terrain();
int32_t blocks();
int32_t units();
void SetTerrain(int32_t mask);
void SetBlocks(int32_t mask);
void SetUnits(int32_t mask);

bool InLayer(int32_t objectLayer, int32_t layerMask);

}  // namespace Layers

namespace SharedSceneExtensions {

// The zero vector when the ray through the screen point misses the ground.
glm::vec3 ScreenToGroundPoint(const ISceneCamera& cam, const glm::vec3& screenPos, float groundHeight);
std::optional<SceneHit> ScreenToLayerHit(const ISceneCamera& cam, const glm::vec3& screenPos, int32_t layerMask,
                                         float maxDistance);

}  // namespace SharedSceneExtensions

// Marks scenery that is no valid destination.
struct InvalidDestinationComponent {
  // Warns and switches itself off when its object is still on the default layer.
  void Start(int32_t objectLayer);

  bool entireTransform = true;
  SceneBox onlySubArea;
  bool enabled = true;
};

}  // namespace Brask
