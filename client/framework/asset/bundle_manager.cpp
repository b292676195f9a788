/*
 * Pools asset and bundle requests by key and drops them once their reference count falls to zero.
 * A new request enters the pool and the loading list, moves to the loaded list when its Update
 * reports it done, and leaves when a periodic scan finds it unused. Assets hold references on
 * bundles and bundles on their dependencies, so releases travel down that chain. Restore empties
 * both pools into garbage lists, where bundles wait until they are done and unused. Update has to
 * be called regularly, since it drives polling, callbacks and periodic unloading.
 */
#include "client/framework/asset/bundle_manager.h"

#include <algorithm>

#include "client/framework/asset/asset_log.h"
#include "client/framework/asset/file_requests.h"
#include "client/framework/asset/path_setting.h"
#include "client/framework/asset/vessa_engine.h"
#include "client/framework/util/text.h"
#include "core/containers/list.h"
#include "platform/system/clock.h"

namespace Brask::Vessa {
namespace {

bool IsValidPath(const std::string& path) {
  if (path.empty()) Engine::LogError("invalid path");
  return !path.empty();
}

// One path is pooled once for each type.
std::string KeyOf(const std::string& lowerPath, const AssetType& type) {
  // A path "ui/a.png" with a type named Sprite gives "ui/a.png_Sprite"; without a type the path
  // itself is the key.
  return type ? Format("{0}_{1}", lowerPath, type->name()) : lowerPath;
}

}  // namespace

template <class Request>
Shared<Request> VessaManager::Requests<Request>::Retained(const std::string& key) {
  const auto found = pool.find(key);
  if (found == pool.end()) return nullptr;
  found->second->Retain();
  return found->second;
}

template <class Request>
void VessaManager::Requests<Request>::Add(const Shared<Request>& request) {
  pool[request->hash] = request;
  loading.push_back(request);
}

// Completion callbacks may start further loads, or reset the whole manager.
template <class Request>
void VessaManager::Requests<Request>::UpdateLoading() {
  // Walks a copy from newest to oldest. LoadBundle adds a bundle before its new dependencies, so
  // the dependencies are updated first.
  const auto snapshot = loading;
  for (auto request = snapshot.rbegin(); request != snapshot.rend(); ++request) {
    if (!Contains(loading, *request) || (*request)->Update()) continue;
    // Remove fails if the request's own callback reset the manager; the request must then not
    // return to the loaded list.
    if (Remove(loading, *request)) loaded.push_back(*request);
  }
}

template <class Request>
std::vector<Shared<Request>> VessaManager::Requests<Request>::TakeUnused() {
  std::vector<Shared<Request>> unused;
  // Each scan looks at a limited number of requests and resumes where the last one stopped. With 5
  // loaded, a limit of 2 and checkedIndex at 4, it checks 4, wraps to 0 and leaves the index at 1
  // if both are in use.
  const int32_t budget = std::min(VessaEngine::Statics().UnloadAssetCheckMaxNum, Count(loaded));
  for (int32_t checked = 0; checked < budget && !loaded.empty(); ++checked) {
    if (checkedIndex >= Count(loaded)) checkedIndex = 0;
    const Shared<Request> request = loaded[checkedIndex];
    // Drops destroyed holders and runs callbacks added since loading ended, so it has to come
    // before the count is read.
    request->Update();
    if (request->IsUnused() && Remove(loaded, request)) {
      pool.erase(request->hash);
      unused.push_back(request);
    } else {
      // Advances only when the request stays; after a removal the next one has moved into this
      // index.
      ++checkedIndex;
    }
  }
  if (checkedIndex >= Count(loaded)) checkedIndex = 0;
  return unused;
}

template <class Request>
void VessaManager::Requests<Request>::Discard() {
  for (auto* list : {&loading, &loaded}) {
    garbage.insert(garbage.end(), list->begin(), list->end());
    list->clear();
  }
  pool.clear();
}

void VessaManager::Initialize(bool useAssetBundle) {
  Restore();
  // Without bundles the asset map stays empty, so LoadAsset opens loose files.
  if (!useAssetBundle) return;
  const std::string name = "AssetManagerInitRequest";
  AddAssetRequest(MakeShared<AssetManagerInitRequest>(), name, name, std::nullopt)->Release();
}

void VessaManager::Init(Engine::BundleManifest& manifest, const AssetManifest& assetManifest) {
  std::map<std::string, int32_t> bundleOfAsset;
  for (const AssetRef& ref : assetManifest.refs) {
    // Looked up only for its range check, as GetAssetBundleName later indexes the names unchecked.
    // The members are assigned after the loop, so a bad reference leaves them as they were.
    At(assetManifest.bundles, ref.bundle);
    bundleOfAsset[Format("{0}/{1}", At(assetManifest.dirs, ref.dir), ref.name)] = ref.bundle;
  }
  bundleManifest = manifest;
  mBundleNames = assetManifest.bundles;
  mAsset2BundleMap = std::move(bundleOfAsset);
}

std::optional<std::string> VessaManager::GetAssetBundleName(const std::string& path) const {
  const auto found = mAsset2BundleMap.find(path);
  return found == mAsset2BundleMap.end() ? std::nullopt : std::optional(mBundleNames[found->second]);
}

Shared<AssetRequest> VessaManager::LoadAsset(const std::string& path, const AssetType& type, bool async) {
  if (!IsValidPath(path)) return nullptr;
  const std::string lower = ToLower(path);
  const std::string key = KeyOf(lower, type);
  if (const auto pooled = assets_.Retained(key)) return pooled;

  if (const auto bundle = GetAssetBundleName(lower)) {
    if (async) return AddAssetRequest(MakeShared<BundleAssetAsyncRequest>(*bundle), lower, key, type);
    return AddAssetRequest(MakeShared<BundleAssetRequest>(*bundle), lower, key, type);
  }
  // A loose file is opened in the case given, although it is pooled in lower case.
  const std::string file = PathSetting::Instance().FullPathForFileName(path);
  if (async) return AddAssetRequest(MakeShared<FileAsssetAsyncRequest>(), file, key, type);
  return AddAssetRequest(MakeShared<FileAssetRequest>(), file, key, type);
}

Shared<AssetRequest> VessaManager::LoadAllAsset(const std::string& path, const AssetType& type) {
  if (!IsValidPath(path)) return nullptr;
  const std::string lower = ToLower(path);
  const std::string key = KeyOf(lower, type);
  if (const auto pooled = assets_.Retained(key)) return pooled;
  return AddAssetRequest(MakeShared<BundleAllAssetRequest>(lower + "." + AssetConst::AssetBundleExtension), lower, key,
                         type);
}

Shared<AssetRequest> VessaManager::AddAssetRequest(Shared<AssetRequest> request, std::string url, std::string key,
                                                   const AssetType& type) {
  request->url = std::move(url);
  request->hash = std::move(key);
  request->assetType = type;
  // This is the caller's reference. Load comes last because it may call back into the manager, as
  // AssetManagerInitRequest does.
  request->Retain();
  assets_.Add(request);
  request->Load();
  return request;
}

Shared<BundleRequest> VessaManager::LoadBundle(const std::string& name, bool asyncMode,
                                               bool isLoadingAssetBundleManifest) {
  if (name.empty()) {
    Engine::LogError("assetBundleName is null");
    return nullptr;
  }
  if (!isLoadingAssetBundleManifest && !bundleManifest) {
    Engine::LogError("AssetBundleManifest has not initialize");
    return nullptr;
  }
  const std::string url = PathSetting::Instance().FullPathForFileName(name);
  // A pooled bundle is returned whatever asyncMode says, so it may still be opening.
  if (const auto pooled = bundles_.Retained(url)) return pooled;

  XLog::LogFormat("LoadBundle:{0}", url);
  const Shared<BundleRequest> request = asyncMode ? MakeShared<BundleAsyncRequest>() : MakeShared<BundleRequest>();
  request->url = request->hash = url;
  request->assetType = Engine::ObjectType::Of<Engine::Bundle>();
  bundles_.Add(request);
  if (!isLoadingAssetBundleManifest) {
    for (const std::string& dependency : bundleManifest->AllDependencies(name)) {
      // The reference that LoadBundle takes belongs to this request until UnloadDependencies gives
      // it back.
      request->dependencies.push_back(LoadBundle(dependency, asyncMode));
    }
  }
  request->Load();
  request->Retain();
  return request;
}

Shared<BundleRequest> VessaManager::LoadSceneAsync(const std::string& path) {
  return IsValidPath(path) ? LoadBundleAsync(ToLower(path)) : nullptr;
}

void VessaManager::UnloadDependencies(BundleRequest& request) {
  for (const Shared<BundleRequest>& dependency : std::exchange(request.dependencies, {})) dependency->Release();
}

void VessaManager::Update() {
  bundles_.UpdateLoading();
  assets_.UpdateLoading();
  UnloadUnused();
  UpdateGarbage();
}

void VessaManager::UnloadUnused() {
  const float now = Engine::Time().time();
  const float interval = VessaEngine::Statics().UnloadAssetCheckInterval;
  if (mRequestUnloadCheckTimestamp >= 0 && now - mRequestUnloadCheckTimestamp <= interval) return;
  mRequestUnloadCheckTimestamp = now;
  // Assets go first: unloading one releases its bundle, which the bundle scan below can then take
  // in the same pass.
  for (const auto& request : assets_.TakeUnused()) request->Unload();
  for (const auto& request : bundles_.TakeUnused()) UnloadBundle(*request);
}

void VessaManager::UnloadBundle(BundleRequest& request) {
  request.Unload();
  UnloadDependencies(request);
}

void VessaManager::UpdateGarbage() {
  for (const auto& request : std::exchange(assets_.garbage, {})) request->Unload();
  // With B listed before A, which depends on it, B is skipped while A holds it, A's unloading
  // drops B's count to 0, and the restarted scan finds B.
  for (int32_t i = 0; i < Count(bundles_.garbage); ++i) {
    const Shared<BundleRequest> request = bundles_.garbage[i];
    if (request->Update() || !request->IsUnused()) continue;
    Remove(bundles_.garbage, request);
    UnloadBundle(*request);
    // That may have freed an earlier one.
    i = -1;
  }
}

void VessaManager::Restore() {
  if (bundleManifest) Engine::DestroyImmediate(*bundleManifest);
  mAsset2BundleMap.clear();
  mBundleNames.clear();
  // Both pools are emptied before anything is unloaded. UpdateGarbage then unloads the assets
  // first, and their releases free the bundles.
  bundles_.Discard();
  assets_.Discard();
  UpdateGarbage();
}

std::string VessaManager::PrintCapture() {
  // Counts start from zero for each report, or those of the previous one would add up.
  for (const auto& bundle : bundles_.loaded) bundle->runtimeReferenceCount = 0;
  for (const auto& bundle : bundles_.loaded) bundle->RefreshDependencyReference();
  for (const auto& asset : assets_.loaded) asset->RefreshDependencyReference();

  std::string report =
      Format("loading bundles:{0}\tloading assets:{1}", Count(bundles_.loading), Count(assets_.loading)) + "\n";
  for (const auto& asset : assets_.loaded) report += asset->PrintCapture() + "\n";
  for (const auto& bundle : bundles_.loaded) report += bundle->PrintCapture() + "\n";
  return report;
}

}  // namespace Brask::Vessa
