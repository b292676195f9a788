// One loaded asset or opened bundle, with the count of who needs it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/record/named_enum.h"
#include "platform/scene/object_type.h"

namespace Brask::Vessa {

BRASK_ENUM(LoadState, Init = 0, LoadAssetBundle = 1, LoadAsset = 2, Loaded = 3, Unload = 4);

// None asks for a file's bytes.
using AssetType = std::optional<Engine::ObjectType>;
using Asset = Engine::Handle<Engine::Object>;

class Reference {
 public:
  void Retain() { ++mRefCount; }
  void Release() { --mRefCount; }
  bool IsUnused() const { return mRefCount < 1; }
  int32_t refCount() const { return mRefCount; }

 private:
  int32_t mRefCount = 0;
};

class AssetRequest : public Reference {
 public:
  virtual ~AssetRequest() = default;

  virtual void Load() = 0;
  virtual void Unload() = 0;
  // Asking is what advances an asynchronous request.
  virtual bool isDone() { return true; }
  virtual float progress() const { return 1; }
  // Counts itself in the diagnostic count of the bundles that it needs.
  virtual void RefreshDependencyReference() {}
  virtual std::string PrintCapture() const;

  // A holder counts as a reference until it is destroyed or taken back. It may be given several times.
  void Require(Engine::Object& holder);
  void Dequire(const Engine::Object& holder);
  bool checkRequires() const { return mRequires.has_value(); }
  void UpdateRequires();
  // True while it is still loading; once done, it runs the completion callbacks.
  bool Update();

  AssetType assetType;
  std::string url;
  std::string hash;  // Its key in the pool.
  LoadState loadState = LoadState::Init;
  std::optional<std::string> error;
  std::optional<std::string> text;
  std::optional<std::string> bytes;
  Asset asset;
  std::vector<std::function<void(AssetRequest&)>> completed;

 protected:
  // Stores the error and writes it to the debug log.
  void Fail(std::string message);

 private:
  std::optional<std::vector<Engine::Handle<Engine::Object>>> mRequires;
};

}  // namespace Brask::Vessa
