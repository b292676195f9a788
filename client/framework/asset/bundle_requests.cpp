/*
 * Opens bundles and loads objects out of them, either at once or by polling. The synchronous
 * requests do their work in Load; the asynchronous ones only start it there, and isDone moves them
 * on through their load states. A bundle's dependencies have finished opening before objects are
 * loaded from it. An asset request keeps the reference that LoadBundle gave it until its Unload.
 * The init request has to run first, since other bundles are refused until it has given the
 * manager a manifest.
 */
#include "client/framework/asset/bundle_requests.h"

#include <algorithm>

#include "client/framework/asset/bundle_manager.h"
#include "client/framework/asset/load_manager.h"
#include "client/framework/asset/vessa_engine.h"
#include "client/framework/util/text.h"
#include "core/base/format.h"
#include "core/record/json_format.h"

namespace Brask::Vessa {

using Engine::ObjectType;

void BundleRequest::Load() {
  // A pooled dependency may still be opening asynchronously, and has to be there before this
  // bundle opens.
  for (const Shared<BundleRequest>& dependency : dependencies) dependency->ForceFinish();
  asset = Engine::Bundle::Open(url);
  if (!asset) Fail(Format("LoadFromFile failed.{0}", url));
}

void BundleRequest::Unload() {
  if (const auto bundle = assetBundle()) bundle->Unload(VessaEngine::Statics().UnloadAssetWhenUnloadBundle);
  asset = nullptr;
}

void BundleRequest::RefreshDependencyReference() {
  for (const Shared<BundleRequest>& dependency : dependencies) ++dependency->runtimeReferenceCount;
}

std::string BundleRequest::PrintCapture() const {
  return Format("{0}\t{1}", AssetRequest::PrintCapture(), runtimeReferenceCount);
}

void BundleAsyncRequest::Load() {
  mRequest = Engine::Bundle::OpenAsync(url);
  if (!mRequest) return Fail(Format("Create LoadFromFileAsync Failed.{0}", url));
  loadState = LoadState::LoadAssetBundle;
}

void BundleAsyncRequest::Unload() {
  mRequest.reset();
  loadState = LoadState::Unload;
  BundleRequest::Unload();
}

bool BundleAsyncRequest::isDone() {
  // An open that could not start is over, so that nobody waits for it for ever.
  if (loadState == LoadState::Init) return error.has_value();
  if (loadState == LoadState::LoadAssetBundle && mRequest->done()) ForceFinish();
  return loadState != LoadState::LoadAssetBundle;
}

void BundleAsyncRequest::ForceFinish() {
  // Callers force bundles without looking at their state, so one that never started, has finished
  // or was unloaded is left alone.
  if (loadState != LoadState::LoadAssetBundle) return;
  asset = mRequest->Result();
  if (!asset) error = Format("Aync LoadAssetBundle failed.{0}", url);
  loadState = LoadState::Loaded;
}

void BundleAssetRequest::Load() {
  if (const auto bundle = OpenBundle()) asset = bundle->Load(EntryName(), assetType);
}

void BundleAssetRequest::Unload() {
  // Emptying the member first means that a second Unload releases nothing.
  if (const auto bundleRequest = std::exchange(mBundleRequest, nullptr)) bundleRequest->Release();
  asset = nullptr;
}

void BundleAssetRequest::RefreshDependencyReference() {
  if (mBundleRequest) ++mBundleRequest->runtimeReferenceCount;
}

Ptr<Engine::Bundle> BundleAssetRequest::OpenBundle() {
  mBundleRequest = VessaManager::Instance().LoadBundle(mAssetBundleName);
  if (!mBundleRequest) return nullptr;
  // Another asset's asynchronous load may be opening the same bundle.
  for (const Shared<BundleRequest>& dependency : mBundleRequest->dependencies) dependency->ForceFinish();
  mBundleRequest->ForceFinish();
  return mBundleRequest->assetBundle();
}

std::string BundleAssetRequest::EntryName() const { return AfterLast(url, '/'); }

void BundleAssetAsyncRequest::Load() {
  mBundleRequest = VessaManager::Instance().LoadBundleAsync(mAssetBundleName);
  // Set even when no bundle request was given: the next isDone then finds no archive and fails,
  // instead of waiting.
  loadState = LoadState::LoadAssetBundle;
}

void BundleAssetAsyncRequest::Unload() {
  mAssetRequest.reset();
  loadState = LoadState::Unload;
  BundleAssetRequest::Unload();
}

bool BundleAssetAsyncRequest::isDone() {
  // One failed bundle ends the wait, even while others are still opening.
  if (AnyError()) return true;
  if (loadState == LoadState::LoadAssetBundle) {
    if (!BundlesAreOpen()) return false;
    const auto bundle = mBundleRequest ? mBundleRequest->assetBundle() : nullptr;
    if (!bundle) {
      Fail("asset bundle is null");
      return true;
    }
    mAssetRequest = bundle->LoadAsync(EntryName(), assetType);
    loadState = LoadState::LoadAsset;
  }
  // Tested in the same call that started the load, so an object that is ready at once costs no
  // extra poll.
  if (loadState == LoadState::LoadAsset && mAssetRequest->done()) {
    asset = mAssetRequest->Result();
    loadState = LoadState::Loaded;
  }
  return loadState == LoadState::Loaded;
}

float BundleAssetAsyncRequest::progress() const {
  constexpr float kBundleShare = 0.3f;
  constexpr float kObjectShare = 0.7f;
  if (!mBundleRequest) return 0;
  float bundles = mBundleRequest->progress();
  for (const Shared<BundleRequest>& dependency : mBundleRequest->dependencies) bundles += dependency->progress();
  // Bundles make up 30% and the object 70%. With two dependencies and bundle progress of 1, 0.5
  // and 0, the first part is 1.5 / 3 * 0.3 = 0.15; once all bundles are open and the object is
  // half loaded, the sum is 0.3 + 0.35 = 0.65.
  return bundles / (Count(mBundleRequest->dependencies) + 1) * kBundleShare +
         (mAssetRequest ? mAssetRequest->progress() * kObjectShare : 0);
}

bool BundleAssetAsyncRequest::AnyError() const {
  const auto failed = [](const Shared<BundleRequest>& bundle) { return bundle->error.has_value(); };
  return error ||
         (mBundleRequest && (failed(mBundleRequest) || std::ranges::any_of(mBundleRequest->dependencies, failed)));
}

bool BundleAssetAsyncRequest::BundlesAreOpen() const {
  const auto done = [](const Shared<BundleRequest>& bundle) { return bundle->isDone(); };
  return !mBundleRequest || (done(mBundleRequest) && std::ranges::all_of(mBundleRequest->dependencies, done));
}

void BundleAllAssetRequest::Load() {
  if (const auto bundle = OpenBundle()) allasset = bundle->LoadAll(assetType);
  if (assetType != ObjectType::Of<Engine::Shader>()) return;
  for (const Asset& shader : allasset) VessaLoadManager::Instance().PushShader(shader.As<Engine::Shader>());
}

void BundleAllAssetRequest::Unload() {
  BundleAssetRequest::Unload();
  allasset.clear();
}

void AssetManagerInitRequest::Load() {
  // Opened synchronously, and with the flag that skips the manifest check and the dependency
  // lookup, as no manifest exists yet.
  const auto bundleRequest = VessaManager::Instance().LoadBundle(AssetConst::AssetBundleManifestFile, false, true);
  // Only the count is given back; the shared pointer keeps the request usable here, and a later
  // scan unloads it.
  bundleRequest->Release();
  error = bundleRequest->error;
  if (error) return;

  Engine::Bundle& bundle = *bundleRequest->assetBundle();
  const Asset bundleManifest = bundle.Load("AssetBundleManifest", ObjectType::Of<Engine::BundleManifest>());
  if (!bundleManifest) return Fail("Load AssetBundleManifest failed");
  LoadAssetManifest(*bundleManifest.As<Engine::BundleManifest>());
  // The manifest object outlives its archive.
  bundle.Unload(false);
  // With no archive left in it, the later Unload of the request has nothing to close again.
  bundleRequest->asset = nullptr;
}

void AssetManagerInitRequest::LoadAssetManifest(Engine::BundleManifest& bundleManifest) {
  VessaManager& manager = VessaManager::Instance();
  // Initialize has just cleared the asset map, so this is read as a loose file.
  const auto textRequest = manager.LoadAsset(AssetConst::AssetManifestFile, ObjectType::Of<Engine::TextAsset>());
  textRequest->Release();
  try {
    manager.Init(bundleManifest, JsonSerialize::Deserialize<AssetManifest>(Required(textRequest->text)));
  } catch (const Error&) {
    Fail("Load AssetManifest failed");
  }
}

}  // namespace Brask::Vessa
