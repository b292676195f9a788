/*
 * Checks that bundles and the assets in them load over a set number of frames. The test writes a
 * zip as the bundle, opens it asynchronously and steps the engine to watch the progress. Loading
 * an asset from the opened bundle follows the same path.
 */
#include "platform/files/assets.h"

#include "tests/support/platform/engine_test.h"
#include "tests/support/platform/zip_files.h"

namespace Brask::Engine {
namespace {

using BundleTest = EngineTest;

TEST_F(BundleTest, AnAsynchronousLoadProgressesOverItsFrames) {
  WriteZip(root() + "/heroes.ab", {{"knight.txt", "sword"}});
  // Each frame adds a quarter; the fifth Step below shows that progress stays at 1.
  Assets().framesPerLoad = 4;

  auto opening = Bundle::OpenAsync(root() + "/heroes.ab");
  ASSERT_TRUE(opening);
  std::vector<float> seen{opening->progress()};
  for (int frame = 0; frame < 5; ++frame) {
    Step();
    seen.push_back(opening->progress());
  }
  EXPECT_THAT(seen, testing::ElementsAre(0, 0.25f, 0.5f, 0.75f, 1, 1));
  const Handle<Bundle> bundle = opening->Result().As<Bundle>();
  ASSERT_TRUE(bundle);

  Assets().framesPerLoad = 2;
  AsyncLoad loading = bundle->LoadAsync("knight.txt", ObjectType::Of<TextAsset>());
  Step();
  EXPECT_FALSE(loading.done());
  EXPECT_EQ(loading.progress(), 0.5f);
  EXPECT_EQ(loading.Result().As<TextAsset>()->bytes, "sword") << "asking for the result finishes it at once";
  EXPECT_TRUE(loading.done());

  // A missing file still gives a request, and the failure shows as an empty result. When
  // asynchronous opening is unavailable there is no request at all.
  auto missing = Bundle::OpenAsync(root() + "/nowhere.ab");
  StepFrames(2);
  EXPECT_FALSE(missing->Result());
  Assets().asyncOpenAvailable = false;
  EXPECT_FALSE(Bundle::OpenAsync(root() + "/heroes.ab"));
}

}  // namespace
}  // namespace Brask::Engine
