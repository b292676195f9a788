// The fixture of tests that need the client's asset manager or its scripts.
#pragma once

#include <map>
#include <string>

#include "client/framework/script/lua_components.h"
#include "platform/files/assets.h"
#include "tests/support/platform/engine_test.h"
#include "tests/support/platform/zip_files.h"

namespace Brask {

// Ship what the test needs, then call StartClient.
class ClientTest : public EngineTest {
 protected:
  // The module "A.B" of the packaged scripts.
  void ShipScript(const std::string& module, const std::string& code) const;
  // An asset in a bundle, made by the recipe when it is loaded: ShipAsset("Hero/knight.prefab", [] { ... }).
  void ShipAsset(const std::string& path, Engine::AssetLibrary::Recipe recipe, const std::string& bundle = "all.ab");
  void ShipBundleDependency(const std::string& bundle, const std::string& dependency);

  // Runs the real start-up and the first frame. Scripts that the test has not shipped are the least that work; their
  // "CreateObject" requires the script path as a module and makes an instance of the table that it returns. Without a
  // language file of its own, "en" has one entry.
  void StartClient();
  // Runs Lua and gives its results as texts, joined with blanks.
  std::string RunLua(const std::string& code) const;
  void SetGlobal(const std::string& name, const auto& value) const {
    LuaManager::Instance()->Env()->globals().Set(name, value);
  }
  // Binds the object to an instance of the table that the code returns.
  LuaSceneComponent& AttachScript(Engine::SceneObject& object, const std::string& code);

 private:
  void WriteBundles() const;

  std::map<std::string, std::string> bundleOfAsset_;
  std::string dependencies_;
  int scriptCount_ = 0;
};

}  // namespace Brask
