/*
 * Covers the graphics settings offered to scripts and several runtime helpers, among them camera
 * viewports, frame rate meters, Lua garbage collection, sorting orders and effect statistics.
 * Tests change a setting or advance frames by a chosen time, then read the engine's state or the
 * log. Where log lines are compared, the log is emptied after the client has started, so that its
 * startup lines do not count.
 */
#include "client/view/quality/graphics_quality.h"

#include "client/framework/game_starter.h"
#include "client/view/quality/runtime_tools.h"
#include "client/view/quality/sort_layer.h"
#include "client/view/render/reflection_camera.h"
#include "platform/animation/particle_system.h"
#include "platform/system/application.h"
#include "tests/support/client/client_test.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;

using GraphicsQualityTest = ClientTest;

TEST_F(GraphicsQualityTest, ResolutionsKeepTheDevicesAspectAndZerosAreIgnored) {
  Screen().width = 2400;
  StartClient();
  TakeLog(LogLevel::Info);

  // A requested size is stretched to the device's aspect of 2400 * 1080 until it covers both
  // numbers. 1920 * 1080 becomes the current size and logs nothing; 1000 * 100 goes by its width,
  // 1000 * 1080 / 2400 = 450; 1280 * 720 goes by its height, 720 * 2400 / 1080 = 1600.
  RunLua(R"(local Q = Brask.GraphicsQualityUtil
    Q.SetResolution(1920, 1080) Q.SetResolution(1000, 100) Q.SetResolution(1280, 720) Q.SetResolution(0, 720)
    Q.SetReflectionCameraScale(2) Q.SetReflectionCameraScale(0))");

  EXPECT_THAT(TakeLog(LogLevel::Info),
              ElementsAre("GraphicsQualityUtil Screen Resolution is width = 2400, height = 1080",
                          "GraphicsQualityUtil SetResolution, width = 1000, height = 450",
                          "GraphicsQualityUtil SetResolution, width = 1600, height = 720",
                          "GraphicsQualityUtil ReflectionCamera scale = 2"));
  EXPECT_EQ(Vec2Int(Screen().width, Screen().height), Vec2Int(1600, 720));
  EXPECT_EQ(ReflectionCamera::rtScale(), 2);
}

TEST_F(GraphicsQualityTest, TheSwitchesSetTheEngineAndSayWhatTheySet) {
  StartClient();
  TakeLog(LogLevel::Info);

  EXPECT_EQ(RunLua(R"(local Q = Brask.GraphicsQualityUtil
    Q.SetQualityLevel(0) Q.SetShaderLOD(150) Q.SetGlobalMaximumLOD(300) Q.SetFrameRate(45) Q.SetShadowDistance(12.5)
    Q.SetPostProcessEnable(true)
    return Q.GetShadowDistance(), Q.GetPostProcessEnable(), Q.GetViewPort())"),
            "12.5 false 0.5 0.5 0.5 0.5");

  // The quality level logs twice, by number and then by name, while SetShaderLOD logs nothing.
  EXPECT_THAT(TakeLog(LogLevel::Info),
              ElementsAre("GraphicsQualityUtil SetQualityLevel, level = 0",
                          "GraphicsQualityUtil SetQualityLevel,  new level name is Low",
                          "GraphicsQualityUtil Shader.globalMaximumLOD = 300", "GraphicsQualityUtil SetFrameRate = 45",
                          "GraphicsQualityUtil SetShadowDistance distance = 12.5"));
  EXPECT_EQ(std::tuple(Quality().level, Quality().expensiveChangesApplied, Quality().maximumShaderLevel),
            std::tuple(0, false, 300));
  EXPECT_EQ(Application().targetFrameRate, 45);
}

TEST_F(GraphicsQualityTest, SceneCamerasAreHeldToTheViewportWhileTheClientRuns) {
  StartClient();
  Camera& camera = SceneObject::Create("camera").AddComponent<Camera>();
  // Narrows the viewport, runs a frame and reports whether it was widened back to 1.
  const auto isHeldAt = [&](float depth) {
    camera.depth = depth;
    camera.viewport.width = 0.5f;
    Step();
    return camera.viewport.width == 1;
  };

  // The held depths lie strictly between -10 and 50, and 3 is an exception inside that range.
  for (const float depth : {-9.0f, 0.0f, 49.0f}) EXPECT_TRUE(isHeldAt(depth)) << depth;
  for (const float depth : {-10.0f, 3.0f, 50.0f}) EXPECT_FALSE(isHeldAt(depth)) << depth;
  DestroyImmediate(GameStarter::Instance()->object());
  EXPECT_FALSE(isHeldAt(0));
}

