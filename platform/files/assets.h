// Assets, and the bundles that hold them. docs/platform.md describes the bundle format.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/zip_archive.h"
#include "platform/scene/object_type.h"

namespace Brask::Engine {

// The content of a file.
class TextAsset final : public Object {
 public:
  explicit TextAsset(std::string bytes) : bytes(std::move(bytes)) {}

  std::string bytes;
};

// Only held; nothing here plays sound.
class AudioClip final : public Object {
 public:
  explicit AudioClip(std::string bytes) : bytes(std::move(bytes)) {}

  std::string bytes;
};

// Which bundles each bundle needs.
class BundleManifest final : public Object {
 public:
  // One line a bundle: its name, then the names of those that it needs, separated by blanks.
  explicit BundleManifest(const std::string& text);

  // Direct and indirect, each once.
  std::vector<std::string> AllDependencies(const std::string& bundle) const;

 private:
  std::map<std::string, std::vector<std::string>> direct_;
};

// None when the bytes are not an image file.
Ptr<Object> DecodeTexture(const std::string& bytes);

class AssetLibrary {
 public:
  // Makes a new asset, such as a template. There is no file format for those: they are built in code.
  using Recipe = std::function<Handle<Object>()>;

  void Define(const std::string& name, Recipe recipe) { recipes_[name] = std::move(recipe); }
  // None for a name without a recipe.
  Handle<Object> Build(const std::string& name) const;
  // A built-in resource: the asset of a recipe, made once for as long as it lives.
  Handle<Object> LoadResource(const std::string& name);

  // How many frames an asynchronous load takes, and whether one can begin at all.
  int32_t framesPerLoad = 1;
  bool asyncOpenAvailable = true;
  // The store's installed asset packs: the folder of each.
  std::map<std::string, std::string> assetPacks;

 private:
  std::map<std::string, Recipe> recipes_;
  std::map<std::string, Handle<Object>> resources_;
};

AssetLibrary& Assets();

// A load that is done a few frames after it began. Asking for its result finishes it at once.
class AsyncLoad {
 public:
  explicit AsyncLoad(std::function<Handle<Object>()> load);

  bool done() const { return progress() >= 1; }
  float progress() const;
  Handle<Object> Result();

 private:
  std::function<Handle<Object>()> load_;
  Handle<Object> result_;
  int64_t firstFrame_;
  int32_t frames_;
};

class Bundle final : public Object {
 public:
  explicit Bundle(ZipArchive archive) : archive_(std::move(archive)) {}

  // None when the location (see files.h) holds no bundle.
  static Handle<Bundle> Open(const std::string& location);
  // Nothing when the load cannot begin.
  static std::optional<AsyncLoad> OpenAsync(const std::string& location);

  // The same object each time; none when the entry is missing, damaged or of another type.
  Handle<Object> Load(const std::string& entry, const std::optional<ObjectType>& type);
  AsyncLoad LoadAsync(const std::string& entry, const std::optional<ObjectType>& type);
  std::vector<Handle<Object>> LoadAll(const std::optional<ObjectType>& type);
  // Destroys the bundle.
  void Unload(bool destroyLoadedObjects);

 private:
  ZipArchive archive_;
  std::map<std::string, Handle<Object>> loaded_;
};

}  // namespace Brask::Engine
