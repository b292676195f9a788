/*
 * Implements the battle host's client interface by forwarding to the engine and to HotfixManager,
 * and registers one such client for the running engine.
 */
#include "client/framework/battle_host.h"

#include "battle/host/machine/ai_machine.h"
#include "battle/host/machine/host_client.h"
#include "client/framework/hotfix_manager.h"
#include "client/framework/util/buffer_utils.h"
#include "platform/scene/runtime.h"
#include "platform/system/application.h"
#include "platform/system/log.h"

namespace Brask {
namespace {

// Copies character by character, because the client's file helpers return strings while the host's
// interface takes Bytes.
Bytes ToBytes(const std::string& content) { return {content.begin(), content.end()}; }

class EngineHostClient final : public IHostClient {
 public:
  std::optional<Bytes> LoadFileToBytes(const std::string& path) override {
    const auto content = BufferUtils::LoadFileToBytes(path);
    return content ? std::optional(ToBytes(*content)) : std::nullopt;
  }
  std::string PersistentDataPath() const override { return Engine::Application().persistentDataPath; }
  void ConsoleLog(const std::string& line) override { Engine::LogInfo(line); }
  void ConsoleError(const std::string& line) override { Engine::LogError(line); }

  void LoadDllFile() override { HotfixManager::LoadDllFile(); }
  // HotfixManager gives an empty string both for a missing library and for one already cleared.
  // Either becomes nullopt here, so the host sees one "no library" case.
  std::optional<Bytes> GetDLLBytes() override {
    const std::string library = HotfixManager::GetDLLBytes(0);
    return library.empty() ? std::nullopt : std::optional(ToBytes(library));
  }
  void ClearDllFile() override { HotfixManager::ClearDllFile(); }

  bool IsAndroid() const override { return Engine::Application().platform == Engine::PlatformKind::Android; }
};

}  // namespace

void ConnectBattleHost() {
  AIMachine::SetClient(MakeShared<EngineHostClient>());
  // Ties the registration to the runtime: AIMachine::Reset runs when the engine is torn down.
  Engine::Runtime::Current().AtTearDown(AIMachine::Reset);
}

}  // namespace Brask