TEST_F(GraphicsQualityTest, FrameRatesAreSmoothedAndAveraged) {
  EXPECT_EQ(FpsInfo::GetFps(), 0);
  SceneObject::Create("meter").AddComponent<FpsInfo>();
  FPSCount counter;

  // Smoothing starts at 30 and keeps 0.9 of the old value plus 0.1 of the new rate: 30 * 0.9 + 4 *
  // 0.1 = 27.4. The frame of zero length is skipped there but counts in the average, 4 frames /
  // 1.25 s = 3.2.
  for (const float seconds : {0.25f, 0.0f, 0.5f, 0.5f}) {
    Step(seconds);
    counter.Update();
  }

  EXPECT_EQ(FpsInfo::GetFps(), 22);  // 30, 27.4, 24.86, 22.574
  EXPECT_FLOAT_EQ(FpsInfo::GetAverageFps(), 3.2f);
  EXPECT_FLOAT_EQ(counter._fps, 3.2f);
}

TEST_F(GraphicsQualityTest, TheDisplayShowsAndChangesResolutionRateAndQuality) {
  auto& display = SceneObject::Create("display").AddComponent<DisplayInfo>();
  display.TxtResolution = SceneObject::Create("resolution").AddComponent<PlainText>();
  display.TxtFPS = SceneObject::Create("rate").AddComponent<PlainText>();
  display.TxtQuality = SceneObject::Create("quality").AddComponent<PlainText>();
  display.ratio = 1.5f;
  display.originalResolution = {2400, 1080};
  const auto shown = [&display] {
    display.UpdateResolution();
    return display.TxtResolution->text;
  };

  // The width is the height times the ratio with the fraction cut off: 721 * 1.5 = 1081.5 becomes
  // 1081. A height of 0 brings back the original size.
  display.ChangeResolution(721);
  EXPECT_EQ(shown(), "1081 * 721");
  display.ChangeResolution(0);
  EXPECT_EQ(shown(), "2400 * 1080");

  display.ChangeQuality(1);
  EXPECT_EQ(display.TxtQuality->text, "Medium");
  EXPECT_TRUE(Quality().expensiveChangesApplied);

  Step(0.5f);
  // The meter starts from 60 and mixes in 30 percent of the new rate, 1 / 0.5 = 2, which gives
  // 42.6.
  EXPECT_NEAR(std::stof(display.TxtFPS->text), 0.7f * 60 + 0.3f * 2, 1e-4);
}

TEST_F(GraphicsQualityTest, GarbageIsCollectedOnlyAboveTheHighWaterMark) {
  StartClient();
  auto& pacer = SceneObject::Create("pacer").AddComponent<GCManualControl>();
  Step(6);
  EXPECT_EQ(pacer.TimeKeeping, 6);

  // Lua's own collection is stopped so that the garbage, strings of 48 and 96 MiB, is still there
  // when the next frame runs.
  RunLua("collectgarbage('stop') local half = ('x'):rep(1 << 20):rep(48) local _ = half .. half");
  Step();

  EXPECT_EQ(pacer.TimeKeeping, 0);
  // Lua reports its count in KiB, so the heap must be below 32 MiB again.
  EXPECT_EQ(RunLua("return collectgarbage('count') < 32768"), "true");
}

TEST_F(GraphicsQualityTest, ASortLayerStopsAtAnotherAndReachesNewChildren) {
  SceneObject& root = SceneObject::Create("root");
  SceneObject& inner = SceneObject::Create("inner", &root.transform());
  const Renderer& own = root.AddComponent<MeshRenderer>();
  const Renderer& nested = SceneObject::Create("leaf", &inner.transform()).AddComponent<MeshRenderer>();
  inner.AddComponent<SortLayer>().order = 9;
  // The root's layer is added last, so without the stop at the nested layer its 5 could replace
  // the 9.
  root.AddComponent<SortLayer>().order = 5;
  Step();

  Renderer& late = SceneObject::Create("late").AddComponent<MeshRenderer>();
  // No frame follows, so the order must be applied as the child is attached.
  late.transform().SetParent(&root.transform());

  EXPECT_EQ(Vec3Int(own.sortingOrder, nested.sortingOrder, late.sortingOrder), Vec3Int(5, 9, 5));
}

TEST_F(GraphicsQualityTest, AnEffectIsMeasuredWithItsInactiveParts) {
  SceneObject& root = SceneObject::Create("effect");
  auto& particles = root.AddComponent<ParticleSystem>();
  particles.startSize = {2, 3, 4};
  particles.sizePerAxis = true;
  particles.Emit(5);
  SceneObject& hidden = SceneObject::Create("hidden", &root.transform());
  hidden.SetActive(false);
  Material& material = Create<Material>(nullptr);
  material.SetTexture("_MainTex", nullptr);
  material.SetFloat("_Power", 1);
  hidden.AddComponent<MeshRenderer>().sharedMaterials = {material, nullptr, material};

  EXPECT_EQ(LookDevManager::GetParticleNum(root.transform()), 6);
  // The three axes of the start size multiply to 24 for each of the 5 particles, giving 0.24.
  EXPECT_FLOAT_EQ(LookDevManager::GetParticleScreenScale(root.transform()), 5 * 24 * 0.002f);
  // The material fills two slots and counts in each. The empty slot is skipped, a texture property
  // set to null still counts, and the float does not.
  EXPECT_EQ(LookDevManager::GetParticleTextureNum(root.transform()), 2);
}

}  // namespace
}  // namespace Brask
