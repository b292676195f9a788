/*
 * Checks the in-memory libraries of themes, categories and assets, and the scenes with their
 * terrains. The objects are shared by pointer, so a change made through a manager shows in the
 * theme held here. Names decide whether an addition is renamed, refused or merged, and insertion
 * order decides lookups and listings.
 */
#include "tools/hexmap/themes.h"

#include <gmock/gmock.h>

namespace Brask::HexagonMaps {
namespace {

using testing::ElementsAre;

TEST(HexThemesTest, LibrariesSuffixOrRefuseWhatIsTaken) {
  const auto theme = MakeShared<ThemeLib>("Snow", /*isApplyDefault=*/true);
  theme->AddCategory("平原");
  theme->AddCategory("平原");
  theme->AddCategory(MakeShared<CategoryLib>("阻挡"));
  std::vector<std::string> names;
  for (const auto& category : theme->categories) names.push_back(category->name);
  // The first four are the defaults. A taken name given as text gets "-1" without a second check,
  // so it can occur twice, while a ready-made category with a taken name is refused.
  EXPECT_THAT(names, ElementsAre("平原", "阻挡", "推移区", "装饰物", "平原-1", "平原-1"));

  const auto category = theme->categories.front();
  for (const char* path : {"a", "b", "a"}) category->AddAsset(path);
  category->RemoveAsset("b");
  EXPECT_THAT(category->assetPaths, ElementsAre("a"));

  AssetLibManager{{theme}}.Clear();
  EXPECT_EQ(theme->name + category->name, "");
  EXPECT_TRUE(category->assetPaths.empty());
}

TEST(HexThemesTest, ScenesKeepTheirOrder) {
  ThemeSceneCenter center;
  // Both scenes are called "Snow", so lookup by name returns the one added first.
  for (const int32_t type : {1, 2}) center.AddTheme(MakeShared<ThemeScene>(ThemeScene{type, "Snow"}));
  EXPECT_EQ(center.GetSceneByName("Snow")->themeType, 1);
  EXPECT_FALSE(center.GetSceneByName("snow"));

  ThemeScene& scene = *center.GetSceneByType(2);
  scene.AddTerrainItem("rock", {"cliff"});
  scene.AddTerrain("ice");
  // Adding a terrain that exists keeps both its place and its item.
  scene.AddTerrain("rock");
  EXPECT_THAT(scene.GetTerrainsType(), ElementsAre("rock", "ice"));
  EXPECT_EQ(scene.terrains.At("rock").size(), 1);
  EXPECT_EQ(scene.GetNextTerranType(), 0);
}

}  // namespace
}  // namespace Brask::HexagonMaps
