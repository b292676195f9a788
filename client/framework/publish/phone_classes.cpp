/*
 * Gives Lua scripts the phone side of the client: Java calls by name, files, the obb check,
 * platform functions, screenshots and the Java callback manager. For a Java call, the converter
 * turns each script argument into a JavaValue, the helpers gather them into JavaArgs,
 * JavaObject::Call runs the method, and JavaCast turns the result into the type that the published
 * name stands for. PublishPhone is the entry point and calls the two local publishers before it
 * registers the rest.
 */
#include "client/framework/phone/file_utils.h"
#include "client/framework/phone/java_callback_manager.h"
#include "client/framework/phone/obb_guarder.h"
#include "client/framework/phone/platform.h"
#include "client/framework/publish/framework_classes.h"
#include "client/lua/binder.h"

namespace Brask {

// A whole number is a Java int where it fits, and else a long.
template <>
struct Lua::Converter<Engine::JavaValue> {
  // The test goes by the exact Lua type. lua_isnumber and lua_isstring would not do, since they
  // also accept values that Lua can convert, such as the text "12" for a number. Whatever is not a
  // boolean, number or string is left to the JavaRef converter to accept or refuse.
  static bool Matches(lua_State* state, int index) {
    const int type = lua_type(state, index);
    return type == LUA_TBOOLEAN || type == LUA_TNUMBER || type == LUA_TSTRING ||
           Converter<Engine::JavaRef>::Matches(state, index);
  }

