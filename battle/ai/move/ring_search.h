// The ring search that walking and jumping share.
#pragma once

#include <vector>

#include "battle/ai/body.h"
#include "battle/ai/state/movement.h"
#include "battle/host/rules/battle_map_svc.h"
#include "core/base/maybe.h"
#include "core/containers/list_sort.h"

namespace Brask::AIBody {

// Of the ring's points that `accepts`, the one nearest to the creature. `accepts` may adjust the point it is given.
template <class Test>
Maybe<Fixed64Vector3> NearestOnRing(const BattleHero& hero, const Fixed64Vector3& center, int32_t radius,
                                    Test accepts) {
  constexpr int32_t kWideRing = 6000;
  const int32_t step = radius < kWideRing ? 30 : 20;

  std::vector<Vector3Value> candidates;
  for (int32_t angle = 0; angle < 360; angle += step) {
    Fixed64Vector3 point = OffsetPoint(center, angle, radius);
    if (!accepts(point)) continue;
    candidates.push_back(
        {point, BattleMapSvc::GetDistanceSqr(hero.posX, hero.posZ, point.x.AsThousandths(), point.z.AsThousandths())});
  }
  if (candidates.empty()) return std::nullopt;

  // The sort, not a plain minimum, decides between equally near points.
  ListSort(candidates, [](const Vector3Value& a, const Vector3Value& b) { return Compare(a.Value, b.Value); });
  return candidates.front().Vector3;
}

}  // namespace Brask::AIBody
