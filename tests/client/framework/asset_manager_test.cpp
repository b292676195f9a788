/*
 * Drives the client's asset loading against bundles that the fixture ships beforehand, covering
 * version order, lifetimes, synchronous and asynchronous loads, failures, resets and script
 * access. An asset is reached through its bundle and the bundles that one depends on, so several
 * tests judge releases by counting live Bundle and SceneObject instances. Asynchronous work and
 * timeouts move on with stepped frames; StepFrames takes a frame count and the seconds of each
 * frame.
 */
#include "client/framework/asset/bundle_manager.h"
#include "client/framework/asset/load_manager.h"
#include "platform/render/texture.h"
#include "tests/support/client/client_test.h"

namespace Brask::Vessa {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(VersionTest, TheFirstDifferentPartDecidesAndALongerEqualVersionIsNotNewer) {
  // Parts compare as numbers, so 10 beats 9, and full equality counts as true. With the shared
  // parts equal, a difference in length gives false both ways. 01 against 1 is neither the same
  // text nor larger, and x against x passes without being read as a number.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"1.10", "1.9", true},  {"1.9", "1.10", false},   {"1.2.3", "1.2.3", true},
      {"2", "1.9.9", true},   {"1.2", "1.2.1", false},  {"1.2.1", "1.2", false},
      {"01.2", "1.2", false}, {"1.3.0", "1.2.9", true}, {"x", "x", true},
  };
  for (const auto& [left, right, newer] : cases) EXPECT_EQ(Version::CompareVersion(left, right), newer) << left;
  EXPECT_THROW(Version::CompareVersion("1.x", "1.2"), DataError);
}

class AssetManagerTest : public ClientTest {
 protected:
  AssetManagerTest() {
    for (const char* path : {"Hero/knight.prefab", "Hero/archer.prefab", "Effect/effect_prefab/fire.prefab"}) {
      ShipAsset(
          path, [path] { return Handle(SceneObject::CreateTemplate(path)); }, "heroes.ab");
    }
    const char* const middle = "Effect/effect_prefab_middle/fire.prefab";
    ShipAsset(
        middle, [middle] { return Handle(SceneObject::CreateTemplate(middle)); }, "effects_middle.ab");
    ShipAsset(
        "Skin/steel.png", [] { return Handle(Create<Texture>(2, 2)); }, "skins.ab");
    // A load from heroes.ab opens skins.ab as well, which is why the tests below count two live
    // bundles for one hero.
    ShipBundleDependency("heroes.ab", "skins.ab");
    StartClient();
  }

  VessaLoadManager& loads = VessaLoadManager::Instance();
};

TEST_F(AssetManagerTest, AnAssetGoesSomeTimeAfterItsLastHolderAndTakesItsBundlesAlong) {
  // One use keeps the asset for 30 seconds and a second use adds 5. Eight more half-second frames
  // then pass the limit.
  for (const auto& [uses, keptSeconds] : {std::pair(1, 30), std::pair(2, 35)}) {
    for (int use = 0; use < uses; ++use) Destroy(loads.LoadPrefab("Hero/Knight.prefab", nullptr));

    StepFrames(keptSeconds * 2, 0.5f);
    EXPECT_EQ(LiveCount<Bundle>(), 2) << uses;
    StepFrames(8, 0.5f);
    EXPECT_EQ(LiveCount<Bundle>(), 0) << uses;
    EXPECT_EQ(LiveCount<SceneObject>(), 1) << "only the start-up object is left";
  }
}

TEST_F(AssetManagerTest, ASynchronousLoadDoesNotWaitForTheSameAssetButFinishesItsBundle) {
  Assets().framesPerLoad = 3;
  std::vector<std::string> made;
  const auto note = [&](const std::string&, Asset instance) { made.push_back(instance->name()); };
  SceneObject& doomedParent = SceneObject::Create("parent");
  loads.LoadPrefabAsync("Hero/knight.prefab", nullptr, note);
  loads.LoadPrefabAsync("Hero/knight.prefab", &doomedParent.transform(), note);
  // The request bound to this parent ends without its callback, so the steps below produce one
  // instance, not two.
  Destroy(doomedParent);

  EXPECT_FALSE(loads.LoadPrefab("Hero/knight.prefab", nullptr));
  // The knight's pending load already has this bundle on its way; the synchronous load completes
  // the bundle instead of failing.
  EXPECT_TRUE(loads.LoadPrefab("Hero/archer.prefab", nullptr));
  EXPECT_THAT(TakeLog(LogLevel::Warning),
              ElementsAre("prefab is in async loading progress,can't be sync load.Hero/knight.prefab"));

  StepFrames(4);
  EXPECT_THAT(made, testing::SizeIs(1));
  // The asset is in memory by now, so the callback runs inside the call, with no further frame.
  loads.LoadPrefabAsync("Hero/knight.prefab", nullptr, note);
  EXPECT_THAT(made, ElementsAre("Hero/knight.prefab", "Hero/knight.prefab"));
}

