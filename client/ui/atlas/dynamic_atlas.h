// The dynamic atlas: images that scripts ask for are copied into free slots of one shared page, a render texture, and
// shown by raw images through the slot's rectangle of the page.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "client/ui/atlas/rectangle_packer.h"
#include "platform/render/material.h"
#include "platform/scene/event.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"

namespace Brask {

class DynamicAtlasPacker;

// The report of a finished request: the path, the texture that shows it (none when it did not load) and the
// rectangle of that texture, in its unit square.
using PackFinishOnce = Engine::Event<std::string, Engine::Handle<Engine::Texture>, Engine::Rect>;

class IDynamicAtlasPacker {
 public:
  virtual ~IDynamicAtlasPacker() = default;
  virtual void Attach(Engine::SceneObject& sceneObject) = 0;
  virtual void RedirectCopyShader(const std::string& shaderPath) = 0;
  // In pixels.
  virtual void SetTextureData(int32_t width, int32_t height, int32_t singleImgLimitedWidth,
                              int32_t singleImgLimitedHeight) = 0;
  virtual void AddTextureToPack(const std::string& path, PackFinishOnce& callBack) = 0;
  // The rectangle is in the unit square of the page.
  virtual void SetTexture(Ptr<Engine::Texture> texture, const Engine::Rect& rect) = 0;
  virtual void ReleaseTexture(const std::string& path) = 0;
  virtual void Dispose() = 0;
  virtual void ActiveRTDebugPanel() = 0;
  virtual void LogInfo() = 0;
};

class DynamicAtlasPackerReal final : public IDynamicAtlasPacker {
 public:
  static constexpr int32_t padding = 1;

  void Attach(Engine::SceneObject& sceneObject) override;
  void RedirectCopyShader(const std::string& shaderPath) override;
  void SetTextureData(int32_t width, int32_t height, int32_t limitedWidth, int32_t limitedHeight) override;
  void AddTextureToPack(const std::string& path, PackFinishOnce& callBack) override;
  void SetTexture(Ptr<Engine::Texture> texture, const Engine::Rect& rect) override;
  void ReleaseTexture(const std::string& path) override;
  void Dispose() override;
  void ActiveRTDebugPanel() override;
  void LogInfo() override;

  Ptr<Engine::RenderTexture> page() const { return _renderTexture.get(); }
  Ptr<const RectanglePacker> packer() const { return _packer.get(); }
  int32_t ReferenceCount(const std::string& path) const;

  int32_t releaseNum = 0;
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  int32_t singleImgLimitedWidth = 0;
  int32_t singleImgLimitedHeight = 0;

 private:
  Engine::Rect UvRect(const IntegerRectangle& slot) const;
  void Pack(const std::string& path, Engine::Texture& texture, PackFinishOnce& callBack);
  bool ReuseReleasedSlot(const std::string& path, Engine::Texture& texture, Engine::Vec2Int size,
                         PackFinishOnce& callBack);
  bool Compact(const std::string& path, Engine::Texture& texture, Engine::Vec2Int size);
  void DrawLastPlaced(int32_t count, PackFinishOnce& callBack);
  void MakePage();

  Engine::Handle<Engine::Material> _sampling;
  Engine::Handle<Engine::SceneObject> _sceneObject;
  Engine::Handle<Engine::RenderTexture> _renderTexture;
  std::unique_ptr<RectanglePacker> _packer;
  std::map<std::string, int32_t> _refCountInfo;  // Entries are never removed.
  Engine::PropertyId _mainTexID{"_MainTex"};
};

// Shows every image as a texture of its own.
class DynamicAtlasPackerFake final : public IDynamicAtlasPacker {
 public:
  void Attach(Engine::SceneObject& object) override { sceneObject = object; }
  void RedirectCopyShader(const std::string&) override {}
  void SetTextureData(int32_t, int32_t, int32_t, int32_t) override {}
  void AddTextureToPack(const std::string& path, PackFinishOnce& callBack) override;
  void SetTexture(Ptr<Engine::Texture>, const Engine::Rect&) override {}
  void ReleaseTexture(const std::string&) override {}
  void Dispose() override {}
  void ActiveRTDebugPanel() override {}
  void LogInfo() override {}

  Engine::Handle<Engine::SceneObject> sceneObject;
};

class DynamicAtlasPacker : public Engine::Component {
 public:
  void SetTextureData(int32_t width, int32_t height, int32_t singleImgLimitedWidth, int32_t singleImgLimitedHeight);
  void RedirectCopyShader(const std::string& shaderPath);
  void AddTextureToPack(const std::string& path);
  void ReleaseTexture(const std::string& path);
  void ActiveRTDebugPanel();
  void LogInfo();

  IDynamicAtlasPacker& implementation();

  std::string identifie;
  PackFinishOnce PackedLoadedCB;

 protected:
  void OnCreate() override { implementation(); }
  void OnDestroy() override;

 private:
  Engine::Transient<std::unique_ptr<IDynamicAtlasPacker>> _atlasPacker;
};

// Static members only; the registry of packers by identifier.
class DynamicAtlasManager {
 public:
  // Read when a packer is made: the page packer when set, else the pass-through one.
  static bool& useDynamicAtlas();
  static std::map<std::string, Engine::Handle<DynamicAtlasPacker>>& atlasPackers();

  static Ptr<DynamicAtlasPacker> CreatePacker(Engine::SceneObject& sceneObject, const std::string& identifie,
                                              int32_t width, int32_t height, int32_t singleImgLimitedWidth,
                                              int32_t singleImgLimitedHeight);
  static Ptr<DynamicAtlasPacker> GetPacker(const std::string& identifie);
  static void RemovePacker(Engine::SceneObject& sceneObject);
  static void ReleasePackerRelation(const std::string& identifie, const DynamicAtlasPacker& packer);
};

// Beside a raw image: shows one image of a packer at a time.
class DynamicImageProxy : public Engine::Component {
 public:
  void LoadImage(const std::string& path, Ptr<DynamicAtlasPacker> usePacker);
  void ReleaseCurSprite();
  void SetNativeSize();
  Ptr<Engine::RawImage> GetRawImageObj() const { return target.get(); }
  void ResetTargetImage(Ptr<Engine::RawImage> image) { target = image; }
  void SetUseState(bool state) { isValid = state; }

  Engine::Handle<Engine::RawImage> target;
  bool isValid = false;
  std::optional<std::string> imagePath;
  Engine::Handle<DynamicAtlasPacker> packer;
  bool isWaitLoading = false;
  bool needSetNativeSizeFlag = false;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnPacked(const std::string& path, const Engine::Handle<Engine::Texture>& texture, const Engine::Rect& uvRect);

  Engine::Transient<Engine::ListenerId> listener_;
};

}  // namespace Brask
