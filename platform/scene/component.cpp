/*
 * Keeps a component's callbacks in line with its own flags and the active state of its object.
 * SetEnabled and TearDown change a flag and then call Refresh, which compares what should run with
 * what does and calls back only on a difference. Updates by phase reach a component only once it
 * has started.
 */
#include "platform/scene/component.h"

#include "core/containers/list.h"
#include "platform/scene/runtime.h"
#include "platform/scene/scene_object.h"

namespace Brask::Engine {

Transform& Component::transform() const { return object_->transform(); }

const std::string& Component::name() const { return object_->name(); }

void Component::SetName(std::string name) { object_->SetName(std::move(name)); }

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Refresh();
}

// Each flag is set before its callback is made, so a callback that leads back here does not repeat
// it. While object_ is null, only the flag is kept.
void Component::Refresh() {
  if (!object_) return;
  const auto isActive = [this] { return !leaving_ && object_->activeInHierarchy(); };
  if (!isActive()) StopAllRoutines();
  if (isActive() && !std::exchange(created_, true)) {
    Runtime::Current().createdComponents_.push_back(this);
    Guarded([this] { OnCreate(); });
  }

  // OnCreate may have changed any of the flags.
  const bool shouldRun = enabled_ && isActive();
  // If OnCreate calls SetEnabled(false), both values are false here and neither OnEnable nor
  // OnDisable runs.
  if (std::exchange(running_, shouldRun) == shouldRun) return;
  if (shouldRun && !started_) Runtime::Current().startsPending_ = true;
  Guarded([&] { shouldRun ? OnEnable() : OnDisable(); });
}

void Component::Run(Phase phase) {
  switch (phase) {
    case Phase::FixedUpdate: return started_ ? OnFixedUpdate() : void();
    case Phase::Update: return started_ ? OnUpdate() : void();
    case Phase::LateUpdate: return started_ ? OnLateUpdate() : void();
    default: return OnPhase(phase);
  }
}

void Component::TearDown() {
  // Makes isActive false, so Refresh stops the routines and calls OnDisable on a running component
  // before OnDestroy.
  leaving_ = true;
  Refresh();
  if (created_) Guarded([this] { OnDestroy(); });
  Remove(object_->components_, this);
}

}  // namespace Brask::Engine
