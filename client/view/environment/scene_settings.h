// Settings that loaded scenes compete for. The one enabled last is in force, and the one before returns when it goes.
#pragma once

#include <vector>

#include "client/framework/util/singleton.h"
#include "platform/render/environment.h"
#include "platform/render/renderer.h"

namespace Brask {

// A scene's fog, ambient light and default reflection.
class FogConfig : public Engine::Component {
 public:
  // Also when another one is on top.
  void Apply() const;
  // Moves the fog's start and end by the height, and applies.
  void SetSceneHeight(int32_t height);

  bool fogEnable = true;
  Engine::Color fogColor = Engine::kGray;
  int32_t startDistance = 10;
  int32_t endDistance = 100;

  bool ambientConfig = false;  // Otherwise the ambient light is the skybox's.
  Engine::AmbientMode ambientMode = Engine::AmbientMode::Flat;
  Engine::Handle<Engine::Material> skyBox;
  float ambientIntensity = 1;
  Engine::Color ambientSkyColor;  // Also the flat colour.
  Engine::Color ambientEquatorColor;
  Engine::Color ambientGroundColor;

  bool reflectionConfig = false;  // Otherwise the skybox is reflected.
  Engine::ReflectionMode reflectionMode = Engine::ReflectionMode::Custom;
  Engine::Handle<Engine::Texture> cubemap;
  int32_t resolution = 128;  // Only kept for the scripts.
  float reflectionIntensity = 1;
  int32_t reflectionBounces = 1;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplyAmbientLight(Engine::EnvironmentSettings& settings) const;
  void ApplyReflection(Engine::EnvironmentSettings& settings) const;
};

// The stack of the enabled FogConfigs. The last one to leave keeps its settings in force.
class FogManager : public Engine::Component, public ComponentInstance<FogManager> {
 public:
  void Push(FogConfig& config);
  void Pop(FogConfig& config);
  // Bottom first.
  const std::vector<Engine::Handle<FogConfig>>& fogConfigs() const { return m_fogStack; }

 protected:
  void OnCreate() override { BecomeInstance(*this); }

 private:
  std::vector<Engine::Handle<FogConfig>> m_fogStack;
};

// On a directional light: casts shadows onto the plane at its object's height.
class PlaneShadow : public Engine::Component {
 public:
  void UpdateMaterial() const;

  Engine::Handle<Engine::Light> directionLight;
  Engine::Color LightColor = Engine::kWhite;
  float LightStrength = 1;
  Engine::Color ShadowColor{0, 0, 0, 0.43f};

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};

// The stack of the enabled PlaneShadows.
class PlaneShadowManger : public Engine::Component, public ComponentInstance<PlaneShadowManger> {
 public:
  void Push(PlaneShadow& shadow);
  void Pop(PlaneShadow& shadow);

 protected:
  void OnCreate() override { BecomeInstance(*this); }

 private:
  std::vector<Engine::Handle<PlaneShadow>> planeShadows;
};

// The drifting shadows of clouds.
class CloudManager : public Engine::Component {
 public:
  void UpdateCloudSetting() const;

  Engine::Handle<Engine::Texture> cloudMask;  // Without one there are no clouds.
  Engine::Vec2 scale{1};
  Engine::Vec2 speed{1};
  float intensity = 0.5f;

 protected:
  void OnEnable() override { UpdateCloudSetting(); }
  void OnDisable() override;
};

}  // namespace Brask
