/*
 * Tests what the environment components write for shaders and rendering: hexagon fog masks,
 * lightmap arrays, fog, wind, shadows and clouds, besides parallax layers and a calculation of pi.
 * The edge shape, cell lookup and pi checks call plain functions, while the rest run on client
 * fixtures. CaveFogTest builds a three by three grid under one ground object and reads each tile's
 * mask from its property block. Many of the components write global state, so tests also check
 * what remains after the owner is disabled or destroyed.
 */
#include "client/view/environment/cave_lighting_fog.h"
#include "client/view/environment/hexagon_mask.h"
#include "client/view/environment/parallax.h"
#include "client/view/environment/scene_settings.h"
#include "client/view/environment/shader_globals.h"
#include "client/view/quality/pi.h"
#include "platform/render/camera.h"
#include "platform/system/application.h"
#include "tests/support/client/client_test.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;

// Each call makes a new object, so components added here never share one.
template <class T>
T& Add(const std::function<void(T&)>& configure = nullptr, Ptr<Transform> parent = nullptr) {
  return SceneObject::Create("Object", parent).AddComponent<T>(configure);
}

// When the open slots turn, the first two numbers stay and the third follows the turn. Slots 0 and
// 1 give (31, 0, 4), and the same pair one slot earlier, 5 and 0, gives (31, 0, 3).
TEST(HexagonMaskTest, EdgeShapesFollowTheOpenSlots) {
  // Written with slot 0 first.
  const std::pair<uint8_t, Vec3Int> cases[] = {
      {0b000000, {1, 1, 0}},  {0b100000, {0, 1, 3}},  {0b000001, {0, 1, 2}},  {0b110000, {31, 0, 4}},
      {0b100001, {31, 0, 3}}, {0b101000, {31, 1, 5}}, {0b100010, {31, 1, 3}}, {0b010010, {31, 2, 1}},
      {0b111000, {21, 0, 5}}, {0b110001, {21, 0, 4}}, {0b110100, {21, 2, 0}}, {0b101100, {21, 1, 0}},
      {0b010101, {0, 2, 1}},  {0b011011, {11, 2, 5}}, {0b010111, {11, 1, 3}}, {0b011101, {11, 1, 1}},
      {0b001111, {11, 0, 2}}, {0b011110, {11, 0, 1}}, {0b110111, {0, 0, 4}},  {0b111111, {1, 0, 0}}};
  for (const auto& [bits, shape] : cases) EXPECT_EQ(HexagonMask::EdgeShape(bits), shape) << int{bits};
}

TEST(HexagonMaskTest, PointsNearACornerBelongToTheirOwnCell) {
  // One cell in an even row and one in an odd row, because odd rows are shifted by half a cell.
  for (const Vec2Int& cell : {Vec2Int(2, 2), Vec2Int(1, 3)}) {
    const Vec2 center = HexagonMask::CenterOf(cell, 2);
    for (float yaw = 0; yaw < 360; yaw += 60) {
      // A radius of 2 means an inner radius of about 1.73, so a point 1.9 out is still in the cell
      // only near a corner.
      const Vec3 point = Vec3(center.x, 0, center.y) + AngleAxis(yaw, kUp) * kForward * 1.9f;
      EXPECT_EQ(HexagonMask::CubeToCell(HexagonMask::CubeAt(point, 2)), cell) << yaw;
    }
  }
}

class CaveFogTest : public ClientTest {
 protected:
  CaveFogTest() {
    // The key is y * 3 + x, so key 5 is cell (2, 1), and it doubles as the index into tiles.
    for (int key = 0; key < 9; ++key) tiles.push_back(&Tile({key % 3, key / 3}, &ground.transform()));
    fog.CreateHexagonFogMaskTexture(ground, 3, 3, 99);
  }

