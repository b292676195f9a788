/*
 * Fills, empties and searches two separate catalogues: asset paths by theme and category, and the
 * scenes that hold the elements of a theme. Name checks and scene look-ups share one linear search
 * that compares for equality, so names are case-sensitive and the earliest entry wins.
 */
#include "tools/hexmap/themes.h"

#include <algorithm>

#include "core/containers/list.h"
#include "tools/hexmap/scene_elements.h"

namespace Brask::HexagonMaps {
namespace {

// Compares the chosen member of each item in order and gives null when nothing matches, so callers
// of the scene look-ups must test the result. It dereferences each entry it passes, so the lists
// must hold no null pointers.
template <class Item, class Member, class Value>
Shared<Item> FirstWith(const std::vector<Shared<Item>>& items, Member Item::*member, const Value& value) {
  const auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return *item.*member == value; });
  return found == items.end() ? nullptr : *found;
}

}  // namespace

void CategoryLib::AddAsset(const std::string& path) {
  if (!Contains(assetPaths, path)) assetPaths.push_back(path);
}

void CategoryLib::RemoveAsset(const std::string& path) { Remove(assetPaths, path); }

void CategoryLib::Clear() {
  assetPaths.clear();
  name.clear();
}

ThemeLib::ThemeLib(std::string name, bool isApplyDefault) : name(std::move(name)) {
  if (!isApplyDefault) return;
  for (const std::string_view category : SceneEvnConst::DefaultCategories) AddCategory(category);
}

void ThemeLib::AddCategory(std::string_view categoryName) {
  std::string newName(categoryName);
  if (HasCategory(newName)) newName += SceneEvnConst::DupFileNameSuffix;
  categories.push_back(MakeShared<CategoryLib>(std::move(newName)));
}

// Stores the caller's pointer and not a copy, so later changes to the category show in the theme
// too. Names are compared only here: a rename afterwards can still produce a duplicate.
void ThemeLib::AddCategory(const Shared<CategoryLib>& category) {
  if (!HasCategory(category->name)) categories.push_back(category);
}

bool ThemeLib::HasCategory(std::string_view categoryName) const {
  return FirstWith(categories, &CategoryLib::name, categoryName) != nullptr;
}

void ThemeLib::Clear() {
  name.clear();
  // Categories are shared, so one may outlive this list. Emptying each first means that whoever
  // still holds it sees no stale paths.
  for (const auto& category : categories) category->Clear();
  categories.clear();
}

void AssetLibManager::Clear() {
  for (const auto& theme : themes) theme->Clear();
  themes.clear();
}

std::vector<std::string> ThemeScene::GetTerrainsType() const {
  std::vector<std::string> names;
  for (const auto& [typeName, items] : terrains) names.push_back(typeName);
  return names;
}

std::vector<std::string> ThemeSceneCenter::GetThemeNames() const {
  std::vector<std::string> names;
  for (const auto& scene : themsScenes) names.push_back(scene->ThemeName);
  return names;
}

Shared<ThemeScene> ThemeSceneCenter::GetSceneByName(std::string_view name) const {
  return FirstWith(themsScenes, &ThemeScene::ThemeName, name);
}

Shared<ThemeScene> ThemeSceneCenter::GetSceneByType(int32_t type) const {
  return FirstWith(themsScenes, &ThemeScene::themeType, type);
}

}  // namespace Brask::HexagonMaps
