// The pieces of an endless track.
#pragma once

#include <vector>

#include "platform/scene/scene_object.h"

namespace Brask {

class TrackManager;
class TrackSegment;

// In world space.
struct TrackPoint {
  Engine::Vec3 position;
  Engine::Quat rotation;
};

// On the template of something that stands beside the track.
class Decoration : public Engine::Component {
 public:
  virtual void Spawn(TrackSegment& segment, const Engine::Vec3& position) const;
};

class TrackSegment : public Engine::Component {
 public:
  virtual TrackPoint GetPointAtInWorldUnit(float wt) const { return GetPointAt(wt / m_WorldLength); }
  // At a fraction of the segment, limited to [0, 1].
  virtual TrackPoint GetPointAt(float t) const = 0;
  virtual void UpdateWorldLength() = 0;
  // Places it so that it starts where the other ends.
  virtual void Join(const TrackSegment& previous) = 0;
  virtual void WalkOn();
  virtual bool CanBeRemoval(float pastDistance, float removalDistance) const;
  virtual void Cleanup();
  // Each position has an even chance of getting one.
  void SpawnDecoration();
  float worldLength() const { return m_WorldLength; }

  Engine::Handle<TrackManager> manager;
  bool canFlip = false;                                                     // It may be mirrored along x.
  std::vector<Engine::Handle<Engine::SceneObject>> conditionalDecorations;  // Activated when it is walked on.
  std::vector<Engine::Handle<Decoration>> possibleDecorations;
  std::vector<Engine::Vec3> decorationPositions;

 protected:
  void OnEnable() override { UpdateWorldLength(); }

  float m_WorldLength = 0;
};

// Runs through the children of pathParent; each stretch takes the same share of t, whatever its length.
class LineTrackSegment : public TrackSegment {
 public:
  TrackPoint GetPointAt(float t) const override;
  void UpdateWorldLength() override;
  void Join(const TrackSegment& previous) override;

  Engine::Handle<Engine::Transform> pathParent;
};

// An arc of a circle.
class SplineTrackSegment : public TrackSegment {
 public:
  enum class Direction { Left = 0, Right = 1, Forward = 2, Back = 3, Up = 4, Down = 5 };

  TrackPoint GetPointAt(float t) const override;
  void UpdateWorldLength() override;
  void Join(const TrackSegment& previous) override;

  float splineRadius = 10;
  float splineAngle = 90;  // Degrees.
  bool isClockwise = false;
  Direction centerDirection = Direction::Left;  // From the pivot, in the segment's own axes.
};

}  // namespace Brask
