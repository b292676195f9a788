/*
 * Runs a path search on request and draws the state it leaves behind on the grid's cells. Init
 * builds an engine and a request from a unit; after that OnUpdate moves the request's ends by
 * mouse and starts the search, whose result arrives in ConsumePathResult. OnPhase then draws from
 * the engine's expanded set and current node at each overlay phase. Engine and request are set
 * together in Init, so drawing code that has an engine may use the request too.
 */
#include "battle/world/scene/path_finder_visualizer.h"

#include <array>
#include <limits>
#include <string>

#include "battle/world/grid/grid_map.h"
#include "battle/world/map/game_app.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/path/path_smoother.h"
#include "battle/world/path/pathing_jump_point_search.h"
#include "battle/world/scene/engine_scene.h"
#include "core/base/format.h"
#include "platform/math/fixed_conversions.h"
#include "platform/render/frame_record.h"
#include "platform/system/application.h"
#include "platform/system/input.h"
#include "platform/system/log.h"

namespace Brask {

using namespace Engine;
using namespace MathViewUtils;

namespace {

// Opens up the inner state of a search engine without changing how it searches. The base depends
// on the template parameter, so its members need the explicit this.
template <class Base>
class Visualized final : public Base, public PathFinderVisualizer::IVisualizedPathEngine {
 public:
  using Base::Base;

