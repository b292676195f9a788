// The lower layer of the asset manager: one pooled request for each asset and bundle, unloaded once nothing needs it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/framework/asset/asset_files.h"
#include "client/framework/asset/bundle_requests.h"
#include "client/framework/util/singleton.h"

namespace Brask::Vessa {

// Whoever gets a request from here holds a reference on it. An empty path or name is logged and gives none.
class VessaManager : public Singleton<VessaManager> {
 public:
  void Initialize(bool useAssetBundle);
  void Init(Engine::BundleManifest& manifest, const AssetManifest& assetManifest);
  // The path is looked up as it is, and the manifest is in lower case.
  std::optional<std::string> GetAssetBundleName(const std::string& path) const;

  Shared<AssetRequest> LoadAsset(const std::string& path, const AssetType& type, bool async = false);
  Shared<AssetRequest> LoadAssetAsync(const std::string& path, const AssetType& type) {
    return LoadAsset(path, type, true);
  }
  // Every object of the bundle that is named after the path.
  Shared<AssetRequest> LoadAllAsset(const std::string& path, const AssetType& type);
  // There is no editor to load from.
  Shared<AssetRequest> LoadEditorAsset(const std::string& path, const AssetType& type, bool async) { return nullptr; }
  void UnloadAsset(AssetRequest& request) { request.Release(); }

  Shared<BundleRequest> LoadBundle(const std::string& name, bool asyncMode = false,
                                   bool isLoadingAssetBundleManifest = false);
  Shared<BundleRequest> LoadBundleAsync(const std::string& name) { return LoadBundle(name, true); }
  Shared<BundleRequest> LoadSceneAsync(const std::string& path);
  void UnloadDependencies(BundleRequest& request);

  void Update();
  // Assets are unloaded at once, and bundles as soon as they are done and unused.
  void Restore();
  void Reset() { Restore(); }
  std::string PrintCapture();

 private:
  template <class Request>
  struct Requests {
    std::map<std::string, Shared<Request>> pool;
    std::vector<Shared<Request>> loading;
    std::vector<Shared<Request>> loaded;
    std::vector<Shared<Request>> garbage;
    int32_t checkedIndex = 0;  // Where the next scan resumes.

    Shared<Request> Retained(const std::string& key);
    void Add(const Shared<Request>& request);
    void UpdateLoading();
    std::vector<Shared<Request>> TakeUnused();
    void Discard();
  };

  Shared<AssetRequest> AddAssetRequest(Shared<AssetRequest> request, std::string url, std::string key,
                                       const AssetType& type);
  void UnloadUnused();
  void UnloadBundle(BundleRequest& request);
  void UpdateGarbage();

  std::map<std::string, int32_t> mAsset2BundleMap;
  std::vector<std::string> mBundleNames;
  Engine::Handle<Engine::BundleManifest> bundleManifest;
  Requests<BundleRequest> bundles_;
  Requests<AssetRequest> assets_;
  float mRequestUnloadCheckTimestamp = -1;
};

}  // namespace Brask::Vessa
