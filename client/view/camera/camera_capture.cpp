#include "client/view/camera/camera_capture.h"

#include "core/base/arith.h"
#include "platform/files/files.h"
#include "platform/system/application.h"
#include "platform/ui/canvas.h"

namespace Brask {
namespace {

using namespace Engine;

Vec2Int Truncated(const Vec2& v) { return {SaturateCast<int32_t>(v.x), SaturateCast<int32_t>(v.y)}; }

// The largest centred rectangle whose height over width is the ratio.
Rect CenteredCrop(const Vec2& screen, float ratio) {
  const Vec2 size = ratio <= screen.y / screen.x ? Vec2(screen.x, ratio * screen.x) : Vec2(screen.y / ratio, screen.y);
  return {(screen.x - size.x) / 2, (screen.y - size.y) / 2, size.x, size.y};
}

// Renders once into a target of that size and gives a part of it. The target goes as soon as it is read, and in any
// case at the end of the frame, as does the picture.
const Texture& Capture(Camera& camera, const Vec2Int& size, const Rect& crop, TextureFormat format) {
  const Vec2Int corner = Truncated(crop.min());
  const Vec2Int cropSize = Truncated(crop.size());
  Texture& picture = Create<Texture>(cropSize.x, cropSize.y, format);
  Destroy(picture);
  RenderTexture& target = Create<RenderTexture>(size.x, size.y);
  Destroy(target);

  camera.target = target;
  camera.Render();
  camera.target = nullptr;
  picture.ReadBack(target, corner.x, corner.y);
  DestroyImmediate(target);
  return picture;
}

}  // namespace

void CameraCapture::OnCreate() { curCamera = object().GetComponent<Camera>(); }

std::string CameraCapture::CaptureToBytes() {
  if (const auto scaler = object().GetComponentInChildren<CanvasScaler>()) {
    width = scaler->referenceResolution.x;
    height = scaler->referenceResolution.y;
  }
  const Vec2Int screen(Screen().width, Screen().height);
  const Texture& picture = Capture(*curCamera, screen, CenteredCrop(screen, height / width), TextureFormat::Rgb24);
  Destroy(object());
  return picture.EncodeJpeg();
}

void CameraCapture::CaptureToFile(const std::string& filePath) { WriteFile(filePath, CaptureToBytes()); }

std::string CameraCaptureTools::CaptureToBytes() {
  if (!curCamera) curCamera = object().GetComponent<Camera>();
  return Capture(*curCamera, Truncated({width, height}), {0, 0, width, height}, TextureFormat::Rgba32).EncodePng();
}

void CameraCaptureTools::CaptureToFile() { WriteFile(filePath + "/" + fileName + ".png", CaptureToBytes()); }

}  // namespace Brask
