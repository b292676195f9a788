/*
 * Tests screen picking, layer masks, an invalid-destination component and float geometry against a
 * fake camera and scene. The fixture registers its scene in SceneServices, through which lookups
 * and warnings reach it, and the tests then change the fake or read back what it recorded. The
 * registration is global, so it is undone after each test. The geometry test needs no scene.
 */
#include "battle/world/grid/navigation_scene.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/base/error.h"

namespace Brask {
namespace {

// Looks from (0, 8, 0) along the "screen point" itself.
struct Camera : ISceneCamera {
  SceneRay ScreenPointToRay(const glm::vec3& screenPos) const override { return {{0, 8, 0}, screenPos}; }
};

// Knows only the terrain layer, 9, which every ray meets at distance 8.
struct Scene : INavigationScene {
  int32_t NameToLayer(std::string_view name) const override { return name == "Terrain" ? 9 : -1; }
  Ptr<const ISceneCamera> FindMainCamera() const override { return camera; }
  std::optional<SceneHit> Raycast(const SceneRay& ray, int32_t layerMask, float maxDistance) const override {
    if (!Layers::InLayer(9, layerMask) || maxDistance < 8) return std::nullopt;
    return SceneHit{ray.origin + ray.direction * 8.0f, 8};
  }
  void LogWarning(std::string_view message) override { warnings.emplace_back(message); }

  Ptr<const ISceneCamera> camera;
  std::vector<std::string> warnings;
};

class NavigationSceneTest : public testing::Test {
 protected:
  NavigationSceneTest() { SceneServices::SetScene(scene); }
  ~NavigationSceneTest() override { SceneServices::Reset(); }

  Shared<Scene> scene = MakeShared<Scene>();
  Camera camera;
};

TEST_F(NavigationSceneTest, PicksThroughTheMainCamera) {
  using namespace SharedSceneExtensions;
  EXPECT_THROW(SceneServices::mainCamera(), NullError);
  scene->camera = &camera;

  // The ray starts at height 8 and falls 0.5 per unit of length, so it meets height 2 after 12
  // units, where x is 12 * 0.75 = 9. Rays that rise or run level give the zero vector.
  EXPECT_EQ(ScreenToGroundPoint(SceneServices::mainCamera(), {0.75f, -0.5f, 0}, 2), glm::vec3(9, 2, 0));
  EXPECT_EQ(ScreenToGroundPoint(camera, {0, 1, 0}, 2), glm::vec3(0));
  EXPECT_EQ(ScreenToGroundPoint(camera, {1, 0, 0}, 9), glm::vec3(0));
  EXPECT_TRUE(ScreenToLayerHit(camera, {0, -1, 0}, Layers::terrain(), 10));
  EXPECT_FALSE(ScreenToLayerHit(camera, {0, -1, 0}, Layers::blocks(), 10));
}

TEST_F(NavigationSceneTest, LayerMasksWrapAndCanBeSet) {
  // Names other than "Terrain" give layer -1 here. A shift by -1 wraps to bit 31, which is
  // INT32_MIN.
  EXPECT_EQ(Layers::units(), INT32_MIN);
  Layers::SetTerrain(6);
  EXPECT_EQ(Layers::terrain(), 6);
}

TEST_F(NavigationSceneTest, AnInvalidDestinationOnTheDefaultLayerSwitchesItselfOff) {
  InvalidDestinationComponent component;
  component.Start(9);
  EXPECT_TRUE(component.enabled);

  component.Start(0);

  EXPECT_FALSE(component.enabled);
  EXPECT_THAT(scene->warnings, testing::ElementsAre(testing::HasSubstr("terrain layer")));
}

TEST(FloatGeometryTest, LinesSegmentsAndSpheres) {
  using namespace Geometry;
  std::optional<glm::vec3> point;
  EXPECT_TRUE(DoLinesIntersect({0, 5, 0}, {4, 5, 4}, {0, 0, 2}, {2, 0, 0}));
  // The lines x = z and x + z = 2 cross at (1, 1), before the first segment starts at (2, 2). The
  // answer is false, yet the crossing is still written to point.
  EXPECT_FALSE(DoLinesIntersect({2, 0, 2}, {4, 0, 4}, {0, 0, 2}, {2, 0, 0}, point));
  EXPECT_EQ(point, glm::vec3(1, 0, 1));
  EXPECT_FALSE(LineIntersection({0, 0, 0}, {1, 0, 1}, {0, 0, 1}, {1, 0, 2}));
  EXPECT_FALSE(LineIntersection({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}));

  // The line runs on both ways, so a centre behind its start counts, and so does touching at
  // exactly the radius.
  EXPECT_TRUE(DoesLineIntersectSphere({0, 0, 0}, {1, 0, 0}, {-9, 0, 2}, 2));
  EXPECT_FALSE(DoesLineIntersectSphere({0, 0, 0}, {1, 0, 0}, {-9, 0, 2}, 1.9f));
}

}  // namespace
}  // namespace Brask
