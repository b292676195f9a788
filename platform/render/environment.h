// The scene-wide fog, ambient light, reflection and lightmap settings. They are only stored.
#pragma once

#include <vector>

#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/runtime.h"

namespace Brask::Engine {

enum class FogMode { Linear, Exponential };
// The numbers are set by hand and skip 2, so a number has to be matched by value and not by its
// place in the list: the third name, Flat, is 3.
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
enum class ReflectionMode { Skybox = 0, Custom = 1 };

struct Lightmap {
  Handle<Texture> color;
  Handle<Texture> shadowMask;
};

struct EnvironmentSettings {
  bool fog = false;
  FogMode fogMode = FogMode::Exponential;
  Color fogColor = kGray;
  float fogDensity = 0.01f;
  float fogStart = 0;
  float fogEnd = 300;

  AmbientMode ambientMode = AmbientMode::Skybox;
  Color ambientColor;
  Color ambientSkyColor;
  Color ambientEquatorColor;
  Color ambientGroundColor;
  float ambientIntensity = 1;
  Handle<Material> skybox;

  ReflectionMode reflectionMode = ReflectionMode::Skybox;
  Handle<Texture> customReflection;
  int32_t reflectionResolution = 128;
  int32_t reflectionBounces = 1;
  float reflectionIntensity = 1;

  std::vector<Lightmap> lightmaps;
};

// The reference leads to the settings that callers share, so an assignment through it is seen by
// the others. A variable declared with plain auto would hold a copy and miss later changes.
inline EnvironmentSettings& Environment() { return State<EnvironmentSettings>(); }

}  // namespace Brask::Engine
