// The controller group that every pooled view object carries.
#pragma once

#include <tuple>

#include "client/view/objects/animation_effect_control.h"
#include "client/view/objects/appearance_controls.h"
#include "client/view/objects/res_type.h"

namespace Brask {

// A controller is none where the type has no use for it, and a call that it would serve then does nothing.
class ComponentManager : public Engine::Component {
 public:
  void Initialize(ResType type);
  void AddDissolveControl();
  void StartAll();
  // Back to the authored state: stopped, opaque, whole, and on its own layers.
  void ResetAll();
  void ClearAll();

  void SetSpeed(float speed);
  void SetGlobalSpeed(float globalSpeed);
  void Pause();
  void Resume();
  void Simulate(float deltaTime);

  // A counted copy, which outlasts a call whose callbacks clear the group.
  template <class T>
  Shared<T> Control() const {
    using All = std::tuple<Shared<AnimationEffectControl>, Shared<TransparentControl>, Shared<DissolveControl>,
                           Shared<LayerControl>>;
    return std::get<Shared<T>>(All(animationEffectControl, transparentControl, dissolveControl, layerControl));
  }

  Engine::Transient<Shared<AnimationEffectControl>> animationEffectControl;
  Engine::Transient<Shared<TransparentControl>> transparentControl;
  Engine::Transient<Shared<DissolveControl>> dissolveControl;
  Engine::Transient<Shared<LayerControl>> layerControl;
  ResType resType = ResType::RT_Unknown;

 protected:
  void OnDestroy() override { ClearAll(); }
};

}  // namespace Brask
