// The rest of the SDK bridge: the way back from the Java side, direct reports, and the queue of tracking events.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "client/framework/util/singleton.h"
#include "client/lua/value.h"
#include "core/record/named_enum.h"
#include "platform/phone/java_bridge.h"
#include "platform/scene/component.h"

namespace Brask {

class QuarnelSDKAndroid : public Singleton<QuarnelSDKAndroid> {
 public:
  // Registers a further GameCallBack with the activity each time.
  void Init();

  static Engine::JavaRef ToJavaStringArray(const std::vector<std::string>& texts);
  static Engine::JavaRef ToJavaMap(const std::vector<std::pair<std::string, std::string>>& entries);

  // These do nothing before Init, and do not ask whether the SDK is initialised.
  static void BdcReport(const std::string& jsonEvent);
  static void AppflyReport(const std::string& eventName, const std::string& jsonParams);
  static void FacebookReport(const std::string& eventName, const std::string& jsonParams);
  static void FirebaseReport(const std::string& eventName, const std::string& jsonParams);
  static void ReportInMain(const std::string& jsonEvent);

  Engine::JavaRef currentActivity;
  Engine::JavaRef recordSDKObject;
};

// The name of the scene object to which the Java side sends the SDK's answers.
inline constexpr const char* kSdkCallBackObjectName = "QuarnelSDKCallBack";

// Passes each answer, sent as a message of its name, to the function of that name in the scripts' table
// GM.QuarnelSDKCallBack.
class QuarnelSDKCallBack : public Engine::Component {
 public:
  // Looked up until it is found, and then kept.
  Lua::Value GetSDKCallBack();
  void SendToLua(std::string_view functionName, const std::string& jsonMsg);
  bool OnMessage(std::string_view method, const std::string& argument) override;

 protected:
  void OnCreate() override;

 private:
  Lua::Value sdkCallBack;
};

BRASK_ENUM(ReportChannel, Bdc = 0, Appfly = 1, Facebook = 2, Firebase = 3);

// Sends one queued tracking event a frame, from the lowest channel that has one. The first failure ends all
// reporting for the rest of the run.
class QuarnelReportRunner : public Engine::Component {
 public:
  // Works without the component. Bdc ignores the event's name, and an unknown channel is ignored.
  static void Track(int32_t channel, const std::string& eventName, const std::string& content);

 protected:
  void OnUpdate() override;
};

}  // namespace Brask
