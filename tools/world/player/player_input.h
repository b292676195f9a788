// Reads the movement axes at every fixed step and hands them to its listeners.
#pragma once

#include <vector>

#include "client/framework/util/singleton.h"
#include "platform/scene/component.h"
#include "tools/world/vectors.h"

namespace Brask::World::Player {

// A listener must be removed before it is destroyed.
class InputListener {
 public:
  virtual void UpdateMoveInput(const Vec2& input) = 0;

 protected:
  ~InputListener() = default;
};

// A new one destroys the one before it.
class PlayerInput : public Engine::Component, public ComponentInstance<PlayerInput> {
 public:
  // Zero while control is released.
  Vec2 MoveInput() const { return m_ExternalInputBlocked ? Vec2{} : m_Movement; }
  bool HasMoveInput() const { return Engine::SqrLength(MoveInput()) > 0; }
  bool HaveControl() const { return !m_ExternalInputBlocked; }
  void ReleaseControl();
  void GainControl();

  // The listener added last hears first.
  void AddListener(InputListener& listener);
  // It gets a last input of zero.
  void RemoveListener(InputListener& listener);

 protected:
  void OnCreate() override;
  void OnFixedUpdate() override;

 private:
  Vec2 m_Movement;
  bool m_ExternalInputBlocked = false;
  Engine::Transient<std::vector<InputListener*>> m_Listeners;
};

}  // namespace Brask::World::Player
