/*
 * Changes how a graphic looks by swapping its material or rewriting its mesh. ImageClipEffect
 * installs a material of its own on enabling and switches that material's shader between the clip
 * form and the grey one. UIGray works through such an effect where a graphic has one, and
 * otherwise assigns the shared grey material. ImageInnerClip stands apart: its rectangle goes
 * straight into the vertices, so a change marks the image dirty.
 */
#include "client/ui/effect/image_clip.h"

#include "platform/scene/runtime.h"
#include "platform/ui/text.h"

namespace Brask {
namespace {

using Engine::Vec2;
using Engine::Vec4;

struct GrayState {
  Engine::Handle<Engine::Shader> grayShader;
  Engine::Handle<Engine::Material> _grayMat;
};

}  // namespace

Ptr<Engine::Shader> ImageClipEffect::grayShader() {
  if (!_grayShader) _grayShader = Engine::Shader::Find(kGrayShader);
  return _grayShader.get();
}

Ptr<Engine::Shader> ImageClipEffect::clipShader() {
  if (!_clipShader) _clipShader = Engine::Shader::Find(kClipShader);
  return _clipShader.get();
}

Engine::Material& ImageClipEffect::maskMaterial() {
  if (!_maskMaterial) _maskMaterial = Engine::Create<Engine::Material>(Engine::Handle<Engine::Shader>(clipShader()));
  return *_maskMaterial;
}

// The material object stays the same and only its shader changes, so a graphic already showing it
// needs no new assignment.
void ImageClipEffect::SetEnableGray(bool gray) {
  _enableGray = gray;
  maskMaterial().SetShader(gray ? grayShader() : clipShader());
}

void ImageClipEffect::SetMaskSprite(Engine::Handle<Engine::Sprite> sprite) {
  if (!sprite) return;
  _maskSprite = std::move(sprite);
  // Written to whichever material the graphic has at this moment, which is why OnEnable installs
  // maskMaterial first.
  if (const auto target = graphic()) target->material().SetTexture("_MaskTex", _maskSprite->texture);
}

void ImageClipEffect::OnEnable() {
  MeshModifier::OnEnable();
  if (const auto target = graphic()) target->SetMaterial(maskMaterial());
  SetMaskSprite(_maskSprite);
}

void ImageClipEffect::OnDisable() {
  MeshModifier::OnDisable();
  if (const auto target = graphic()) target->SetMaterial(nullptr);
}

// Relies on the vertex order bottom-left, top-left, top-right, bottom-right. An outer rectangle of
// (0.25, 0.5, 0.5, 1) gives uv1 of (0.25, 0.5), (0.25, 1), (0.5, 1) and (0.5, 0.5). Vertices after
// the fourth are not touched.
void ImageClipEffect::ModifyMesh(Engine::UiGeometry& geometry) {
  if (!activeAndEnabled() || geometry.vertices.size() < 4) return;
  const Vec4 outer = _maskSprite ? _maskSprite->outerUv() : Vec4(0);
  geometry.vertices[0].uv1 = {outer.x, outer.y};
  geometry.vertices[1].uv1 = {outer.x, outer.w};
  geometry.vertices[2].uv1 = {outer.z, outer.w};
  geometry.vertices[3].uv1 = {outer.z, outer.y};
}

void ImageInnerClip::SetClipRect(const Engine::Rect& rect) {
  if (rect == mClipRect) return;
  mClipRect = rect;
  SetAllDirty();
}

// The inner rectangle is not clamped into the outer one; it gets no triangles, as it is the hole.
void ImageInnerClip::BuildMesh(Engine::UiGeometry& geometry) {
  const Vec4 edges = DrawingEdges();
  const float x0 = edges.x, y0 = edges.y, x1 = edges.z, y1 = edges.w;
  const Vec4 outer = sprite() ? sprite()->outerUv() : Vec4(0);
  const float cx0 = mClipRect.x, cy0 = mClipRect.y;
  const float cx1 = mClipRect.x + mClipRect.width, cy1 = mClipRect.y + mClipRect.height;
  // Linear from the image's edges to the sprite's: with x0 = 0, x1 = 100 and u running from 0.2 to
  // 0.6, x = 25 gives 0.2 + 25 * 0.4 / 100 = 0.3.
  const auto u = [&](float x) { return outer.x + (x - x0) * (outer.z - outer.x) / (x1 - x0); };
  const auto v = [&](float y) { return outer.y + (y - y0) * (outer.w - outer.y) / (y1 - y0); };

  const Engine::Color32 color = Engine::ToColor32(this->color());
  const std::pair<Vec2, Vec2> corners[] = {
      {{x0, y0}, {outer.x, outer.y}}, {{x0, y1}, {outer.x, outer.w}}, {{x1, y1}, {outer.z, outer.w}},
      {{x1, y0}, {outer.z, outer.y}}, {{cx0, cy0}, {u(cx0), v(cy0)}}, {{cx0, cy1}, {u(cx0), v(cy1)}},
      {{cx1, cy1}, {u(cx1), v(cy1)}}, {{cx1, cy0}, {u(cx1), v(cy0)}},
  };
  for (const auto& [position, uv] : corners) {
    geometry.vertices.push_back({.position = {position, 0}, .color = color, .uv0 = uv});
  }
  // Corners 0 to 3 are the outer ones and 4 to 7 the inner ones in the same order, so each side
  // takes two triangles, such as {0, 1, 4} and {1, 5, 4} on the left. Indices count from 0, so the
  // geometry must arrive empty.
  geometry.triangles.insert(geometry.triangles.end(),
                            {{0, 1, 4}, {1, 5, 4}, {1, 2, 5}, {2, 6, 5}, {2, 3, 6}, {3, 7, 6}, {3, 0, 7}, {0, 4, 7}});
}

Engine::Material& UIGray::GrayMat() {
  GrayState& state = Engine::State<GrayState>();
  if (!state.grayShader) state.grayShader = Engine::Shader::Find(kGrayShader);
  if (!state._grayMat) state._grayMat = Engine::Create<Engine::Material>(state.grayShader);
  return *state._grayMat;
}

void UIGray::SetGray(bool isGray) {
  if (mIsGray == isGray) return;
  mIsGray = isGray;
  // The clip effect's material carries the mask, so it stays in place and changes its shader; the
  // shared grey material would drop the mask.
  if (const auto clip = object().GetComponent<ImageClipEffect>()) {
    clip->SetEnableGray(isGray);
    return;
  }
  if (const auto graphic = object().GetComponent<Engine::Graphic>()) {
    graphic->SetMaterial(isGray ? Engine::Handle(GrayMat()) : nullptr);
  }
}

// Only graphics that show the default, or the grey material, change; other materials are left alone.
void UIGray::SetChildrenGray(bool isGray) {
  // Unlike SetGray, an unchanged value does not return early, so a repeated call also reaches
  // children added since.
  mIsChildrenGray = isGray;
  for (const Ptr<Engine::Graphic> graphic : object().GetComponentsInChildren<Engine::Graphic>()) {
    if (!graphic->object().activeInHierarchy()) continue;
    if (const auto clip = graphic->object().GetComponent<ImageClipEffect>()) {
      clip->SetEnableGray(isGray);
      continue;
    }
    if (dynamic_cast<const Engine::MeshTextPart*>(graphic.get())) continue;
    Engine::Material& material = graphic->material();
    if (isGray && &material == &Engine::Canvas::DefaultMaterial()) graphic->SetMaterial(GrayMat());
    if (!isGray && &material == &GrayMat()) graphic->SetMaterial(nullptr);
  }
}

void UIGray::OnStart() {
  if (!isStartGray) return;
  SetGray(true);
  // Takes effect only when isStartGray is set too.
  if (isStartChildreGray) SetChildrenGray(true);
}

}  // namespace Brask
