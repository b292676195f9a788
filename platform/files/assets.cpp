/*
 * Turns names into engine objects, either by running a registered recipe or by decoding an entry
 * of a zip bundle. Bundle::Load finds the entry, hands its bytes to Decode and keeps the result in
 * loaded_, so later loads share one object; the library does the same for resources. AsyncLoad
 * wraps either kind of work in a function that runs only when Result is called, while its progress
 * merely counts frames.
 */
#include "platform/files/assets.h"

#include <stb_image.h>

#include <sstream>

#include "core/containers/list.h"
#include "platform/files/files.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/runtime.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"

namespace Brask::Engine {
namespace {

std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

Handle<Object> Decode(const std::string& entry, std::string bytes) {
  constexpr std::string_view kRecipeMark = "recipe ";
  // The mark is tested before the extension, so an entry with any name can hold a recipe, whose
  // name ends at the first line break.
  if (bytes.starts_with(kRecipeMark)) return Assets().Build(FirstLine(bytes.substr(kRecipeMark.size())));
  if (entry == "AssetBundleManifest") return Create<BundleManifest>(bytes);
  if (entry.ends_with(".shader")) return Create<Shader>(FirstLine(bytes));
  if (entry.ends_with(".png") || entry.ends_with(".jpg")) return DecodeTexture(bytes);
  if (entry.ends_with(".ogg")) return Create<AudioClip>(std::move(bytes));
  return Create<TextAsset>(std::move(bytes));
}

}  // namespace

BundleManifest::BundleManifest(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string bundle;
    words >> bundle;
    // A line "ui fonts shared" makes ui depend on both others. A bundle without dependencies gets
    // no entry, which AllDependencies allows for.
    for (std::string dependency; words >> dependency;) direct_[bundle].push_back(dependency);
  }
}

std::vector<std::string> BundleManifest::AllDependencies(const std::string& bundle) const {
  std::vector<std::string> found{bundle};
  // The list grows while it is walked, hence the index instead of an iterator. Skipping names
  // already found ends cycles: if a needs b, and b needs c and a, the result for a is b, c.
  for (size_t next = 0; next < found.size(); ++next) {
    const auto direct = direct_.find(found[next]);
    if (direct == direct_.end()) continue;
    for (const std::string& dependency : direct->second) {
      if (!Contains(found, dependency)) found.push_back(dependency);
    }
  }
  // The first element is the bundle asked about, not a dependency.
  return {found.begin() + 1, found.end()};
}

Ptr<Object> DecodeTexture(const std::string& bytes) {
  constexpr int kChannels = 4;
  int width = 0;
  int height = 0;
  int channelsInFile = 0;
  // The decoder is asked for four channels whatever the file holds, so the loop below can step by
  // a fixed size. The pointer frees the pixels on every way out.
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), Count(bytes), &width, &height,
                            &channelsInFile, kChannels),
      stbi_image_free);
  if (!pixels) return nullptr;
  Texture& texture = Create<Texture>(width, height);
  const stbi_uc* pixel = pixels.get();
  // The decoder delivers the top row first, so it goes to the highest y and row 0 ends up at the
  // bottom.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x, pixel += kChannels)
      texture.SetPixel(x, y, {pixel[0], pixel[1], pixel[2], pixel[3]});
  }
  return &texture;
}

Handle<Object> AssetLibrary::Build(const std::string& name) const {
  const auto recipe = recipes_.find(name);
  // Calls a copy of the recipe, so the function stays alive even if running it replaces its own
  // entry.
  return recipe == recipes_.end() || !recipe->second ? nullptr : Recipe(recipe->second)();
}

Handle<Object> AssetLibrary::LoadResource(const std::string& name) {
  Handle<Object>& resource = resources_[name];
  // A failed build leaves the handle empty, so the next request tries again.
  if (!resource) resource = Build(name);
  return resource;
}

AssetLibrary& Assets() { return State<AssetLibrary>(); }

AsyncLoad::AsyncLoad(std::function<Handle<Object>()> load)
    : load_(std::move(load)), firstFrame_(Time().frameCount()), frames_(Assets().framesPerLoad) {}

float AsyncLoad::progress() const {
  // With 4 frames per load, 3 frames after the start give 0.75. Once the result has been taken, or
  // with no frames to wait, it is 1.
  return load_ && frames_ > 0 ? Clamp01(static_cast<float>(Time().frameCount() - firstFrame_) / frames_) : 1;
}

Handle<Object> AsyncLoad::Result() {
  // The function is cleared before it runs, so it runs at most once even if it throws. Result does
  // not wait for the progress to reach 1.
  if (load_) result_ = std::exchange(load_, nullptr)();
  return result_;
}

Handle<Bundle> Bundle::Open(const std::string& location) {
  try {
    return Create<Bundle>(ZipArchive::FromBytes(ReadLocation(location)));
  } catch (const Error&) {
    return nullptr;
  }
}

std::optional<AsyncLoad> Bundle::OpenAsync(const std::string& location) {
  if (!Assets().asyncOpenAvailable) return std::nullopt;
  return AsyncLoad([location]() -> Handle<Object> { return Open(location); });
}

Handle<Object> Bundle::Load(const std::string& entry, const std::optional<ObjectType>& type) {
  const auto index = archive_.Find(entry);
  if (!index) return nullptr;
  Handle<Object>& object = loaded_[entry];
  try {
    // Decodes only while the slot is empty. An error is logged and leaves it empty, so a later
    // call decodes again.
    if (!object) object = Decode(entry, archive_.Read(*index));
  } catch (const Error& error) {
    LogError("The bundle entry " + entry + " cannot be loaded: " + error.what());
  }
  // Objects that brought no name take the entry's without its extension: "ui/icon.png" becomes
  // "ui/icon".
  if (object && object->name().empty()) object->SetName(entry.substr(0, entry.rfind('.')));
  if (!object || !type || type->Matches(*object)) return object;

  // An image also serves as a sprite.
  const auto texture = object.As<Texture>();
  if (!texture || *type != ObjectType::Of<Sprite>()) return nullptr;
  // The sprite is cached under its own key beside the texture, so repeated requests share it and
  // Unload finds it too.
  Handle<Object>& sprite = loaded_[entry + "/sprite"];
  if (!sprite) sprite = Create<Sprite>(*texture);
  return sprite;
}

AsyncLoad Bundle::LoadAsync(const std::string& entry, const std::optional<ObjectType>& type) {
  // The handle lets the load outlive the bundle: if the bundle is destroyed before Result is
  // called, the result is null.
  return AsyncLoad([bundle = Handle(*this), entry, type] { return bundle ? bundle->Load(entry, type) : nullptr; });
}

std::vector<Handle<Object>> Bundle::LoadAll(const std::optional<ObjectType>& type) {
  std::vector<Handle<Object>> objects;
  for (int32_t index = 0; index < archive_.entryCount(); ++index) {
    // Entries that fail to load or do not match the type are left out, so the list can be shorter
    // than the archive.
    if (const auto object = Load(archive_.NameOf(index), type)) objects.push_back(object);
  }
  return objects;
}

void Bundle::Unload(bool destroyLoadedObjects) {
  for (const auto& [entry, object] : loaded_) {
    if (destroyLoadedObjects && object) DestroyImmediate(*object);
  }
  // Destroying the bundle comes last because the loop above still reads loaded_. Objects that are
  // not destroyed here outlive it.
  DestroyImmediate(*this);
}

}  // namespace Brask::Engine