  static Renderer& Tile(const Vec2Int& cell, Ptr<Transform> parent = nullptr) {
    auto& renderer = Add<MeshRenderer>(nullptr, parent);
    const Vec2 center = HexagonMask::CenterOf(cell, 2.4f);
    renderer.transform().SetPosition({center.x, 0, center.y});
    return renderer;
  }
  // The first three values are the edge shape and w is the visibility.
  static Vec4 Mask(const Renderer& renderer) { return renderer.propertyBlock.GetVector("_QzHexagonNodeParam"); }

  // The order of these members matters: ground must exist before outside is placed under it.
  SceneObject& ground = SceneObject::Create("Ground");
  Renderer& outside = Tile({5, 0}, &ground.transform());
  CaveLightingFog& fog = Add<CaveLightingFog>();
  std::vector<Renderer*> tiles;
};

TEST_F(CaveFogTest, RevealingAndHidingReshapeTheNeighbours) {
  // Cell (1, 1) is in a shifted row: x is 1.5 * 2 * 2.0784 = 6.2352, and z is 1.5 * 2.4 = 3.6.
  EXPECT_THAT(tiles[4]->propertyBlock.GetVector("_QzNodeCenterPosition"), IsCloseTo(Vec4(6.2352f, 3.6f, 0, 0)));
  StartClient();
  SetGlobal("fog", Handle(fog));
  // The last two cells are off the grid. Turned into a key unchecked, (-1, 1) would be 2 and would
  // reveal tile 2.
  SetGlobal("cells", std::vector<Vec2>{{0, 0}, {0, 1}, {3, 0}, {-1, 1}});
  RunLua("fog:SetPlantyNodesVisible(cells, true)");
  // Each open tile has the other as its one open neighbour, so the shapes match and the turns, 2
  // and 5, are opposite.
  EXPECT_EQ(Mask(*tiles[0]), Vec4(0, 1, 2, 1));
  EXPECT_EQ(Mask(*tiles[3]), Vec4(0, 1, 5, 1));
  EXPECT_EQ(Mask(*tiles[2]), Vec4(0));

  fog.SetNodeVisible({0, 1}, false, true);
  // Tile 0 has no open neighbour left. The hidden tile 3 keeps its edge towards tile 0 and loses
  // only its visibility.
  EXPECT_EQ(Mask(*tiles[0]), Vec4(1, 1, 0, 1));
  EXPECT_EQ(Mask(*tiles[3]), Vec4(0, 1, 5, 0));

  // Revealing everything must pass over a tile whose object is gone.
  DestroyImmediate(tiles[1]->object());
  fog.SetAllNodeVisible(true);
  // The corner tile gets the all-open shape even though some of its neighbours are off the grid.
  EXPECT_EQ(Mask(*tiles[8]), Vec4(1, 0, 0, 1));
  EXPECT_EQ(Mask(outside), Vec4(0));
}

TEST_F(CaveFogTest, GradualRevealFadesInSpawnedObjectsToo) {
  Renderer& monster = Tile({1, 1});
  // The monster is not under ground, so the fog has to be told of it.
  fog.AddDynamicObject(monster.object(), false);
  fog.SetPlantyNodesGradualVisible({{1, 1}}, true);
  EXPECT_EQ(Mask(monster).w, 0);
  // Five frames are 1.275 seconds and reach half, so a full fade takes about 2.55. Six more bring
  // it to 2.805 and complete it.
  StepFrames(5, 0.255f);
  EXPECT_NEAR(Mask(monster).w, 0.5f, 1e-4);
  StepFrames(6, 0.255f);
  // Revealing a visible cell again must not restart the fade, or w would fall below 1 in the next
  // step.
  fog.SetPlantyNodesGradualVisible({{1, 1}}, true);
  Step();
  EXPECT_EQ(Mask(monster), Vec4(1, 1, 0, 1));
}

