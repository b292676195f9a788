/*
 * Draws navigation grids into the frame as lines and boxes, limited to the ground that the scene
 * view's camera sees. For each grid, DrawGrid projects the screen onto the ground, lets the
 * component clip that area and bake cells if needed, and passes the resulting cell range to the
 * drawing of the chosen mode. Edits outside play only set a time in _nextRefresh; the first
 * drawing after that time takes it and has the cells baked again. The drawing methods rely on
 * CellsUnder having found every cell of the range.
 */
#include "battle/world/scene/grid_visualizer.h"

#include "battle/world/scene/engine_scene.h"
#include "platform/math/fixed_conversions.h"
#include "platform/render/frame_record.h"
#include "platform/scene/scene.h"
#include "platform/system/application.h"
#include "platform/system/clock.h"

namespace Brask {

using namespace Engine;
using namespace MathViewUtils;

namespace {

constexpr float kLift = 0.05f;  // Keeps lines out of the ground.

struct SeenGround {
  Bounds area;
  bool reachesSky = false;
};

// Projects the four screen corners onto the plane at the given height and boxes them in. A result
// of Vec3(0) is read as a corner that meets no ground, and it sets reachesSky.
SeenGround GroundSeenBy(Camera& camera, float height) {
  const Rect screen = camera.pixelRect();
  SeenGround seen;
  for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
    const Vec3 onScreen(screen.min() + screen.size() * corner, 0);
    const Vec3 point = SharedSceneExtensions::ScreenToGroundPoint(EngineCamera(camera), onScreen, height);
    seen.reachesSky |= point == Vec3(0);
    // The first corner replaces the empty box. Otherwise the box would stretch to the world's
    // origin, wherever the camera looks.
    if (corner == Vec2(0)) seen.area = {{point.x, 0, point.z}, {}};
    seen.area.Encapsulate({point.x, 0, point.z});
  }
  return seen;
}

// Nothing when one of them is missing.
std::optional<MatrixBounds> CellsUnder(const GridMap& grid, const Bounds& area) {
  const Ptr<Cell> first = grid.GetCell(ToVector3Fixed(area.min()), true);
  const Ptr<Cell> last = grid.GetCell(ToVector3Fixed(area.max()), true);
  if (!first || !last) return std::nullopt;

  const MatrixBounds cells{first->matrixPosX, first->matrixPosZ, last->matrixPosX, last->matrixPosZ};
  // Outside play cells are baked area by area, so both corners may exist while cells between them
  // do not. The drawing code dereferences each cell unchecked, so one gap rejects the range.
  bool complete = true;
  grid.cellMatrix().Apply(cells, [&](Ptr<Cell> cell) { complete = complete && cell; });
  return complete ? std::optional(cells) : std::nullopt;
}

void DrawObstacle(const GridMap& grid, const Cell& cell, const Color& color) {
  const float side = ToFloat(grid.cellSize());
  Frame().DrawBox({ToVector3(*cell.position), {side, kLift, side}}, color);
}

Color Halved(const Color& color) { return color.WithAlpha(color.a / 2); }

}  // namespace

void GridVisualizer::OnCreate() {
  SceneView::Current().edited.Add(*this, [this] {
    // Each edit moves the time on, so a quick series of edits leads to one refresh after the last.
    // A delay of 100 means 0.1 seconds.
    if (!Application().isPlaying) _nextRefresh = Time().realTime() + static_cast<float>(editorRefreshDelay) / 1000;
  });
}

// Answers true once for each time that was set, because taking the refresh clears it.
bool GridVisualizer::TakeDueRefresh() {
  if (!_nextRefresh || *_nextRefresh >= Time().realTime()) return false;
  _nextRefresh.reset();
  return true;
}

void GridVisualizer::DrawVisualization() {
  // Copied at each drawing, so that changed settings count at once in the accessibility checks.
  _modelProps.capabilities = modelHeightNavigationCapabilities;
  _modelProps.mask = modelAttributes;
  // Taken once before the loop, so that all grids drawn now share it. Asked for each grid, only
  // the first would be refreshed.
  const bool refresh = TakeDueRefresh();
  for (const auto component :
       drawAllGrids ? FindComponents<GridMapSceneComponent>() : object().GetComponents<GridMapSceneComponent>()) {
    if (component->enabled()) DrawGrid(*component, refresh);
  }
}

void GridVisualizer::DrawGrid(GridMapSceneComponent& component, bool refresh) const {
  const Ptr<Camera> camera = SceneView::Current().ViewingCamera();
  if (!camera || component.sizeX <= 0 || component.sizeZ <= 0 || component.cellSize <= 0) return;
  const SeenGround seen = GroundSeenBy(*camera, component.origin.y);
  // This check precedes EnsureForEditor, so a grid out of view is neither built nor baked.
  if (!SharedSceneExtensions::Overlaps(ToSceneBox(component.bounds()), ToSceneBox(seen.area))) return;

  const Bounds area = component.EnsureForEditor(refresh, seen.area);
  Frame().DrawBox(component.bounds(), boundsColor, true);
  // Squares are compared, which saves the root. At a threshold of 175 the limit is 30625: a view
  // of 100 by 140 gives 29600 and shows cells, while 100 by 150 gives 32500 and shows the outline
  // only.
  const bool outlineOnly = seen.reachesSky || SqrLength(seen.area.size) > drawDistanceThreshold * drawDistanceThreshold;
  if (!component.grid || outlineOnly) return;

  auto cells = CellsUnder(*component.grid, area);
  // Some cells in view have not been baked yet. Outside play the forced refresh bakes them and the
  // second lookup can succeed; in play it bakes nothing, so a gap leaves the cells undrawn.
  if (!cells) {
    component.EnsureForEditor(true, seen.area);  // This may replace the grid.
    cells = CellsUnder(*component.grid, area);
  }
  if (cells) DrawCells(*component.grid, *cells);
}

