// An endless track: random segments are joined ahead of a walker and removed far behind it.
#pragma once

#include <string>
#include <vector>

#include "client/framework/util/singleton.h"
#include "client/view/track/track_segment.h"
#include "platform/render/mesh.h"

namespace Brask {

using TrackSegments = std::vector<Engine::Handle<TrackSegment>>;

// A stretch of the track whose segments come from one list.
struct ThemeZone {
  int32_t length = 0;  // The distance walked after which the next zone is used.
  TrackSegments templateList;
};

// The asset that says what a track is made of.
class ThemeData final : public Engine::Object {
 public:
  std::string themeName;
  std::vector<ThemeZone> zones;
  Engine::Handle<Engine::Mesh> skyMesh;
  Engine::Color fogColor;
};

class TrackManager : public Engine::Component, public ComponentInstance<TrackManager> {
 public:
  void Begin(ThemeData& themeData, float startDistance);
  void End();
  // Fills the track first. At most one segment is left behind in a call.
  void UpdateMovement(float distance);
  void SpawnNewSegment();
  // Shifts the track so that the walker is at the origin.
  void Recenter();

  TrackPoint GetPointInWorldUnit() const { return currentSegment().GetPointAtInWorldUnit(m_CurrentSegmentDistance); }
  // From the start of the current segment; beyond the last segment, its end.
  TrackPoint GetFuturePointInWorldUnit(float distance) const;

  float worldDistance() const { return m_TotalWorldDistance; }
  // Raises an IndexError while the track is empty.
  TrackSegment& currentSegment() const { return *At(m_Segments, 0); }
  const TrackSegments& segments() const { return m_Segments; }
  Ptr<ThemeData> currentTheme() const { return m_CurrentThemeData; }
  float currentSegmentDistance() const { return m_CurrentSegmentDistance; }

  Engine::Handle<Engine::MeshHolder> skyMeshFilter;
  int32_t desiredSegmentCount = 10;
  float segmentRemovalDistance = 100;

 protected:
  void OnCreate() override { BecomeInstance(*this); }

 private:
  const TrackSegment& PickTemplate();
  void RemoveDistantSegments();

  float m_CurrentSegmentDistance = 0;
  float m_TotalWorldDistance = 0;
  TrackSegments m_Segments;      // The current one first.
  TrackSegments m_PastSegments;  // The oldest first.
  Engine::Handle<ThemeData> m_CurrentThemeData;
  int32_t m_CurrentZone = 0;
  float m_CurrentZoneDistance = 0;
  int32_t m_PreviousSegment = -1;
};

}  // namespace Brask
