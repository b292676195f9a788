/*
 * Hands out assets, template instances, files and scene bundles through loaders that are kept for
 * reuse. A call finds or creates a loader, takes its result at once or hangs an action on its
 * completion, and then calls Use, which stops the idle clock and names a holder. Update serves the
 * preload queue and then releases the loaders that have been without holders for longer than their
 * time-out. Scenes have a pool of their own, whose entries become idle through ReleaseScene and
 * not through holders. Without calls to Update nothing times out and no queued preload starts.
 */
#include "client/framework/asset/load_manager.h"

#include <algorithm>

#include "client/framework/asset/asset_log.h"
#include "client/framework/asset/bundle_manager.h"
#include "client/framework/util/text.h"
#include "core/base/arith.h"
#include "core/containers/list.h"
#include "platform/system/clock.h"

namespace Brask::Vessa {
namespace {

using Engine::ObjectType;
using Engine::SceneObject;

constexpr const char* kAsyncPrefabWithoutPath = "can't load prefab async with null path";

bool RequirePath(const std::string& path, const char* warning) {
  if (path.empty()) XLog::LogWarning(warning);
  return !path.empty();
}

SceneObject& CloneInPlace(const SceneObject& original, Ptr<Engine::Transform> parent) { return original.Clone(parent); }

// The position and rotation are captured by value, because an asynchronous load calls the function
// after the caller's references may be gone.
auto CloneAt(const Engine::Vec3& position, const Engine::Quat& rotation) {
  return [position, rotation](const SceneObject& original, Ptr<Engine::Transform> parent) -> SceneObject& {
    return original.Clone(position, rotation, parent);
  };
}

// None when the template is missing.
template <class Instantiate>
Ptr<SceneObject> MakeInstance(AssetLoader& loader, Ptr<Engine::Transform> parent, const Instantiate& instantiate) {
  const auto original = loader.request->asset.As<SceneObject>();
  if (!original) return nullptr;
  SceneObject& instance = instantiate(*original, parent);
  // The instance itself becomes the holder, so the loader cannot start to idle before the instance
  // is destroyed.
  loader.Use(&instance);
  return &instance;
}

// The request holds the action, so the action holds the loader, and through it the request, only weakly.
void WhenLoaded(const Shared<AssetLoader>& loader, std::function<void(AssetLoader&)> action) {
  if (loader->request->isDone()) return action(*loader);
  loader->request->completed.push_back([weak = std::weak_ptr(loader->request.shared()),
                                        state = std::weak_ptr(loader.shared()),
                                        action = std::move(action)](AssetRequest&) {
    // The loader may have left the pool while the load ran, for example through Restore. A
    // temporary one around the request then lets the action name its holder and deliver the asset
    // all the same, though its count and idle time are lost.
    AssetLoader detached{.request = weak.lock()};
    const auto kept = state.lock();
    action(kept ? *kept : detached);
  });
}

}  // namespace

void AssetLoader::Use(Ptr<Engine::Object> holder) {
  // The value -1 makes the next check without holders start a new idle period. The higher count
  // tells HasTimedOut that the loader was used again.
  lastIdleTime = -1;
  ++LoadCount;
  if (holder) request->Require(*holder);
}

// The cache times set for single paths and the shader references survive this.
void VessaLoadManager::Initialize() {
  mCachedPaths.clear();
  mAutoLoadQueue.clear();
  mImmortalPaths.clear();
  Restore();
}

void VessaLoadManager::Restore() {
  // The pool is emptied before the first Release, so the loop walks a list of its own. Loaders go
  // whether or not they are immortal or still have holders.
  for (const Shared<AssetLoader>& loader : std::exchange(mLoaderPool, {})) loader->request->Release();
}

Shared<AssetLoader> VessaLoadManager::GetOrCreateLoader(const std::string& path, const AssetType& type, bool async) {
  const std::string processed = ProcessPath(path);
  if (EnableLogAsset) XLog::LogFormat("GetOrCreateLoader----{0}", processed);
  // An existing loader is returned whatever its async flag, which tells only how its load was
  // started. LoadNow checks for a load still running for this reason.
  if (const auto existing = GetLoader(processed, type)) return existing;

  const auto loader = MakeShared<AssetLoader>(AssetLoader{.path = processed, .async = async});
  // Looked up by the caller's path, not by the effect variant that replaced it. A negative time
  // leaves the default of 30 seconds.
  const auto cacheTime = mAssetLoaderCustomCacheTime.find(path);
  if (cacheTime != mAssetLoaderCustomCacheTime.end() && cacheTime->second >= 0)
    loader->timeoutInterval = cacheTime->second;
  if (EnableLogAsset && !async) XLog::LogFormat("GetLoaderNeedLoad----{0}", processed);
  loader->request = VessaManager::Instance().LoadAsset(processed, type, async);
  // A loader enters the pool only with a request, because GetLoader and HasTimedOut use the
  // request without testing it.
  if (!loader->request) throw ArgumentError("A loader needs a path");
  mLoaderPool.push_back(loader);
  return loader;
}

Shared<AssetLoader> VessaLoadManager::GetLoader(const std::string& path, const AssetType& type) const {
  for (const Shared<AssetLoader>& loader : mLoaderPool) {
    if (loader->path == path && loader->request->assetType == type) return loader;
  }
  return nullptr;
}

void VessaLoadManager::DestroyLoader(const Shared<AssetLoader>& loader) {
  const Shared<AssetRequest> request = loader->request;
  // Release depends on the removal, so that destroying a loader twice does not give back its
  // single reference twice.
  if (Remove(mLoaderPool, loader)) request->Release();
}

// An effect is replaced by its variant of the chosen quality, or of the next higher one, where such a variant exists.
std::string VessaLoadManager::ProcessPath(const std::string& path) {
  // The prefix is compared with case, while the variants are tried in lower case. At Low,
  // "Effect/effect_prefab/Fire.prefab" is tried as "effect/effect_prefab_low/fire.prefab", then as
  // "effect/effect_prefab_middle/fire.prefab", and when no bundle has either, the path comes back
  // unchanged.
  if (!path.starts_with(RawHighEffectPrefab)) return path;
  const auto hasVariant = [&](const std::string& prefix) {
    lowerPath = ReplaceAll(ToLower(path), HighEffectPrefab, prefix);
    return GetAssetBundleName(lowerPath).has_value();
  };
  switch (EEffectQualityLevel{EffectQualityLevel}) {
    case EEffectQualityLevel::Low:
      // The search stops at the first variant found, so lowerPath still holds that one when it is
      // returned.
      return hasVariant(LowEffectPrefab) || hasVariant(MiddleEffectPrefab) ? lowerPath : path;
    case EEffectQualityLevel::Middle: return hasVariant(MiddleEffectPrefab) ? lowerPath : path;
    default: return path;
  }
}

// Gives a loader only when its asset is there, so callers need no further test of the load.
Shared<AssetLoader> VessaLoadManager::LoadNow(const std::string& path, const AssetType& type, const char* busyWarning,
                                              const char* errorWarning) {
  const auto loader = GetOrCreateLoader(path, type, false);
  if (loader->async && !loader->request->isDone()) {
    XLog::LogWarning(busyWarning, path);
    return nullptr;
  }
  if (loader->request->asset) return loader;
  XLog::LogWarning(errorWarning, path, loader->request->error);
  // A failed loader must not stay in the pool, or the next call would find the old failure instead
  // of loading again.
  DestroyLoader(loader);
  return nullptr;
}

Asset VessaLoadManager::LoadAsset(const std::string& path, const AssetType& type, Ptr<Engine::Object> holder) {
  if (!RequirePath(path, "can't load asset with null path")) return nullptr;
  if (!holder) {
    XLog::LogWarning("can't load asset without refUser,must set the user.{0}", path);
    return nullptr;
  }
  const auto loader =
      LoadNow(path, type, "asset is in async loading progress,can't be sync load.{0}", "load asset {0} with error:{1}");
  if (!loader) return nullptr;
  loader->Use(holder);
  return loader->request->asset;
}

void VessaLoadManager::LoadAssetAsync(const std::string& path, const AssetType& type, Ptr<Engine::Object> holder,
                                      AsyncLoadDelegate callback) {
  // An empty path still answers the callback, with no asset. A missing holder only logs a warning,
  // and the callback is not called.
  if (!RequirePath(path, "can't load asset async with null path")) return callback ? callback(path, nullptr) : void();
  if (!holder) return XLog::LogWarning("can't load asset async without refUser,must set the user.{0}", path);
  if (!callback) return XLog::LogWarning("can't load asset async without callback,must set the callback.{0}", path);
  // The holder is kept as a handle, so one that is destroyed during the load reaches Use as null.
  // The callback runs even then.
  WhenLoaded(GetOrCreateLoader(path, type, true), [path, callback, holder = Asset(holder)](AssetLoader& loader) {
    loader.Use(holder.ptr());
    callback(path, loader.request->asset);
  });
}

Ptr<SceneObject> VessaLoadManager::LoadPrefab(const std::string& path, Parent parent) {
  return LoadPrefabWith(path, parent, CloneInPlace);
}

Ptr<SceneObject> VessaLoadManager::LoadPrefab(const std::string& path, const Engine::Vec3& position,
                                              const Engine::Quat& rotation, Parent parent) {
  return LoadPrefabWith(path, parent, CloneAt(position, rotation));
}

Ptr<SceneObject> VessaLoadManager::LoadPrefabWith(const std::string& path, Parent parent,
                                                  const Instantiator& instantiate) {
  if (!RequirePath(path, "can't load prefab with null path")) return nullptr;
  const auto loader =
      LoadNow(path, ObjectType::Of<SceneObject>(), "prefab is in async loading progress,can't be sync load.{0}",
              "load prefab {0} with error:{1}");
  return loader ? MakeInstance(*loader, parent, instantiate) : nullptr;
}

void VessaLoadManager::LoadPrefabAsync(const std::string& path, Parent parent, AsyncLoadDelegate callback) {
  LoadPrefabAsyncWith(path, parent, CloneInPlace, std::move(callback));
}

void VessaLoadManager::LoadPrefabAsync(const std::string& path, const Engine::Vec3& position,
                                       const Engine::Quat& rotation, Parent parent, AsyncLoadDelegate callback) {
  LoadPrefabAsyncWith(path, parent, CloneAt(position, rotation), std::move(callback));
}

void VessaLoadManager::LoadPrefabAsyncWith(const std::string& path, Parent parent, Instantiator instantiate,
                                           AsyncLoadDelegate callback) {
  if (!RequirePath(path, kAsyncPrefabWithoutPath)) return callback ? callback(path, nullptr) : void();
  WhenLoaded(GetOrCreateLoader(path, ObjectType::Of<SceneObject>(), true),
             [path, instantiate, callback, parent = Engine::Handle<Engine::Transform>(parent)](AssetLoader& loader) {
               // An id of 0 means that no parent was given, and the instance is made without one.
               // Any other id with an empty handle means that the parent has been destroyed.
               if (parent.id() != 0 && !parent) return;
               const auto instance = MakeInstance(loader, parent, instantiate);
               if (callback) callback(path, instance);
             });
}

Engine::Routine VessaLoadManager::LoadPrefabAsyncEnumerator(std::string path,
                                                            Engine::Handle<Engine::Transform> parent) {
  if (!RequirePath(path, kAsyncPrefabWithoutPath)) co_return;
  // The coroutine shares the loader, so the request outlives the wait even if the pool drops it
  // meanwhile. A missing template ends the routine without a yield.
  const auto loader = GetOrCreateLoader(path, ObjectType::Of<SceneObject>(), true);
  while (!loader->request->isDone()) co_await Engine::NextFrame();
  const auto instance = MakeInstance(*loader, parent, CloneInPlace);
  if (instance) co_yield *instance;
}

// The loader leaves the pool at once, so file contents are not cached there. The shared pointer
// keeps the request for the caller to read.
Shared<AssetRequest> VessaLoadManager::LoadFile(const std::string& path, const AssetType& type) {
  const auto loader = GetOrCreateLoader(path, type, false);
  DestroyLoader(loader);
  return loader->request;
}

std::optional<std::string> VessaLoadManager::LoadFileBytesAsset(const std::string& path) {
  if (!RequirePath(path, "can't load file bytes with null path")) return std::nullopt;
  // The type decides which field is filled: FileAssetRequest stores text for the text-asset type,
  // and bytes for any other, including none.
  return LoadFile(path, std::nullopt)->bytes;
}

std::optional<std::string> VessaLoadManager::LoadFileTextAsset(const std::string& path) {
  if (!RequirePath(path, "can't load file text with null path")) return std::nullopt;
  return LoadFile(path, ObjectType::Of<Engine::TextAsset>())->text;
}

Engine::Routine VessaLoadManager::LoadSceneAsync(std::string path) {
  if (path.empty()) {
    co_await Engine::NextFrame();
    co_return;
  }
  if (!mSceneLoaderPool.contains(path)) {
    const Shared<AssetRequest> opened = VessaManager::Instance().LoadSceneAsync(path);
    // Tested before the map is touched, so a scene that gives no request leaves no entry behind.
    if (!opened) co_return;
    mSceneLoaderPool[path].path = path;
    mSceneLoaderPool[path].request = opened;
  }
  // This calls off an earlier ReleaseScene, because both release tests in Update fail for -1.
  mSceneLoaderPool[path].lastIdleTime = -1;
  // A copy of the pointer, because Update may erase the map entry while the coroutine waits.
  const Shared<AssetRequest> request = mSceneLoaderPool[path].request;
  while (!request->isDone()) co_await Engine::NextFrame();
}

// Only marks the entry; Update does the release. A scene released at 100 seconds goes at the next
// Update if immediate, and otherwise at the first one after 130, with the default time-out of 30.
void VessaLoadManager::ReleaseScene(const std::string& path, bool releaseLoaderImmediate) {
  const auto found = mSceneLoaderPool.find(path);
  if (found == mSceneLoaderPool.end()) return;
  found->second.lastIdleTime = Engine::Time().time();
  found->second.releaseAtNextCheck = releaseLoaderImmediate;
}

Ptr<Engine::Shader> VessaLoadManager::GetShader(const std::string& name) const {
  const auto found = shaderReference.find(name);
  // A stored handle whose shader is gone counts as missing, and the engine's own lookup takes
  // over.
  return found != shaderReference.end() && found->second ? found->second.ptr() : Engine::Shader::Find(name);
}

void VessaLoadManager::PushShader(Ptr<Engine::Shader> shader) {
  if (shader) shaderReference[shader->name()] = shader;
}

void VessaLoadManager::PreloadShaderAssets(const std::string& path) {
  if (!RequirePath(path, "can't preload shaders with null path")) return;
  if (EnableLogAsset) XLog::LogFormat("GetOrCreateShaderLoader----{0}", path);
  const auto type = ObjectType::Of<Engine::Shader>();
  Shared<AssetLoader> loader = GetLoader(path, type);
  if (!loader) {
    if (EnableLogAsset) XLog::LogFormat("GetShaderLoaderNeedLoad----{0}", path);
    // Loads everything of the shader type under the path, which is used as given, without the
    // effect variants.
    loader = MakeShared<AssetLoader>(AssetLoader{path, VessaManager::Instance().LoadAllAsset(path, type)});
    mLoaderPool.push_back(loader);
  }
  // An immortal loader is passed over by the time-out check, so it stays until Restore or
  // DestroyLoader removes it.
  loader->isImmortal = true;
  loader->isPreload = true;
  loader->timeoutInterval = ImmortalInterval;
}

bool VessaLoadManager::NeedCache(const std::string& path) const {
  // A fragment may stand anywhere in the path, with case respected. With no fragments nothing is
  // preloaded, and an empty fragment matches every path.
  return std::ranges::any_of(mCachedPaths,
                             [&](const std::string& fragment) { return path.find(fragment) != path.npos; });
}

void VessaLoadManager::PreloadPrefabSmooth(const std::string& path, bool smooth) {
  PreloadPrefabSmoothWithType(path, ObjectType::Of<SceneObject>(), smooth);
}

void VessaLoadManager::PreloadPrefabSmoothWithType(const std::string& path, const AssetType& type, bool smooth) {
  if (!RequirePath(path, "can't preload prefab with null path") || !NeedCache(path)) return;
  smooth ? mAutoLoadQueue.push_back(path) : Preload(path, type);
}

// No use is recorded, so the idle clock starts at the first check that finds the loader loaded and
// without holders. The new time-out also replaces that of a loader that existed before.
void VessaLoadManager::Preload(const std::string& path, const AssetType& type) {
  const auto loader = GetOrCreateLoader(path, type, false);
  loader->isPreload = true;
  loader->timeoutInterval = cacheReleaseInterval;
}

void VessaLoadManager::AddImmortalBundlePath(const std::string& path) {
  // Paths that differ only in case make one entry.
  if (!Contains(mImmortalPaths, ToLower(path))) mImmortalPaths.push_back(ToLower(path));
}

std::optional<std::string> VessaLoadManager::GetAssetBundleName(const std::string& path) const {
  return VessaManager::Instance().GetAssetBundleName(ToLower(path));
}

// The upper bounds are inclusive: 1 second gives 5 more, 5 seconds give 2.5, 10 seconds give 1,
// and anything longer gives none.
float VessaLoadManager::GetTimeToAdd(float idleSeconds) {
  if (idleSeconds <= 1) return 5;
  if (idleSeconds <= 5) return 2.5f;
  return idleSeconds <= 10 ? 1 : 0;
}

std::string VessaLoadManager::PrintCapture() const { return VessaManager::Instance().PrintCapture(); }

void VessaLoadManager::Update() {
  const float now = Engine::Time().time();
  ServePreloadQueue(now);

  // The loop walks a copy, because DestroyLoader removes from mLoaderPool and would upset an
  // iteration over it.
  for (const Shared<AssetLoader>& loader : std::vector(mLoaderPool)) {
    if (!HasTimedOut(*loader, now)) continue;
    ++ReleaseCount;
    DestroyLoader(loader);
  }
  std::erase_if(mSceneLoaderPool, [now](const auto& entry) {
    const AssetLoader& loader = entry.second;
    const bool timedOut = loader.lastIdleTime > 0 && now - loader.lastIdleTime > loader.timeoutInterval;
    // An immediate release skips the time-out, but not the test of lastIdleTime, so a scene that
    // was opened again is kept.
    const bool released = timedOut || (loader.lastIdleTime >= 0 && loader.releaseAtNextCheck);
    if (released) loader.request->Release();
    return released;
  });
}

void VessaLoadManager::ServePreloadQueue(float now) {
  // At most one template is loaded in a call, to spread the cost over time. With an interval of
  // 0.5, four queued paths need more than 1.5 seconds from the first load to the last.
  if (mAutoLoadQueue.empty() || now - mAutoLoadTimestamp <= autoLoadInterval) return;
  const std::string path = std::move(mAutoLoadQueue.front());
  mAutoLoadQueue.pop_front();
  Preload(path, ObjectType::Of<SceneObject>());
  mAutoLoadTimestamp = now;
}

// Tells whether a loader may go, and keeps its idle time and time-out up to date on the way. The
// first check without holders only notes the time, so a release takes at least two checks.
bool VessaLoadManager::HasTimedOut(AssetLoader& loader, float now) {
  constexpr float kReuseWindow = 11;
  if (!loader.request->isDone() || loader.request->checkRequires()) return false;
  if (loader.lastIdleTime < 0) {
    loader.lastIdleTime = now;
    return false;
  }
  idleDuration = now - loader.lastIdleTime;
  // Each reuse extends the time-out once, since the counts are made equal here. After a second use
  // LoadCount is 2 and OldLoadCount 1; a check 0.02 seconds into the next idle period raises 30 to
  // 35, and later checks add nothing. The limit is tested before adding, so 98 can still become
  // 103.
  if (idleDuration < kReuseWindow && loader.LoadCount != loader.OldLoadCount) {
    loader.OldLoadCount = loader.LoadCount;
    if (loader.timeoutInterval < cacheTimeMax) loader.timeoutInterval += GetTimeToAdd(idleDuration);
  }
  return idleDuration > loader.timeoutInterval && !loader.isImmortal;
}

}  // namespace Brask::Vessa
