// Regions and lines that buffs draw on the map. Lengths are thousandths of a map unit unless they are vectors.
#pragma once

#include "battle/fwd.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

class ISpecialSpaceShape;
enum class SpaceType : int32_t;

// Divides the map for target selection while it is open.
struct BossSpace {
  bool bOpen = false;
  int32_t buffId = 0;  // Marks a creature, and those it created, as inside.
  int32_t centerX = 0;
  int32_t centerZ = 0;
  int32_t radius = 0;
  int32_t length = 0;    // The width of the band along z.
  int32_t areaType = 0;  // 0: the circle; 1: everything beyond the band.
  int32_t width = 0;
  int32_t limitLevel = 0;  // 1: friends may still be targeted across the border.
  int32_t type = 0;        // The targeting rule across the border.
};

// A space whose border can stop skill movements.
struct SpecialSpaceData {
  int32_t type = 0;  // 1 keeps the enemies of its owner out.
  SpaceType shapeType{};
  bool open = false;
  int32_t centerX = 0;
  int32_t centerZ = 0;
  uint32_t casterObjectId = 0;
  Shared<ISpecialSpaceShape> shape;
};

// A barrier that raises a buff event when a skill movement crosses it.
struct SpecialLineData {
  int32_t type = 0;
  Fixed64Vector3 startPos;
  Fixed64Vector3 endPos;
  int32_t buffId = 0;
  uint32_t casterObj = 0;
};

}  // namespace Brask