TEST_F(CaveFogTest, ShadowDistanceAndKeywordLastWhileEnabled) {
  EXPECT_EQ(Quality().shadowDistance, 20);
  EXPECT_TRUE(ShaderGlobals().HasKeyword("_CAVE_LIGHTING_FOG"));
  fog.SetEnabled(false);
  EXPECT_EQ(Quality().shadowDistance, 50);
  EXPECT_FALSE(ShaderGlobals().HasKeyword("_CAVE_LIGHTING_FOG"));
}

TEST_F(CaveFogTest, TerrainKeysAreCellKeysPlusOne) {
  auto& collector = Add<HexagonTerrainCollector>();
  Renderer& first = Tile({1, 1}, &collector.transform());
  // Both tiles lie in one cell and the collector keeps the first, so HideAllNode leaves the second
  // active.
  Renderer& second = Tile({1, 1}, &collector.transform());
  collector.BuildTerrain(3, 3, 2.4f, 2.0784f);
  collector.AddDynamicTerrains(fog);
  EXPECT_EQ(Mask(first).w, 1);

  collector.HideAllNode();
  EXPECT_FALSE(first.object().activeSelf());
  EXPECT_TRUE(second.object().activeSelf());
  // Cell (1, 1) has the cell key 1 * 3 + 1 = 4, hence terrain key 5. The 77 does not affect the
  // match.
  collector.SetNodeTerrainsEnable({{5, 77}}, true);
  EXPECT_TRUE(first.object().activeSelf());
  // Rows are 1.5 * 2.4 = 3.6 apart, so this is row 1. Across, 3 / 4.1568 is 0.72, and taking off
  // the odd row's half cell leaves 0.22, which is column 0.
  EXPECT_EQ(collector.InverseTransformNodePoint({3, 0, 3.6f}), Vec3(0, 0, 1));
  EXPECT_EQ(collector.InverseTransformNodePoint({3, 0, -3.6f}), Vec3(1, 0, -1));

  // Halves go to the even neighbour: 1.5 up, 2.5 down.
  collector.cellRadius = 2;
  // Rows are now 3 apart and columns 2, so 4.5 / 3 and 3 / 2 are exactly 1.5, and 7.5 / 3 and 5 /
  // 2 exactly 2.5.
  collector.cellInnerRadius = 1;
  EXPECT_EQ(collector.InverseTransformNodePoint({3, 0, 4.5f}), Vec3(2, 0, 2));
  EXPECT_EQ(collector.InverseTransformNodePoint({5, 0, 7.5f}), Vec3(2, 0, 2));
}

class EnvironmentTest : public ClientTest {};

TEST_F(EnvironmentTest, LightmapArraysFollowTheMainLightsBakeMode) {
  using Manager = KqEnv::KqShaderGlobalMgr;
  auto& light = Add<Light>([](Light& sun) { sun.bakeMode = MixedLightingMode::Subtractive; });
  Add<Manager>();
  auto& lightmaps = Environment().lightmaps;
  lightmaps = {{Create<Texture>(4, 4), Create<Texture>(2, 2)}, {Create<Texture>(4, 4), nullptr}};
  Manager::NeedUpdateLightmap();
  // Neither Init nor SetLightmaps picks up the new mode; the arrays appear after the next
  // NeedUpdateLightmap.
  light.bakeMode = MixedLightingMode::ShadowMask;
  Manager::Init();
  Manager::SetLightmaps();
  EXPECT_FALSE(Manager::GetIndirectLightArray());

  Manager::NeedUpdateLightmap();
  EXPECT_THAT(Manager::GetIndirectLightArray()->slices, ElementsAre(lightmaps[0].color, lightmaps[1].color));
  // The second lightmap has no shadow mask and adds no slice.
  EXPECT_EQ(Manager::GetShadowMaskArray()->slices.size(), 1u);

  // An 8 by 4 texture cannot join a 4 by 4 one in an array. The old indirect array is dropped, not
  // kept, and the step lets the count settle.
  lightmaps[1].color = Create<Texture>(8, 4);
  Manager::NeedUpdateLightmap();
  Step();
  EXPECT_THAT(TakeLog(Engine::LogLevel::Error), ElementsAre("combine texture array, size and format must same! "));
  EXPECT_FALSE(Manager::GetIndirectLightArray());
  EXPECT_EQ(LiveCount<TextureArray>(), 1);
}