TEST_F(AssetManagerTest, FailedLoadsEndWithNone) {
  SceneObject& holder = SceneObject::Create("holder");
  int failures = 0;
  const auto count = [&](const std::string&, Asset asset) { failures += !asset; };
  WriteFile("data/assets/skins.ab", "damaged");
  loads.LoadAssetAsync("Skin/steel.png", ObjectType::Of<Texture>(), &holder, count);
  Assets().asyncOpenAvailable = false;
  loads.LoadAssetAsync("Hero/knight.prefab", ObjectType::Of<SceneObject>(), &holder, count);
  StepFrames(3);

  EXPECT_EQ(failures, 2);
  EXPECT_FALSE(loads.LoadAsset<Texture>("Skin/absent.png", &holder));
  EXPECT_THAT(TakeLog(LogLevel::Warning), ElementsAre("load asset Skin/absent.png with error:"));
  // A failed load must leave no loader behind that a later request could find.
  EXPECT_FALSE(loads.GetLoader("Skin/absent.png", ObjectType::Of<Texture>()));

  // Called is read in the same chunk, so the callback for a nil path has to run inside the call.
  EXPECT_EQ(RunLua(R"(
    local L = Brask.Vessa.VessaLoadManager
    L.LoadPrefabAsync(nil, nil, function(path, made) Called = made == nil end)
    return L.LoadPrefab(nil), L.LoadFileBytesAsset(nil), Called)"),
            "nil nil true");
  EXPECT_THAT(TakeLog(LogLevel::Warning),
              ElementsAre("can't load prefab async with null path", "can't load prefab with null path",
                          "can't load file bytes with null path"));
}

TEST_F(AssetManagerTest, AResetUnloadsAssetsAtOnceAndKeepsABundleUntilItIsLetGo) {
  VessaManager& bundles = VessaManager::Instance();
  const auto skins = bundles.LoadBundle("skins.ab");
  const auto knight = bundles.LoadAsset("hero/knight.prefab", ObjectType::Of<SceneObject>());
  ASSERT_TRUE(knight->asset);
  EXPECT_EQ(LiveCount<Bundle>(), 2);

  bundles.Reset();
  EXPECT_FALSE(knight->asset);
  EXPECT_EQ(LiveCount<Bundle>(), 1) << "the skins stay while they are held";

  // Reset could not free this bundle while the handle was held; giving it up and one Update finish
  // the job.
  skins->Release();
  bundles.Update();
  EXPECT_EQ(LiveCount<Bundle>(), 0);
}

TEST_F(AssetManagerTest, EffectsUseTheNearestVariantThatExists) {
  // Levels 1 and 2 both end at the middle variant, 0 and 3 at the plain folder. The text prefab/
  // cannot match the middle path, where prefab is followed by _middle.
  const std::pair<int, const char*> cases[] = {{0, "prefab/"}, {1, "middle/"}, {2, "middle/"}, {3, "prefab/"}};
  for (const auto& [quality, expected] : cases) {
    loads.EffectQualityLevel = quality;
    EXPECT_THAT(loads.LoadPrefab("Effect/effect_prefab/fire.prefab", nullptr)->name(), HasSubstr(expected)) << quality;
  }
}

TEST_F(AssetManagerTest, ScenesAndShadersAreLoadedFromScripts) {
  WriteZip(root() + "/data/assets/town", {{"note.txt", "scene"}});
  WriteZip(root() + "/data/assets/shaders.ab", {{"toon.shader", "Hero/Toon\n"}});
  RunLua(R"(
    Loads = Brask.Vessa.VessaLoadManager
    Loads.PreloadShaderAssets("Shaders")
    local prefab = Loads.LoadPrefabAsyncEnumerator("Hero/knight.prefab")
    Brask.CoroutineRunner.Instance:YieldAndCallback(prefab, function() Knight = Brask.SceneUtility.GetEnumeratorCurrent(prefab) end)
    Brask.CoroutineRunner.Instance:YieldAndCallback(Loads.LoadSceneAsync("Town"), function() Opened = true end))");
  // 500 seconds pass here, far beyond the idle time of an asset, yet the scene stays listed until
  // ReleaseScene.
  StepFrames(5, 100);
  EXPECT_EQ(RunLua("return Opened, Loads.GetShader('Hero/Toon').name, Knight.name"),
            "true Hero/Toon Hero/knight.prefab");
  EXPECT_THAT(loads.PrintCapture(), HasSubstr("/town\tBundle\t1\t0\t0\n"));

  loads.ReleaseScene("Town", true);
  StepFrames(2, 0.2f);
  EXPECT_THAT(loads.PrintCapture(), testing::Not(HasSubstr("/town")));
}

TEST_F(AssetManagerTest, SmoothPreloadsAreSpacedAndLimitedToCachedPaths) {
  loads.AddNeedCacheStr("Hero/");
  for (const char* path : {"Hero/knight.prefab", "Effect/effect_prefab/fire.prefab", "Hero/archer.prefab"})
    loads.PreloadPrefabSmooth(path, true);

  // The archer is still missing after 1.0 s and there at 1.2 s. The effect path lies outside Hero/
  // and is passed over.
  Step(0.6f);
  Step(0.4f);
  EXPECT_FALSE(loads.GetLoader("Hero/archer.prefab", ObjectType::Of<SceneObject>()));
  Step(0.2f);
  EXPECT_EQ(loads.GetLoader("Hero/archer.prefab", ObjectType::Of<SceneObject>())->timeoutInterval, 100);
}

}  // namespace
}  // namespace Brask::Vessa
