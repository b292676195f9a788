/*
 * Drives a battle runner through one interface, either by direct calls to a runner held in the
 * link or by named calls into the script engine. Both links take the same arguments and hand back
 * decoded lists and events, so the caller need not know which it has. In the external case a
 * result comes back as text, which Fetch turns into a payload and the serializer into records.
 */
#include "battle/host/machine/runner_link.h"

#include "battle/host/bridge/hot_fix_invoke.h"
#include "battle/host/bridge/script_engine.h"
#include "battle/host/runner/script_battle.h"
#include "core/base/base64.h"
#include "core/record/serialize.h"

namespace Brask {
namespace {

// Calls written with `AIScriptBattle::` are static and act on the class, while the others act on
// runner_. A setting made through a static call is therefore not tied to this link's own runner.
class BuiltInLink final : public IRunnerLink {
 public:
  bool Start() override { return true; }
  std::vector<std::string> GetFileList() override { return AIScriptBattle::GetFileList(); }
  // The log path is dropped here. Only the external runner receives one.
  void SetLogLevel(int32_t logLevel, const std::string&) override { AIScriptBattle::SetLogLevel(logLevel); }
  void SetFileByteContent(const std::string& fileName, Bytes content) override {
    AIScriptBattle::SetFileByteContent(fileName, std::move(content));
  }
  void StaticInit() override { AIScriptBattle::StaticInit(); }
  void SetConfigParams(const std::string& key, const std::string& value) override {
    runner_.SetConfigParams(key, value);
  }
  std::vector<std::string> GetGridMapList() override { return AIScriptBattle::GetGridMapList(); }
  void SetGridMapFileContent(const std::string& fileName, Bytes content) override {
    runner_.SetGridMapFileContent(fileName, std::move(content));
  }
  void OnILRuntimeInitFinished() override { runner_.OnILRuntimeInitFinished(0, /*needStackOverflowProtect=*/false); }
  void SendInputMsg(InputMsg msg) override { runner_.SendInputMsg(std::move(msg)); }
  void Update() override { runner_.Update(); }
  std::vector<AVE_JsonIO> GetOutAllAIViewEvent() override { return runner_.GetOutAllAIViewEvent(); }
  Ptr<AIScriptBattle> BuiltInRunner() override { return &runner_; }

 private:
  // Held by value, so the pointer from BuiltInRunner is valid only as long as the link.
  AIScriptBattle runner_;
};

// The form is told from the text and not from the serializer's switch, which the scripts may flip during a call.
Payload Fetch(const InvokeMethod& getter) {
  // std::get throws std::bad_variant_access when the call yields something other than a string.
  auto text = std::get<std::string>(HotFixInvoke::Invoke(getter, InvokeArgs{std::string()}));
  // The brace is not in the Base64 alphabet, so the first character settles the form:
  // `{"list":[]}` is kept as JSON text, while `CgNh` is decoded to bytes.
  if (text.starts_with('{')) return text;
  return FromBase64(text);
}

std::vector<std::string> FetchList(const InvokeMethod& getter) {
  return SerializeObj::DeSerialize<IListString>(Fetch(getter)).list;
}

template <class Batch>
std::vector<AVE_JsonIO> DecodeEvents(const Payload& payload) {
  // A batch that cannot be converted gives an empty list, the same as a frame without events.
  return SerializeObj::DeSerialize<Batch>(payload).ToIAIViewEventArray().value_or(IAIViewEventArray{}).events;
}

// Keeps no state of its own: each call goes to the process-wide ScriptEngine or HotFixInvoke,
// which is why two such links would disturb each other.
class ExternalLink final : public IRunnerLink {
 public:
  // Runs even when Start returned false, so the engine is closed and reloaded in that case too.
  ~ExternalLink() override {
    ScriptEngine::ScriptEngine_Close();
    ScriptEngine::ScriptEngine_ReloadMono();
  }

  bool Start() override {
    ScriptEngine::ScriptEngine_Init();
    return ScriptEngine::IsInit;
  }
  std::vector<std::string> GetFileList() override { return FetchList(HotFixInvoke::_MGetFileList); }
  void SetLogLevel(int32_t logLevel, const std::string& logPath) override {
    HotFixInvoke::Invoke(HotFixInvoke::_MSetMonoLogLevel, InvokeArgs{logLevel, logPath});
  }
  void SetFileByteContent(const std::string& fileName, Bytes content) override {
    HotFixInvoke::Invoke(HotFixInvoke::_MSetFileByteContent, InvokeArgs{fileName, std::move(content)});
  }
  void StaticInit() override { HotFixInvoke::Invoke(HotFixInvoke::_MStaticInit); }
  void SetConfigParams(const std::string& key, const std::string& value) override {
    HotFixInvoke::Invoke(HotFixInvoke::_MSetConfigParams, InvokeArgs{key, value});
  }
  std::vector<std::string> GetGridMapList() override { return FetchList(HotFixInvoke::_MGetGridMapList); }
  void SetGridMapFileContent(const std::string& fileName, Bytes content) override {
    HotFixInvoke::Invoke(HotFixInvoke::_MSetGridMapFileContent, InvokeArgs{fileName, std::move(content)});
  }
  void OnILRuntimeInitFinished() override {
    HotFixInvoke::Invoke(HotFixInvoke::_MOnILRuntimeInitFinished, InvokeArgs{0, /*needStackOverflowProtect=*/true});
  }
  void SendInputMsg(InputMsg msg) override {
    HotFixInvoke::Invoke(HotFixInvoke::_MSendInputMsg, InvokeArgs{std::move(msg)});
  }
  void Update() override { HotFixInvoke::Invoke(HotFixInvoke::_MUpdate); }
  std::vector<AVE_JsonIO> GetOutAllAIViewEvent() override {
    // The alternative that Fetch chose also selects the batch type, because events are wrapped
    // differently in the wire form and in JSON.
    const Payload batch = Fetch(HotFixInvoke::_MGetOutAllAIViewEventSerialize);
    return std::holds_alternative<Bytes>(batch) ? DecodeEvents<IAIViewEventArray_Bytes>(batch)
                                                : DecodeEvents<IAIViewEventArray_String>(batch);
  }
  // Callers that need direct access to the runner must handle this null, as AIMachine::Simulate
  // does.
  Ptr<AIScriptBattle> BuiltInRunner() override { return nullptr; }
};

}  // namespace

std::unique_ptr<IRunnerLink> MakeBuiltInLink() { return std::make_unique<BuiltInLink>(); }

std::unique_ptr<IRunnerLink> MakeExternalLink() { return std::make_unique<ExternalLink>(); }

}  // namespace Brask
