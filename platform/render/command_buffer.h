// Drawing commands, recorded by a render pass and executed for one camera.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/frame_record.h"

namespace Brask::Engine {

inline constexpr const char* kCameraImageName = "CameraImage";

// A texture, or the name of a temporary one.
using TargetRef = std::variant<Handle<Texture>, PropertyId>;

struct TemporaryTarget {
  Vec2Int size;
  int32_t depthBits = 0;
  TextureFormat format = TextureFormat::Rgba32;
  FilterMode filterMode = FilterMode::Bilinear;
};

enum class DrawOrder { FrontToBack, BackToFront };

// Which renderers to draw: those with a material in the queue range that has a pass of one of the tags.
struct DrawFilter {
  std::vector<std::string> passTags{kForwardPass, kUnlitPass};
  LayerMask layers = LayerMask::All();
  int32_t firstQueue = 0;
  int32_t lastQueue = kLastOpaqueQueue;
  DrawOrder order = DrawOrder::FrontToBack;
  Handle<Material> overrideMaterial;

  static DrawFilter Transparent() {
    return {.firstQueue = kLastOpaqueQueue + 1, .lastQueue = kLastQueue, .order = DrawOrder::BackToFront};
  }
};

class CommandBuffer;

// The rendering of one camera in one frame.
class RenderContext {
 public:
  RenderContext(Camera& camera, RenderTexture& image, ShaderReplacement replacement);
  RenderContext(const RenderContext&) = delete;
  // Destroys the temporaries that no command released.
  ~RenderContext();

  Camera& camera() const { return camera_; }
  RenderTexture& image() const { return image_; }
  // Runs the commands and leaves the buffer empty.
  void Execute(CommandBuffer& buffer);
  void ResetTarget() { target_ = image_; }

 private:
  friend class CommandBuffer;

  Texture& Resolve(const TargetRef& target) const;
  // The command goes to the present target, unless the caller says otherwise.
  RecordedCommand& Record(CommandKind kind, std::string name = {});
  void DrawRenderers(const DrawFilter& filter);

  Camera& camera_;
  RenderTexture& image_;
  ShaderReplacement replacement_;
  std::vector<Ptr<Renderer>> visible_;
  std::map<PropertyId, Handle<RenderTexture>> temporaries_;
  Handle<Texture> target_;
  std::string bufferName_;
};

class CommandBuffer {
 public:
  explicit CommandBuffer(std::string name) : name_(std::move(name)) {}

  void SetGlobal(PropertyId id, PropertyValue value);
  void SetGlobalTexture(PropertyId id, TargetRef texture);
  void SetKeyword(std::string keyword, bool on);
  // It is also published as the global texture of that name.
  void GetTemporary(PropertyId id, const TemporaryTarget& description);
  void ReleaseTemporary(PropertyId id);
  void SetTarget(TargetRef target);
  void SetMatrices(const Mat4& view, const Mat4& projection);
  void Clear(const Color& color);
  // Leaves the destination as the target.
  void Copy(TargetRef source, TargetRef destination, Handle<Material> material = nullptr, int32_t pass = -1);
  void DrawRenderer(Renderer& renderer, Material& material, int32_t pass);
  void DrawRenderers(DrawFilter filter);

 private:
  friend class RenderContext;

  std::string name_;
  std::vector<std::function<void(RenderContext&)>> commands_;
};

}  // namespace Brask::Engine