void GridVisualizer::DrawCells(const GridMap& grid, const MatrixBounds& cells) const {
  const Color lineColor = Application().isPlaying ? gridLinesColor : Halved(gridLinesColor);
  switch (drawMode) {
    case GridMode::Layout: DrawLayout(grid, cells, lineColor); break;
    case GridMode::Accessibility: DrawAccessibility(grid, cells, lineColor); break;
    case GridMode::HeightOverlay: DrawHeightOverlay(grid); break;
  }
  if (drawSubSections) DrawSections(grid);
}

void GridVisualizer::DrawLayout(const GridMap& grid, const MatrixBounds& cells, const Color& lineColor) const {
  const Vec3 start = ToVector3(grid.cellMatrix().start()) + kUp * kLift;
  const auto corner = [&](int32_t x, int32_t z) { return start + Vec3(x, 0, z) * ToFloat(grid.cellSize()); };
  // There is one line more than there are cells: columns 3 to 5 need lines at 3, 4, 5 and 6. The
  // same holds for the rows below.
  for (int32_t x = cells.minColumn; x <= cells.maxColumn + 1; ++x) {
    Frame().DrawLine(corner(x, cells.minRow), corner(x, cells.maxRow + 1), lineColor);
  }
  for (int32_t z = cells.minRow; z <= cells.maxRow + 1; ++z) {
    Frame().DrawLine(corner(cells.minColumn, z), corner(cells.maxColumn + 1, z), lineColor);
  }

  grid.cellMatrix().Apply(cells, [&](Ptr<Cell> cell) {
    // Three outcomes: a cell open under both masks gets no mark, one open under All but not under
    // None gets a half transparent mark, and one closed under All gets the full colour.
    const bool toSome = cell->IsWalkable(AttributeMask::All);
    if (toSome && cell->IsWalkable(AttributeMask::None)) return;
    DrawObstacle(grid, *cell, toSome ? Halved(obstacleColor) : obstacleColor);
  });
}

void GridVisualizer::DrawAccessibility(const GridMap& grid, const MatrixBounds& cells, const Color& lineColor) const {
  grid.cellMatrix().Apply(cells, [&](Ptr<Cell> cell) {
    if (!cell->IsWalkableWithClearance(_modelProps)) return DrawObstacle(grid, *cell, obstacleColor);
    // Half of the directions, so that each pair is drawn once.
    using namespace MatrixDirection;
    for (const VectorXZ step : {Left, UpLeft, Up, UpRight}) {
      const Ptr<Cell> neighbour = cell->GetNeighbour(step);
      // The neighbour may lie outside the drawn range or be missing at the grid's edge, so it is
      // checked here and not taken for granted.
      if (neighbour && neighbour->IsWalkableWithClearance(_modelProps)) DrawLink(*cell, *neighbour, lineColor);
    }
  });
}

// Tests the step both ways, since climbing and descending can have different limits. No line means
// neither way is open, the grid line colour means both are.
void GridVisualizer::DrawLink(const Cell& cell, const Cell& neighbour, const Color& lineColor) const {
  // At equal heights the first cell counts as the lower one, so the two references still name
  // different cells.
  const bool cellIsLower = cell.position->y <= neighbour.position->y;
  const Cell& lower = cellIsLower ? cell : neighbour;
  const Cell& higher = cellIsLower ? neighbour : cell;
  const bool down = lower.IsWalkableFrom(higher, _modelProps);
  const bool up = higher.IsWalkableFrom(lower, _modelProps);
  if (!down && !up) return;

  // Only used when exactly one way is open, so a closed descent implies an open ascent.
  const Color& oneWayColor = down ? descentOnlyColor : ascentOnlyColor;
  Frame().DrawLine(ToVector3(*cell.position) + kUp * kLift, ToVector3(*neighbour.position) + kUp * kLift,
                   down && up ? lineColor : oneWayColor);
}

void GridVisualizer::DrawHeightOverlay(const GridMap& grid) const {
  grid.cellMatrix().RenderHeightOverlay(
      [&](const HeightDictionary& heights, const Fixed64Vector3& start, Fixed64 step) {
        constexpr float kOverlayHeight = 5;
        // An empty height map has no area to outline.
        if (heights.sizeX() == 0) return;
        const Vec3 corner = ToVector3(start) + kUp * kOverlayHeight;
        const Vec3 size = Vec3(heights.sizeX(), 0, heights.sizeZ()) * ToFloat(step);
        Frame().DrawBox(Bounds::FromMinMax(corner, corner + size), gridLinesColor);
      });
}

void GridVisualizer::DrawSections(const GridMap& grid) const {
  for (const GridSection& section : grid.gridSections()) {
    Vec3 center = ToVector3(section.bounds.center());
    // The section's own height is replaced, so that the outlines lie flat just above the grid's
    // origin.
    center.y = ToFloat(grid.origin().y) + kLift;
    Frame().DrawBox({center, ToVector3(section.bounds.size())}, subSectionsColor, true);
  }
}

}  // namespace Brask
