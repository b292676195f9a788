/*
 * Publishes the environment components to Lua, giving each class, field and method the name that
 * scripts use for it. One function per subject builds chained registrations on the binder, and
 * PublishEnvironment runs them all. The names are plain strings beside the member pointers, so
 * renaming a C++ member changes nothing for scripts, while editing a string breaks the scripts
 * that use it. Types come from the member pointers, so changing a parameter or field type in a
 * header also changes what is bound here.
 */
#include "client/lua/binder.h"
#include "client/lua/engine/converters.h"
#include "client/view/environment/cave_lighting_fog.h"
#include "client/view/environment/parallax.h"
#include "client/view/environment/scene_settings.h"
#include "client/view/environment/shader_globals.h"
#include "client/view/view_classes.h"

namespace Brask {
namespace {

using Engine::Component;

// Scripts set hexagonNodeTexture and outerRadius before CreateHexagonFogMaskTexture, which reads
// both, and add dynamic objects after it, because those join only cells that already hold scenery.
void PublishCaveFog(Lua::Binder& binder) {
  // Names are paired with enumerators by hand, so a new enumerator stays unknown to scripts until
  // it is added here.
  binder.Enum<LightingFogType>("LightingFogType", {{"Cave", LightingFogType::Cave}, {"Wild", LightingFogType::Wild}});
  // Writing a field does not always show at once. The light and fog colours, parameters and noise
  // texture reach the shaders in OnEnable, so a change on an enabled component waits for the next
  // enabling. A running fade reads speed each frame, CreateHexagonFogMaskTexture overwrites size,
  // and nodeX, nodeZ and visible do nothing until SetCellVisibility reads them. After
  // SetNodeDirectionVisible or RefreshNodeMaskColor, an update method has to carry the result to
  // the renderers.
  binder.Class<CaveLightingFog, Component>("CaveLightingFog")
      .Field("CaveLightColor", &CaveLightingFog::CaveLightColor)
      .Field("CaveLightParam", &CaveLightingFog::CaveLightParam)
      .Field("FogNoise", &CaveLightingFog::FogNoise)
      .Field("FogNoiseParam", &CaveLightingFog::FogNoiseParam)
      .Field("FogColor", &CaveLightingFog::FogColor)
      .Field("FogParam", &CaveLightingFog::FogParam)
      .Field("speed", &CaveLightingFog::speed)
      .Field("CaveShadowDistance", &CaveLightingFog::CaveShadowDistance)
      .Field("hexagonNodeTexture", &CaveLightingFog::hexagonNodeTexture)
      .Field("outerRadius", &CaveLightingFog::outerRadius)
      .Field("size", &CaveLightingFog::size)
      .Field("nodeX", &CaveLightingFog::nodeX)
      .Field("nodeZ", &CaveLightingFog::nodeZ)
      .Field("visible", &CaveLightingFog::visible)
      .Method("CreateHexagonFogMaskTexture", &CaveLightingFog::CreateHexagonFogMaskTexture)
      .Method("AddDynamicObject", &CaveLightingFog::AddDynamicObject)
      .Method("SetNodeVisible", &CaveLightingFog::SetNodeVisible)
      .Method("SetPlantyNodesVisible", &CaveLightingFog::SetPlantyNodesVisible)
      .Method("SetPlantyNodesGradualVisible", &CaveLightingFog::SetPlantyNodesGradualVisible)
      .Method("SetAllNodeVisible", &CaveLightingFog::SetAllNodeVisible)
      .Method("SetCellVisibility", &CaveLightingFog::SetCellVisibility)
      .Method("SetNodeDirectionVisible", &CaveLightingFog::SetNodeDirectionVisible)
      .Method("RefreshNodeMaskColor", &CaveLightingFog::RefreshNodeMaskColor)
      .Method("UpdateNodeRenderer", &CaveLightingFog::UpdateNodeRenderer)
      .Method("UpdateNodesRenderer", &CaveLightingFog::UpdateNodesRenderer)
      .Method("UpdateAllNodeRenderer", &CaveLightingFog::UpdateAllNodeRenderer)
      .Method("CaculateHexCoordinate", &CaveLightingFog::CaculateHexCoordinate)
      .Method("EnableCaveFog", &CaveLightingFog::EnableCaveFog)
      .Method("DisableCaveFog", &CaveLightingFog::DisableCaveFog)
      .Method("RevertShadowDistance", &CaveLightingFog::RevertShadowDistance);
  // The map size and radii are public in C++ but not published, so scripts set them through
  // BuildTerrain, which has to come before the other calls. Terrain and fog keys cannot be
  // exchanged: with a width of 11, column 1 of row 1 is 1 + 11 + 1 = 13 here and 12 in
  // CaveLightingFog.
  binder.Class<HexagonTerrainCollector, Component>("Misc.HexagonTerrainCollector")
      .Method("BuildTerrain", &HexagonTerrainCollector::BuildTerrain)
      .Method("InverseTransformNodePoint", &HexagonTerrainCollector::InverseTransformNodePoint)
      .Method("GetNodeIndex", &HexagonTerrainCollector::GetNodeIndex)
      .Method("SetNodeTerrainsEnable", &HexagonTerrainCollector::SetNodeTerrainsEnable)
      .Method("HideAllNode", &HexagonTerrainCollector::HideAllNode)
      .Method("AddDynamicTerrains", &HexagonTerrainCollector::AddDynamicTerrains);
}

// The using directive sits inside the function to keep the KqEnv names out of the rest of the
// file. It does not affect the strings, so the Lua names spell the prefix out.
void PublishShaderGlobals(Lua::Binder& binder) {
  using namespace KqEnv;
  binder.Enum<KqShaderQualityLevel>("KqEnv.KqShaderQualityLevel", {{"Ultimate", KqShaderQualityLevel::Ultimate},
                                                                   {"High", KqShaderQualityLevel::High},
                                                                   {"Medium", KqShaderQualityLevel::Medium},
                                                                   {"Low", KqShaderQualityLevel::Low}});
  // The members are all bound as static, so scripts call them on the class and need no component
  // instance.
  binder.Class<KqShaderGlobalMgr, Component>("KqEnv.KqShaderGlobalMgr")
      .Static("Init", &KqShaderGlobalMgr::Init)
      .Static("UpdateQuality", &KqShaderGlobalMgr::UpdateQuality)
      .Static("EnableGlobalKeyword", &KqShaderGlobalMgr::EnableGlobalKeyword)
      .Static("SetGlobalVector", &KqShaderGlobalMgr::SetGlobalVector)
      .Static("SetGlobalTexture", &KqShaderGlobalMgr::SetGlobalTexture)
      .Static("SetGlobalColor", &KqShaderGlobalMgr::SetGlobalColor)
      .Static("SetGlobalFloat", &KqShaderGlobalMgr::SetGlobalFloat)
      .Static("SetShaderGlobalOffset", &KqShaderGlobalMgr::SetShaderGlobalOffset)
      .Static("EnableGlobalPointLight", &KqShaderGlobalMgr::EnableGlobalPointLight)
      .Static("SetGlobalPointLight", &KqShaderGlobalMgr::SetGlobalPointLight)
      .Static("EnableEnvSnowMap", &KqShaderGlobalMgr::EnableEnvSnowMap)
      .Static("SetSnowMap", &KqShaderGlobalMgr::SetSnowMap)
      .Static("SetIndirectLightmapIntensity", &KqShaderGlobalMgr::SetIndirectLightmapIntensity)
      .Static("GetIndirectLightmapIntensity", &KqShaderGlobalMgr::GetIndirectLightmapIntensity)
      .Static("IsSupportShadowMask", &KqShaderGlobalMgr::IsSupportShadowMask)
      .Static("IsSupportInDirect", &KqShaderGlobalMgr::IsSupportInDirect)
      .Static("NeedUpdateLightmap", &KqShaderGlobalMgr::NeedUpdateLightmap)
      .Static("SetLightmaps", &KqShaderGlobalMgr::SetLightmaps)
      .Static("GetIndirectLightArray", &KqShaderGlobalMgr::GetIndirectLightArray)
      .Static("GetShadowMaskArray", &KqShaderGlobalMgr::GetShadowMaskArray)
      .Static("CombineTextureArray", &KqShaderGlobalMgr::CombineTextureArray);
}

void PublishSceneSettings(Lua::Binder& binder) {
  // Each method is bound by its bare address, so an overload added to Apply or SetSceneHeight
  // would make that address ambiguous here and need a cast.
  binder.Class<FogConfig, Component>("FogConfig")
      .Field("fogEnable", &FogConfig::fogEnable)
      .Field("fogColor", &FogConfig::fogColor)
      .Field("startDistance", &FogConfig::startDistance)
      .Field("endDistance", &FogConfig::endDistance)
      .Field("ambientConfig", &FogConfig::ambientConfig)
      .Field("ambientMode", &FogConfig::ambientMode)
      .Field("skyBox", &FogConfig::skyBox)
      .Field("ambientIntensity", &FogConfig::ambientIntensity)
      .Field("ambientSkyColor", &FogConfig::ambientSkyColor)
      .Field("ambientEquatorColor", &FogConfig::ambientEquatorColor)
      .Field("ambientGroundColor", &FogConfig::ambientGroundColor)
      .Field("reflectionConfig", &FogConfig::reflectionConfig)
      .Field("reflectionMode", &FogConfig::reflectionMode)
      .Field("cubemap", &FogConfig::cubemap)
      .Field("resolution", &FogConfig::resolution)
      .Field("reflectionIntensity", &FogConfig::reflectionIntensity)
      .Field("reflectionBounces", &FogConfig::reflectionBounces)
      .Method("Apply", &FogConfig::Apply)
      .Method("SetSceneHeight", &FogConfig::SetSceneHeight);
  // Instance is handed over as a function, because a pointer read here would stay the one that
  // existed at registration.
  binder.Class<FogManager, Component>("FogManager")
      .StaticProperty("Instance", [] { return FogManager::Instance(); })
      .Property("fogConfigs", &FogManager::fogConfigs);
  binder.Class<PlaneShadow, Component>("PlaneShadow")
      .Field("LightColor", &PlaneShadow::LightColor)
      .Field("LightStrength", &PlaneShadow::LightStrength)
      .Field("ShadowColor", &PlaneShadow::ShadowColor)
      .Method("UpdateMaterial", &PlaneShadow::UpdateMaterial);
  binder.Class<CloudManager, Component>("CloudManager")
      .Field("cloudMask", &CloudManager::cloudMask)
      .Field("scale", &CloudManager::scale)
      .Field("speed", &CloudManager::speed)
      .Field("intensity", &CloudManager::intensity)
      .Method("UpdateCloudSetting", &CloudManager::UpdateCloudSetting);
}

void PublishParallax(Lua::Binder& binder) {
  // The X offset has a setter method as well as a field, while the Y offset has just the field.
  binder.Class<ParallaxRoot, Component>("ParallaxRoot")
      .Field("ScreenSize", &ParallaxRoot::ScreenSize)
      .Field("Offset", &ParallaxRoot::Offset)
      .Field("CameraOffsetX", &ParallaxRoot::CameraOffsetX)
      .Field("CameraOffsetY", &ParallaxRoot::CameraOffsetY)
      .Method("SetCameraOffsetX", &ParallaxRoot::SetCameraOffsetX)
      .Method("SetDirty", &ParallaxRoot::SetDirty);
}

}  // namespace

// The four functions above are in an unnamed namespace and cannot be called from other source
// files, so a new group reaches scripts only if it is called from here.
void PublishEnvironment(Lua::Binder& binder) {
  PublishCaveFog(binder);
  PublishShaderGlobals(binder);
  PublishSceneSettings(binder);
  PublishParallax(binder);
}

}  // namespace Brask
