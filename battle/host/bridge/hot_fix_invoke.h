// Calling the runner in the external script runtime by the names of its entry points.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/record/battle_traffic.h"

namespace Brask {

// An entry point of the runner.
struct InvokeMethod {
  std::string_view Name;
};

using InvokeArgs = std::vector<std::variant<int32_t, bool, std::string, Bytes, InputMsg>>;

// The text of a getter; otherwise 0.
using InvokeResult = std::variant<int32_t, std::string>;

namespace MonoInterp {

// Turns the call into the runtime's form. While the runtime is down, every call gives the empty text. Throws
// ArgumentError for arguments that do not fit the name. One thread calls at a time.
InvokeResult Invoke(std::string_view methodName, const std::optional<InvokeArgs>& args = std::nullopt);

}  // namespace MonoInterp

namespace HotFixInvoke {

inline constexpr InvokeMethod _MStartNewGameIL{"StartNewGameIL"};
inline constexpr InvokeMethod _MUpdate{"Update"};
inline constexpr InvokeMethod _MSendInputMsg{"SendInputMsg"};
inline constexpr InvokeMethod _MGetOutAllAIViewEvent{"GetOutAllAIViewEvent"};
inline constexpr InvokeMethod _MGetOutAllAIViewEventSerialize{"GetOutAllAIViewEventSerialize"};
inline constexpr InvokeMethod _MStaticInit{"StaticInit"};
inline constexpr InvokeMethod _MGetFileList{"GetFileList"};
inline constexpr InvokeMethod _MSetLogLevel{"SetLogLevel"};
inline constexpr InvokeMethod _MSetMonoLogLevel{"SetMonoLogLevel"};
inline constexpr InvokeMethod _MSetFileByteContent{"SetFileByteContent"};
inline constexpr InvokeMethod _MOnILRuntimeInitFinished{"OnILRuntimeInitFinished"};
inline constexpr InvokeMethod _MSetConfigParams{"SetConfigParams"};
inline constexpr InvokeMethod _MGetGridMapList{"GetGridMapList"};
inline constexpr InvokeMethod _MSetGridMapFileContent{"SetGridMapFileContent"};
inline constexpr InvokeMethod _MTestSerializeTime{"TestSerializeTime"};

// The mode of the bridge. The runtime starts only in the mode `External`.
UseInterpType GetUseInterpT();
void SetUseInterpT(UseInterpType mode);
inline bool IsUseEditorHotfixDll() { return GetUseInterpT() == UseInterpType::ILRunTime; }

inline InvokeResult Invoke(const InvokeMethod& method, const std::optional<InvokeArgs>& args = std::nullopt) {
  return MonoInterp::Invoke(method.Name, args);
}

}  // namespace HotFixInvoke
}  // namespace Brask
