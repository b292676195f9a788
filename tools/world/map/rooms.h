// Rooms, which are made of square cells: as a map stores them, and as they are authored in a scene.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/scene/transform.h"
#include "tools/world/map/map_event.h"

namespace Brask::World::Map {

// A room within a map.
struct MapArea {
  int32_t id = 0;
  std::string name;
  int32_t level = 1;
  bool hasBoss = false;
  std::vector<Vec3> grids;  // The centre of each cell.

  BRASK_FIELDS(id, name, level, hasBoss, grids)

  // On the ground plane, where touching is not enough. The cell size is that of the active map.
  bool Intersects(const Bounds& box) const;
  // The middle of the cells' extent, at the height of the first.
  Vec3 GetCenter() const;
};

// A room in its own space, which a scene object places in the world. Its events point at it, so it is not copied.
class MapRoom : public IMapTransformer {
 public:
  static constexpr int32_t GridSize = 10;

  MapRoom() = default;
  MapRoom(const MapRoom&) = delete;
  MapRoom& operator=(const MapRoom&) = delete;

  Vec3 TransformPoint(const Vec3& localPoint) const override { return owner->TransformPoint(localPoint); }
  Vec3 InverseTransformPoint(const Vec3& worldPoint) const override { return owner->InverseTransformPoint(worldPoint); }
  // Becomes the transformer of its events and their units.
  void AfterDeserialize();

  int32_t id = 0;
  std::string name;
  Vec3 bornPosition;
  float bornDirection = 0;
  bool hasBoss = false;
  std::vector<Vec3> grids;
  std::vector<MapEvent> events;
  Engine::Handle<Engine::Transform> owner;
};

// Holds the room that is being authored. Rooms have no text form: nothing is read, and the text written is empty.
class RoomLoader : public Engine::Component {
 public:
  static Engine::Handle<RoomLoader>& Active();

  void DeserializeRoom(std::string_view content) const;
  std::string SerializeRoom() const { return {}; }

  std::string roomId;
  Shared<MapRoom> currentRoom;
  bool isLoaded = false;
};

// Shows one of the room shapes in the debug view.
class RoomShapeTool : public Engine::Component {
 public:
  enum class Shape { Shape_1, Shape_2, Shape_3, Shape_4, Shape_5, Shape_6, Shape_7 };

  Shape shape = Shape::Shape_1;
  Engine::Handle<Engine::Mesh> mesh;

 protected:
  void OnPhase(Engine::Phase phase) override;
};

}  // namespace Brask::World::Map
