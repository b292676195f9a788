// The external script runtime's four functions, served in this process by the program's own runner. The hot-fix
// library is never read or run.
#pragma once

#include <cstdint>

namespace Brask::ScriptRuntime {

enum Code : int32_t { Ok = 0, NoPrivateFolder = 1, NotStarted = 2, UnknownMethod = 3, WrongArgumentCount = 4 };

using LogCallback = void (*)(const char* message, int32_t length);

void InitScriptDelegate(LogCallback callback);

// Drops the runner and its battle.
Code ReloadMono();

// Creates the runner. It fails when `hotfixPath` is no folder.
Code InitMono(const char* hotfixPath, const char* dllName, int32_t monoInterp);

// `classInfo` is the namespace, class and method, then null. A text argument is its NUL-terminated characters, and
// any other the address of its value. The text that a getter leaves in its slot lasts until the next call.
Code RunFunction(const char* const* classInfo, int32_t inLen, void* const* args);

}  // namespace Brask::ScriptRuntime
