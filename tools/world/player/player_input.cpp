/*
 * Hands the axes to the listeners through MoveInput, so that they hear zero while control is
 * released.
 */
#include "tools/world/player/player_input.h"

#include "core/containers/list.h"
#include "platform/system/input.h"

namespace Brask::World::Player {

void PlayerInput::ReleaseControl() { m_ExternalInputBlocked = Engine::Input().axesBlocked = true; }
void PlayerInput::GainControl() { m_ExternalInputBlocked = Engine::Input().axesBlocked = false; }

void PlayerInput::AddListener(InputListener& listener) {
  if (!Contains(m_Listeners, &listener)) m_Listeners.push_back(&listener);
}

void PlayerInput::RemoveListener(InputListener& listener) {
  if (!Contains(m_Listeners, &listener)) return;
  // Sent before the removal, so that a listener that keeps its last input does not go on moving by
  // it.
  listener.UpdateMoveInput({});
  Remove(m_Listeners, &listener);
}

void PlayerInput::OnCreate() {
  if (const auto previous = Instance()) Engine::DestroyImmediate(*previous);
  BecomeInstance(*this);
}

void PlayerInput::OnFixedUpdate() {
  m_Movement = {Engine::Input().Axis("Horizontal"), Engine::Input().Axis("Vertical")};
  // A listener may remove others.
  for (int32_t i = Count(m_Listeners) - 1; i >= 0; --i) {
    // The list may have shrunk below the index: when the last of 4 removes three, 2 and 1 are
    // skipped.
    if (i < Count(m_Listeners)) m_Listeners[i]->UpdateMoveInput(MoveInput());
  }
}

}  // namespace Brask::World::Player
