/*
 * Turns units entering and leaving trigger volumes into door slides and waits. At a door, a
 * collider event passes through Matches, which looks up the unit and tests its attributes; the new
 * count then goes to the subclass, and the routine it gives back, if any, is started. DoorSlider
 * answers the first entry and the last exit, and its routine steps the Slider once a frame until
 * the slide is over.
 */
#include "tools/nav_demo/triggers.h"

#include <utility>

#include "battle/world/unit/dynamic_obstacle.h"
#include "platform/render/renderer.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"
#include "tools/nav_demo/demo_unit.h"
#include "tools/nav_demo/game_world_component.h"

namespace Brask {

void AttributeSensitiveTrigger::OnTriggerEnter(Engine::Collider& other) {
  if (!Matches(other)) return;
  if (auto routine = OnTriggerEntered(other, ++count_)) StartRoutine(std::move(*routine));
}

void AttributeSensitiveTrigger::OnTriggerExit(Engine::Collider& other) {
  if (!Matches(other)) return;
  if (auto routine = OnTriggerExited(other, --count_)) StartRoutine(std::move(*routine));
}

bool AttributeSensitiveTrigger::Matches(const Engine::Collider& other) const {
  const auto unit = GameWorldComponent::GetUnit(other.object());
  // Colliders without a unit drop out before the inversion, so an inverted trigger does not count
  // scenery.
  if (!unit) return false;
  const auto test = strict ? CommonExtensions::HasAll : CommonExtensions::HasAny;
  return test(unit->UnitData(), triggeredBy) != invert;
}

namespace Examples {

bool Slider::SetDirection(int32_t direction) {
  if (std::exchange(_direction, direction) == direction) return false;
  // Reversed at a quarter of its time, a slide has covered 0.15625 of the way. The way back then
  // starts with 0.84375 covered and 0.75 of its time spent, which the symmetric curve in MoveNext
  // maps to the same point, so the door does not jump.
  _currentlyMoved = _moveDistance - _currentlyMoved;
  _startTime = Engine::Time().time() - (1 - _step) * _speedInSeconds;
  return true;
}

bool Slider::MoveNext(Engine::Transform& transform) {
  if (_currentlyMoved >= _moveDistance) {
    _step = 1;
    return false;
  }
  // A duration of zero or less completes the slide in one step.
  _step = _speedInSeconds > 0 ? (Engine::Time().time() - _startTime) / _speedInSeconds : 1;
  const float t = Engine::Clamp01(_step);
  const float moved = _moveDistance * (3 * t * t - 2 * t * t * t);
  transform.Translate(transform.forward() * (moved - _currentlyMoved) * static_cast<float>(_direction),
                      Engine::Space::World);
  _currentlyMoved = moved;
  return true;
}

void DoorSlider::OnCreate() {
  if (!door) {
    Engine::LogWarning("You must assign a door to the slider.");
    SetEnabled(false);
    return;
  }
  _slider.emplace(glm::length(door->object().GetComponent<Engine::Renderer>()->bounds().size), speedInSeconds);
}

std::optional<Engine::Routine> DoorSlider::OnTriggerEntered(Engine::Collider&, int32_t count) {
  if (count > 1) return std::nullopt;
  return Slide(Slider::kOpen);
}

std::optional<Engine::Routine> DoorSlider::OnTriggerExited(Engine::Collider&, int32_t count) {
  if (count > 0) return std::nullopt;
  return Slide(Slider::kClose);
}

Engine::Routine DoorSlider::Slide(int32_t direction) {
  // A reversal leaves the earlier routine running. Both move the door by the difference from the
  // place last reached, so together they do not double its speed.
  if (!_slider || !_slider->SetDirection(direction)) co_return;
  while (_slider->MoveNext(*door)) co_await Engine::NextFrame();
  if (!_obstacle) co_return;
  _obstacle->_unitData->SetPosition(Vec3Ref(ToFixed(door->position())));
  _obstacle->ActivateUpdates();
}

void PauseZone::OnTriggerEnter(Engine::Collider& other) {
  const auto unit = GameWorldComponent::GetUnit(other.object());
  if (unit) unit->Wait(pauseIndefintely ? IMovingObject::kUntilResumed : Fixed64::FromFloat(pauseForSeconds));
}

}  // namespace Examples
}  // namespace Brask
