/*
 * Publishes shaders, materials, textures, meshes, renderers, lights and the camera to Lua.
 * PublishRendering calls PublishAssets for the resources and then adds the components that draw or
 * view them. Property ids and layer masks cross as plain Lua values through the converters in
 * converters.h, which must be included here so that the bindings use those specializations. Object
 * and Component, the bases named here, come from PublishScene, which PublishEngine runs earlier.
 */
#include "client/lua/binder.h"
#include "client/lua/engine/converters.h"
#include "client/lua/engine/engine_classes.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace Brask::Lua {
namespace {

using namespace Engine;

void PublishAssets(Binder& binder) {
  // PropertyId looks like it does nothing, but the converter does the work: it reads a name or a
  // number and pushes the number. A script can look up a name once and keep the number for later
  // calls. A string of digits still counts as a name, since the converter checks for the string
  // type first.
  binder.Class<Shader, Object>("Engine.Shader")
      .Constructor([](std::string name) { return &Create<Shader>(std::move(name)); })
      .Static("Find", &Shader::Find)
      .Static("PropertyId", [](PropertyId id) { return id; });
  // The argument picks the constructor: a Shader starts a new material, a Material makes a new one
  // from the original. Both return the address of what Create made, so the script holds that very
  // object.
  binder.Class<Material, Object>("Engine.Material")
      .Constructor([](Shader& shader) { return &Create<Material>(shader); })
      .Constructor([](const Material& original) { return &Create<Material>(original); })
      .Property("shader", &Material::shader, &Material::SetShader)
      .Property("renderQueue", &Material::renderQueue, &Material::SetRenderQueue)
      .Method("HasProperty", &Material::HasProperty)
      .Method("GetFloat", &Material::GetFloat)
      .Method("SetFloat", &Material::SetFloat)
      .Method("GetColor", &Material::GetColor)
      .Method("SetColor", &Material::SetColor)
      .Method("GetVector", &Material::GetVector)
      .Method("SetVector", &Material::SetVector)
      .Method("GetTexture", &Material::GetTexture)
      .Method("SetTexture", &Material::SetTexture)
      .Method("HasKeyword", &Material::HasKeyword)
      .Method("SetKeyword", &Material::SetKeyword);
  // The size is given at construction; width and height have getters alone.
  binder.Class<Texture, Object>("Engine.Texture")
      .Constructor([](int32_t width, int32_t height) { return &Create<Texture>(width, height); })
      .Property("width", &Texture::width)
      .Property("height", &Texture::height)
      .Method("Fill", &Texture::Fill);
  binder.Class<Sprite, Object>("Engine.Sprite").Field("texture", &Sprite::texture).Field("rect", &Sprite::rect);
  binder.Class<Mesh, Object>("Engine.Mesh");
}

}  // namespace

void PublishRendering(Binder& binder) {
  PublishAssets(binder);
  // The list sharedMaterials is bound as a field, while the single sharedMaterial is written
  // through SetSharedMaterial.
  binder.Class<Renderer, Component>("Engine.Renderer")
      .Field("sharedMaterials", &Renderer::sharedMaterials)
      .Field("sortingOrder", &Renderer::sortingOrder)
      .Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial)
      .Property("bounds", &Renderer::bounds)
      .Method("OwnMaterial", &Renderer::OwnMaterial);
  // No members of their own, but the tables let a script ask GetComponent for this kind of
  // renderer, and the registry can tell it from a plain Renderer.
  binder.Class<MeshRenderer, Renderer>("Engine.MeshRenderer");
  binder.Class<SkinnedMeshRenderer, Renderer>("Engine.SkinnedMeshRenderer");
  binder.Class<LineRenderer, Renderer>("Engine.LineRenderer").Field("points", &LineRenderer::points);
  binder.Class<TrailRenderer, Renderer>("Engine.TrailRenderer")
      .Field("emitting", &TrailRenderer::emitting)
      .Method("Clear", &TrailRenderer::Clear);
  binder.Class<Light, Component>("Engine.Light").Field("color", &Light::color).Field("intensity", &Light::intensity);

  // The main camera is read on the class table, without an instance, and Camera::Main supplies it.
  // The other settings are fields of one camera, and the three methods convert between screen and
  // world.
  binder.Class<Camera, Component>("Engine.Camera")
      .StaticProperty("main", &Camera::Main)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("viewport", &Camera::viewport)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
      .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
      .Method("ScreenPointToRay", &Camera::ScreenPointToRay);
}

}  // namespace Brask::Lua
