/*
 * Publishes the effect components to Lua under fixed script names. PublishEffects is the way in
 * from outside, and it runs the two private functions, one for particle effects and one for model
 * effects. Each hands the binder a string for a member together with a pointer, an accessor or a
 * small lambda, so a script reaches the native object's own state. The strings are the contract
 * with the scripts: renaming a C++ member leaves them working, while changing a string breaks the
 * scripts that use it.
 */
#include "client/lua/binder.h"
#include "client/view/effect/effect_controller.h"
#include "client/view/effect/model_effect.h"
#include "client/view/effect/particle_duration.h"
#include "client/view/effect/transparent_effect.h"
#include "client/view/view_classes.h"

namespace Brask {
namespace {

using Engine::Component;

void PublishParticleEffects(Lua::Binder& binder) {
  // The strings keep the members' spelling, odd ones such as GetEfxDisapearDelay included, since
  // scripts look them up by exactly these names. The speed s_globalPlaySpeed is a static function
  // that returns a reference, so it is bound through that accessor and not as a plain variable.
  binder.Class<BaseEffectController, Component>("Game.BaseEffectController")
      .Field("lifeTime", &BaseEffectController::lifeTime)
      .Field("playSpeed", &BaseEffectController::playSpeed)
      .Field("followTarget", &BaseEffectController::followTarget)
      .Field("scaleByAnchor", &BaseEffectController::scaleByAnchor)
      .Field("targetPos", &BaseEffectController::targetPos)
      .Field("casterUnit", &BaseEffectController::casterUnit)
      .Field("casterAnchor", &BaseEffectController::casterAnchor)
      .Field("targetUnit", &BaseEffectController::targetUnit)
      .Field("aimUnit", &BaseEffectController::aimUnit)
      .Field("targetAnchor", &BaseEffectController::targetAnchor)
      .Field("lights", &BaseEffectController::lights)
      .Method("InitSubParticles", &BaseEffectController::InitSubParticles)
      .Method("InitTrails", &BaseEffectController::InitTrails)
      .Method("InitBezierCtrl", &BaseEffectController::InitBezierCtrl)
      .Method("PlayParticle", &BaseEffectController::PlayParticle)
      .Method("StopParticle", &BaseEffectController::StopParticle)
      .Method("ApplyEffectScaleHierarchy", &BaseEffectController::ApplyEffectScaleHierarchy)
      .Method("SetColorForParticles", &BaseEffectController::SetColorForParticles)
      .Method("DisableTrails", &BaseEffectController::DisableTrails)
      .Method("GetParticleSystemLength", &BaseEffectController::GetParticleSystemLength)
      .Method("GetEfxDisapearDelay", &BaseEffectController::GetEfxDisapearDelay)
      .Method("SetTargetPosForBezierController", &BaseEffectController::SetTargetPosForBezierController)
      .Method("CopySettings", &BaseEffectController::CopySettings)
      .Method("SetTargetForBezierController",
              [](BaseEffectController& effect, Engine::Transform& target, const Engine::Vec3& anchor, float totalTime) {
                // An overloaded method has no single address to bind, so a lambda picks each
                // overload. Both go under one script name and differ in the last argument: a
                // number here, which also sets the flight time, and an object in the next one.
                effect.SetTargetForBezierController(target, anchor, totalTime);
              })
      .Method("SetTargetForBezierController",
              [](BaseEffectController& effect, Engine::Transform& target, const Engine::Vec3& anchor,
                 Ptr<Engine::SceneObject> upright) { effect.SetTargetForBezierController(target, anchor, upright); })
      .StaticField("s_globalPlaySpeed", &BaseEffectController::s_globalPlaySpeed);
  // The values start at 1, so zero is neither event.
  binder.Enum<BGParticleEventID>("Game.BGParticleEventID",
                                 {{"MOVE", BGParticleEventID::MOVE}, {"STOP", BGParticleEventID::STOP}});
  // A script that writes lifeTimer moves the moment of destruction, because the native update
  // counts it down while dontDestroy is false; writing 3 gives three more seconds. Enabling the
  // object sets it back to lifeTime.
  binder.Class<BGParticleController, BaseEffectController>("Game.BGParticleController")
      .Field("dontDestroy", &BGParticleController::dontDestroy)
      .Field("lifeTimer", &BGParticleController::lifeTimer)
      .Field("autoUpdateSubAnchor", &BGParticleController::autoUpdateSubAnchor)
      .Method("SetTargetUnit", &BGParticleController::SetTargetUnit)
      .Method("SetAimUnit", &BGParticleController::SetAimUnit)
      .Method("TriggerEvent", &BGParticleController::TriggerEvent)
      .Method("ResetParticleSystem", &BGParticleController::ResetParticleSystem)
      .Method("PlayParticleSystem", &BGParticleController::PlayParticleSystem)
      .Method("EmitOnce", &BGParticleController::EmitOnce)
      .Method("StopEmitParticleSystem", &BGParticleController::StopEmitParticleSystem);
  // Both functions can return -1 for an effect without a length, which a script has to check
  // before it uses the result as a delay.
  binder.Statics("ParticleDuration")
      .Static("GetParticleDuration", &ParticleDuration::GetParticleDuration)
      .Static("GetDuration", &ParticleDuration::GetDuration);
}

void PublishModelEffects(Lua::Binder& binder) {
  binder.Class<TransparentEffect, Component>("GameCore.TransparentEffect")
      .Field("m_DepthRenderQueue", &TransparentEffect::m_DepthRenderQueue)
      .Field("m_TextureRenderQueue", &TransparentEffect::m_TextureRenderQueue)
      .Method("EnableTransparent", &TransparentEffect::EnableTransparent)
      .Method("DisableTransparent", &TransparentEffect::DisableTransparent)
      .Method("ChangeMaterialToTransparent", &TransparentEffect::ChangeMaterialToTransparent)
      .Method("ChangeMaterialToOpaque", &TransparentEffect::ChangeMaterialToOpaque)
      .Method("GetAlpha", &TransparentEffect::GetAlpha)
      .Method("SetAlpha", &TransparentEffect::SetAlpha)
      .Method("FadeIn", &TransparentEffect::FadeIn)
      .Method("FadeOut", &TransparentEffect::FadeOut)
      .Property("IsTransparent", &TransparentEffect::IsTransparent);
  // Plain writes are enough here. ModelEffect compares buffMat and _Color with the last ones it
  // used in its update, and reads PassNum at each draw, so a script need not call ReCheckMaterial
  // after a change.
  binder.Class<ModelEffect, Component>("ModelEffect")
      .Field("_Color", &ModelEffect::_Color)
      .Field("PassNum", &ModelEffect::PassNum)
      .Field("buffMat", &ModelEffect::buffMat)
      .Method("ReCheckMaterial", &ModelEffect::ReCheckMaterial)
      .Method("SetEnableChange", &ModelEffect::SetEnableChange);
}

}  // namespace

void PublishEffects(Lua::Binder& binder) {
  PublishParticleEffects(binder);
  PublishModelEffects(binder);
}

}  // namespace Brask
