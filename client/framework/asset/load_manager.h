// The asset manager's loading interface. It keeps one loader for each path and type, records who holds the asset, and
// lets the loader go some time after the last holder is gone.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/framework/asset/asset_request.h"
#include "client/framework/util/singleton.h"
#include "platform/render/material.h"

namespace Brask::Vessa {

BRASK_ENUM(EEffectQualityLevel, Low = 1, Middle = 2, High = 3);

// Times are seconds of game time.
struct AssetLoader {
  std::string path;
  Shared<AssetRequest> request;  // It holds one reference on it.
  bool async = false;
  float lastIdleTime = -1;  // When it was found without holders; -1 while in use.
  float timeoutInterval = 30;
  bool isImmortal = false;
  bool isPreload = false;
  int32_t LoadCount = 0;
  int32_t OldLoadCount = 1;         // As the idle check last saw it.
  bool releaseAtNextCheck = false;  // Of a scene loader that has been released.

  // Records one more use, and who holds the asset. A holder destroyed meanwhile holds nothing.
  void Use(Ptr<Engine::Object> holder);
};

// A holder is any engine object; its hold ends when it is destroyed. Misuse is logged as a warning and gives none.
class VessaLoadManager : public Singleton<VessaLoadManager> {
 public:
  using AsyncLoadDelegate = std::function<void(const std::string& path, Asset asset)>;
  using Parent = Ptr<Engine::Transform>;

  void Initialize();
  // Scene loaders are kept.
  void Restore();
  void ReleaseAllLoaders() { Restore(); }
  void Update();

  // It does not wait for an asynchronous load of the same asset.
  Asset LoadAsset(const std::string& path, const AssetType& type, Ptr<Engine::Object> holder);
  template <class T>
  Ptr<T> LoadAsset(const std::string& path, Ptr<Engine::Object> holder) {
    return LoadAsset(path, Engine::ObjectType::Of<T>(), holder).template As<T>();
  }
  // The callback runs inside the call when the asset is loaded already.
  void LoadAssetAsync(const std::string& path, const AssetType& type, Ptr<Engine::Object> holder,
                      AsyncLoadDelegate callback);

  // One instance of a template, which is also its holder. A position and rotation are in world space.
  Ptr<Engine::SceneObject> LoadPrefab(const std::string& path, Parent parent);
  Ptr<Engine::SceneObject> LoadPrefab(const std::string& path, const Engine::Vec3& position,
                                      const Engine::Quat& rotation, Parent parent);
  // Nothing is made and nobody is called when the parent has been destroyed meanwhile.
  void LoadPrefabAsync(const std::string& path, Parent parent, AsyncLoadDelegate callback);
  void LoadPrefabAsync(const std::string& path, const Engine::Vec3& position, const Engine::Quat& rotation,
                       Parent parent, AsyncLoadDelegate callback);
  // Yields the instance once it is made.
  Engine::Routine LoadPrefabAsyncEnumerator(std::string path, Engine::Handle<Engine::Transform> parent);

  // Loose files only; a path that a bundle holds gives nothing.
  std::optional<std::string> LoadFileBytesAsset(const std::string& path);
  std::optional<std::string> LoadFileTextAsset(const std::string& path);

  // Opens the scene's bundle; loading the scene itself is the caller's next step.
  Engine::Routine LoadSceneAsync(std::string path);
  void ReleaseScene(const std::string& path, bool releaseLoaderImmediate);

  Shared<AssetLoader> GetOrCreateLoader(const std::string& path, const AssetType& type, bool async);
  Shared<AssetLoader> GetLoader(const std::string& path, const AssetType& type) const;
  void DestroyLoader(const Shared<AssetLoader>& loader);

  Ptr<Engine::Shader> GetShader(const std::string& name) const;
  void PushShader(Ptr<Engine::Shader> shader);
  void PreloadShaderAssets(const std::string& path);

  // Only a path that contains a cached fragment is preloaded; a smooth preload waits for its turn in a queue.
  void PreloadPrefabSmooth(const std::string& path, bool smooth);
  void PreloadPrefabSmoothWithType(const std::string& path, const AssetType& type, bool smooth);
  void AddNeedCacheStr(const std::string& fragment) { mCachedPaths.insert(fragment); }
  void ClearCacheStr() { mCachedPaths.clear(); }
  void ClearGOCache() { mAutoLoadQueue.clear(); }
  // For loaders made later.
  void SetAssetLoaderCacheTime(const std::string& path, float seconds) { mAssetLoaderCustomCacheTime[path] = seconds; }
  void AddImmortalBundlePath(const std::string& path);

  std::optional<std::string> GetAssetBundleName(const std::string& path) const;
  // How much longer a loader is kept that was used again after being idle this long.
  static float GetTimeToAdd(float idleSeconds);
  std::string PrintCapture() const;

  float cacheReleaseInterval = 100;  // The time-out of preloaded templates.
  float ImmortalInterval = 3600;
  float autoLoadInterval = 0.5f;
  float cacheTimeMax = 100;  // Reuse extends a time-out only while it is below this.
  float idleDuration = 0;    // The idle time that the check last computed.
  int32_t ReleaseCount = 0;
  bool EnableLogAsset = false;
  std::map<std::string, Engine::Handle<Engine::Shader>> shaderReference;

  int32_t EffectQualityLevel = 0;  // An EEffectQualityLevel; 0 uses no variants.
  std::string RawHighEffectPrefab = "Effect/effect_prefab";
  std::string HighEffectPrefab = "effect/effect_prefab";
  std::string MiddleEffectPrefab = "effect/effect_prefab_middle";
  std::string LowEffectPrefab = "effect/effect_prefab_low";
  std::string lowerPath;  // The variant last tried.

  // Only the scripts read these.
  std::vector<std::string> mImmortalPaths;
  bool UseLowResource = false;
  float PreRelease = 11;
  float lastPreReleaseTime = -1;

 private:
  using Instantiator = std::function<Engine::SceneObject&(const Engine::SceneObject& original, Parent parent)>;

  std::string ProcessPath(const std::string& path);
  bool NeedCache(const std::string& path) const;
  Shared<AssetLoader> LoadNow(const std::string& path, const AssetType& type, const char* busyWarning,
                              const char* errorWarning);
  Ptr<Engine::SceneObject> LoadPrefabWith(const std::string& path, Parent parent, const Instantiator& instantiate);
  void LoadPrefabAsyncWith(const std::string& path, Parent parent, Instantiator instantiate,
                           AsyncLoadDelegate callback);
  Shared<AssetRequest> LoadFile(const std::string& path, const AssetType& type);
  void Preload(const std::string& path, const AssetType& type);
  void ServePreloadQueue(float now);
  bool HasTimedOut(AssetLoader& loader, float now);

  std::vector<Shared<AssetLoader>> mLoaderPool;
  std::map<std::string, AssetLoader> mSceneLoaderPool;
  std::set<std::string> mCachedPaths;
  std::deque<std::string> mAutoLoadQueue;
  float mAutoLoadTimestamp = 0;
  std::map<std::string, float> mAssetLoaderCustomCacheTime;
};

}  // namespace Brask::Vessa
