// The components that run particle effects.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/animation/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"

namespace Brask {

class BezierController;

// Plays, tints, measures and aims the effect below it. It collects each kind of part once, on first use.
class BaseEffectController : public Engine::Component {
 public:
  // The speed that every effect follows.
  static float& s_globalPlaySpeed();

  // Also takes the first system's speed for `playSpeed`.
  void InitSubParticles();
  void InitTrails();
  void InitBezierCtrl();

  // Restarts the active systems.
  void PlayParticle();
  void StopParticle(Ptr<Engine::Transform> root) const;
  void ApplyEffectScaleHierarchy();
  // Restarts the systems whose colour this changes.
  void SetColorForParticles(const Engine::Color& color);
  void DisableTrails();

  // In seconds; -1 when a system loops.
  float GetParticleSystemLength();
  float GetEfxDisapearDelay();

  // The flights end at the anchor, as an offset from the target. `upright` loses its rotation unless they allow one.
  void SetTargetForBezierController(Engine::Transform& target, const Engine::Vec3& anchorPosition,
                                    Ptr<Engine::SceneObject> upright);
  void SetTargetForBezierController(Engine::Transform& target, const Engine::Vec3& anchorPosition, float totalTime);
  void SetTargetPosForBezierController(const Engine::Vec3& position);

  // The other effect's object becomes the caster.
  void CopySettings(const BaseEffectController& other);

  float lifeTime = 2;
  float playSpeed = 1;
  bool followTarget = false;
  bool scaleByAnchor = true;
  Engine::Vec3 targetPos;
  Engine::Handle<Engine::SceneObject> casterUnit;
  Engine::Handle<Engine::Transform> casterAnchor;
  Engine::Handle<Engine::SceneObject> targetUnit;
  Engine::Handle<Engine::SceneObject> aimUnit;
  Engine::Handle<Engine::Transform> targetAnchor;
  std::vector<Engine::Handle<Engine::Light>> lights;

 protected:
  void OnEnable() override { allParticleActive = false; }
  void OnLateUpdate() override;

 private:
  template <class T>
  using Parts = Engine::Transient<std::optional<std::vector<Engine::Handle<T>>>>;

  // Those that still exist.
  std::vector<Ptr<Engine::ParticleSystem>> Systems();
  std::vector<Ptr<Engine::TrailRenderer>> Trails();
  std::vector<Ptr<BezierController>> Flights();

  bool allParticleActive = false;  // Every system has been given `playSpeed`.
  Parts<Engine::ParticleSystem> subPars;
  Parts<Engine::TrailRenderer> trails;
  Parts<BezierController> bezierCtrls;
};

enum class BGParticleEventID { MOVE = 1, STOP = 2 };

// A part of an effect that follows a named child of the target model.
struct BGSubParticleInfo {
  std::string anchorPoint;
  Engine::Handle<Engine::SceneObject> particle;
  Engine::Handle<Engine::Transform> anchorPointTransform;
};

// The groups of particles that an event starts and stops.
struct BGEventParticleInfo {
  BGParticleEventID id = BGParticleEventID::MOVE;
  Engine::Handle<Engine::SceneObject> enableParticle;
  Engine::Handle<Engine::SceneObject> disableParticle;
};

// An effect with a life time whose parts follow a model. It does not follow the global play speed.
class BGParticleController : public BaseEffectController {
 public:
  void SetTargetUnit(Engine::Handle<Engine::SceneObject> target);
  void SetAimUnit(Engine::Handle<Engine::SceneObject> unit) { aimUnit = std::move(unit); }
  void TriggerEvent(BGParticleEventID eventId);

  // These act on every system at or below the root; all but the last also activate this object.
  void ResetParticleSystem(Ptr<Engine::Transform> root);
  void PlayParticleSystem(Ptr<Engine::Transform> root);
  void EmitOnce(Ptr<Engine::Transform> root);
  void StopEmitParticleSystem(Ptr<Engine::Transform> root) const { StopParticle(root); }

  bool dontDestroy = true;  // Otherwise the object is destroyed `lifeTime` seconds after it was enabled.
  float lifeTimer = 0;
  std::vector<BGSubParticleInfo> subParticles;
  std::vector<BGEventParticleInfo> eventParticles;
  bool autoUpdateSubAnchor = false;  // Asks for the anchors to be found in the next frame.

 protected:
  void OnEnable() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  void FindAnchors();
  std::vector<Ptr<Engine::ParticleSystem>> ActivateFor(Ptr<Engine::Transform> root) const;
};

}  // namespace Brask
