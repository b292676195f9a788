/*
 * Fills a JavaBridge with classes and objects whose methods give fixed answers or use the
 * application's state. InstallSimulatedPhone builds the activity first, then the system,
 * collection and game classes. Answer serves where the result is settled beforehand, Define where
 * it must be worked out at the call. Methods that work on their own object hold a plain reference
 * to it, since a JavaRef kept in the object's own method table would keep it alive forever.
 */
#include "platform/phone/simulated_phone.h"

#include <unistd.h>

#include <filesystem>

#include "core/base/format.h"
#include "platform/phone/java_bridge.h"
#include "platform/system/application.h"

namespace Brask::Engine {
namespace {

using namespace std::string_literals;

// The name also serves as the result of toString, so it is moved only in that last use.
JavaRef NewObject(std::string name, std::initializer_list<const char*> voidMethods = {}) {
  auto object = MakeShared<JavaObject>(name);
  for (const char* method : voidMethods) object->Answer(method);
  object->Answer("toString", std::move(name));
  return object;
}

// With an error code, space does not throw; a path that cannot be examined counts as 0 bytes free.
// The cast picks the int64_t alternative of JavaValue.
JavaValue FreeSpace(const JavaArgs&) {
  std::error_code error;
  const auto space = std::filesystem::space(Application().persistentDataPath, error);
  return error ? int64_t{0} : static_cast<int64_t>(space.available);
}

void InstallSdk(JavaObject& activity) {
  for (const char* request : {"InitConfig",
                              "Login",
                              "Logout",
                              "Exit",
                              "CancelAuthorization",
                              "EnterGame",
                              "CreateNewRole",
                              "RoleLevelUp",
                              "Pay",
                              "GetEnvReady",
                              "ConsumeOwnedPurchase",
                              "GetIncompleteOrder",
                              "OpenUrl",
                              "Share",
                              "RestartGame",
                              "CallExtendApi",
                              "GetOAID",
                              "NotifyKickResult",
                              "SetAppflyToAnalyticsData",
                              "SendPaySuccessEvent",
                              "SendAppsflyerEvent",
                              "SendFacebookEvent",
                              "SendFirebaseEvent",
                              "HandleNotificationPush",
                              "GetAdvertisingId",
                              "GetAppSetId",
                              "LaunchDeeplink",
                              "RecordSDKReport"}) {
    // With no result given, Answer yields null, so a request returns at once and nothing follows.
    activity.Answer(request);
  }
  for (const char* getter : {"GetChannelName", "GetChannelSdkVersionName", "GetProjectId", "CheckDeepLinkValue",
                             "GetInstallerPackageName"}) {
    activity.Answer(getter, ""s);
  }
  activity.Answer("GetInit", true);
  // Stored as an int32_t, so CallFor<int64_t> raises a JavaError; JavaCast does not convert
  // between numbers.
  activity.Answer("GetChannelId", 0);
  activity.Define("GetDeviceId", [](const JavaArgs&) { return Device().uniqueId; });
  activity.Define("InitCallBack", [&activity](const JavaArgs& args) {
    activity.fields["callBack"] = At(args, 0);
    return JavaValue();
  });
}

JavaRef NewActivity() {
  const JavaRef launchIntent = NewObject("launchIntent");
  launchIntent->Answer("getComponent", NewObject("component"));
  const JavaRef packageManager = NewObject("packageManager");
  // Any package name gets this same intent, whose component is not null, so a restart can go on
  // through makeRestartActivityTask and startActivity.
  packageManager->Answer("getLaunchIntentForPackage", launchIntent);
  packageManager->Answer("hasSystemFeature", false);

  const JavaRef activity = NewObject("activity", {"finish", "startActivity"});
  activity->Answer("getPackageManager", packageManager);
  activity->Answer("getPackageName", "brask"s);
  activity->Answer("moveTaskToBack", true);
  activity->Define("getDeviceInfo", [](const JavaArgs&) { return Device().model; });
  activity->Define("GetSystemAvailSize", FreeSpace);
  activity->Answer("GetSDCardAvailSize", int64_t{0});
  activity->Define("ClipboardPaste", [](const JavaArgs&) { return Application().clipboard; });
  activity->Define("ClipboardCopy", [](const JavaArgs& args) {
    Application().clipboard = JavaCast<std::string>(At(args, 0));
    return JavaValue();
  });
  InstallSdk(*activity);
  return activity;
}

void InstallSystem(JavaBridge& java) {
  const JavaRef dataDirectory = NewObject("dataDirectory");
  dataDirectory->Define("getUsableSpace", FreeSpace);
  java.DefineClass("android.os.Environment")->Answer("getDataDirectory", dataDirectory);
  java.DefineClass("android.content.Intent")
      ->Answer("makeRestartActivityTask", NewObject("restartIntent", {"setFlags"}));

  // Unlike the real calls, these return, so the code after them still runs. The process id given
  // to killProcess is ignored.
  const auto quit = [](const JavaArgs&) {
    Application().Quit();
    return JavaValue();
  };
  const JavaRef process = java.DefineClass("android.os.Process");
  process->Answer("myPid", int32_t{getpid()});
  process->Define("killProcess", quit);
  java.DefineClass("java.lang.System")->Define("exit", quit);
}

void InstallCollections(JavaBridge& java) {
  // New requires a JavaRef from the constructor, so a Java string is an object whose name and
  // toString are the text, not a std::string.
  java.DefineClass("java.lang.String")->Define(kJavaConstructor, [](const JavaArgs& args) {
    return NewObject(JavaCast<std::string>(At(args, 0)));
  });

  const JavaRef array = java.DefineClass("java.lang.reflect.Array");
  array->Define("newInstance", [](const JavaArgs&) { return NewObject("array"); });
  array->Define("set", [](const JavaArgs& args) {
    // Setting index 2 stores the value under "2". newInstance ignores type and length, so an index
    // is not checked against a size, and the keys sort as text: "10" comes before "2".
    JavaCast<JavaRef>(At(args, 0))->fields[Format("{0}", JavaCast<int32_t>(At(args, 1)))] = At(args, 2);
    return JavaValue();
  });

  java.DefineClass("java.util.HashMap")->Define(kJavaConstructor, [](const JavaArgs&) {
    const JavaRef map = NewObject("map");
    map->Define("put", [&entries = map->fields](const JavaArgs& args) {
      // Gives the earlier value, as HashMap does: the first put of a key returns null, and a
      // second returns what the first stored.
      return std::exchange(entries[JavaCast<std::string>(At(args, 0))], At(args, 1));
    });
    return map;
  });
}

void InstallGameClasses(JavaBridge& java) {
  java.DefineClass("com.vostra.assetutils.AssetUtils")->Answer("SetActivity");
  java.DefineClass("com.tessaro.recordsdk.RecordSDK")
      ->Answer("getInstance", NewObject("recordSdk", {"toRecordActionByJson"}));

  const JavaRef foundation = NewObject("foundation", {"init", "restartApplication"});
  foundation->Define("getObbDirectory", [](const JavaArgs&) { return Application().persistentDataPath + "/obb"; });
  java.DefineClass("com.game.common.GlobalFundation")->Answer("getInstance", foundation);

  const JavaRef crashHandler = NewObject("crashHandler", {"setUserId"});
  crashHandler->Answer("getServerUrl", ""s);
  // Replaces the answer of getServerUrl, so a later get gives the value last set. getInstance
  // shares this one handler among its callers.
  crashHandler->Define("setServerUrl", [&handler = *crashHandler](const JavaArgs& args) {
    handler.Answer("getServerUrl", At(args, 0));
    return JavaValue();
  });
  java.DefineClass("com.morvane.tallowick.th.CrashHandler")->Answer("getInstance", crashHandler);
}

}  // namespace

// JavaBridge's constructor runs this, so the installers work on the bridge handed in and only
// define; a Call would go through Java() while the bridge is still being built.
void InstallSimulatedPhone(JavaBridge& java) {
  java.DefineClass(kPlayerJavaClass)->fields["currentActivity"] = NewActivity();
  InstallSystem(java);
  InstallCollections(java);
  InstallGameClasses(java);
}

}  // namespace Brask::Engine
