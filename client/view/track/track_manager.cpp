/*
 * Runs an endless track of segments cloned from the current theme's zones. UpdateMovement drives
 * it: it fills m_Segments up to the desired count, advances the distances, moves a finished front
 * segment to m_PastSegments, and cleans up those far enough behind. Begin resets the distances but
 * not the two lists, which End empties, so a run should be ended before the next begins.
 */
#include "client/view/track/track_manager.h"

#include "core/base/arith.h"
#include "core/containers/list.h"
#include "platform/math/random_source.h"

namespace Brask {

void TrackManager::Begin(ThemeData& themeData, float startDistance) {
  m_CurrentSegmentDistance = startDistance;
  m_TotalWorldDistance = 0;
  m_CurrentThemeData = themeData;
  m_CurrentZone = 0;
  m_CurrentZoneDistance = 0;
  if (skyMeshFilter) skyMeshFilter->sharedMesh = themeData.skyMesh;
  object().SetActive(true);
}

void TrackManager::End() {
  for (TrackSegments* list : {&m_Segments, &m_PastSegments}) {
    for (const auto& segment : std::exchange(*list, {})) {
      if (segment) Engine::Destroy(segment->object());
    }
  }
  object().SetActive(false);
}

void TrackManager::UpdateMovement(float distance) {
  // A crossing leaves the list one short, so the refill and WalkOn for the new front segment come
  // with the next call.
  if (Count(m_Segments) < desiredSegmentCount) {
    while (Count(m_Segments) < desiredSegmentCount) SpawnNewSegment();
    currentSegment().WalkOn();
  }
  m_CurrentSegmentDistance += distance;
  m_TotalWorldDistance += distance;
  m_CurrentZoneDistance += distance;

  // On a segment of length 20, going from 19 by 3 gives 22, which is 2 into the next. At most one
  // segment is finished in a call, so a step should stay shorter than a segment.
  if (m_CurrentSegmentDistance > currentSegment().worldLength()) {
    m_CurrentSegmentDistance -= currentSegment().worldLength();
    m_PastSegments.push_back(m_Segments.front());
    RemoveAt(m_Segments, 0);
  }
  RemoveDistantSegments();
}

void TrackManager::RemoveDistantSegments() {
  float behind = m_CurrentSegmentDistance;
  // From the newest to the oldest, so that the distance adds up and a removal does not shift the
  // indices still to come. At 5 into the current segment, past ones of length 20 give 25 and 45,
  // measured to their starts.
  for (int32_t i = Count(m_PastSegments) - 1; i >= 0; --i) {
    TrackSegment& segment = *m_PastSegments[i];
    behind += segment.worldLength();
    if (!segment.CanBeRemoval(behind, segmentRemovalDistance)) continue;
    segment.Cleanup();
    RemoveAt(m_PastSegments, i);
  }
}

// Never the same one twice running, unless it is the zone's only one.
const TrackSegment& TrackManager::PickTemplate() {
  const std::vector<ThemeZone>& zones = m_CurrentThemeData->zones;
  // The zone changes by distance walked, but only when a segment is spawned; after the last zone
  // comes the first.
  if (m_CurrentZoneDistance > static_cast<float>(At(zones, m_CurrentZone).length)) {
    m_CurrentZone = Rem(m_CurrentZone + 1, Count(zones));
    m_CurrentZoneDistance = 0;
  }
  const TrackSegments& templates = zones[m_CurrentZone].templateList;
  const int32_t draw = Engine::Random().Range(0, Count(templates));
  // If 2 of 3 is drawn again, Rem(3, 3) gives 0. The index is also remembered across a change of
  // zone.
  m_PreviousSegment = draw == m_PreviousSegment ? Rem(draw + 1, Count(templates)) : draw;
  return *At(templates, m_PreviousSegment);
}

void TrackManager::SpawnNewSegment() {
  Engine::SceneObject& copy = PickTemplate().object().Clone({}, {}, &transform());
  TrackSegment& segment = *copy.GetComponent<TrackSegment>();
  if (!m_Segments.empty()) segment.Join(*m_Segments.back());
  segment.manager = *this;
  if (segment.canFlip) {
    const bool mirrored = Engine::Random().Value() > 0.5f;
    copy.transform().SetLocalScale({mirrored ? -1 : 1, 1, 1});
  }
  segment.SpawnDecoration();
  // Added last, because until here back() must be the predecessor that the copy joins.
  m_Segments.emplace_back(segment);
}

void TrackManager::Recenter() {
  // Read once before the loop, since moving the segments changes it. Only segments move here; the
  // caller must shift whatever else stands on the track.
  const Engine::Vec3 walker = GetPointInWorldUnit().position;
  for (const TrackSegments* list : {&m_Segments, &m_PastSegments}) {
    for (const auto& segment : *list) segment->transform().Translate(-walker, Engine::Space::World);
  }
}

TrackPoint TrackManager::GetFuturePointInWorldUnit(float distance) const {
  // The distance counts from the start of the front segment, not from the walker: with lengths 20
  // and 30, 35 is 15 into the second. Past the last segment the answer is its end, so there must
  // be at least one.
  for (const auto& segment : m_Segments) {
    if (distance <= segment->worldLength()) return segment->GetPointAtInWorldUnit(distance);
    distance -= segment->worldLength();
  }
  return At(m_Segments, Count(m_Segments) - 1)->GetPointAt(1);
}

}  // namespace Brask
