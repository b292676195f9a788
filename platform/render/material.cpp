/*
 * Looks shaders up by name and settles what a material takes from its shader: its name, missing
 * properties, render queue and drawable passes.
 */
#include "platform/render/material.h"

namespace Brask::Engine {

Ptr<Shader> Shader::Find(std::string_view name) {
  Ptr<Shader> found;
  ForEachObject([&](Object& object) {
    // An object of another type with that name fails the cast, which leaves found null, so the
    // search goes on.
    if (!found && object.name() == name) found = dynamic_cast<Shader*>(&object);
  });
  return found;
}

void Material::SetShader(Handle<Shader> shader) {
  shader_ = std::move(shader);
  if (!shader_) return;
  if (name().empty()) SetName(shader_->name());
  for (const auto& [id, value] : shader_->properties.values()) {
    // Values already set survive a change of shader; only missing ones get its defaults.
    if (!HasProperty(id)) Set(id, value);
  }
}

int32_t Material::renderQueue() const {
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ ? shader_->renderQueue : kOpaqueQueue;
}

bool Material::CanDrawPass(int32_t pass) const {
  return shader_ && shader_->supported && pass >= 0 && pass < Count(shader_->passTags);
}

}  // namespace Brask::Engine
