/*
 * Gives a view object the controllers that its type calls for and passes playback and reset calls
 * on to them. Initialize empties the group, looks the type up in ControllersOf and makes what the
 * resulting set names. Playback calls reach only the animation controller, while a reset goes to
 * the whole group.
 */
#include "client/view/objects/component_manager.h"

namespace Brask {
namespace {

struct ControllerSet {
  int32_t animationFlags = 0;
  bool fades = false;  // By transparency and by dissolving.
  bool changesLayer = false;
};

// A hero gets animators, fading and layers; a bullet gets no fading, and its flags leave out
// timelines and the model effect. A type that is not listed gets an empty set and so no
// controllers.
ControllerSet ControllersOf(ResType type) {
  using Flag = AnimationEffectFlag;
  switch (type) {
    case ResType::RT_Hero: return {.animationFlags = Flag::Animator, .fades = true, .changesLayer = true};
    case ResType::RT_Bullet:
      return {.animationFlags = Flag::Animator | Flag::Particle | Flag::Trail, .changesLayer = true};
    case ResType::RT_Effect: return {.animationFlags = Flag::All, .changesLayer = true};
    case ResType::RT_Trajectory: return {.animationFlags = Flag::Animator};
    default: return {};
  }
}

template <class Control>
void Drop(Shared<Control>& control) {
  // Destroy is called outright because a copy from Control may keep the controller alive after the
  // reset.
  if (control) control->Destroy();
  control.reset();
}

}  // namespace

void ComponentManager::Initialize(ResType type) {
  resType = type;
  // A fade still in force is undone here, before the new TransparentControl records the materials.
  ClearAll();
  const ControllerSet set = ControllersOf(type);
  if (set.animationFlags != 0)
    animationEffectControl = MakeShared<AnimationEffectControl>(object(), set.animationFlags);
  if (set.fades) {
    transparentControl = MakeShared<TransparentControl>(object());
    AddDissolveControl();
  }
  if (set.changesLayer) layerControl = MakeShared<LayerControl>(object());
}

void ComponentManager::AddDissolveControl() {
  // An existing controller is kept, along with the materials it recorded. Initialize makes one
  // only for types that fade; others get theirs through a direct call.
  if (!dissolveControl) dissolveControl = MakeShared<DissolveControl>(object());
}

void ComponentManager::StartAll() {
  if (const auto control = Control<AnimationEffectControl>()) control->Start();
}

void ComponentManager::ResetAll() {
  if (const auto control = Control<AnimationEffectControl>()) control->Reset();
  if (transparentControl) transparentControl->Reset();
  if (dissolveControl) dissolveControl->Reset();
  if (layerControl) layerControl->Reset();
}

void ComponentManager::ClearAll() {
  Drop(animationEffectControl);
  Drop(transparentControl);
  Drop(dissolveControl);
  Drop(layerControl);
}

void ComponentManager::SetSpeed(float speed) {
  if (const auto control = Control<AnimationEffectControl>()) control->SetSpeed(speed);
}

void ComponentManager::SetGlobalSpeed(float globalSpeed) {
  if (const auto control = Control<AnimationEffectControl>()) control->SetGlobalSpeed(globalSpeed);
}

void ComponentManager::Pause() {
  if (const auto control = Control<AnimationEffectControl>()) control->Pause();
}

void ComponentManager::Resume() {
  if (const auto control = Control<AnimationEffectControl>()) control->Resume();
}

void ComponentManager::Simulate(float deltaTime) {
  if (const auto control = Control<AnimationEffectControl>()) control->Simulate(deltaTime);
}

}  // namespace Brask
