// The map tool's vocabulary, and the element assets that are placed on a map's nodes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/math/vector.h"
#include "platform/scene/object.h"

namespace Brask::HexagonMaps {

namespace SceneEvnConst {

enum class TerrainType { Plane = 1, Block = 2, BoxArea = 3 };
enum class CategoryType { Plane = 0, Block = 1, BoxArea = 2, Decoration = 3 };
enum class ElementTag { Terrain = 1, Decoretion = 2, Event = 3 };

inline constexpr std::string_view DupFileNameSuffix = "-1";
// By CategoryType.
inline constexpr std::array<std::string_view, 4> DefaultCategories{"平原", "阻挡", "推移区", "装饰物"};

}  // namespace SceneEvnConst

namespace SceneApp::Design {

// Tells the editor what kind of element a class is; each kind has one as `kTag`.
struct ElementTagAttribute {
  SceneEvnConst::ElementTag tag;
};

// An asset that stands on a node; Engine::Create makes one.
class SceneElement : public Engine::Object {
 public:
  SceneElement() = default;
  SceneElement(int32_t x, int32_t z) : node(x, z) {}
  explicit SceneElement(const Engine::Vec2& node) : node(node) {}

  // An element does not know the width of its map, so this is the same for all.
  int32_t GetNodeIndex() const { return 0; }

  Engine::Vec2 node;  // Column and row.
};

class TerrainElement : public SceneElement {
 public:
  using SceneElement::SceneElement;
  static constexpr ElementTagAttribute kTag{SceneEvnConst::ElementTag::Terrain};
};

class DecorationElement : public SceneElement {
 public:
  using SceneElement::SceneElement;
  static constexpr ElementTagAttribute kTag{SceneEvnConst::ElementTag::Decoretion};
};

class EventElement : public SceneElement {
 public:
  using SceneElement::SceneElement;
  static constexpr ElementTagAttribute kTag{SceneEvnConst::ElementTag::Event};

  int32_t eventId = 0;
};

}  // namespace SceneApp::Design
}  // namespace Brask::HexagonMaps
