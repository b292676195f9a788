/*
 * Turns a distance walked into a point on the track and chains the pieces together. A world
 * distance is divided by the length that UpdateWorldLength stored, and GetPointAt then reads the
 * point from child transforms or computes it on a circle. OnEnable stores that length, so a later
 * change to the path needs another UpdateWorldLength. Join reads the far end of the previous
 * piece, which must therefore be in its final place first.
 */
#include "client/view/track/track_segment.h"

#include "client/view/track/track_manager.h"
#include "core/base/arith.h"
#include "platform/math/random_source.h"

namespace Brask {
namespace {

using namespace Engine;

Vec3 UnitVector(SplineTrackSegment::Direction direction) {
  using Direction = SplineTrackSegment::Direction;
  switch (direction) {
    case Direction::Right: return kRight;
    case Direction::Forward: return kForward;
    case Direction::Back: return kBack;
    case Direction::Up: return kUp;
    case Direction::Down: return kDown;
    // Takes Left and also a number outside the enum, so a direction is returned in every case.
    default: return kLeft;
  }
}

}  // namespace

void Decoration::Spawn(TrackSegment& segment, const Vec3& position) const {
  object().Clone(&segment.transform()).transform().SetLocalPosition(position);
}

void TrackSegment::WalkOn() {
  // Walks a copy, so the loop stays valid if an activated object changes the list. Empty handles
  // are skipped.
  for (const Handle<SceneObject>& decoration : std::vector(conditionalDecorations)) {
    if (decoration) decoration->SetActive(true);
  }
}

bool TrackSegment::CanBeRemoval(float pastDistance, float removalDistance) const {
  // The order matters: currentSegment() raises an error on an empty track and is reached only with
  // a manager and enough distance. At a limit of 100, a past distance of exactly 100 still keeps
  // the segment.
  return manager && pastDistance > removalDistance && &manager->currentSegment() != this;
}

void TrackSegment::Cleanup() { Destroy(object()); }

void TrackSegment::SpawnDecoration() {
  for (const Vec3& position : std::vector(decorationPositions)) {
    // Drawn before the test for an empty list, so each position uses up one random number even
    // when nothing can be spawned.
    const float draw = Random().Value();
    if (draw <= 0.5f || possibleDecorations.empty()) continue;
    const int32_t pick = Random().Range(0, Count(possibleDecorations));
    possibleDecorations[pick]->Spawn(*this, position);
  }
}

TrackPoint LineTrackSegment::GetPointAt(float t) const {
  const int32_t last = pathParent->childCount() - 1;
  // With 5 children and t = 0.6, last is 4 and place is 2.4: 0.4 of the way from child 2 to child
  // 3.
  const float place = Clamp01(t) * static_cast<float>(last);
  const int32_t index = SaturateCast<int32_t>(place);
  const Transform& from = pathParent->Child(index);
  // At t = 1 there is no next child to blend with.
  if (index == last) return {from.position(), from.rotation()};
  const Transform& to = pathParent->Child(index + 1);
  const float fraction = place - static_cast<float>(index);
  return {Lerp(from.position(), to.position(), fraction), Lerp(from.rotation(), to.rotation(), fraction)};
}

void LineTrackSegment::UpdateWorldLength() {
  m_WorldLength = 0;
  for (int32_t i = 1; i < pathParent->childCount(); ++i) {
    m_WorldLength += glm::distance(pathParent->Child(i - 1).position(), pathParent->Child(i).position());
  }
}

void LineTrackSegment::Join(const TrackSegment& previous) {
  const TrackPoint end = previous.GetPointAt(1);
  // Turning comes first because it can move the first child away from where it was; GetPointAt(0)
  // then measures the gap that is left.
  transform().SetRotation(end.rotation);
  transform().Translate(end.position - GetPointAt(0).position, Space::World);
}

TrackPoint SplineTrackSegment::GetPointAt(float t) const {
  const float angle = Clamp01(t) * splineAngle;
  const Quat own = transform().rotation();
  const Vec3 toCenter = UnitVector(centerDirection);
  const Vec3 center = transform().position() + own * toCenter * splineRadius;
  // The two cases mirror each other: clockwise keeps the centre on the walker's right and turns by
  // a positive angle, otherwise it is on the left and the angle is negative.
  const Quat rotation = isClockwise
                            ? LookRotation(own * glm::cross(toCenter, kUp)) * AngleAxis(angle, kUp)
                            : LookRotation(own * glm::cross(kUp, toCenter)) * AngleAxis(-angle, transform().up());
  return {center + rotation * (isClockwise ? kLeft : kRight) * splineRadius, rotation};
}

void SplineTrackSegment::UpdateWorldLength() {
  // Arc length is the radius times the angle in radians: 10 and 90 degrees give about 15.7.
  m_WorldLength = splineRadius * (splineAngle / 180 * std::numbers::pi_v<float>);
}

void SplineTrackSegment::Join(const TrackSegment& previous) {
  const TrackPoint end = previous.GetPointAt(1);
  const TrackPoint start = GetPointAt(0);
  transform().Translate(end.position - start.position, Space::World);
  transform().SetRotation(FromToRotation(start.rotation * kForward, end.rotation * kForward));
}

}  // namespace Brask
