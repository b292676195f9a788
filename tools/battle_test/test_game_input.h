// The keyboard of the battle test scene; docs/test-scenes.md lists the keys.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace Brask {

// Keys act on release. Apart from a new game, the commands do nothing until the logic has started.
class TestGameInput : public Engine::Component {
 public:
  static void OnInitNewGame();
  void OnAutoFight();
  // At the point under the pointer, if there is one.
  static void OnCastSpell();
  static void OnCastSpellSelectTest();
  static void OnSubSpeed();
  static void OnAddSpeed();
  // The battle takes no movement keys.
  static void OnKeyInput(float, float, float, int32_t) {}

 protected:
  void OnUpdate() override;

 private:
  bool _autofightStatus = false;  // As last sent.
};

}  // namespace Brask
