/*
 * Queues simulated input and applies it in the input phase, so key, pointer and axis state stays
 * the same for the rest of the frame. Run first clears what lasts one frame, then plays the queue
 * in call order; held keys and axes carry over.
 */
#include "platform/system/input.h"

#include <cctype>

namespace Brask::Engine {

std::optional<Key> ParseKey(std::string_view name) {
  constexpr std::pair<std::string_view, Key> kNamedKeys[] = {
      {"escape", Key::Escape},
      {"space", Key::Space},
      {"minus", Key::Minus},
      {"equals", Key::Equals},
      {"home", Key::Home},
      {"menu", Key::Menu},
      {"shift", Key::LeftShift},
      {"primary", Key::PrimaryButton},
      {"secondary", Key::SecondaryButton},
      {"middle", Key::MiddleButton},
  };
  // A single character stands for its lower-case code, so "A" and "a" both give 97. The cast
  // matters because tolower is undefined for negative values.
  if (name.size() == 1) return Key{std::tolower(static_cast<unsigned char>(name.front()))};
  for (const auto& [keyName, key] : kNamedKeys) {
    if (keyName == name) return key;
  }
  return std::nullopt;
}

float InputState::Axis(const std::string& name) const {
  const auto found = axes_.find(name);
  return axesBlocked || found == axes_.end() ? 0 : found->second;
}

void InputState::Press(Key key) {
  injected_.emplace_back([this, key] {
    // A repeated press of a held key is not a new press.
    if (held_.insert(key).second) pressed_.insert(key);
  });
}

void InputState::Release(Key key) {
  injected_.emplace_back([this, key] {
    if (held_.erase(key) > 0) released_.insert(key);
  });
}

void InputState::Tap(Key key) {
  // Both apply in the same phase, so a key that was up shows as pressed and released but not held.
  Press(key);
  Release(key);
}

void InputState::MovePointer(const Vec2& position) {
  injected_.emplace_back([this, position] { pointerPosition_ = position; });
}

void InputState::Scroll(const Vec2& delta) {
  injected_.emplace_back([this, delta] { scrollDelta_ += delta; });
}

void InputState::SetAxis(std::string name, float value) {
  injected_.emplace_back([this, name = std::move(name), value] { axes_[name] = Clamp(value, -1, 1); });
}

void InputState::Run(Phase phase) {
  if (phase != Phase::Input) return;
  pressed_.clear();
  released_.clear();
  scrollDelta_ = {};
  for (const auto& apply : std::exchange(injected_, {})) apply();
}

InputState& Input() { return State<InputState>(); }

}  // namespace Brask::Engine
