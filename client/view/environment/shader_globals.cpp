/*
 * Feeds the environment shaders their global keywords, vectors, colours and textures.
 * KqShaderGlobalMgr keeps the main light, its bake mode and the combined lightmap arrays in one
 * shared LightingState. Init reads the bake mode, which then decides what SetLightmaps builds, so
 * Init has to run before the arrays are requested. Fog volumes write their values in each update
 * and switch the fog keyword, while the wind is written on enabling and zeroed on disabling.
 */
#include "client/view/environment/shader_globals.h"

#include <glm/common.hpp>

#include "client/view/environment/shader_ids.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/scene/scene.h"
#include "platform/system/application.h"
#include "platform/system/log.h"

namespace Brask::KqEnv {

using namespace Engine;

namespace {

constexpr const char* kFogKeyword = "_Kq_FOG";
constexpr const char* kWindParam = "_KqWindParam";

// Shared by the static operations through Lighting(). The intensity is 0 here and becomes 1 when
// Init runs.
struct LightingState {
  Handle<Light> mainLight;
  MixedLightingMode mixedLightingMode = MixedLightingMode::IndirectOnly;
  Handle<TextureArray> lightmapArray;
  Handle<TextureArray> shadowMaskArray;
  bool isLightmapDirty = false;
  float indirectInstensity = 0;
};

LightingState& Lighting() { return State<LightingState>(); }

Ptr<Light> FirstDirectionalLight() {
  for (const Ptr<Light> light : FindComponents<Light>()) {
    // Disabled lights and other kinds are passed over; among several matches the first one found
    // wins.
    if (light->enabled() && light->kind == LightKind::Directional) return light;
  }
  return nullptr;
}

// The member pointer selects which texture of a Lightmap is gathered. Lightmaps without that
// texture are skipped, so slices count only those that have it: with textures in lightmaps 0 and
// 2, they become slices 0 and 1.
void Rebuild(Handle<TextureArray>& array, Handle<Texture> Lightmap::*layer, std::string name) {
  std::vector<Handle<Texture>> textures;
  for (const Lightmap& lightmap : Environment().lightmaps) {
    if (lightmap.*layer) textures.push_back(lightmap.*layer);
  }
  // The old array goes before the new one is made, so pointers handed out earlier by the getters
  // must not be kept across a rebuild. If combining fails, the handle ends up null.
  Destroy(array);
  array = KqShaderGlobalMgr::CombineTextureArray(textures, std::move(name));
}

}  // namespace

void KqShaderGlobalMgr::Init() {
  LightingState& lighting = Lighting();
  // A light that is already held is kept, and the search runs only when there is none. If it finds
  // nothing, the bake mode keeps its previous value, at first IndirectOnly.
  if (!lighting.mainLight) lighting.mainLight = FirstDirectionalLight();
  if (lighting.mainLight) lighting.mixedLightingMode = lighting.mainLight->bakeMode;
  SetIndirectLightmapIntensity(1);
}

void KqShaderGlobalMgr::UpdateQuality(KqShaderQualityLevel level) {
  // A reference into the quality settings, so each assignment below takes effect there directly. A
  // value outside the enum's four leaves the limit unchanged.
  int32_t& limit = Quality().maximumShaderLevel;
  switch (level) {
    case KqShaderQualityLevel::Ultimate: limit = 600; break;
    case KqShaderQualityLevel::High: limit = 500; break;
    case KqShaderQualityLevel::Medium: limit = 400; break;
    case KqShaderQualityLevel::Low: limit = 300; break;
  }
}

void KqShaderGlobalMgr::EnableGlobalKeyword(const std::string& keyword, bool enable) {
  ShaderGlobals().SetKeyword(keyword, enable);
}

void KqShaderGlobalMgr::SetGlobalVector(PropertyId id, const Vec4& value) { ShaderGlobals().SetVector(id, value); }

void KqShaderGlobalMgr::SetGlobalTexture(PropertyId id, TextureHandle texture) {
  ShaderGlobals().SetTexture(id, std::move(texture));
}

void KqShaderGlobalMgr::SetGlobalColor(PropertyId id, const Color& color) { ShaderGlobals().SetColor(id, color); }

void KqShaderGlobalMgr::SetGlobalFloat(PropertyId id, float value) { ShaderGlobals().SetFloat(id, value); }

void KqShaderGlobalMgr::SetShaderGlobalOffset(float factor, float units) {
  SetGlobalFloat("_OffsetFactor", factor);
  SetGlobalFloat("_OffsetUnits", units);
}

void KqShaderGlobalMgr::EnableGlobalPointLight(bool enable) { EnableGlobalKeyword("_Kq_POINT_LIGHT", enable); }

void KqShaderGlobalMgr::SetGlobalPointLight(const Vec4& position, const Color& color) {
  SetGlobalVector(KqShaderID::_KqPointLightPos, position);
  SetGlobalColor(KqShaderID::_KqPointLightColor, color);
}

void KqShaderGlobalMgr::EnableEnvSnowMap(bool enable) {
  EnableGlobalKeyword("_Kq_ENV_SNOW", enable);
  EnableGlobalKeyword("_Kq_ENV_SNOW_LITE", enable);
}

void KqShaderGlobalMgr::SetSnowMap(TextureHandle texture, TextureHandle /*normalTexture*/, const Vec4& parameters,
                                   const Color& color) {
  SetGlobalTexture(KqShaderID::_KqSnowMap, std::move(texture));
  SetGlobalVector(KqShaderID::_KqSnowMapParam, parameters);
  SetGlobalColor(KqShaderID::_KqSnowColor, color);
}

void KqShaderGlobalMgr::SetIndirectLightmapIntensity(float value) {
  // The stored value is the clamped one, so after setting 1.5 the getter returns 1, the same as
  // the shader receives.
  Lighting().indirectInstensity = Clamp01(value);
  SetGlobalFloat(KqShaderID::_KqIndirectIntensity, Lighting().indirectInstensity);
}

float KqShaderGlobalMgr::GetIndirectLightmapIntensity() { return Lighting().indirectInstensity; }

bool KqShaderGlobalMgr::IsSupportShadowMask() { return Lighting().mixedLightingMode == MixedLightingMode::ShadowMask; }

bool KqShaderGlobalMgr::IsSupportInDirect() {
  // ShadowMask mode needs the indirect array as well as the mask array, so it counts here too. In
  // other modes SetLightmaps builds neither.
  return Lighting().mixedLightingMode == MixedLightingMode::IndirectOnly || IsSupportShadowMask();
}

void KqShaderGlobalMgr::NeedUpdateLightmap() {
  // The flag has to be set first, because SetLightmaps returns at once without it.
  Lighting().isLightmapDirty = true;
  SetLightmaps();
}

void KqShaderGlobalMgr::SetLightmaps() {
  LightingState& lighting = Lighting();
  if (Environment().lightmaps.empty() || !lighting.isLightmapDirty) return;
  if (IsSupportInDirect()) Rebuild(lighting.lightmapArray, &Lightmap::color, "IndirectTextureArray");
  if (IsSupportShadowMask()) Rebuild(lighting.shadowMaskArray, &Lightmap::shadowMask, "ShadowMaskTextureArray");
  // Cleared even when combining failed, so mismatched textures are reported once per request and
  // not on every later call.
  lighting.isLightmapDirty = false;
}

Ptr<TextureArray> KqShaderGlobalMgr::GetIndirectLightArray() { return Lighting().lightmapArray; }

Ptr<TextureArray> KqShaderGlobalMgr::GetShadowMaskArray() { return Lighting().shadowMaskArray; }

Ptr<TextureArray> KqShaderGlobalMgr::CombineTextureArray(const std::vector<TextureHandle>& textures, std::string name) {
  // Has to come before front(), which is undefined on an empty vector. The entries themselves must
  // not be null; Rebuild filters those out.
  if (textures.empty()) return nullptr;
  const Texture& first = *textures.front();
  for (const TextureHandle& texture : textures) {
    if (texture->width() != first.width() || texture->height() != first.height() ||
        texture->format() != first.format()) {
      LogError("combine texture array, size and format must same! ");
      return nullptr;
    }
  }
  auto& array = Create<TextureArray>(first.width(), first.height(), Count(textures), first.format(), first.mipCount());
  array.SetName(std::move(name));
  array.slices = textures;
  return &array;
}

bool KqFogVolume::IsInVolume(const Vec3& point) const {
  // Moves the point into the box's own axes: first relative to its position, then turned back by
  // its rotation. A rotated box can then be tested as an axis-aligned one.
  const Vec3 local = Inverse(FromEuler(eulerRotation)) * (point - position);
  // The absolute value lets a negative size component describe the same box as a positive one.
  return Bounds{{}, glm::abs(size)}.Contains(local);
}

void KqFogVolume::OnUpdate() {
  ShaderState& globals = ShaderGlobals();
  // Runs in every update, so a volume with its fog disabled also turns off the keyword that
  // another volume set before it.
  if (!enableFog) return globals.SetKeyword(kFogKeyword, false);
  const Ptr<Camera> camera = Camera::Main();
  // Without a main camera the keyword keeps its last state, even for a global volume.
  if (!camera) return;

  fogging = isGlobal || IsInVolume(camera->transform().position());
  globals.SetKeyword(kFogKeyword, fogging);
  if (!fogging) return;
  globals.SetVector(KqShaderID::_KqFogParam, {fogGlobalDensity, fogHeightFalloff, fogHorOffset, fogMinDensity});
  globals.SetVector(KqShaderID::_KqFogParam1, {fogDistGlobalDesity, fogDistExpDensity, 0, 0});
  globals.SetTexture(KqShaderID::_KqFogRamp, fogColorRamp);
  globals.SetColor(KqShaderID::_KqFogColor, fogColor);
}

void KqFogVolume::OnDisable() { ShaderGlobals().SetKeyword(kFogKeyword, false); }

void KqGlobalWind::OnUpdateWind() const {
  // The amplitude is folded into the direction: amplitude 2 with direction (1, 0.5) sends 2 and 1.
  // Fields changed while enabled reach the shaders only when this is called again.
  ShaderGlobals().SetVector(kWindParam, {windAmp * windDir.x, windAmp * windDir.y, windStrength, windSpeed});
}

void KqGlobalWind::OnDisable() { ShaderGlobals().SetVector(kWindParam, {}); }

}  // namespace Brask::KqEnv
