// The scene pieces that units set off: a sliding door and a pause zone.
#pragma once

#include <cstdint>
#include <optional>

#include "battle/world/container/attribute_mask.h"
#include "platform/physics/collider.h"
#include "platform/scene/transform.h"

namespace Brask {

class DynamicObstacleBase;

// A trigger volume that counts the registered units inside it whose attributes match.
class AttributeSensitiveTrigger : public Engine::Component, public Engine::TriggerListener {
 public:
  void OnTriggerEnter(Engine::Collider& other) final;
  void OnTriggerExit(Engine::Collider& other) final;

  AttributeMask triggeredBy;
  bool strict = false;  // All bits of the mask, and not just one.
  bool invert = false;

 protected:
  // With the new count. The routine that they give is started.
  virtual std::optional<Engine::Routine> OnTriggerEntered(Engine::Collider& other, int32_t count) = 0;
  virtual std::optional<Engine::Routine> OnTriggerExited(Engine::Collider& other, int32_t count) = 0;

 private:
  bool Matches(const Engine::Collider& other) const;

  int32_t count_ = 0;
};

namespace Examples {

// Eases a transform along its forward axis and back, in game time.
class Slider {
 public:
  static constexpr int32_t kOpen = 1;
  static constexpr int32_t kClose = -1;

  Slider(float moveDistance, float speedInSeconds)
      : _moveDistance(moveDistance), _currentlyMoved(moveDistance), _speedInSeconds(speedInSeconds) {}

  // False for the direction that it has. A reversal in mid-slide goes on from the matching point.
  bool SetDirection(int32_t direction);
  // False once the slide is complete.
  bool MoveNext(Engine::Transform& transform);

 private:
  float _moveDistance;
  float _currentlyMoved;  // In the current direction.
  float _startTime = 0;
  float _step = 1;  // The progress of the current slide.
  float _speedInSeconds;
  int32_t _direction = 0;
};

// Opens its door for the first matching unit and closes it behind the last.
class DoorSlider : public AttributeSensitiveTrigger {
 public:
  // It follows the door at the end of each slide.
  void SetDynamicObstacle(DynamicObstacleBase& obstacle) { _obstacle = &obstacle; }

  Engine::Handle<Engine::Transform> door;
  float speedInSeconds = 1;

 protected:
  void OnCreate() override;
  std::optional<Engine::Routine> OnTriggerEntered(Engine::Collider& other, int32_t count) override;
  std::optional<Engine::Routine> OnTriggerExited(Engine::Collider& other, int32_t count) override;

 private:
  Engine::Routine Slide(int32_t direction);

  Ptr<DynamicObstacleBase> _obstacle;
  std::optional<Slider> _slider;
};

// Makes each registered unit that enters wait.
class PauseZone : public Engine::Component, public Engine::TriggerListener {
 public:
  void OnTriggerEnter(Engine::Collider& other) override;

  float pauseForSeconds = 2;
  bool pauseIndefintely = false;
};

}  // namespace Examples
}  // namespace Brask
