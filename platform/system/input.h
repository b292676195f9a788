// Keys, the pointer and the movement axes. The host or a test injects them, and they show from the next frame on.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/runtime.h"

namespace Brask::Engine {

// A key that prints has the code of its lower-case character: Key{'1'}, Key{'z'}.
enum class Key {
  Escape = 27,
  Space = ' ',
  Minus = '-',
  Equals = '=',
  Home = 256,
  Menu,
  LeftShift,
  PrimaryButton,  // The left mouse button, or the first touch.
  SecondaryButton,
  MiddleButton,
};

// "a", "1", "space", "escape", "primary" ...
std::optional<Key> ParseKey(std::string_view name);

class InputState : public Service {
 public:
  bool IsHeld(Key key) const { return held_.contains(key); }
  // In this frame.
  bool WasPressed(Key key) const { return pressed_.contains(key); }
  bool WasReleased(Key key) const { return released_.contains(key); }
  // In screen pixels, from the bottom left.
  const Vec2& pointerPosition() const { return pointerPosition_; }
  const Vec2& scrollDelta() const { return scrollDelta_; }
  // "Horizontal" or "Vertical", from -1 to 1; 0 while blocked.
  float Axis(const std::string& name) const;

  void Press(Key key);
  void Release(Key key);
  // Both in one frame.
  void Tap(Key key);
  void MovePointer(const Vec2& position);
  void Scroll(const Vec2& delta);
  void SetAxis(std::string name, float value);

  bool axesBlocked = false;
  bool touchesAsMouse = false;

 private:
  void Run(Phase phase) override;

  std::vector<std::function<void()>> injected_;
  std::set<Key> held_;
  std::set<Key> pressed_;
  std::set<Key> released_;
  std::map<std::string, float> axes_;
  Vec2 pointerPosition_;
  Vec2 scrollDelta_;
};

InputState& Input();

}  // namespace Brask::Engine
