/*
 * Turns a method name and loosely typed arguments into a call of a script method.
 * MonoInterp::Invoke finds the name in kMarshallers; the marshaller checks the arguments through
 * Call, copies the values into storage of its own and hands the addresses to Call::Run. That
 * storage must last until Run returns, which is why each marshaller makes the call itself. The
 * interpreter mode at the end is a separate setting that Invoke does not consult.
 */
#include "battle/host/bridge/hot_fix_invoke.h"

#include <array>
#include <atomic>

#include "battle/host/bridge/input_block.h"
#include "battle/host/bridge/script_engine.h"
#include "core/base/base64.h"
#include "core/base/error.h"
#include "core/base/format.h"

namespace Brask {
namespace {

std::atomic<UseInterpType> UseInterpT = UseInterpType::ILRunTime;

// One call on its way out. Its native arguments live only until it returns.
class Call {
 public:
  // `paramsError` is the message for arguments that do not fit the name.
  Call(std::string_view name, const InvokeArgs& args, std::string_view paramsError = {})
      : name_(name), args_(args), paramsError_(paramsError) {}

  // Comes before Arg and Is in a marshaller, since neither compares its index with the count.
  void Expect(size_t count) const {
    if (args_.size() != count) ThrowWrongArguments();
  }

  template <class T>
  bool Is(size_t index) const {
    return std::holds_alternative<T>(args_[index]);
  }

  template <class T>
  const T& Arg(size_t index) const {
    if (!Is<T>(index)) ThrowWrongArguments();
    return std::get<T>(args_[index]);
  }

  // Each entry of native is the address of one argument. The name is held as a std::string because
  // the engine gets a plain C string, which a string_view need not terminate. The result is 0
  // whatever the script does.
  InvokeResult Run(std::vector<void*> native) const {
    const std::array<const char*, 4> classInfo{"GameLogic", "AIScriptBattle", name_.c_str(), nullptr};
    ScriptEngine::ScriptEngine_Invoke(classInfo.data(), static_cast<int32_t>(native.size()), native.data());
    return 0;
  }

 private:
  [[noreturn]] void ThrowWrongArguments() const { throw ArgumentError(std::string(paramsError_)); }

  std::string name_;
  const InvokeArgs& args_;
  std::string_view paramsError_;
};

InvokeResult SendInputMsg(const Call& call) {
  // One block serves all calls and is overwritten by each, so two calls must not overlap.
  static InputBlock monoInterpParams;
  call.Expect(1);
  const auto& msg = call.Arg<InputMsg>(0);
  monoInterpParams.Write(msg);
  int32_t startsBattle = msg._type == InputMsgType::StartBattle ? 1 : 0;
  return call.Run({&monoInterpParams, &startsBattle});
}

InvokeResult SetMonoLogLevel(const Call& call) {
  call.Expect(2);
  int32_t level = call.Arg<int32_t>(0);
  std::string path = call.Arg<std::string>(1);
  return call.Run({&level, path.data()});
}

InvokeResult SetFileContent(const Call& call) {
  call.Expect(2);
  std::string name = call.Arg<std::string>(0);
  // Bytes travel as Base64 text and the flag tells the script to expect that; a string goes as it
  // is with flag 0. Any other type makes Arg throw.
  int32_t isBase64 = call.Is<Bytes>(1) ? 1 : 0;
  std::string content = isBase64 ? ToBase64(call.Arg<Bytes>(1)) : call.Arg<std::string>(1);
  return call.Run({name.data(), content.data(), &isBase64});
}

InvokeResult OnILRuntimeInitFinished(const Call& call) {
  call.Expect(2);
  int32_t timeMs = call.Arg<int32_t>(0);
  uint8_t flag = call.Arg<bool>(1) ? 1 : 0;
  return call.Run({&timeMs, &flag});
}

// Taking the texts by value gives writable buffers that live through the call.
InvokeResult RunWithTwoTexts(const Call& call, std::string first, std::string second) {
  int32_t unusedFlag = 0;
  return call.Run({first.data(), second.data(), &unusedFlag});
}

InvokeResult SetConfigParams(const Call& call) {
  call.Expect(2);
  return RunWithTwoTexts(call, call.Arg<std::string>(0), call.Arg<std::string>(1));
}

InvokeResult SetGridMapFileContent(const Call& call) {
  call.Expect(2);
  return RunWithTwoTexts(call, call.Arg<std::string>(0), ToBase64(call.Arg<Bytes>(1)));
}

// The script receives the address of the pointer and can redirect it to its own text, which is
// copied before returning. If it leaves the pointer alone, the result is empty. The number from
// Run is dropped.
InvokeResult GetText(const Call& call) {
  call.Expect(1);
  const char* text = "";
  call.Run({&text});
  return std::string(text);
}

InvokeResult WithoutArguments(const Call& call) { return call.Run({}); }

struct Marshaller {
  std::string_view name;
  InvokeResult (*marshal)(const Call&);
  std::string_view paramsError;
};

constexpr Marshaller kMarshallers[] = {
    {"SendInputMsg", SendInputMsg, "MonoInterp Invoke SendInputMsg params error"},
    {"SetMonoLogLevel", SetMonoLogLevel, "MonoInterp Invoke SetMonoLogLevel params error"},
    {"SetFileContent", SetFileContent, "MonoInterp Invoke SetFileContent params error"},
    {"OnILRuntimeInitFinished", OnILRuntimeInitFinished, "MonoInterp Invoke OnILRuntimeInitFinished params error"},
    {"SetConfigParams", SetConfigParams, "MonoInterp Invoke SetConfigParams params error"},
    {"SetGridMapFileContent", SetGridMapFileContent, "MonoInterp Invoke SetGridMapFileContent params error"},
    {"GetOutAllAIViewEventSerialize", GetText, "MonoInterp Invoke GetOutAllAIViewEventSerialize params error"},
    {"GetFileList", GetText, "MonoInterp Invoke GetFileList params error"},
    {"GetGridMapList", GetText, "MonoInterp Invoke GetGridMapList params error"},
    {"StaticInit", WithoutArguments, {}},  // Any arguments will do.
    {"Update", WithoutArguments, {}},
};

}  // namespace

InvokeResult MonoInterp::Invoke(std::string_view methodName, const std::optional<InvokeArgs>& args) {
  // Until the engine is initialised every call gives an empty text, even one with an unknown name.
  if (!ScriptEngine::IsInit) return std::string();
  const std::string_view name = methodName == "SetFileByteContent" ? "SetFileContent" : methodName;
  // Without an argument list the table is not consulted, so any name goes through. The temporary
  // list that Call refers to lives until the end of this statement.
  if (!args) return WithoutArguments(Call(name, {}));

  for (const Marshaller& marshaller : kMarshallers) {
    if (marshaller.name == name) return marshaller.marshal(Call(name, *args, marshaller.paramsError));
  }
  throw ArgumentError(Format("MonoInterp Invoke MethodName:{0} error", methodName));
}

UseInterpType HotFixInvoke::GetUseInterpT() { return UseInterpT; }

void HotFixInvoke::SetUseInterpT(UseInterpType mode) { UseInterpT = mode; }

}  // namespace Brask
