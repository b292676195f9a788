// Buttons, toggles and the controls that are only stored.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/pointer.h"

namespace Brask::Engine {

// Turns clicks into an event. While it is not interactable it still handles the click, but raises
// nothing.
class Button : public UiComponent, public PointerHandler {
 public:
  bool Handles(PointerEventKind kind) const override { return kind == PointerEventKind::Click; }
  void OnPointerEvent(PointerEventKind kind, const PointerData& data) override {
    if (interactable) clicked.Invoke();
  }

  Event<> clicked;  // May be moved out and replaced.
  bool interactable = true;
};

class Toggle : public UiComponent, public PointerHandler {
 public:
  bool isOn() const { return isOn_; }
  void SetOn(bool on) {
    // The new state is stored before the event is raised, so a receiver that reads isOn() sees it.
    // Setting the present state again raises nothing.
    if (std::exchange(isOn_, on) != on) valueChanged.Invoke(on);
  }

  bool Handles(PointerEventKind kind) const override { return kind == PointerEventKind::Click; }
  // Needs no check of the kind, since Handles accepts only clicks.
  void OnPointerEvent(PointerEventKind kind, const PointerData& data) override { SetOn(!isOn_); }

  Event<bool> valueChanged;

 private:
  bool isOn_ = false;
};

// Only holds its state: unlike the toggle, it handles no pointer events and raises none of its
// own.
class Dropdown : public UiComponent {
 public:
  std::vector<std::string> options;
  int32_t value = 0;
};

class InputField : public UiComponent {
 public:
  std::string text;
};

}  // namespace Brask::Engine
