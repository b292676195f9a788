// The events that are placed on a map, and their units.
#pragma once

#include <string>
#include <vector>

#include "tools/world/map/abilities.h"

namespace Brask::World::Map {

// Converts between the world and the space of the room or map that holds an event.
class IMapTransformer {
 public:
  virtual ~IMapTransformer() = default;
  virtual Vec3 TransformPoint(const Vec3& localPoint) const = 0;
  virtual Vec3 InverseTransformPoint(const Vec3& worldPoint) const = 0;
};

// Something visible that belongs to an event.
struct MapUnit {
  std::string name;
  Vec3 volume;
  std::string asset;  // The path of its template.
  Vec3 localPosition;
  float direction = 0;
  Vec3 offset;  // These two are the model's.
  Vec3 scale{1};
  std::vector<Shared<UnitAbility>> abilities;
  Ptr<const IMapTransformer> transformer;

  BRASK_FIELDS(name, volume, asset, localPosition, direction, offset, scale, abilities)
};

// The set of event definitions that an event's id is taken from.
enum class MapType : int32_t { Normal = 0, UpPool = 1 };

// A place on the map where something happens.
struct MapEvent {
  MapType mapType = MapType::Normal;
  int32_t id = 0;
  Vec2 scope{1};          // The trigger range.
  int32_t processer = 1;  // The handler.
  bool useUnitTriggerScope = false;
  bool useUnitPosition = false;
  Vec3 localPosition;
  bool hasExtraNodes = false;
  std::vector<Vec3> extraNodes;  // Further cells that it covers.
  std::vector<MapUnit> units;
  Ptr<const IMapTransformer> transformer;

  BRASK_FIELDS(mapType, id, scope, processer, useUnitTriggerScope, useUnitPosition, localPosition, hasExtraNodes,
               extraNodes, units)

  // Its units get the transformer too.
  void BindTo(Ptr<const IMapTransformer> holder) {
    transformer = holder;
    for (MapUnit& unit : units) unit.transformer = holder;
  }
};

}  // namespace Brask::World::Map