  const std::vector<Cell*>& expandedSet() const override { return this->_expandedSet; }
  Ptr<Cell> currentNode() const override { return this->_current; }
  void Reset() override {
    this->ResetExpandedSet();
    this->_current = nullptr;
  }
  void Search(const Shared<PathRequestBase>& request) override {
    this->ProcessRequest(request, std::numeric_limits<int32_t>::max());
  }
};

using VisualizedAStar = Visualized<PathingAStar>;
using VisualizedJPS = Visualized<PathingJumpPointSearch>;

// Diagonal leaves the switch and shares the final return with any value outside the enumeration,
// so the result is not null.
Shared<IMoveCost> MakeMoveCost(CostProviderType type) {
  constexpr int32_t kCellCost = 10;
  switch (type) {
    case CostProviderType::Manhattan: return MakeShared<ManhattanDistance>(kCellCost);
    case CostProviderType::Cardinal: return MakeShared<CardinalDistance>(kCellCost);
    case CostProviderType::Euclidean: return MakeShared<EuclideanDistance>(kCellCost);
    case CostProviderType::Diagonal: break;
  }
  return MakeShared<DiagonalDistance>(kCellCost);
}

// The settings are read only here, so a change of heap size or move cost takes effect at the next
// Init. The engine gets a plain pointer to the grid map and does not keep it alive through that.
template <class Search>
Shared<PathFinderVisualizer::IVisualizedPathEngine> MakeEngine(const PathFinderVisualizer& view, const GameApp& game) {
  return MakeShared<Search>(game._gridMap.get(), view.initialHeapSize, MakeMoveCost(view.moveCost),
                            game._gameMapservices->cellCostStrategy, MakeShared<PathSmoother>());
}

void MoveToPointer(Vec3Ref& point) {
  constexpr float kPickRange = 1000;
  const auto hit = SharedSceneExtensions::ScreenToLayerHit(SceneServices::mainCamera(), {Input().pointerPosition(), 0},
                                                           Layers::terrain(), kPickRange);
  // A click that meets no terrain within range leaves the point as it was.
  if (hit) point = Vec3Ref(ToVector3Fixed(hit->point));
}

void DrawInstructions() {
  constexpr float kLineHeight = 40;
  constexpr std::array kLines{
      "Blue Squares represent the node being processed.",
      "Yellow Squares represent the nodes that have been processed (closed).",
      "Green Squares represent expanded nodes yet to be processed.",
      "Purple Squares represent nodes from which a portal is crossed.",
      "\nLeft click to set the Starting Point.\n\nRight click to set the End Point.\n\nPress 'Space' to visualize.\n\n"
      "Press 'R' to reset."};

  const auto screenHeight = static_cast<float>(Screen().height);
  const Rect panel{5, screenHeight * 0.05f, 300, screenHeight * 0.9f};
  Frame().DrawLabel(panel, "", kWhite, {.panel = true});

  Rect line{panel.x, panel.y, panel.width, kLineHeight};
  Frame().DrawLabel(line, "Path Finder Visualization", kWhite, {.fontSize = 14, .bold = true});
  for (const char* text : kLines) {
    line.y += kLineHeight;
    // The last text spans several lines and gets the rest of the panel. On a screen 1000 high the
    // panel runs from 50 to 950, the title stands at 50 and the five texts at 90 to 250, which
    // leaves 700 for the last.
    if (text == kLines.back()) line.height = panel.max().y - line.y;
    Frame().DrawLabel(line, text);
  }
}

}  // namespace

// May be called again to switch engines or units. Without a unit it changes nothing, so an earlier
// engine and request stay in use.
void PathFinderVisualizer::Init(IUnitFacade& unitFacade) {
  if (!unit) return LogWarning("The Path Finder Visualizer must have a unit set.");
  UseEngineScene();

  const GameApp& game = unitFacade.game();
  const float cellSize = ToFloat(game._gridMap->cellSize());
  _gizmoSize = {cellSize, 0.2f, cellSize};
  if (_engine) _engine->Reset();  // The next engine would take the marked cells for reached.
  _engine = engineType == PathingEngineType::JumpPointSearch ? MakeEngine<VisualizedJPS>(*this, game)
                                                             : MakeEngine<VisualizedAStar>(*this, game);

  const auto request = MakeShared<BasicPathRequest>();
  // Makes this component the receiver of the result.
  request->SetRequester(this);
  // The request points at the unit and its options without owning them, so both must remain valid
  // as long as it is used.
  request->requesterProperties = &unitFacade;
  request->pathFinderOptions = &unitFacade.pathFinderOptions();
  // The chosen start and end survive a new Init, so they need not be clicked again.
  if (_req) {
    request->from = _req->from;
    request->to = _req->to;
  }
  _req = request;
}

// The checks run in order and each handled click returns, so one update does at most one thing.
// Nothing happens before Init has made a request.
void PathFinderVisualizer::OnUpdate() {
  if (!_req) return;
  if (Input().WasReleased(Key::PrimaryButton)) return MoveToPointer(_req->from);
  if (Input().WasReleased(Key::SecondaryButton)) return MoveToPointer(_req->to);
  if (Input().WasReleased(Key{'r'}) || !Input().WasReleased(Key::Space)) return;
  // Clears the expanded set and the current node of the previous search, which would otherwise mix
  // with the new one.
  _engine->Reset();
  _engine->Search(_req);
}

void PathFinderVisualizer::ConsumePathResult(const Shared<PathResult>& result) {
  LogInfo(Format("Pathing complete, result: {0}", ToString(result->status)));
  // For a status other than Failed the path is dereferenced, so such a result has to carry one.
  LogInfo(result->status == PathingStatus::Failed ? result->errorInfo
                                                  : "Path length: " + result->path->length().ToString());
}

void PathFinderVisualizer::OnPhase(Phase phase) {
  if (phase != Phase::Overlay) return;
  if (_engine) {
    DrawSearch();
    DrawCosts();
  }
  if (showInstructions) DrawInstructions();
}

void PathFinderVisualizer::DrawSearch() const {
  constexpr float kEndRadius = 0.25f;
  for (const Cell* cell : _engine->expandedSet()) {
    Frame().DrawBox({ToVector3(*cell->position), _gizmoSize}, cell->isClosed ? kYellow : kGreen);
  }

  const Ptr<Cell> current = _engine->currentNode();
  if (current) Frame().DrawBox({ToVector3(*current->position), _gizmoSize}, kBlue);
  // Follows the predecessors from the current node back to a cell that has none, which traces the
  // route found so far.
  for (Ptr<Cell> cell = current; cell && cell->predecessor; cell = cell->predecessor) {
    Frame().DrawLine(ToVector3(*cell->position), ToVector3(*cell->predecessor->position), kBlue);
  }

  // The ends stay unset until they are first clicked, so each is drawn only once it has a value.
  if (_req->from) Frame().DrawSphere(ToVector3(*_req->from), kEndRadius, kBlue);
  if (_req->to) Frame().DrawSphere(ToVector3(*_req->to), kEndRadius, kRed);
}

void PathFinderVisualizer::DrawCosts() const {
  const Ptr<Camera> camera = Camera::Main();
  if (costInfo == CostDiplay::None || !camera) return;
  for (const Cell* cell : _engine->expandedSet()) {
    const Vec3 point = camera->WorldToScreenPoint(ToVector3(*cell->position));
    // Screen points count upwards from the bottom and labels downwards from the top, so the height
    // is flipped. On a screen 1080 high a point at 300 gives a label at 774, with the 6 units of
    // shift included.
    const Rect rect{point.x - 10, static_cast<float>(Screen().height) - point.y - 6, 50, 20};
    Frame().DrawLabel(rect, std::to_string(ShownCost(*cell)), kBlack);
  }
}

// DrawCosts returns early for None, so the last alternative stands for Total.
int32_t PathFinderVisualizer::ShownCost(const Cell& cell) const {
  if (costInfo == CostDiplay::Heuristics) return cell.h;
  return costInfo == CostDiplay::MoveCost ? cell.g : cell.f;
}

}  // namespace Brask
