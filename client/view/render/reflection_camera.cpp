/*
 * Renders the scene from below a level plane into a reduced texture that shaders read as a global.
 * Each update makes the texture if there is none, mirrors the viewer's position and pitch,
 * publishes the texture and then renders. OnImageRendered blurs an image in two material passes.
 * Disabling drops the texture, so the next update builds it again.
 */
#include "client/view/render/reflection_camera.h"

#include <algorithm>

#include "platform/render/frame_record.h"
#include "platform/scene/scene_object.h"
#include "platform/system/application.h"

namespace Brask {

using namespace Engine;

namespace {

namespace ReflectionCameraShaderIDs {
const PropertyId ReflectionTex = "_CameraReflectionTex";
const PropertyId ReflectionTexST = "_CameraReflectionTex_ST";
const PropertyId BackgroundColor = "_ReflectionBGColor";
const PropertyId Color = "_Color";
const PropertyId BlurScale = "_BlurScale";
}  // namespace ReflectionCameraShaderIDs
namespace Ids = ReflectionCameraShaderIDs;

struct TextureScale {
  int32_t value = 4;
};

RenderTexture& CreateScaledTexture(int32_t depthBits) {
  // At a scale of 4, a screen of 1920 by 1080 gives 480 by 270. The lower bound of 1 keeps a side
  // from becoming 0 on a tiny screen.
  const int32_t scale = ReflectionCamera::rtScale();
  return Create<RenderTexture>(std::max(Screen().width / scale, 1), std::max(Screen().height / scale, 1), depthBits);
}

}  // namespace

int32_t ReflectionCamera::rtScale() { return State<TextureScale>().value; }

void ReflectionCamera::SetRtScale(int32_t scale) {
  if (scale >= 1) State<TextureScale>().value = scale;
}

bool ReflectionCamera::HasCameras() {
  if (!rfCamera) rfCamera = object().GetComponent<Camera>();
  return rfCamera && associatedCamera;
}

void ReflectionCamera::InitCameraParam() {
  constexpr int32_t kDepthBits = 16;
  if (!HasCameras()) return;
  rfCamera->viewport = associatedCamera->viewport;
  rfCamera->nearClip = associatedCamera->nearClip;
  rfCamera->farClip = associatedCamera->farClip;
  rfCamera->backgroundColor = reflectColor.WithAlpha(0);

  // Frees the texture of an earlier call, so calling this again, say after SetRtScale, does not
  // leak it.
  Destroy(rt.get());
  rt = Handle(CreateScaledTexture(kDepthBits));
  rfCamera->target = rt.get();
  Publish();
}

void ReflectionCamera::Publish() {
  rfCamera->fieldOfView = associatedCamera->fieldOfView;
  ShaderGlobals().SetTexture(Ids::ReflectionTex, rt.get());
  // One over the screen size turns pixels into a 0 to 1 range: pixel 960 of 1920 becomes 0.5.
  ShaderGlobals().SetVector(Ids::ReflectionTexST,
                            {1.0f / Vec2(Screen().width, Screen().height), rfCamera->viewport.min()});
}

void ReflectionCamera::OnEnable() {
  if (rt && HasCameras()) Publish();
}

void ReflectionCamera::OnUpdate() {
  if (!HasCameras()) return;
  if (!rt) InitCameraParam();
  if (!mirrorPlaneTransform) return;

  const Transform& viewer = associatedCamera->transform();
  const Vec3 position = viewer.position();
  // Mirrors the height: with the plane at 1 and the viewer at 5, the result is 2 - 5 = -3, which
  // is 4 below the plane as the viewer is 4 above.
  transform().SetPosition({position.x, 2 * mirrorPlaneTransform->position().y - position.y, position.z});
  // The negated pitch makes the camera look up as steeply as the viewer looks down.
  transform().SetEulerAngles(viewer.eulerAngles() * Vec3(-1, 1, 1));

  Publish();
  ShaderGlobals().SetColor(Ids::BackgroundColor, reflectColor);
  rfCamera->Render({renderShader, "RenderObject"});
}

void ReflectionCamera::OnImageRendered(RenderTexture& source, RenderTexture& destination) {
  if (!m_Material && blurShader) {
    m_Material = Handle(Create<Material>(blurShader));
    m_Material->hideFlags = kHidden | kNotSaved;
  }
  if (!m_Material) {
    Copy(source, destination);
    return;
  }

  m_Material->SetColor(Ids::Color, reflectColor);
  m_Material->SetVector(Ids::BlurScale, blurScale);
  RenderTexture& temporary = CreateScaledTexture(0);
  Copy(source, temporary, m_Material.get(), 0);
  Copy(temporary, destination, m_Material.get(), 1);
  DestroyImmediate(temporary);
}

void ReflectionCamera::OnDisable() {
  Destroy(rt.get());
  rt = nullptr;
  ShaderGlobals().SetTexture(Ids::ReflectionTex, nullptr);
}

}  // namespace Brask
