/*
 * Passes a panel's world rectangle down to what is drawn below it, through property blocks for
 * renderers and through vertex data for graphics. The group holds a stored rectangle, so after the
 * panel moves, RefreshClipRect has to run before the items' UpdateUIClipRect.
 */
#include "client/ui/effect/mesh_mask.h"

namespace Brask {

void UIMeshMaskGroup::RefreshClipRect() {
  const auto rectangle = Engine::UiTransform::Of(&transform());
  if (!rectangle) {
    ClipRect = kOpenClipRect;
    return;
  }
  // Two opposite corners describe the panel only while its sides are parallel to the world axes.
  const auto corners = rectangle->WorldCorners();
  ClipRect = {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

void UIMeshMaskItem::UpdateUIClipRect() {
  ClipRectangle rect = kOpenClipRect;
  if (const auto group = object().GetComponentInParent<UIMeshMaskGroup>(); group && group->enabled()) {
    rect = group->ClipRect;
  }
  for (const Ptr<Engine::Renderer> renderer : object().GetComponentsInChildren<Engine::Renderer>()) {
    // The block is copied, changed and stored back, so the renderer's other properties survive.
    Engine::PropertyBlock block = renderer->propertyBlock;
    block.SetVector(UIClipRect, rect);
    renderer->propertyBlock = block;
  }
  for (const Ptr<UIMaskItemUVData> data : object().GetComponentsInChildren<UIMaskItemUVData>()) data->clipRect = rect;
}

void UIMeshMaskItem::SetMaterialUseMaskClip() {
  for (const Ptr<Engine::Renderer> renderer : object().GetComponentsInChildren<Engine::Renderer>()) {
    for (const Engine::Handle<Engine::Material>& material : renderer->sharedMaterials) {
      if (material) material->SetKeyword(kClipKeyword, true);
    }
  }
}

void UIMaskItemUVData::OnEnable() {
  MeshModifier::OnEnable();
  const auto target = graphic();
  const auto canvas = target ? target->canvas() : nullptr;
  if (!canvas) return;
  // The canvas must pass both channels on, or the rectangle written by ModifyMesh would not reach
  // the shader.
  constexpr int32_t kBoth = Engine::kUv1Channel | Engine::kUv2Channel;
  if ((canvas->extraChannels & kBoth) != kBoth) canvas->extraChannels |= kBoth;
}

void UIMaskItemUVData::ModifyMesh(Engine::UiGeometry& geometry) {
  for (Engine::UiVertex& vertex : geometry.vertices) {
    vertex.uv1 = {clipRect.x, clipRect.y};
    vertex.uv2 = {clipRect.z, clipRect.w};
  }
}

void UIMeshRenderLayerController::OnStart() {
  meshRenderer = object().GetComponent<Engine::MeshRenderer>();
  if (!meshRenderer) return;
  meshRenderer->sortingLayerName = sortingLayerName;
  meshRenderer->sortingOrder = sortingOrder;
}

void UIKeepuv1::ModifyMesh(Engine::UiGeometry& geometry) {
  if (geometry.vertices.size() < 4) return;
  // In the quad's vertex order: bottom-left, top-left, top-right, bottom-right.
  const Engine::Vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) geometry.vertices[i].uv1 = corners[i];
}

}  // namespace Brask
