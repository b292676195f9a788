// The named layers of scene objects, and sets of them.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "core/containers/list.h"

namespace Brask::Engine {

inline constexpr std::array<std::string_view, 8> kLayerNames{"Default",          "UI",      "Model", "HighlightModel",
                                                             "HighlightDefault", "Terrain", "Block", "Unit"};

// -1 for a name that is no layer.
constexpr int32_t LayerOf(std::string_view name) { return IndexOf(kLayerNames, name); }

// One bit a layer.
struct LayerMask {
  int32_t value = 0;

  static constexpr LayerMask All() { return {-1}; }
  static constexpr LayerMask Of(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (const std::string_view name : names) {
      if (LayerOf(name) >= 0) mask.value |= 1 << LayerOf(name);
    }
    return mask;
  }

  constexpr bool Contains(int32_t layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1) != 0; }
  bool operator==(const LayerMask&) const = default;
};

}  // namespace Brask::Engine
