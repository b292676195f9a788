/*
 * Fits outermost canvases to the screen or their camera's view, and keeps what canvases share: the
 * event before rendering, the default material and the counted stencil variants. The shared state
 * lives in one service, which raises the event in the Canvas phase.
 */
#include "platform/ui/canvas.h"

#include "platform/scene/runtime.h"
#include "platform/system/application.h"
#include "platform/ui/pointer.h"

namespace Brask::Engine {
namespace {

struct StencilVariant {
  Handle<Material> base;
  int32_t id;
  int32_t readMask;
  Handle<Material> material;
  int32_t users;
};

struct Canvases : Service {
  Event<> beforeRender;
  Handle<Material> defaultMaterial;
  std::vector<StencilVariant> variants;

  void Run(Phase phase) override {
    if (phase == Phase::Canvas) beforeRender.Invoke();
  }
};

}  // namespace

Event<>& Canvas::BeforeRender() { return State<Canvases>().beforeRender; }

Material& Canvas::DefaultMaterial() {
  Handle<Material>& material = State<Canvases>().defaultMaterial;
  // Made on first use, and again if the material has been destroyed since.
  if (!material) material = Create<Material>(Create<Shader>("Interface"));
  return *material;
}

const Canvas& Canvas::root() const { return outer() ? outer()->root() : *this; }

int32_t Canvas::effectiveSortingOrder() const {
  // A nested canvas without an override asks the next one out, until one overrides or is the root.
  return overrideSorting || !outer() ? sortingOrder : outer()->effectiveSortingOrder();
}

void Canvas::OnEnable() {
  Pointer();
  CoverTheScreen();
}

void Canvas::OnPhase(Phase phase) {
  // Repeated because the screen size or the camera may have changed since the last fit.
  if (phase == Phase::Input || phase == Phase::Layout) CoverTheScreen();
}

Ptr<Canvas> Canvas::outer() const {
  // Starts at the parent so that the canvas does not find itself. Inactive canvases count, so a
  // nested one does not act as a root while its outer one is off.
  return object().parent() ? object().parent()->GetComponentInParent<Canvas>(Inactive::Include) : nullptr;
}

void Canvas::CoverTheScreen() {
  UiTransform& area = uiTransform();
  if (outer()) return;
  const Vec2 pixels = camera ? camera->pixelRect().size() : Vec2(Screen().width, Screen().height);
  const auto scaler = object().GetComponent<CanvasScaler>();
  const float height = scaler ? scaler->referenceResolution.y : pixels.y;
  // Only the reference height counts, and the width follows the screen's shape: 2560 x 1440 pixels
  // with a reference height of 1080 give 1920 x 1080 units, scaled by 1440 / 1080 below.
  area.sizeDelta = {pixels.x * height / pixels.y, height};

  const Vec3 middle = camera ? camera->ViewportToWorldPoint({0.5f, 0.5f, planeDistance}) : Vec3(pixels / 2.0f, 0);
  // The distance from the middle of the view to its top edge is half the height at planeDistance.
  const float worldHeight =
      camera ? 2 * glm::distance(camera->ViewportToWorldPoint({0.5f, 1, planeDistance}), middle) : pixels.y;
  area.SetPosition(middle);
  area.SetRotation(camera ? camera->transform().rotation() : Quat{});
  area.SetLocalScale(Vec3(worldHeight / height));
}

Tween AlphaGroup::TweenAlpha(float to, float duration) {
  // Ends on the target itself, so that no rounding from the interpolation remains.
  return Tween::Start(*this, duration, [this, from = alpha, to](float t) { alpha = t < 1 ? Lerp(from, to, t) : to; });
}

Material& StencilMaterials::Acquire(Material& base, int32_t id, int32_t readMask) {
  auto& variants = State<Canvases>().variants;
  for (StencilVariant& variant : variants) {
    // A variant whose material was destroyed elsewhere is passed over, and a new one is made.
    if (variant.base != &base || variant.id != id || variant.readMask != readMask || !variant.material) continue;
    ++variant.users;
    return *variant.material;
  }
  Material& material = Create<Material>(base);
  material.SetInt("_Stencil", id);
  material.SetInt("_StencilReadMask", readMask);
  material.SetInt("_StencilWriteMask", 0);
  variants.push_back({base, id, readMask, material, 1});
  return material;
}

void StencilMaterials::Release(const Handle<Material>& material) {
  auto& variants = State<Canvases>().variants;
  for (StencilVariant& variant : variants) {
    // Each Acquire needs one Release, since the material is destroyed when its last user lets go.
    if (variant.material.id() == material.id() && --variant.users == 0) Destroy(material);
  }
  // Erased after the loop, because erasing inside it would invalidate the iteration.
  std::erase_if(variants, [](const StencilVariant& variant) { return variant.users == 0; });
}

}  // namespace Brask::Engine
