/*
 * Drives the particle systems, trails and curved flights below an effect's object. The base
 * controller gathers each kind of part on first use and keeps handles, and its other methods go
 * through Systems, Trails and Flights, which pass over parts that have since been destroyed. Its
 * late update spreads one shared play speed to the systems. BGParticleController replaces the
 * enable and late update steps with its own: it restarts the effect, counts down its life, and
 * moves its parts to anchors found by name on the target unit.
 */
#include "client/view/effect/effect_controller.h"

#include <algorithm>
#include <cmath>

#include "client/framework/scene/scene_utility.h"
#include "client/view/effect/particle_duration.h"
#include "client/view/track/bezier.h"
#include "platform/scene/runtime.h"
#include "platform/system/clock.h"

namespace Brask {

using namespace Engine;

namespace {

// Held in State, so all effects read and write the same value; 1 leaves the speed as it is.
struct GlobalPlaySpeed {
  float value = 1;
};

template <class T>
std::vector<Handle<T>> Collect(const SceneObject& root, Inactive inactive) {
  const auto found = root.GetComponentsInChildren<T>(inactive);
  return {found.begin(), found.end()};
}

template <class T>
std::vector<Ptr<T>> Existing(const std::vector<Handle<T>>& handles) {
  std::vector<Ptr<T>> existing;
  for (const Handle<T>& handle : handles) {
    if (handle) existing.push_back(handle.ptr());
  }
  return existing;
}

// Inactive systems are included, and a null root gives an empty list, so callers need no check of
// their own.
std::vector<Ptr<ParticleSystem>> SystemsUnder(Ptr<Transform> root) {
  if (!root) return {};
  return root->object().GetComponentsInChildren<ParticleSystem>(Inactive::Include);
}

void Restart(ParticleSystem& system) {
  system.Stop();
  system.Play();
}

// With the target at (10, 0, 0) and the anchor at (10, 2, 0), the curve gets the offset (0, 2, 0).
void Aim(BezierController& flight, Transform& target, const Vec3& anchorPosition) {
  flight.SetTargetTrans(target);
  flight.CreateBezier(anchorPosition - target.position());
}

}  // namespace

float& BaseEffectController::s_globalPlaySpeed() { return State<GlobalPlaySpeed>().value; }

// An unset optional means not collected yet, while an empty list means that nothing was found, so
// an effect without systems is not searched again. Systems added after the first call are not
// picked up.
void BaseEffectController::InitSubParticles() {
  if (subPars) return;
  subPars = Collect<ParticleSystem>(object(), Inactive::Include);
  if (!subPars->empty()) playSpeed = subPars->front()->simulationSpeed;
}

// Unlike the particle systems, trails and flights that are inactive at the first call are left
// out, and stay out when they are activated later.
void BaseEffectController::InitTrails() {
  if (!trails) trails = Collect<TrailRenderer>(object(), Inactive::Skip);
}

void BaseEffectController::InitBezierCtrl() {
  if (!bezierCtrls) bezierCtrls = Collect<BezierController>(object(), Inactive::Skip);
}

std::vector<Ptr<ParticleSystem>> BaseEffectController::Systems() {
  InitSubParticles();
  return Existing(*subPars);
}

std::vector<Ptr<TrailRenderer>> BaseEffectController::Trails() {
  InitTrails();
  return Existing(*trails);
}

std::vector<Ptr<BezierController>> BaseEffectController::Flights() {
  InitBezierCtrl();
  return Existing(*bezierCtrls);
}

// An inactive system keeps the pass repeating until it can be given the speed.
void BaseEffectController::OnLateUpdate() {
  constexpr float kSameSpeed = 1e-6f;
  if (allParticleActive && std::abs(playSpeed - s_globalPlaySpeed()) <= kSameSpeed) return;

  // This must come before the assignment below: the first collection overwrites playSpeed with the
  // first system's own speed, which would undo it.
  const auto systems = Systems();
  playSpeed = s_globalPlaySpeed();
  allParticleActive = true;
  for (const auto system : systems) {
    if (system->object().activeInHierarchy()) {
      system->simulationSpeed = playSpeed;
    } else {
      allParticleActive = false;
    }
  }
}

void BaseEffectController::PlayParticle() {
  for (const auto system : Systems()) {
    if (system->object().activeInHierarchy()) Restart(*system);
  }
}

// The list already holds every system below the root, so each is stopped without its children.
void BaseEffectController::StopParticle(Ptr<Transform> root) const {
  for (const auto system : SystemsUnder(root)) system->Stop(Children::Without);
}

void BaseEffectController::ApplyEffectScaleHierarchy() {
  for (const auto system : Systems()) system->scaling = ParticleScaling::Hierarchy;
}

// Systems that already have the colour play on undisturbed. The others are cleared, because living
// particles would otherwise keep the old colour until they die.
void BaseEffectController::SetColorForParticles(const Color& color) {
  for (const auto system : Systems()) {
    if (system->startColor == color) continue;
    system->startColor = color;
    system->Clear();
    Restart(*system);
  }
}

void BaseEffectController::DisableTrails() {
  for (const auto trail : Trails()) trail->emitting = false;
}

// One emitting system that loops settles the answer at once. For the rest, a delay of 0.5, a
// duration of 2 and a lifetime of 1 with a positive rate give 2.5. The result is 0 when nothing
// emits.
float BaseEffectController::GetParticleSystemLength() {
  float longest = 0;
  for (const auto system : Systems()) {
    if (!system->emissionEnabled) continue;
    if (system->loop) return ParticleDuration::kNoLength;
    longest = std::max(longest, ParticleDuration::PlayTime(system->startDelay.max, system->duration,
                                                           system->startLifetime.max, system->rateOverTime.max));
  }
  return longest;
}

float BaseEffectController::GetEfxDisapearDelay() {
  float longest = 0;
  for (const auto trail : Trails()) longest = std::max(longest, trail->lifetime + trail->disappearTime);
  return longest;
}

// Only the first flight is asked whether it may rotate; without flights, the object keeps its
// rotation.
void BaseEffectController::SetTargetForBezierController(Transform& target, const Vec3& anchorPosition,
                                                        Ptr<SceneObject> upright) {
  const auto flights = Flights();
  for (const auto flight : flights) Aim(*flight, target, anchorPosition);
  if (upright && !flights.empty() && !flights.front()->canRota) upright->transform().SetLocalRotation({});
}

void BaseEffectController::SetTargetForBezierController(Transform& target, const Vec3& anchorPosition,
                                                        float totalTime) {
  for (const auto flight : Flights()) {
    Aim(*flight, target, anchorPosition);
    flight->totalTime = totalTime;
  }
}

void BaseEffectController::SetTargetPosForBezierController(const Vec3& position) {
  for (const auto flight : Flights()) flight->SetTargetPos(position);
}

// Copies only these few settings. Play speed, target, aim and lights stay as they are.
void BaseEffectController::CopySettings(const BaseEffectController& other) {
  lifeTime = other.lifeTime;
  casterAnchor = other.casterAnchor;
  targetPos = other.targetPos;
  scaleByAnchor = other.scaleByAnchor;
  casterUnit = other.object();
}

// The timer is refilled on each enable, so an effect that is switched off and on again gets its
// whole life back.
void BGParticleController::OnEnable() {
  ResetParticleSystem(&transform());
  lifeTimer = lifeTime;
}

// With a lifeTime of 2 and frames of 0.5 seconds, the object is destroyed in the fourth update.
void BGParticleController::OnUpdate() {
  if (!dontDestroy) {
    lifeTimer -= Time().deltaTime();
    if (lifeTimer <= 0) Destroy(object());
  }
  if (autoUpdateSubAnchor) FindAnchors();
}

void BGParticleController::OnLateUpdate() {
  if (!targetUnit) return;
  for (const BGSubParticleInfo& part : subParticles) {
    if (!part.anchorPointTransform || !part.particle) continue;
    const Transform& anchor = *part.anchorPointTransform;
    Transform& follower = part.particle->transform();
    follower.SetPosition(anchor.position());
    follower.SetRotation(anchor.rotation());
    // The divisor includes last frame's result, so the scale can alternate; effects were authored with that.
    follower.SetLocalScale(anchor.worldScale() * anchor.localScale() / follower.worldScale());
  }
}

void BGParticleController::SetTargetUnit(Handle<SceneObject> target) {
  targetUnit = std::move(target);
  FindAnchors();
}

// Without a target it returns before the flag is cleared, so a request made through
// autoUpdateSubAnchor waits until there is one. With a target the flag is cleared after one
// search, whatever was found, and a part whose name is not found keeps the anchor it had.
void BGParticleController::FindAnchors() {
  if (!targetUnit) return;
  for (BGSubParticleInfo& part : subParticles) {
    const auto anchor = SceneUtility::FindChildSceneObject(*targetUnit, part.anchorPoint);
    if (anchor && part.particle) part.anchorPointTransform = anchor->transform();
  }
  autoUpdateSubAnchor = false;
}

void BGParticleController::TriggerEvent(BGParticleEventID eventId) {
  // Runs over a copy, since starting an effect can run other code that changes the list. Within an
  // entry the start comes before the stop, so systems that are in both groups end up stopped.
  for (const BGEventParticleInfo& entry : std::vector(eventParticles)) {
    if (entry.id != eventId) continue;
    if (entry.enableParticle) PlayParticleSystem(&entry.enableParticle->transform());
    if (entry.disableParticle) StopEmitParticleSystem(&entry.disableParticle->transform());
  }
}

// Activates this controller's object, not the root. A null root activates nothing and yields no
// systems.
std::vector<Ptr<ParticleSystem>> BGParticleController::ActivateFor(Ptr<Transform> root) const {
  if (root) object().SetActive(true);
  return SystemsUnder(root);
}

void BGParticleController::ResetParticleSystem(Ptr<Transform> root) {
  for (const auto system : ActivateFor(root)) Restart(*system);
}

void BGParticleController::PlayParticleSystem(Ptr<Transform> root) {
  for (const auto system : ActivateFor(root)) system->Play();
}

void BGParticleController::EmitOnce(Ptr<Transform> root) {
  for (const auto system : ActivateFor(root)) system->Emit(1);
}

}  // namespace Brask
