/*
 * Rebuilds the quad of an image, either to lay a mask sprite over part of it or to show its sprite
 * twice as mirror images. For the mask, data takes two paths: position, size and pivot end up in
 * the vertices and need a mesh rebuild, while the mask texture and the reverse switch are written
 * to the graphic's material. That material must therefore be installed before those two are set,
 * as OnEnable does. ImageMirror sizes itself and builds its mesh from the same mirror type, so
 * both agree on which axis is doubled.
 */
#include "client/ui/effect/image_mask.h"

#include <glm/common.hpp>

namespace Brask {
namespace {

using Engine::UiVertex;
using Engine::Vec2;
using Engine::Vec4;

UiVertex PlainVertex(const Vec2& position, Engine::Color32 color, const Vec2& uv0, const Vec2& uv1) {
  return {.position = {position, 0}, .color = color, .uv0 = uv0, .uv1 = uv1};
}

}  // namespace

void ImageMaskEffect::SetMaskSprite(Engine::Handle<Engine::Sprite> sprite) {
  if (!sprite) return;
  _maskSprite = std::move(sprite);
  if (const auto target = graphic()) target->material().SetTexture("_MaskTex", _maskSprite->texture);
}

void ImageMaskEffect::MarkGraphic() const {
  // Position, size and pivot take effect only in ModifyMesh, so without this a change would not
  // show until something else rebuilt the mesh.
  if (const auto target = graphic()) target->SetAllDirty();
}

void ImageMaskEffect::SetMaskPos(const Vec2& position) {
  _maskPos = position;
  MarkGraphic();
}

void ImageMaskEffect::SetMaskSize(const Vec2& size) {
  _maskSize = size;
  MarkGraphic();
}

void ImageMaskEffect::SetMaskPivot(const Vec2& pivot) {
  _maskPivot = pivot;
  MarkGraphic();
}

void ImageMaskEffect::SetReverse(bool reverse) {
  _reverse = reverse;
  // A shader value, not vertex data, so no mesh rebuild is asked for.
  if (const auto target = graphic()) target->material().SetFloat("_MaskReverse", reverse ? 1.0f : 0.0f);
}

Ptr<Engine::Shader> ImageMaskEffect::maskShader() {
  if (!_maskShader) _maskShader = Engine::Shader::Find(kShader);
  return _maskShader.get();
}

// One material for each component, since the mask texture and the reverse switch are stored in it
// and would clash if shared.
Engine::Material& ImageMaskEffect::maskMaterial() {
  if (!_maskMaterial) _maskMaterial = Engine::Create<Engine::Material>(Engine::Handle<Engine::Shader>(maskShader()));
  return *_maskMaterial;
}

void ImageMaskEffect::SetMaskNativeSize() {
  if (_maskSprite) SetMaskSize(_maskSprite->rect.size());
}

// Setting each value again gives the new material the mask texture and the reverse switch.
void ImageMaskEffect::OnEnable() {
  MeshModifier::OnEnable();
  // Comes before the setters, because SetMaskSprite and SetReverse write to the material the
  // graphic has when they run.
  if (const auto target = graphic()) target->SetMaterial(maskMaterial());
  SetMaskSprite(_maskSprite);
  SetReverse(_reverse);
  SetMaskPos(_maskPos);
  SetMaskSize(_maskSize);
  SetMaskPivot(_maskPivot);
}

void ImageMaskEffect::OnDisable() {
  MeshModifier::OnDisable();
  if (const auto target = graphic()) target->SetMaterial(nullptr);
}

void ImageMaskEffect::ModifyMesh(Engine::UiGeometry& geometry) {
  if (!activeAndEnabled() || geometry.vertices.size() < 4) return;
  // The corners are copied out first because assign overwrites the vector they come from. Any
  // further vertices and all old triangles are dropped, so the image must arrive as a plain quad.
  const std::array<UiVertex, 4> corners{geometry.vertices[0], geometry.vertices[1], geometry.vertices[2],
                                        geometry.vertices[3]};
  geometry.vertices.assign(corners.begin(), corners.end());
  geometry.triangles.clear();

  const Vec2 p0(corners[0].position);
  const Vec2 p2(corners[2].position);
  const Vec2 size = p2 - p0;
  const Vec2 uv0 = corners[0].uv0;
  const Vec2 uv2 = corners[2].uv0;

  // The mask's bottom-left corner: with p0 = (0, 0), position (50, 50), pivot (0.5, 0.5) and size
  // (40, 40), m0 is (30, 30) and m1 is (70, 70).
  const Vec2 m0 = p0 + _maskPos - _maskPivot * _maskSize;
  const Vec2 m1 = m0 + _maskSize;

  const Vec4 outer = _maskSprite ? _maskSprite->outerUv() : Vec4(0);
  const float uvWidth = outer.z - outer.x;
  const float uvHeight = outer.w - outer.y;
  // Where the mask hangs over the image's edge, its coordinates are cut by the same share, so the
  // mask sprite is cropped and not squeezed. With p0.x = 0, m0.x = -10, width 40 and u from 0 to
  // 1, mu0 is 10 / 40 = 0.25.
  const float mu0 = outer.x + std::max(p0.x - m0.x, 0.0f) / _maskSize.x * uvWidth;
  const float mv0 = outer.y + std::max(p0.y - m0.y, 0.0f) / _maskSize.y * uvHeight;
  const float mu1 = outer.z - std::max(m1.x - p2.x, 0.0f) / _maskSize.x * uvWidth;
  const float mv1 = outer.w - std::max(m1.y - p2.y, 0.0f) / _maskSize.y * uvHeight;

  // The mask's corners as fractions of the image, used to find the image's own coordinates there:
  // 30 to 70 on a width of 100 gives 0.3 and 0.7. std::clamp needs its low bound not above its
  // high one, so corner 0 must hold the smaller coordinates.
  const Vec2 s0 = (m0 - p0) / size;
  const Vec2 s1 = s0 + _maskSize / size;
  const float ta = std::clamp(uv0.x + (uv2.x - uv0.x) * s0.x, uv0.x, uv2.x);
  const float tb = std::clamp(uv0.y + (uv2.y - uv0.y) * s0.y, uv0.y, uv2.y);
  const float tc = std::clamp(uv0.x + (uv2.x - uv0.x) * s1.x, uv0.x, uv2.x);
  const float td = std::clamp(uv0.y + (uv2.y - uv0.y) * s1.y, uv0.y, uv2.y);

  // A mask wholly outside collapses onto the image's edge: 120 to 160 against an image of 0 to 100
  // makes both px0 and px1 100, and the frame then covers the whole image.
  const float px0 = std::clamp(m0.x, p0.x, p2.x);
  const float py0 = std::clamp(m0.y, p0.y, p2.y);
  const float px1 = std::clamp(m1.x, p0.x, p2.x);
  const float py1 = std::clamp(m1.y, p0.y, p2.y);

  const Engine::Color32 color = corners[0].color;
  const std::array<Vec2, 4> inner{Vec2(px0, py0), Vec2(px0, py1), Vec2(px1, py1), Vec2(px1, py0)};
  const std::array<Vec2, 4> innerUv{Vec2(ta, tb), Vec2(ta, td), Vec2(tc, td), Vec2(tc, tb)};
  const std::array<Vec2, 4> maskUv{Vec2(mu0, mv0), Vec2(mu0, mv1), Vec2(mu1, mv1), Vec2(mu1, mv0)};
  // The inner corners are added twice, as a vertex holds a single uv1: 4 to 7 close the frame with
  // zero, 8 to 11 carry the mask's coordinates. Shared vertices would blend mask coordinates
  // across the frame.
  for (int i = 0; i < 4; ++i) geometry.vertices.push_back(PlainVertex(inner[i], color, innerUv[i], Vec2(0)));
  for (int i = 0; i < 4; ++i) geometry.vertices.push_back(PlainVertex(inner[i], color, innerUv[i], maskUv[i]));

  // The first eight triangles form the frame, two to a side; the last two are the inner quad.
  geometry.triangles = {{0, 1, 4}, {4, 1, 5}, {5, 1, 2}, {5, 2, 6},  {6, 2, 3},
                        {6, 3, 7}, {7, 3, 0}, {7, 0, 4}, {8, 9, 10}, {10, 11, 8}};
}

void ImageMirror::SetMirrorType(MirrorType type) {
  if (std::exchange(m_mirrorType, type) != type) SetVerticesDirty();
}

bool ImageMirror::MirroredAlong(Engine::Axis axis) const {
  const bool horizontal = m_mirrorType == MirrorType::LeftToRight || m_mirrorType == MirrorType::RightToLeft;
  // True when both sides agree: a left-right type matches the horizontal axis, and an up-down
  // type, being not horizontal, matches the vertical one.
  return horizontal == (axis == Engine::kHorizontal);
}

std::optional<float> ImageMirror::PreferredSize(Engine::Axis axis) const {
  if (!sprite()) return 0.0f;
  return sprite()->rect.size()[axis] / pixelsPerUnit() * (MirroredAlong(axis) ? 2.0f : 1.0f);
}

void ImageMirror::SetNativeSize() {
  if (!sprite()) return;
  // With the anchors brought together, sizeDelta stands for the full size. A 64 by 32 sprite at
  // one pixel per unit becomes 128 by 32 for LeftToRight.
  uiTransform().anchorMax = uiTransform().anchorMin;
  Vec2 size = sprite()->rect.size() / pixelsPerUnit();
  for (const Engine::Axis axis : {Engine::kHorizontal, Engine::kVertical}) {
    if (MirroredAlong(axis)) size[axis] *= 2;
  }
  uiTransform().sizeDelta = size;
  SetAllDirty();
}

void ImageMirror::BuildMesh(Engine::UiGeometry& geometry) {
  if (!sprite()) return Image::BuildMesh(geometry);
  GenerateMirroSprite(geometry);
}

void ImageMirror::GenerateMirroSprite(Engine::UiGeometry& geometry) const {
  // Left, bottom, right and top, less the sprite's padding.
  const Vec4 edges = DrawingEdges();
  const float x0 = edges.x, y0 = edges.y, x1 = edges.z, y1 = edges.w;
  const float xm = x0 + (x1 - x0) * 0.5f;
  const float ym = y0 + (y1 - y0) * 0.5f;
  const Vec4 outer = sprite()->outerUv();
  const Vec2 bl(outer.x, outer.y), tl(outer.x, outer.w), tr(outer.z, outer.w), br(outer.z, outer.y);

  using Corner = std::pair<Vec2, Vec2>;
  // Two quads, each listed bottom-left, top-left, top-right, bottom-right by position. In each
  // case both quads have the same texture coordinates on the shared middle edge, so the picture
  // continues across it.
  std::array<Corner, 8> corners;
  switch (m_mirrorType) {
    case MirrorType::LeftToRight:
      corners = {Corner{{x0, y0}, bl}, {{x0, y1}, tl}, {{xm, y1}, tr}, {{xm, y0}, br},
                 {{xm, y0}, br},       {{xm, y1}, tr}, {{x1, y1}, tl}, {{x1, y0}, bl}};
      break;
    case MirrorType::RightToLeft:
      corners = {Corner{{x0, y0}, br}, {{x0, y1}, tr}, {{xm, y1}, tl}, {{xm, y0}, bl},
                 {{xm, y0}, bl},       {{xm, y1}, tl}, {{x1, y1}, tr}, {{x1, y0}, br}};
      break;
    // The upper half shows the sprite upright and the lower half shows it flipped, with the
    // sprite's bottom edge meeting at ym.
    case MirrorType::UpToDown:
      corners = {Corner{{x0, y0}, tl}, {{x0, ym}, bl}, {{x1, ym}, br}, {{x1, y0}, tr},
                 {{x0, ym}, bl},       {{x0, y1}, tl}, {{x1, y1}, tr}, {{x1, ym}, br}};
      break;
    case MirrorType::DownToUp:
      corners = {Corner{{x0, y0}, bl}, {{x0, ym}, tl}, {{x1, ym}, tr}, {{x1, y0}, br},
                 {{x0, ym}, tl},       {{x0, y1}, bl}, {{x1, y1}, br}, {{x1, ym}, tr}};
      break;
  }
  const Engine::Color32 color = Engine::ToColor32(this->color());
  for (const auto& [position, uv] : corners) geometry.AddVertex(position, color, uv);
  // Indices count from 0, so the geometry must be empty on entry.
  geometry.triangles.insert(geometry.triangles.end(), {{0, 1, 2}, {2, 3, 0}, {4, 5, 6}, {6, 7, 4}});
}

}  // namespace Brask
