// Lightmaps, light, snow, height fog and wind, as every environment shader sees them.
#pragma once

#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace Brask::KqEnv {

enum class KqShaderQualityLevel { Ultimate = -1, High = 0, Medium = 1, Low = 2 };

// Its operations are static; the component only runs Init for its scene.
class KqShaderGlobalMgr : public Engine::Component {
 public:
  using TextureHandle = Engine::Handle<Engine::Texture>;

  // Finds the main light, whose bake mode decides which lightmap arrays are built.
  static void Init();
  static void UpdateQuality(KqShaderQualityLevel level);

  static void EnableGlobalKeyword(const std::string& keyword, bool enable);
  static void SetGlobalVector(Engine::PropertyId id, const Engine::Vec4& value);
  static void SetGlobalTexture(Engine::PropertyId id, TextureHandle texture);
  static void SetGlobalColor(Engine::PropertyId id, const Engine::Color& color);
  static void SetGlobalFloat(Engine::PropertyId id, float value);

  static void SetShaderGlobalOffset(float factor, float units);
  static void EnableGlobalPointLight(bool enable);
  static void SetGlobalPointLight(const Engine::Vec4& position, const Engine::Color& color);
  static void EnableEnvSnowMap(bool enable);
  // The shaders take no normal map.
  static void SetSnowMap(TextureHandle texture, TextureHandle normalTexture, const Engine::Vec4& parameters,
                         const Engine::Color& color);

  // Limited to [0, 1].
  static void SetIndirectLightmapIntensity(float value);
  static float GetIndirectLightmapIntensity();
  static bool IsSupportShadowMask();
  static bool IsSupportInDirect();
  // Rebuilds the arrays now or, in a scene without lightmaps, at the first SetLightmaps that finds some.
  static void NeedUpdateLightmap();
  static void SetLightmaps();
  static Ptr<Engine::TextureArray> GetIndirectLightArray();
  static Ptr<Engine::TextureArray> GetShadowMaskArray();
  // None for no textures, and for textures that differ in size or format.
  static Ptr<Engine::TextureArray> CombineTextureArray(const std::vector<TextureHandle>& textures, std::string name);

 protected:
  void OnCreate() override { Init(); }
};

// A height fog that is on while the main camera is inside a box. Of several, the last one updated wins.
class KqFogVolume : public Engine::Component {
 public:
  // The faces are inside.
  bool IsInVolume(const Engine::Vec3& point) const;

  Engine::Handle<Engine::Texture> fogColorRamp;
  bool isGlobal = false;
  Engine::Vec3 position;  // In world space, whatever the object's transform.
  Engine::Vec3 eulerRotation;
  Engine::Vec3 size{10};
  bool enableFog = false;
  float fogGlobalDensity = 0.002f;
  float fogHeightFalloff = 0.2f;
  float fogMinDensity = 0.001f;
  float fogHorOffset = 0.5f;
  float fogDistGlobalDesity = 10;
  float fogDistExpDensity = 0.002f;
  Engine::Color fogColor;
  float fogRange = 1;
  bool fogging = false;

 protected:
  void OnUpdate() override;
  void OnDisable() override;
};

// The wind, while the component is enabled.
class KqGlobalWind : public Engine::Component {
 public:
  void OnUpdateWind() const;

  Engine::Vec3 windDir{1};
  float windAmp = 1;
  float windSpeed = 1;
  float windStrength = 1;

 protected:
  void OnEnable() override { OnUpdateWind(); }
  void OnDisable() override;
};

}  // namespace Brask::KqEnv
