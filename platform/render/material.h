// Shaders, which here are only names and declarations, and materials.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/properties.h"

namespace Brask::Engine {

inline constexpr int32_t kOpaqueQueue = 2000;
inline constexpr int32_t kLastOpaqueQueue = 2500;
inline constexpr int32_t kTransparentQueue = 3000;
inline constexpr int32_t kLastQueue = 5000;

// The pass tags that the pipeline itself draws.
inline constexpr const char* kForwardPass = "Forward";
inline constexpr const char* kUnlitPass = "Unlit";

class Shader final : public Object {
 public:
  explicit Shader(std::string name) { SetName(std::move(name)); }

  // The oldest live shader of that name.
  static Ptr<Shader> Find(std::string_view name);

  PropertyBlock properties;  // Those that it declares, with their defaults.
  std::vector<std::string> passTags{kForwardPass};
  int32_t renderQueue = kOpaqueQueue;
  bool supported = true;
};

// Create<Material>(shader) makes one, and Create<Material>(material) a copy. It has the properties that its shaders
// declared and those that were set.
class Material final : public Object, public ShaderState {
 public:
  explicit Material(Handle<Shader> shader) { SetShader(std::move(shader)); }

  const Handle<Shader>& shader() const { return shader_; }
  void SetShader(Handle<Shader> shader);

  int32_t renderQueue() const;
  // -1 follows the shader.
  void SetRenderQueue(int32_t queue) { renderQueue_ = queue; }

  Handle<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  // Whether the pass exists and its shader is supported.
  bool CanDrawPass(int32_t pass) const;

  std::map<std::string, std::string> tags;

 private:
  Handle<Shader> shader_;
  int32_t renderQueue_ = -1;
};

}  // namespace Brask::Engine