TEST_F(EnvironmentTest, ShaderLevelIndirectLightAndWindAreGlobal) {
  using Manager = KqEnv::KqShaderGlobalMgr;
  StartClient();
  // From the scripts, whose numbers need not name a level.
  const std::pair<int, int> levels[] = {{-1, 600}, {2, 300}, {1, 400}, {3, 400}, {0, 500}, {-2, 500}};
  // The rows 3 and -2 name no level and expect the value of the row before them, so keep the
  // order.
  for (const auto& [level, shaderLevel] : levels) {
    RunLua("Brask.KqEnv.KqShaderGlobalMgr.UpdateQuality(" + std::to_string(level) + ")");
    EXPECT_EQ(Quality().maximumShaderLevel, shaderLevel) << level;
  }
  for (const auto& [value, kept] : {std::pair(1.5f, 1.0f), {-0.2f, 0.0f}, {0.25f, 0.25f}}) {
    Manager::SetIndirectLightmapIntensity(value);
    EXPECT_EQ(Manager::GetIndirectLightmapIntensity(), kept) << value;
    EXPECT_EQ(ShaderGlobals().GetFloat("_KqIndirectIntensity"), kept) << value;
  }

  auto& wind = Add<KqEnv::KqGlobalWind>([](KqEnv::KqGlobalWind& blowing) {
    blowing.windDir = {1, 2, 3};
    blowing.windAmp = 2;
    blowing.windSpeed = 4;
    blowing.windStrength = 5;
  });
  EXPECT_EQ(ShaderGlobals().GetVector("_KqWindParam"), Vec4(2, 4, 5, 4));
  wind.SetEnabled(false);
  EXPECT_EQ(ShaderGlobals().GetVector("_KqWindParam"), Vec4(0));
}

TEST_F(EnvironmentTest, FogVolumeIsOnWhileTheCameraIsInside) {
  auto& camera = Add<Camera>();
  camera.object().tag = kMainCameraTag;
  auto& volume = Add<KqEnv::KqFogVolume>();
  volume.enableFog = true;
  volume.position = {1, 0, 0};
  volume.size = {10, 2, 2};
  const auto isFoggyAt = [&](const Vec3& position) {
    camera.transform().SetPosition(position);
    Step();
    return ShaderGlobals().HasKeyword("_Kq_FOG");
  };
  // The box spans -4 to 6 along x, so a camera exactly on its face counts as inside.
  EXPECT_TRUE(isFoggyAt({6, 0, 0}));
  EXPECT_EQ(ShaderGlobals().GetVector("_KqFogParam"), Vec4(0.002f, 0.2f, 0.5f, 0.001f));
  // The long axis now points to +x and -z. The offset (3, 0, -3) lies 4.24 along it, within the
  // half length of 5, while (3, 0, 3) lies 4.24 across it, beyond the half width of 1.
  volume.eulerRotation = {0, 45, 0};
  EXPECT_FALSE(isFoggyAt({4, 0, 3}));
  EXPECT_TRUE(isFoggyAt({4, 0, -3}));
  volume.SetEnabled(false);
  EXPECT_FALSE(isFoggyAt({1, 0, 0}));
}

