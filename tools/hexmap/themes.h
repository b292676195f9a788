// The map tool's catalogues: asset paths by theme and category, and the elements of each theme's scene.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/containers/slot_map.h"
#include "platform/scene/scene_object.h"

namespace Brask::HexagonMaps {

// A named set of asset paths.
struct CategoryLib {
  explicit CategoryLib(std::string name) : name(std::move(name)) {}

  void AddAsset(const std::string& path);
  void RemoveAsset(const std::string& path);
  // Takes the name too, as do the other two.
  void Clear();

  std::string name;
  std::vector<std::string> assetPaths;
};

// The categories of one theme.
struct ThemeLib {
  ThemeLib(std::string name, bool isApplyDefault);

  // A name that is taken gets the suffix once, even if that name is taken too.
  void AddCategory(std::string_view categoryName);
  // Ignored when its name is taken.
  void AddCategory(const Shared<CategoryLib>& category);
  bool HasCategory(std::string_view categoryName) const;
  void Clear();

  std::string name;
  std::vector<Shared<CategoryLib>> categories;
};

// All themes.
struct AssetLibManager {
  void Clear();

  std::vector<Shared<ThemeLib>> themes;
};

// Its numbers differ from those of SceneEvnConst::TerrainType.
enum class TerrainType { Plain = 0, Block = 1, Box = 2 };

// Something that a theme offers for placing.
struct BaseElement {
  std::string AssetPath;
  TerrainType areaType = TerrainType::Plain;
};

// The scene object that stands for an element.
struct GoElementItem {
  Engine::Handle<Engine::SceneObject> go;
};

// The elements of one theme.
struct ThemeScene {
  // In the order in which they were added.
  std::vector<std::string> GetTerrainsType() const;
  void AddTerrain(const std::string& typeName) { terrains.Add(typeName, {}); }
  void AddTerrainItem(const std::string& typeName, const BaseElement& item) { terrains[typeName].push_back(item); }
  int32_t GetNextTerranType() { return ++terrainTypeIndex; }

  int32_t themeType = 0;
  std::string ThemeName;
  SlotMap<std::string, std::vector<BaseElement>> terrains;
  std::vector<BaseElement> decorations;
  int32_t terrainTypeIndex = -1;
};

// All theme scenes. A look-up gives the first that matches.
struct ThemeSceneCenter {
  void AddTheme(Shared<ThemeScene> scene) { themsScenes.push_back(std::move(scene)); }
  std::vector<std::string> GetThemeNames() const;
  Shared<ThemeScene> GetSceneByName(std::string_view name) const;
  Shared<ThemeScene> GetSceneByType(int32_t type) const;

  std::vector<Shared<ThemeScene>> themsScenes;
};

}  // namespace Brask::HexagonMaps
