/*
 * Publishes the asset system to the Lua scripts: requests and loaders, the load manager, paths and
 * versions, and the engine's settings. PublishAssets is the way in and has each helper add its
 * group to the same binder. Functions of a shared object are published as statics next to a
 * function that yields the object, so scripts call them without holding it. The quoted names are
 * what scripts write, so a C++ member can be renamed freely while its quoted name has to stay.
 */
#include "client/framework/asset/asset_log.h"
#include "client/framework/asset/load_manager.h"
#include "client/framework/asset/path_setting.h"
#include "client/framework/asset/vessa_engine.h"
#include "client/framework/publish/framework_classes.h"
#include "client/lua/binder.h"
#include "platform/files/assets.h"

namespace Brask {
namespace {

using namespace Vessa;
// Nil is the empty path, which the loads answer with a warning.
using Path = const std::optional<std::string>&;
using Parent = VessaLoadManager::Parent;
using Callback = VessaLoadManager::AsyncLoadDelegate;

// The lambdas below call this each time they run and keep no reference between calls. Its address
// also goes to StaticsOf, for the members that are bound directly.
VessaLoadManager& Loads() { return VessaLoadManager::Instance(); }

// The load manager takes plain texts, so nil has to be replaced before the call. From there on nil
// and "" cannot be told apart.
std::string Given(Path path) { return path.value_or(""); }

// Neither requests nor loaders get a constructor here, so scripts work with those that C++ hands
// them.
void PublishRequests(Lua::Binder& binder) {
  binder.Enum<LoadState>("Vessa.LoadState");
  binder.Class<AssetRequest>("Vessa.AssetRequest")
      .Field("url", &AssetRequest::url)
      .Field("asset", &AssetRequest::asset)
      .Field("error", &AssetRequest::error)
      .Field("text", &AssetRequest::text)
      .Field("bytes", &AssetRequest::bytes)
      .Property("isDone", &AssetRequest::isDone)
      .Property("progress", &AssetRequest::progress)
      .Method("Require", &AssetRequest::Require)
      .Method("Dequire", &AssetRequest::Dequire);
  // The request goes through a getter that returns it by value, so a script can read it but cannot
  // put another in its place. The fields are bound to the loader's own members instead.
  binder.Class<AssetLoader>("Vessa.AssetLoader")
      .Property("request", [](const AssetLoader& loader) { return loader.request; })
      .Field("path", &AssetLoader::path)
      .Field("async", &AssetLoader::async)
      .Field("lastIdleTime", &AssetLoader::lastIdleTime)
      .Field("timeoutInterval", &AssetLoader::timeoutInterval)
      .Field("isImmortal", &AssetLoader::isImmortal)
      .Field("isPreload", &AssetLoader::isPreload)
      .Field("LoadCount", &AssetLoader::LoadCount);
  // Naming Engine::Object as the base ties the text asset to the type under which the loads handle
  // assets and holders.
  binder.Class<Engine::TextAsset, Engine::Object>("Engine.TextAsset").Field("bytes", &Engine::TextAsset::bytes);
  // Adds no members: the registration only makes the type known under its name.
  binder.Class<Engine::AudioClip, Engine::Object>("Engine.AudioClip");
  // Define and LoadResource are member functions, and the second argument supplies the library on
  // which they run. A script calls them on the table, with no object of its own.
  binder.StaticsOf("Engine.Assets", &Engine::Assets)
      .Static("Define", &Engine::AssetLibrary::Define)
      .Static("LoadResource", &Engine::AssetLibrary::LoadResource);
}

// Where a path may be nil, the entry is a lambda that applies Given. An entry bound as a bare
// member pointer skips that step, so its arguments reach the manager as the binder converts them.
// A new load that should accept nil needs a lambda too.
void PublishLoadManager(Lua::Binder& binder) {
  binder.Enum<EEffectQualityLevel>("Vessa.EEffectQualityLevel");
  // LoadPrefab and LoadPrefabAsync each appear twice under one name, and the arguments select the
  // form. A path and a parent give the short form, while a position and a rotation between them
  // give the long one; the async forms add the callback at the end. Each lambda lists its
  // parameter types in full because they are what tells the forms apart. The static fields further
  // down are bound to the manager's own members, not to copies made at publishing time.
  binder.StaticsOf("Vessa.VessaLoadManager", &Loads)
      .Static("LoadAsset", [](Path path, const AssetType& type,
                              Ptr<Engine::Object> holder) { return Loads().LoadAsset(Given(path), type, holder); })
      .Static("LoadPrefab", [](Path path, Parent parent) { return Loads().LoadPrefab(Given(path), parent); })
      .Static("LoadPrefab", [](Path path, const Engine::Vec3& position, const Engine::Quat& rotation,
                               Parent parent) { return Loads().LoadPrefab(Given(path), position, rotation, parent); })
      .Static("LoadPrefabAsync", [](Path path, Parent parent,
                                    Callback callback) { Loads().LoadPrefabAsync(Given(path), parent, callback); })
      .Static("LoadPrefabAsync",
              [](Path path, const Engine::Vec3& position, const Engine::Quat& rotation, Parent parent,
                 Callback callback) { Loads().LoadPrefabAsync(Given(path), position, rotation, parent, callback); })
      .Static("Initialize", &VessaLoadManager::Initialize)
      .Static("Restore", &VessaLoadManager::Restore)
      .Static("ReleaseAllLoaders", &VessaLoadManager::ReleaseAllLoaders)
      .Static("LoadAssetAsync", [](Path path, const AssetType& type, Ptr<Engine::Object> holder,
                                   Callback callback) { Loads().LoadAssetAsync(Given(path), type, holder, callback); })
      .Static("LoadPrefabAsyncEnumerator",
              [](Path path, Engine::Handle<Engine::Transform> parent) {
                // Unlike the callback loads, this one hands its result back to the script, so the
                // return is essential. The parent is a transform handle here, not the Parent type
                // of the other prefab loads.
                return Loads().LoadPrefabAsyncEnumerator(Given(path), parent);
              })
      .Static("LoadFileBytesAsset", [](Path path) { return Loads().LoadFileBytesAsset(Given(path)); })
      .Static("LoadFileTextAsset", [](Path path) { return Loads().LoadFileTextAsset(Given(path)); })
      .Static("LoadSceneAsync", [](Path path) { return Loads().LoadSceneAsync(Given(path)); })
      .Static("ReleaseScene", &VessaLoadManager::ReleaseScene)
      .Static("GetOrCreateLoader", &VessaLoadManager::GetOrCreateLoader)
      .Static("GetLoader", &VessaLoadManager::GetLoader)
      .Static("DestroyLoader", &VessaLoadManager::DestroyLoader)
      .Static("GetShader", &VessaLoadManager::GetShader)
      .Static("PushShader", &VessaLoadManager::PushShader)
      .Static("PreloadShaderAssets", [](Path path) { Loads().PreloadShaderAssets(Given(path)); })
      .Static("PreloadPrefabSmooth", [](Path path, bool smooth) { Loads().PreloadPrefabSmooth(Given(path), smooth); })
      .Static("PreloadPrefabSmoothWithType",
              [](Path path, const AssetType& type, bool smooth) {
                // The type sits between the path and the flag, so a script that moves here from
                // PreloadPrefabSmooth has to insert it and not append it.
                Loads().PreloadPrefabSmoothWithType(Given(path), type, smooth);
              })
      .Static("AddNeedCacheStr", &VessaLoadManager::AddNeedCacheStr)
      .Static("ClearCacheStr", &VessaLoadManager::ClearCacheStr)
      .Static("ClearGOCache", &VessaLoadManager::ClearGOCache)
      .Static("SetAssetLoaderCacheTime", &VessaLoadManager::SetAssetLoaderCacheTime)
      .Static("AddImmortalBundlePath", &VessaLoadManager::AddImmortalBundlePath)
      .Static("GetAssetBundleName", &VessaLoadManager::GetAssetBundleName)
      .Static("GetTimeToAdd", &VessaLoadManager::GetTimeToAdd)
      .Static("PrintCapture", &VessaLoadManager::PrintCapture)
      .StaticField("cacheReleaseInterval", &VessaLoadManager::cacheReleaseInterval)
      .StaticField("ImmortalInterval", &VessaLoadManager::ImmortalInterval)
      .StaticField("autoLoadInterval", &VessaLoadManager::autoLoadInterval)
      .StaticField("cacheTimeMax", &VessaLoadManager::cacheTimeMax)
      .StaticField("idleDuration", &VessaLoadManager::idleDuration)
      .StaticField("ReleaseCount", &VessaLoadManager::ReleaseCount)
      .StaticField("EnableLogAsset", &VessaLoadManager::EnableLogAsset)
      .StaticField("EffectQualityLevel", &VessaLoadManager::EffectQualityLevel)
      .StaticField("mImmortalPaths", &VessaLoadManager::mImmortalPaths)
      .StaticField("UseLowResource", &VessaLoadManager::UseLowResource)
      .StaticField("PreRelease", &VessaLoadManager::PreRelease)
      .StaticField("lastPreReleaseTime", &VessaLoadManager::lastPreReleaseTime);
}

// The four path properties are read from the instance at each access, so scripts see a change made
// after publishing. Their getters return copies, which leaves scripts no way to assign the paths;
// the functions above them are the way to change the setup.
void PublishPaths(Lua::Binder& binder) {
  binder.StaticsOf("Vessa.PathSetting", &PathSetting::Instance)
      .Static("Initialize", &PathSetting::Initialize)
      .Static("AddAssetPackName", &PathSetting::AddAssetPackName)
      .Static("SetExternalAssetDir", &PathSetting::SetExternalAssetDir)
      .Static("InsertExternalAssetDir", &PathSetting::InsertExternalAssetDir)
      .Static("FullPathForFileName", &PathSetting::FullPathForFileName)
      .Static("ExternalAssetPathForFileName", &PathSetting::ExternalAssetPathForFileName)
      .Static("GetInteralAssetPath", &PathSetting::GetInteralAssetPath)
      .StaticProperty("persistentDataPath", [] { return PathSetting::Instance().persistentDataPath; })
      .StaticProperty("externalAssetPath", [] { return PathSetting::Instance().externalAssetPath; })
      .StaticProperty("internalFilePath", [] { return PathSetting::Instance().internalFilePath; })
      .StaticProperty("versionFilePath", [] { return PathSetting::Instance().versionFilePath; });
  // Validate needs a version object, while CompareVersion is called on the class and gets what it
  // compares as arguments.
  binder.Class<Version>("Vessa.Version")
      .Field("number", &Version::number)
      .Field("assetsDir", &Version::assetsDir)
      .Field("hotPatchMd5", &Version::hotPatchMd5)
      .Field("localUpdateMd5", &Version::localUpdateMd5)
      .Method("Validate", &Version::Validate)
      .Static("CompareVersion", &Version::CompareVersion);
}

}  // namespace

// The Settings alias gives the member pointers below a short name; they are applied to the object
// that VessaEngine::Statics returns.
void PublishAssets(Lua::Binder& binder) {
  using Settings = VessaEngine::Settings;
  PublishRequests(binder);
  PublishLoadManager(binder);
  PublishPaths(binder);
  // EnableLog is a static variable, so Statics is enough and no function that yields an object is
  // passed.
  binder.Statics("Vessa.XLog").StaticField("EnableLog", &Vessa::XLog::EnableLog);
  // The same Lua name is registered twice: here as a component class with its base, and in the
  // next statement for its statics.
  binder.Class<VessaEngine, Engine::Component>("Vessa.VessaEngine");
  // The last three properties wrap the address of a member of the statics object. Scripts thus
  // work on the engine's own downloader, installer and download centre, and a getter that returned
  // the member itself would give them a copy or fail to compile. EnableBundle is returned by value
  // and can only be read.
  binder.StaticsOf("Vessa.VessaEngine", &VessaEngine::Statics)
      .Static("Initialize", &VessaEngine::Initialize)
      .Static("LoadVersionAndPath", &VessaEngine::LoadVersionAndPath)
      .StaticField("UnloadAssetWhenUnloadBundle", &Settings::UnloadAssetWhenUnloadBundle)
      .StaticField("UnloadAssetCheckInterval", &Settings::UnloadAssetCheckInterval)
      .StaticField("UnloadAssetCheckMaxNum", &Settings::UnloadAssetCheckMaxNum)
      .StaticField("MaxTimeSlice", &Settings::MaxTimeSlice)
      .StaticField("UseAssetBundleMode", &Settings::UseAssetBundleMode)
      .StaticField("version", &Settings::version)
      .StaticProperty("EnableBundle", [] { return VessaEngine::EnableBundle; })
      .StaticProperty("downloader", [] { return Ptr(&VessaEngine::Statics().downloader); })
      .StaticProperty("installer", [] { return Ptr(&VessaEngine::Statics().installer); })
      .StaticProperty("downloadCenter", [] { return Ptr(&VessaEngine::Statics().downloadCenter); });
}

}  // namespace Brask