TEST_F(EnvironmentTest, TheFogEnabledLastIsInForce) {
  StartClient();
  const auto fogFrom = [](int start) -> auto& {
    return Add<FogConfig>([=](FogConfig& config) { config.startDistance = start; });
  };
  auto& town = fogFrom(1);
  auto& battle = fogFrom(2);
  auto& popup = fogFrom(3);
  battle.SetEnabled(false);
  EXPECT_EQ(Environment().fogStart, 3);

  // Set while popup is in force, these values show once its destruction makes town the last
  // enabled config.
  town.ambientConfig = true;
  town.ambientSkyColor = kRed;
  DestroyImmediate(popup.object());
  EXPECT_EQ(Environment().fogStart, 1);
  EXPECT_EQ(Environment().ambientColor, kRed);

  SetGlobal("battle", Handle(battle));
  // Calling a method on the disabled battle does not put it back in the list, which holds town
  // alone.
  EXPECT_EQ(RunLua("battle:SetSceneHeight(5) return #Brask.FogManager.Instance.fogConfigs"), "1");
  town.SetEnabled(false);
  EXPECT_EQ(Environment().fogEnd, 105);
  EXPECT_EQ(Environment().ambientMode, AmbientMode::Skybox);
}

TEST_F(EnvironmentTest, PlaneShadowsStackAndCloudsNeedAMask) {
  StartClient();
  auto& lower = Add<PlaneShadow>([](PlaneShadow& shadow) { shadow.transform().SetPosition({0, 7, 0}); });
  // Added last and disabled at once, this shadow must hand back to the lower one with its height
  // of 7.
  Add<PlaneShadow>().SetEnabled(false);
  EXPECT_EQ(ShaderGlobals().GetVector("VorlPlaneShadowParam"), Vec4(0, 0, 1, 7));
  EXPECT_TRUE(ShaderGlobals().HasKeyword("VORL_SIMPLELIGHT_COLOR"));
  lower.SetEnabled(false);
  EXPECT_FALSE(ShaderGlobals().HasKeyword("VORL_SIMPLELIGHT_COLOR"));

  Add<CloudManager>([](CloudManager& clouds) { clouds.cloudMask = Texture::White(); });
  EXPECT_EQ(ShaderGlobals().GetVector("_Cloud_Param"), Vec4(0.01f, 0.01f, 1, 1));
  // The newer manager has no mask and turns clouds off, although the first one still exists.
  Add<CloudManager>();
  EXPECT_FALSE(ShaderGlobals().HasKeyword("_WORLD_CLOUD_ON"));
}

TEST_F(EnvironmentTest, ParallaxLayersMoveByTheirHeightWhileEnabled) {
  auto& root = Add<ParallaxRoot>();
  root.ScreenSize = {0, 1000};
  root.Offset = {10, 0};
  auto& layer = Add<ParallaxChild>(
      [](ParallaxChild& child) {
        child.transform().SetLocalPosition({1, -500, 0});
        child.horizontalCurve = Curve::Line(0, 0, 1, 1);
        child.scale = 2;
      },
      &root.transform());
  root.SetCameraOffsetX(3);
  // Half a screen down, the curve gives 0.5, so the shift is 3 * 10 * 0.5 * 2 = 30 from the
  // starting x of 1. A second frame must not add it again.
  StepFrames(2);
  // Once disabled, the layer stays at 31 and ignores the offset's return to 0.
  layer.SetEnabled(false);
  root.SetCameraOffsetX(0);
  Step();
  EXPECT_THAT(layer.transform().localPosition(), IsCloseTo(Vec3(31, -500, 0)));
}

TEST(PiTest, GivesTheKnownDigits) {
  Pi::Number brief = Pi::Compute(1);
  Pi::Format(brief);
  // Groups of ten digits are stored lowest first, ending with the whole part 3. The lowest group
  // is left unchecked, so Compute(1) yields one group to rely on and Compute(4) four.
  EXPECT_THAT(brief, ElementsAre(testing::_, 1415926535, 3));
  Pi::Number longer = Pi::Compute(4);
  Pi::Format(longer);
  EXPECT_THAT(longer, ElementsAre(testing::_, 5028841971, 2643383279, 8979323846, 1415926535, 3));
}

}  // namespace
}  // namespace Brask