  // Each test narrows what the next one sees, so the order matters: after the first three lines
  // only numbers are left, and the last three choose among double, int and long.
  static Engine::JavaValue Get(lua_State* state, int index) {
    if (lua_isboolean(state, index)) return Converter<bool>::Get(state, index);
    // lua_isstring is also true for numbers, so with it the number 5 would reach Java as the text
    // "5".
    if (lua_type(state, index) == LUA_TSTRING) return Converter<std::string>::Get(state, index);
    if (lua_type(state, index) != LUA_TNUMBER) return Converter<Engine::JavaRef>::Get(state, index);
    // Lua keeps integers and floats apart, so 3 goes on to the integer tests, while 3.0 is a float
    // and is passed as a double.
    if (!lua_isinteger(state, index)) return Converter<double>::Get(state, index);
    // 2147483647 is the largest value that is passed as an int; 2147483648 goes on to the next
    // line and becomes a long. Java tells the two apart in a method's signature, so the choice
    // affects which method a call can reach.
    if (Converter<int32_t>::Matches(state, index)) return Converter<int32_t>::Get(state, index);
    return Converter<int64_t>::Get(state, index);
  }
};

namespace {

using Engine::JavaArgs;
using Engine::JavaObject;
using Engine::JavaRef;
using Name = const std::string&;

// The arguments may be left out.
template <class Result>
Result CallWithList(const JavaObject& object, Name name, const std::optional<JavaArgs>& args) {
  // A missing list counts as an empty one, which calls the method without arguments.
  const Engine::JavaValue result = object.Call(name, args.value_or(JavaArgs()));
  // With void as Result this line is compiled out and the value that the call returned is dropped.
  if constexpr (!std::is_void_v<Result>) return Engine::JavaCast<Result>(result);
}

// Packs typed arguments into a JavaArgs in the order given and goes on through CallWithList. Where
// its address is published directly, as for JavaObjectCallLong, the pack is empty, so that script
// method takes only the object and the method name.
template <class Result, class... Args>
Result CallWith(const JavaObject& object, Name name, Args... args) {
  return CallWithList<Result>(object, name, JavaArgs{args...});
}

// QuarnelSDKExtension: any method of a Java class or object, by name.
void PublishJavaCalls(Lua::Binder& binder) {
  // The JavaClassCall and JavaObjectCall names share the same two helpers and differ in the result
  // type and in how arguments are given. Those on CallWithList take an optional list, while the
  // others take fixed arguments or none.
  binder.Class<JavaObject>("Engine.JavaObject")
      .Static("Class", [](Name name) { return Engine::Java().Class(name); })
      .Static("New",
              [](Name name, const std::optional<JavaArgs>& args) {
                return Engine::Java().New(name, args.value_or(JavaArgs()));
              })
      .Method("JavaClassCallStaticObject", &CallWithList<JavaRef>)
      .Method("JavaClassCallVoid", &CallWithList<void>)
      .Method("JavaClassCallStaticString", &CallWithList<std::string>)
      .Method("JavaClassCallStaticBool", &CallWithList<bool>)
      .Method("JavaClassCallStaticLong", &CallWithList<int64_t>)
      .Method("JavaClassCallStaticInt", &CallWithList<int32_t>)
      .Method("JavaClassCallStaticVoid", &CallWithList<void>)
      .Method("JavaObjectToString", [](const JavaObject& object) { return CallWith<std::string>(object, "toString"); })
      .Method("JavaObjectCallLong", &CallWith<int64_t>)
      .Method("JavaObjectCallVoid", &CallWithList<void>)
      .Method("JavaObjectCallBool", &CallWithList<bool>)
      .Method("JavaObjectCallObject", &CallWithList<JavaRef>)
      .Method("JavaObjectCallI_S_I", [](const JavaObject& object, Name name, Name text,
                                        int32_t number) { return CallWith<int32_t>(object, name, text, number); })
      .Method("JavaObjectCallS_S",
              [](const JavaObject& object, Name name, Name text) { return CallWith<std::string>(object, name, text); })
      .Method("JavaObjectCall_S", &CallWith<std::string>)
      .Method("JavaObjectCall_B", &CallWith<bool>)
      .Method("JavaObjectCall_S_I",
              [](const JavaObject& object, Name name, int32_t number) { CallWith<void>(object, name, number); })
      .Method("JavaObjectSetStatic_B", [](JavaObject& object, Name name, bool value) {
        object.GetField(name);
        object.fields[name] = value;
      });
}

void PublishFiles(Lua::Binder& binder) {
  // Instance wraps the address of the shared FileUtils, so scripts work on that object and not on
  // a copy.
  binder.Class<FileUtils>("xFrame.FileUtils")
      .StaticProperty("Instance", [] { return Ptr(&FileUtils::Instance()); })
      .Method("GetFileBytes", &FileUtils::GetFileBytes)
      .Method("FileExists", &FileUtils::FileExists)
      .Method("PathExists", &FileUtils::PathExists)
      .Method("CreateDirectory", &FileUtils::CreateDirectory)
      .Method("DeleteDirectory", &FileUtils::DeleteDirectory);
  binder.Class<ObbGuarder, Engine::Component>("ObbGuarder")
      .Event("onFinish", &ObbGuarder::onFinish)
      .Method("StartCheckObb", &ObbGuarder::StartCheckObb)
      .Method("StartDownloadObbInfo", &ObbGuarder::StartDownloadObbInfo)
      .Method("Restart", &ObbGuarder::Restart);
}

}  // namespace

void PublishPhone(Lua::Binder& binder) {
  PublishJavaCalls(binder);
  PublishFiles(binder);
  // These are published as statics, so scripts need no platform object to call them.
  // ClipboardPaste has its own lambda because its index may be left out, and then counts as 0.
  binder.StaticsOf("xFrame.Platform", &Platform)
      .Static("RestartApplication", &PlatformInternal::RestartApplication)
      .Static("GetSystemAvailableSize", &PlatformInternal::GetSystemAvailableSize)
      .Static("IsDiskFull", &PlatformInternal::IsDiskFull)
      .Static("GetDeviceName", &PlatformInternal::GetDeviceName)
      .Static("Exit", &PlatformInternal::Exit)
      .Static("MoveToBackground", &PlatformInternal::MoveToBackground)
      .Static("ClipboardCopy", &PlatformInternal::ClipboardCopy)
      .Static("ClipboardPaste",
              [](std::optional<int32_t> index) { return Platform().ClipboardPaste(index.value_or(0)); })
      .Static("IsMobilePCDevice", &PlatformInternal::IsMobilePCDevice);
  binder.Class<ScreenshotHandler, Engine::Component>("xFrame.ScreenshotHandler")
      .Method("Screenshot", &ScreenshotHandler::Screenshot);
  // TAG has a getter and a setter, so scripts can change it, while Instance has a getter alone.
  binder.Class<JavaCallbackManager, Engine::Component>("JavaCallbackManager")
      .StaticProperty("Instance", &JavaCallbackManager::Instance)
      .StaticProperty("TAG", &JavaCallbackManager::TAG, &JavaCallbackManager::SetTAG)
      .Method("InsertMessage", &JavaCallbackManager::InsertMessage)
      .Method("InsertGameCallBack", &JavaCallbackManager::InsertGameCallBack)
      .Method("InsertAction", &JavaCallbackManager::InsertAction)
      .Method("RemoveAction", &JavaCallbackManager::RemoveAction);
}

}  // namespace Brask
