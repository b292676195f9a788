// The global properties of the environment shaders.
#pragma once

#include "platform/render/properties.h"

namespace Brask::KqEnv::KqShaderID {

// The string is what has to match the shader property, letter for letter and odd spellings
// included; renaming the C++ constant alone changes nothing for the shaders. Being inline, each
// constant is one object shared by all translation units.
inline const Engine::PropertyId _Lightmap = "_Lightmap";
// Written by SetIndirectLightmapIntensity, within [0, 1].
inline const Engine::PropertyId _KqIndirectIntensity = "_KqIndirectIntensity";
inline const Engine::PropertyId _KqLightmapIndirectArray = "_KqLightmapIndirectArray";
inline const Engine::PropertyId _KqLightmapShadowmaskArray = "_KqLightmapShadowmaskArray";
inline const Engine::PropertyId _KqIndirectLightmap = "_KqIndirectLightmap";
inline const Engine::PropertyId _KqIndirrectLigmapST = "_KqIndirrectLigmapST";
inline const Engine::PropertyId _KqLightmapUVs = "_KqLightmapUVs";
inline const Engine::PropertyId _KqLightmapIndexs = "_KqLightmapIndexs";
inline const Engine::PropertyId _KqColors = "_KqColors";
inline const Engine::PropertyId _KqPointLightPos = "_KqPointLightPos";
inline const Engine::PropertyId _KqPointLightColor = "_KqPointLightColor";
// SetSnowMap writes this together with _KqSnowMapParam and _KqSnowColor.
inline const Engine::PropertyId _KqSnowMap = "_KqSnowMap";
// SetSnowMap does not write this one; it ignores its normal texture.
inline const Engine::PropertyId _KqSnowNormalMap = "_KqSnowNormalMap";
inline const Engine::PropertyId _KqSnowMapParam = "_KqSnowMapParam";
inline const Engine::PropertyId _KqSnowColor = "_KqSnowColor";
inline const Engine::PropertyId _Cutoff = "_Cutoff";
inline const Engine::PropertyId _MainTex = "_MainTex";
inline const Engine::PropertyId _ShadowBias = "_ShadowBias";
inline const Engine::PropertyId _KqEncodeDepth = "_KqEncodeDepth";
inline const Engine::PropertyId _Kq_ESM_C = "_Kq_ESM_C";
inline const Engine::PropertyId _Kq_VSMExpansion = "_Kq_VSMExpansion";
inline const Engine::PropertyId _Kq_VSMMinVariance = "_Kq_VSMMinVariance";
inline const Engine::PropertyId _KqFogRamp = "_KqFogRamp";
// KqFogVolume packs it as global density, height falloff, horizontal offset and minimum density,
// in that order from x to w.
inline const Engine::PropertyId _KqFogParam = "_KqFogParam";
// The two distance densities in x and y; z and w are sent as 0.
inline const Engine::PropertyId _KqFogParam1 = "_KqFogParam1";
inline const Engine::PropertyId _KqFogColor = "_KqFogColor";
inline const Engine::PropertyId _KqFogSunColor = "_KqFogSunColor";
inline const Engine::PropertyId _KqFogSunDir = "_KqFogSunDir";

}  // namespace Brask::KqEnv::KqShaderID
