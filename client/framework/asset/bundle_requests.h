// Requests for bundles and for the assets inside them.
#pragma once

#include "client/framework/asset/asset_request.h"
#include "platform/files/assets.h"

namespace Brask::Vessa {

class BundleRequest : public AssetRequest {
 public:
  void Load() override;
  void Unload() override;
  void RefreshDependencyReference() override;
  std::string PrintCapture() const override;

  Ptr<Engine::Bundle> assetBundle() const { return asset.As<Engine::Bundle>(); }
  // Ends an asynchronous open now.
  virtual void ForceFinish() {}

  std::vector<Shared<BundleRequest>> dependencies;  // It holds a reference on each.
  int32_t runtimeReferenceCount = 0;
};

class BundleAsyncRequest : public BundleRequest {
 public:
  void Load() override;
  void Unload() override;
  bool isDone() override;
  float progress() const override { return mRequest ? mRequest->progress() : 0; }
  void ForceFinish() override;

 private:
  std::optional<Engine::AsyncLoad> mRequest;
};

// The asset is the bundle's object with the file name of the url.
class BundleAssetRequest : public AssetRequest {
 public:
  explicit BundleAssetRequest(std::string bundleName) : mAssetBundleName(std::move(bundleName)) {}

  void Load() override;
  void Unload() override;
  void RefreshDependencyReference() override;

 protected:
  // None when the bundle could not be opened.
  Ptr<Engine::Bundle> OpenBundle();
  std::string EntryName() const;

  std::string mAssetBundleName;
  Shared<BundleRequest> mBundleRequest;
};

class BundleAssetAsyncRequest : public BundleAssetRequest {
 public:
  using BundleAssetRequest::BundleAssetRequest;

  void Load() override;
  void Unload() override;
  bool isDone() override;
  float progress() const override;

 private:
  bool AnyError() const;
  bool BundlesAreOpen() const;

  std::optional<Engine::AsyncLoad> mAssetRequest;
};

// Every object of a bundle. Shaders are also handed to the load manager.
class BundleAllAssetRequest : public BundleAssetRequest {
 public:
  using BundleAssetRequest::BundleAssetRequest;

  void Load() override;
  void Unload() override;

  std::vector<Asset> allasset;
};

// Reads both manifests.
class AssetManagerInitRequest : public AssetRequest {
 public:
  void Load() override;
  void Unload() override {}

 private:
  void LoadAssetManifest(Engine::BundleManifest& bundleManifest);
};

}  // namespace Brask::Vessa
