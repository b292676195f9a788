/*
 * Answers where a map's rooms lie on the ground, ties a room's events to the room, and draws room
 * shapes in the debug view. Areas hold cell centres and take the cell size from the active map,
 * while the shape tool uses the fixed size of MapRoom.
 */
#include "tools/world/map/rooms.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/render/frame_record.h"
#include "platform/system/log.h"
#include "tools/world/map/map_loader.h"

namespace Brask::World::Map {
namespace {

constexpr int32_t kCellsPerSide = 3;

// Of a square of three by three cells, numbered along z first.
std::vector<int32_t> CellsOf(RoomShapeTool::Shape shape) {
  using Shape = RoomShapeTool::Shape;
  switch (shape) {
    case Shape::Shape_1: return {1, 3, 4};
    case Shape::Shape_2: return {0, 1, 4};
    case Shape::Shape_3: return {0, 1, 3};
    case Shape::Shape_4: return {0, 3, 4};
    case Shape::Shape_5: return {0, 1, 2};
    case Shape::Shape_6: return {0, 1, 3, 4};
    case Shape::Shape_7: return {0, 1};
  }
  return {};
}

struct ActiveRoomLoader {
  Engine::Handle<RoomLoader> loader;
};

}  // namespace

bool MapArea::Intersects(const Bounds& box) const {
  // Needs an active map, even when the area has no cells.
  const float half = MapLoader::ActiveMap()->gridSize / 2;
  const Vec3 min = box.min();
  const Vec3 max = box.max();
  return std::any_of(grids.begin(), grids.end(), [&](const Vec3& cell) {
    // With a cell size of 10, a cell centred on 5 covers 0 to 10. A box that begins at 10 only
    // touches it and does not count.
    return cell.x - half < max.x && cell.x + half > min.x && cell.z - half < max.z && cell.z + half > min.z;
  });
}

Vec3 MapArea::GetCenter() const {
  if (grids.empty()) return {};
  Vec3 min = grids.front();
  Vec3 max = min;
  for (const Vec3& cell : grids) {
    min = glm::min(min, cell);
    max = glm::max(max, cell);
  }
  // Cells at x 5, 5 and 15 give 10, the middle of the extent and not the average.
  return {(min.x + max.x) / 2, grids.front().y, (min.z + max.z) / 2};
}

void MapRoom::AfterDeserialize() {
  // Binds the events present now; one added later needs another call.
  for (MapEvent& event : events) event.BindTo(this);
}

Engine::Handle<RoomLoader>& RoomLoader::Active() { return Engine::State<ActiveRoomLoader>().loader; }

void RoomLoader::DeserializeRoom(std::string_view content) const {
  if (content.empty()) Engine::LogInfo("room config content is null");
}

void RoomShapeTool::OnPhase(Engine::Phase phase) {
  if (phase != Engine::Phase::Overlay) return;
  const Vec3 size(MapRoom::GridSize, 0, MapRoom::GridSize);
  for (const int32_t cell : CellsOf(shape)) {
    // Whole-number division gives the column: cell 4 is x 1 and z 1, so its corner lies at 10, 10
    // and its box is centred on 15, 15 from the object.
    const Vec3 corner = Vec3(cell / kCellsPerSide, 0, cell % kCellsPerSide) * size;
    Engine::Frame().DrawBox({transform().position() + corner + size / 2.0f, size}, Engine::kCyan);
  }
}

}  // namespace Brask::World::Map
