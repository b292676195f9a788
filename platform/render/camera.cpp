/*
 * Converts points between world, viewport and screen, and renders the enabled cameras in order of
 * depth. The conversions and the projection share HalfViewAt, the size of the view at a given
 * distance, so they agree with one another. Rendering fills a scratch image through the pipeline,
 * passes it from one image effect to the next, and copies the result into the camera's target or
 * the shared screen image.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>

#include "platform/render/pipeline.h"
#include "platform/scene/scene.h"
#include "platform/system/application.h"

namespace Brask::Engine {
namespace {

struct Cameras : Service {
  std::function<void(Camera&)> beforeCull;
  Handle<RenderTexture> screen;
  std::vector<Handle<Camera>> known;

  void Run(Phase phase) override {
    if (phase != Phase::Render) return;
    // The sort below reads through every handle, so the empty ones must go first. Rendering then
    // walks a copy, because a camera enabled meanwhile is added to `known`.
    std::erase(known, nullptr);
    auto ordered = known;
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a->depth < b->depth; });
    for (const Handle<Camera>& camera : ordered) {
      if (camera && camera->activeAndEnabled()) Guarded([&] { camera->Render(); });
    }
  }
};

// An image that lasts for one camera's rendering.
class ScratchImage {
 public:
  explicit ScratchImage(const Vec2Int& size) : image_(Create<RenderTexture>(size.x, size.y)) {
    image_->SetName(kCameraImageName);
  }
  // A copy would share the image, and the first of the two to go would destroy it for both.
  ScratchImage(const ScratchImage&) = delete;
  ~ScratchImage() {
    if (image_) DestroyImmediate(*image_);
  }

  RenderTexture& operator*() const { return *image_; }
  void swap(ScratchImage& other) { std::swap(image_, other.image_); }

 private:
  Handle<RenderTexture> image_;
};

}  // namespace

Ptr<Camera> Camera::Main() {
  for (const Handle<Camera>& camera : State<Cameras>().known) {
    if (camera && camera->activeAndEnabled() && camera->object().tag == kMainCameraTag) return camera;
  }
  return nullptr;
}

std::function<void(Camera&)>& Camera::BeforeCull() { return State<Cameras>().beforeCull; }

RenderTexture& Camera::ScreenImage() {
  Handle<RenderTexture>& screen = State<Cameras>().screen;
  // Destroying the image empties the handle, so a change of screen size leads straight into the
  // creation below. Earlier contents are not carried over.
  if (screen && (screen->width() != Screen().width || screen->height() != Screen().height)) DestroyImmediate(*screen);
  if (!screen) {
    screen = Create<RenderTexture>(Screen().width, Screen().height);
    screen->SetName("Screen");
  }
  return *screen;
}

void Camera::OnEnable() {
  auto& known = State<Cameras>().known;
  // Disabling does not remove a camera; Main and the render loop skip it instead, and enabling it
  // again adds no second entry.
  if (!Contains(known, this)) known.emplace_back(*this);
}

Vec2Int Camera::targetSize() const {
  return target ? Vec2Int(target->width(), target->height()) : Vec2Int(Screen().width, Screen().height);
}

Rect Camera::pixelRect() const {
  const Vec2 size = targetSize();
  return {viewport.x * size.x, viewport.y * size.y, viewport.width * size.x, viewport.height * size.y};
}

Mat4 Camera::worldToCamera() const {
  // The negative z scale turns the object's forward +z into the -z that the projection expects: a
  // point 5 ahead gets z = -5.
  return Inverse(Compose(transform().position(), transform().rotation(), {1, 1, -1}));
}

Mat4 Camera::projection() const {
  const Vec2 half = HalfViewAt(nearClip);
  return orthographic ? glm::ortho(-half.x, half.x, -half.y, half.y, nearClip, farClip)
                      : glm::frustum(-half.x, half.x, -half.y, half.y, nearClip, farClip);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& point) const {
  const Vec3 local = Inverse(transform().rotation()) * (point - transform().position());
  // Dividing by the view's half size at the point's own depth is what gives perspective. At 90
  // degrees and distance 10 the half height is 10, so a point 5 up lands at 5 / 10 * 0.5 + 0.5 =
  // 0.75.
  const Vec2 half = HalfViewAt(local.z);
  // In perspective the view shrinks to nothing at the camera's own depth, and there is nothing to
  // divide by.
  if (half.x == 0 || half.y == 0) return {0, 0, local.z};
  return {Vec2(local) / half * 0.5f + 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& point) const {
  const Vec3 inViewport = WorldToViewportPoint(point);
  return {pixelRect().min() + Vec2(inViewport) * pixelRect().size(), inViewport.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& point) const {
  const Vec3 local((Vec2(point) * 2.0f - 1.0f) * HalfViewAt(point.z), point.z);
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& point) const {
  return ViewportToWorldPoint({ScreenToViewport(point), point.z});
}

Ray Camera::ViewportPointToRay(const Vec2& point) const {
  const Vec3 origin = ViewportToWorldPoint({point, nearClip});
  return {origin, ViewportToWorldPoint({point, farClip}) - origin};
}

Ray Camera::ScreenPointToRay(const Vec2& point) const { return ViewportPointToRay(ScreenToViewport(point)); }

void Camera::Render(const ShaderReplacement& replacement) {
  // The callback is copied, so it may replace itself while running. It runs before the target's
  // size is read and can still change the camera.
  if (const auto beforeCull = BeforeCull()) beforeCull(*this);

  ScratchImage image(targetSize());
  (*image).Fill(backgroundColor);
  Pipeline().Render(*this, *image, replacement);

  for (Component* component : std::vector(object().components())) {
    auto* effect = dynamic_cast<ImageEffect*>(component);
    if (!effect || !component->activeAndEnabled()) continue;
    ScratchImage result(targetSize());
    Guarded([&] { effect->OnImageRendered(*image, *result); });
    // The effect's output becomes the next one's input, and `result` takes the old input and
    // destroys it at the end of the round.
    image.swap(result);
  }
  (target ? *target : ScreenImage()).StretchCopy(*image, viewport);
}

Vec2 Camera::HalfViewAt(float distance) const {
  const Rect pixels = pixelRect();
  const float halfHeight = orthographic ? orthographicSize : distance * std::tan(fieldOfView * kDegreesToRadians / 2);
  // The width follows the shape of the pixel rectangle, so both viewport and target affect it. At
  // 1920 by 1080 a half height of 5 gives a half width of about 8.9.
  return {pixels.height == 0 ? 0 : halfHeight * pixels.width / pixels.height, halfHeight};
}

Vec2 Camera::ScreenToViewport(const Vec2& point) const { return (point - pixelRect().min()) / pixelRect().size(); }

}  // namespace Brask::Engine
