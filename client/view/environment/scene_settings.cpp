/*
 * Writes fog, ambient light, reflection, plane shadow and cloud settings into the engine's global
 * environment and shader state. Fog and shadow components push themselves onto their manager's
 * stack when enabled and pop themselves when disabled; the manager applies the newcomer and, when
 * the top leaves, the entry beneath it. Without a manager instance, enabling them applies nothing.
 * Clouds have no stack: a CloudManager writes the shader globals directly, and disabling it clears
 * the mask.
 */
#include "client/view/environment/scene_settings.h"

#include "platform/scene/scene_object.h"

namespace Brask {

using namespace Engine;

namespace {

namespace CloudManagerShaderIDs {
const PropertyId CloudMask = "_Cloud_Mask";
const PropertyId CloudParam = "_Cloud_Param";
const PropertyId CloudIns = "_Cloud_Ins";
}  // namespace CloudManagerShaderIDs

constexpr const char* kSimpleLightKeyword = "VORL_SIMPLELIGHT_COLOR";
constexpr int32_t kSkyboxReflectionResolution = 128;

// Tells whether the entry was the top.
template <class T>
bool TakeOut(std::vector<Handle<T>>& stack, T& entry) {
  // An entry below the top is removed without touching what is in force, so the caller has nothing
  // to apply again. An empty stack also gives false.
  if (stack.empty() || stack.back().get() != &entry) {
    Remove(stack, Handle(entry));
    return false;
  }
  stack.pop_back();
  return true;
}

void SetCloudMask(const Handle<Texture>& mask) {
  // The keyword follows the mask, so a null mask switches the clouds off and clears the texture in
  // one call.
  ShaderGlobals().SetKeyword("_WORLD_CLOUD_ON", static_cast<bool>(mask));
  ShaderGlobals().SetTexture(CloudManagerShaderIDs::CloudMask, mask);
}

}  // namespace

void FogConfig::OnEnable() {
  if (const auto manager = FogManager::Instance()) manager->Push(*this);
}

void FogConfig::OnDisable() {
  if (const auto manager = FogManager::Instance()) manager->Pop(*this);
}

void FogConfig::SetSceneHeight(int32_t height) {
  // Calls add up, while the distance between start and end stays the same: 10 and 100 become 30
  // and 120 after a height of 20, and 50 and 140 after another 20.
  startDistance += height;
  endDistance += height;
  Apply();
}

void FogConfig::Apply() const {
  EnvironmentSettings& settings = Environment();
  settings.fog = fogEnable;
  if (fogEnable) {
    settings.fogMode = FogMode::Linear;
    settings.fogColor = fogColor;
    settings.fogDensity = 0;
    settings.fogStart = static_cast<float>(startDistance);
    settings.fogEnd = static_cast<float>(endDistance);
  }
  ApplyAmbientLight(settings);
  ApplyReflection(settings);
}

void FogConfig::ApplyAmbientLight(EnvironmentSettings& settings) const {
  // Only the fields of the chosen mode are written. Without ambientConfig the skybox material
  // stays the one set before.
  settings.ambientMode = ambientConfig ? ambientMode : AmbientMode::Skybox;
  if (!ambientConfig) {
    settings.ambientIntensity = 1;
  } else if (ambientMode == AmbientMode::Flat) {
    settings.ambientColor = ambientSkyColor;
  } else if (ambientMode == AmbientMode::Trilight) {
    settings.ambientSkyColor = ambientSkyColor;
    settings.ambientEquatorColor = ambientEquatorColor;
    settings.ambientGroundColor = ambientGroundColor;
  } else if (ambientMode == AmbientMode::Skybox) {
    settings.skybox = skyBox;
    settings.ambientIntensity = ambientIntensity;
  }
}

void FogConfig::ApplyReflection(EnvironmentSettings& settings) const {
  settings.reflectionMode = reflectionConfig ? reflectionMode : ReflectionMode::Skybox;
  // Tests the mode just written, not the member: reflectionMode defaults to Custom, which must not
  // count while reflectionConfig is off.
  if (settings.reflectionMode == ReflectionMode::Custom) {
    settings.customReflection = cubemap;
  } else {
    settings.reflectionResolution = kSkyboxReflectionResolution;
  }
  settings.reflectionBounces = reflectionConfig ? reflectionBounces : 1;
  settings.reflectionIntensity = reflectionConfig ? reflectionIntensity : 1;
}

void FogManager::Push(FogConfig& config) {
  config.Apply();
  m_fogStack.emplace_back(config);
}

void FogManager::Pop(FogConfig& config) {
  // TakeOut must stay on the left of the &&, since it does the removal and the emptiness test is
  // about what remains.
  if (TakeOut(m_fogStack, config) && !m_fogStack.empty()) m_fogStack.back()->Apply();
}

void PlaneShadow::OnCreate() { directionLight = object().GetComponent<Light>(); }

void PlaneShadow::OnEnable() {
  if (const auto manager = PlaneShadowManger::Instance()) manager->Push(*this);
}

void PlaneShadow::OnDisable() {
  if (const auto manager = PlaneShadowManger::Instance()) manager->Pop(*this);
}

void PlaneShadow::UpdateMaterial() const {
  const Vec3 direction = (directionLight ? directionLight->transform() : transform()).forward();
  ShaderState& globals = ShaderGlobals();
  // The light's direction goes into x, y and z, and the height of the plane into w.
  globals.SetVector("VorlPlaneShadowParam", {direction, transform().position().y});
  globals.SetColor("VorlObjSimpleShadowColor", ShadowColor);
  globals.SetColor("VorlObjSimpleLightColor", LightColor);
  globals.SetFloat("VorlObjSimpleLightStrength", LightStrength);
}

void PlaneShadowManger::Push(PlaneShadow& shadow) {
  planeShadows.emplace_back(shadow);
  shadow.UpdateMaterial();
  ShaderGlobals().SetKeyword(kSimpleLightKeyword, true);
}

void PlaneShadowManger::Pop(PlaneShadow& shadow) {
  if (!TakeOut(planeShadows, shadow)) return;
  // The keyword is shared by all entries, so it goes off only with the last one.
  if (planeShadows.empty()) return ShaderGlobals().SetKeyword(kSimpleLightKeyword, false);
  planeShadows.back()->UpdateMaterial();
}

void CloudManager::UpdateCloudSetting() const {
  constexpr float kScaleUnit = 0.01f;
  SetCloudMask(cloudMask);
  // Without a mask the keyword is already off, so the other cloud values can stay as they were.
  if (!cloudMask) return;
  // A scale of 1 reaches the shader as 0.01 in x and y; the speed fills z and w unscaled.
  ShaderGlobals().SetVector(CloudManagerShaderIDs::CloudParam, {scale * kScaleUnit, speed});
  ShaderGlobals().SetFloat(CloudManagerShaderIDs::CloudIns, intensity);
}

void CloudManager::OnDisable() { SetCloudMask(nullptr); }

}  // namespace Brask
