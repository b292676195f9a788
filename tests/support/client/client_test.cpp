/*
 * Puts scripts, assets and bundles into the fixture's data folder and then starts the client on
 * them. Scripts are written as soon as they are shipped. Assets and dependencies are only noted in
 * members, which WriteBundles turns into files when StartClient runs, so they have to be shipped
 * before that.
 */
#include "tests/support/client/client_test.h"

#include "client/framework/asset/asset_files.h"
#include "client/framework/game_starter.h"
#include "client/framework/util/text.h"
#include "core/record/json_format.h"
#include "platform/files/files.h"

namespace Brask {
namespace {

std::string ScriptFile(const std::string& module) { return "data/assets/Lua/" + ReplaceAll(module, ".", "/") + ".lua"; }

}  // namespace

void ClientTest::ShipScript(const std::string& module, const std::string& code) const {
  WriteFile(ScriptFile(module), code);
}

void ClientTest::ShipAsset(const std::string& path, Engine::AssetLibrary::Recipe recipe, const std::string& bundle) {
  Engine::Assets().Define(ToLower(path), std::move(recipe));
  // One bundle is kept for each path, so an asset shipped again moves to the later bundle.
  bundleOfAsset_[ToLower(path)] = bundle;
}

void ClientTest::ShipBundleDependency(const std::string& bundle, const std::string& dependency) {
  dependencies_ += bundle + " " + dependency + "\n";
}

void ClientTest::WriteBundles() const {
  Vessa::AssetManifest manifest;
  std::map<std::string, ZipEntries> bundles;
  for (const auto& [path, bundle] : bundleOfAsset_) {
    // The counts are taken before the pushes below, so they are the indexes of the entries about
    // to be added. The first asset, "hero/knight.prefab", refers to bundle 0 and folder 0 ("hero")
    // under the name "knight.prefab".
    manifest.refs.push_back({Count(manifest.bundles), Count(manifest.dirs), AfterLast(path, '/')});
    manifest.bundles.push_back(bundle);
    manifest.dirs.push_back(path.substr(0, path.rfind('/')));
    bundles[bundle].emplace_back(AfterLast(path, '/'), "recipe " + path);
  }
  bundles[Vessa::AssetConst::AssetBundleManifestFile] = {{"AssetBundleManifest", dependencies_}};
  for (const auto& [bundle, entries] : bundles) WriteZip(root() + "/data/assets/" + bundle, entries);
  WriteFile(std::string("data/assets/") + Vessa::AssetConst::AssetManifestFile, JsonSerialize::Serialize(manifest));
}

void ClientTest::StartClient() {
  const std::pair<const char*, const char*> leastScripts[] = {
      {"Library.LuaInit",
       "function CreateObject(path, object) return setmetatable({object = object}, {__index = require(path)}) end"},
      {"Update.UpdateApp", "return {Run = function() end}"},
  };
  for (const auto& [module, code] : leastScripts) {
    // A script that the test shipped wins over the least one.
    if (!Engine::FileExists(root() + "/" + ScriptFile(module))) ShipScript(module, code);
  }
  // The stored language is read at start-up; a file of it keeps its warnings out of tests that do not ship one.
  if (!Engine::FileExists(root() + "/data/assets/Language/en.txt"))
    WriteFile("data/assets/Language/en.txt", "name=en\n");
  // Has to come before the GameStarter is created, so that the bundles and manifests are there
  // when start-up looks for them.
  WriteBundles();
  Engine::SceneObject::Create("GameStarter").AddComponent<GameStarter>();
  Step();
}

std::string ClientTest::RunLua(const std::string& code) const {
  std::string results;
  const char* separator = "";
  // The exchange gives the empty separator once and a blank from then on, so the results 1 and 2
  // become "1 2".
  for (const Lua::Value& value : LuaManager::Instance()->DoString(code))
    results += std::exchange(separator, " ") + value.ToString();
  return results;
}

LuaSceneComponent& ClientTest::AttachScript(Engine::SceneObject& object, const std::string& code) {
  // The count goes up first, so the modules are Attached1, Attached2 and so on, and no script
  // overwrites an earlier one.
  const std::string module = Format("Attached{0}", ++scriptCount_);
  ShipScript(module, code);
  return object.AddComponent<LuaSceneComponent>(
      [&](LuaSceneComponent& component) { component.m_LuaFilePath = module; });
}

}  // namespace Brask
