// Components that only carry what was authored on a template.
#pragma once

#include <string_view>
#include <vector>

#include "core/record/named_enum.h"
#include "platform/animation/animator.h"
#include "platform/ui/text.h"

namespace Brask {

// Keeps materials referenced by the object that carries it.
class AssetContainer : public Engine::Component {
 public:
  Engine::Materials materials;
};

// The labels of an effect, for the scripts to fill.
class EffectDataManager : public Engine::Component {
 public:
  Engine::Handle<Engine::TextGraphic> text1, text2, text3, text4, text5;
};

// The template of an effect, for the scripts to instantiate.
class EffectTemplateData : public Engine::Component {
 public:
  Engine::Handle<Engine::SceneObject> EffectTemplate;
};

// Takes an animator's root motion and drops it, so that only the battle moves the object.
class AnimatorProxy : public Engine::Component, public Engine::RootMotionReceiver {
 public:
  void OnRootMotion() override {}
};

BRASK_ENUM(BindPartType, Hip = 0, LeftWeapon, RightWeapon, LeftLowerArm, RightLowerArm, LeftLowerLeg, RightLowerLeg,
           Face, Hair, Wear, Body, LeftHand, RightHand, Weapon1, Weapon2, Head, Neck);

struct BindPartData {
  BindPartType partType = BindPartType::Hip;
  Engine::Handle<Engine::Transform> bone;
};

// The bones of a model to which effects attach.
class BoneBinder : public Engine::Component {
 public:
  // The first whose part type has exactly that name.
  Ptr<Engine::Transform> FindBone(std::string_view partType) const {
    for (const BindPartData& part : ColliderBindParts) {
      if (ToString(part.partType) == partType) return part.bone;
    }
    return nullptr;
  }

  std::vector<BindPartData> ColliderBindParts;
};

}  // namespace Brask
