// The debug view of navigation grids.
#pragma once

#include <optional>

#include "battle/world/scene/grid_map_scene_component.h"
#include "battle/world/scene/visualizers.h"

namespace Brask {

// Draws the part of each grid that the scene view's camera sees.
class GridVisualizer : public Visualizer {
 public:
  enum class GridMode { Layout, Accessibility, HeightOverlay };

  GridMode drawMode = GridMode::Layout;
  // Of the unit for which accessibility is shown.
  HeightNavigationCapabilities modelHeightNavigationCapabilities{30, Fixed64::Half, 1};
  int32_t modelAttributes = 0;
  bool drawSubSections = false;
  bool drawAllGrids = false;          // Those of the whole scene, not only this object's.
  int32_t editorRefreshDelay = 100;   // Milliseconds without an edit before the cells are baked again.
  float drawDistanceThreshold = 175;  // A view with a longer diagonal shows only outlines.
  Engine::Color gridLinesColor = Engine::ToColor(Engine::Color32{135, 135, 135, 255});
  Engine::Color descentOnlyColor = Engine::ToColor(Engine::Color32{175, 255, 60, 255});
  Engine::Color ascentOnlyColor = Engine::ToColor(Engine::Color32{60, 60, 175, 255});
  Engine::Color obstacleColor = Engine::ToColor(Engine::Color32{226, 41, 32, 150});
  Engine::Color subSectionsColor = Engine::ToColor(Engine::Color32{0, 150, 211, 255});
  Engine::Color boundsColor = Engine::kGray;

 protected:
  void OnCreate() override;
  void DrawVisualization() override;

 private:
  // The unit for which accessibility is shown.
  struct ModelProps final : IUnitProperties {
    AttributeMask attributes() const override { return mask; }
    Fixed64 radius() const override { return Fixed64::Half; }
    HeightNavigationCapabilities heightNavigationCapability() const override { return capabilities; }

    AttributeMask mask;
    HeightNavigationCapabilities capabilities;
  };

  bool TakeDueRefresh();
  void DrawGrid(GridMapSceneComponent& component, bool refresh) const;
  void DrawCells(const GridMap& grid, const MatrixBounds& cells) const;
  void DrawLayout(const GridMap& grid, const MatrixBounds& cells, const Engine::Color& lineColor) const;
  void DrawAccessibility(const GridMap& grid, const MatrixBounds& cells, const Engine::Color& lineColor) const;
  void DrawLink(const Cell& cell, const Cell& neighbour, const Engine::Color& lineColor) const;
  void DrawHeightOverlay(const GridMap& grid) const;
  void DrawSections(const GridMap& grid) const;

  Engine::Transient<std::optional<float>> _nextRefresh;  // Real time.
  ModelProps _modelProps;
};

}  // namespace Brask
