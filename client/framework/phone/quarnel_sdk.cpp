/*
 * Connects the SDK on the Java side with the client in both directions. Outward, Track puts events
 * into a queue per channel, and OnUpdate sends at most one of them per update through the
 * SdkManager; the report methods call the Java objects that Init obtained. Inward, OnMessage takes
 * a callback by name and hands it to the Lua function of the same name in GM.QuarnelSDKCallBack.
 */
#include "client/framework/phone/quarnel_sdk.h"

#include <array>
#include <deque>

#include "client/framework/log/xlog.h"
#include "client/framework/phone/java_callback_manager.h"
#include "client/framework/phone/sdk_manager.h"
#include "client/framework/script/lua_manager.h"
#include "core/containers/list.h"
#include "platform/scene/scene.h"

namespace Brask {
namespace {

using Engine::Java;
using Engine::JavaRef;

// Each name here is also that of a Lua function, so a new callback needs an entry in one of the
// two lists and a function in the scripts.
constexpr std::string_view kAnswersWithText[] = {
    "LoginSuccessCallBack",
    "LoginFailedCallBack",
    "PaySuccessCallBack",
    "PayFailedCallBack",
    "PayCancelCallBack",
    "IncompleteOrderCallBack",
    "KickOutCallBack",
    "SetGameVoiceCallBack",
    "SetProtocolCallBack",
    "ShareSuccessCallBack",
    "ShareFailedCallBack",
    "FCMTokenCallBack",
    "TrackAppReceiveNotificationCallBack",
    "TrackAppOpenNotificationCallBack",
    "TrackAppOpenNotificationPassThroughCallBack",
    "AdvertisingIdCallBack",
    "AppSetIdCallBack",
    "AppsFlyerConversionCallBack",
};

// These come with a code that the scripts do not get.
constexpr std::string_view kAnswersWithoutText[] = {
    "LoginCancelCallBack",     "LogoutSuccessCallBack",
    "ExitSuccessCallBack",     "CancelAuthorizationSuccessCallBack",
    "EnvReadySuccessCallBack", "EnvReadyFailedCallBack",
    "CheckIncompleteCallBack",
};

// The objects are empty until Init has run, and a report made before that is silently dropped.
void CallIfPresent(const JavaRef& object, const char* method, const Engine::JavaArgs& args) {
  if (object) object->Call(method, args);
}

struct TrackingEvent {
  std::string name;
  std::string content;
};

struct TrackingQueues {
  // A queue's index is the number of its ReportChannel, so a new channel needs a larger array as
  // well as a case in Send.
  std::array<std::deque<TrackingEvent>, 4> byChannel;
  // Once set it stays set: nothing in this code clears it.
  bool s_hasCrash = false;
};

// The Bdc channel passes on the content alone, and the event's name is dropped.
void Send(ReportChannel channel, const TrackingEvent& event) {
  SdkManager& sdk = SdkManager::Instance();
  switch (channel) {
    case ReportChannel::Bdc: return sdk.BDCEvent(event.content);
    case ReportChannel::Appfly: return sdk.AppsFlyerEvent(event.name, event.content);
    case ReportChannel::Facebook: return sdk.FacebookEvent(event.name, event.content);
    case ReportChannel::Firebase: return sdk.FirebaseEvent(event.name, event.content);
  }
}

}  // namespace

void QuarnelSDKAndroid::Init() {
  currentActivity = Java().CurrentActivity();
  // The temporary GameCallBack may go at once, as the Java object's callback holds a copy of it.
  currentActivity->Call("InitCallBack", {GameCallBack().ToJavaObject()});
  recordSDKObject = Java().Class(kRecordSdkJavaClass)->CallFor<JavaRef>("getInstance");
}

// Builds the array through Java reflection: {"a", "b"} creates a String array of length 2 and then
// sets elements 0 and 1. An empty list gives an array of length 0.
JavaRef QuarnelSDKAndroid::ToJavaStringArray(const std::vector<std::string>& texts) {
  const JavaRef arrays = Java().Class("java.lang.reflect.Array");
  const JavaRef array = arrays->CallFor<JavaRef>("newInstance", {Java().Class("java.lang.String"), Count(texts)});
  for (int32_t i = 0; i < Count(texts); ++i)
    arrays->Call("set", {array, i, Java().New("java.lang.String", {texts[i]})});
  return array;
}

JavaRef QuarnelSDKAndroid::ToJavaMap(const std::vector<std::pair<std::string, std::string>>& entries) {
  const JavaRef map = Java().New("java.util.HashMap");
  // A repeated key overwrites the earlier entry, so the last pair with that key wins.
  for (const auto& [key, value] : entries) map->Call("put", {key, value});
  return map;
}

void QuarnelSDKAndroid::BdcReport(const std::string& jsonEvent) {
  CallIfPresent(Instance().recordSDKObject, "toRecordActionByJson", {jsonEvent});
}

void QuarnelSDKAndroid::AppflyReport(const std::string& eventName, const std::string& jsonParams) {
  CallIfPresent(Instance().currentActivity, "SendAppsflyerEvent", {eventName, jsonParams});
}

void QuarnelSDKAndroid::FacebookReport(const std::string& eventName, const std::string& jsonParams) {
  CallIfPresent(Instance().currentActivity, "SendFacebookEvent", {eventName, jsonParams});
}

void QuarnelSDKAndroid::FirebaseReport(const std::string& eventName, const std::string& jsonParams) {
  CallIfPresent(Instance().currentActivity, "SendFirebaseEvent", {eventName, jsonParams});
}

// Hands the event to the activity, whereas BdcReport calls the recording SDK's object directly.
void QuarnelSDKAndroid::ReportInMain(const std::string& jsonEvent) {
  CallIfPresent(Instance().currentActivity, "RecordSDKReport", {jsonEvent});
}

// Callbacks can arrive after a scene change, so their receiver has to outlast it.
void QuarnelSDKCallBack::OnCreate() { Engine::Scenes().KeepAcrossLoads(object()); }

Lua::Value QuarnelSDKCallBack::GetSDKCallBack() {
  // Keeps the table once it is found. While the scripts haven't defined it, the value stays empty
  // and the next call looks again.
  if (sdkCallBack) return sdkCallBack;
  const Lua::Value gm = LuaManager::Instance()->GetGlobalLuaTable("GM");
  return sdkCallBack = gm ? gm.Get("QuarnelSDKCallBack") : Lua::Value();
}

void QuarnelSDKCallBack::SendToLua(std::string_view functionName, const std::string& jsonMsg) {
  const Lua::Value table = GetSDKCallBack();
  const Lua::Value function = table ? table.Get(functionName) : Lua::Value();
  if (!function) throw Lua::ScriptError(Format("The scripts have no GM.QuarnelSDKCallBack.{0}", functionName));
  // The table goes in as the first argument, as in a Lua call with a colon, so the function
  // receives it as self.
  function.Call(table, jsonMsg);
}

// Returns false for a name in neither list. "PaySuccessCallBack" passes its argument on, while
// "LoginCancelCallBack" with the argument "3" reaches the scripts with an empty text.
bool QuarnelSDKCallBack::OnMessage(std::string_view method, const std::string& argument) {
  const bool withText = Contains(kAnswersWithText, method);
  if (!withText && !Contains(kAnswersWithoutText, method)) return false;
  SendToLua(method, withText ? argument : "");
  return true;
}

void QuarnelReportRunner::Track(int32_t channel, const std::string& eventName, const std::string& content) {
  auto& queues = Engine::State<TrackingQueues>();
  // With four queues the channels 0 to 3 are accepted, while -1 and 4 are dropped. After a failed
  // send nothing more is queued, since nothing would be taken out again.
  if (queues.s_hasCrash || channel < 0 || channel >= Count(queues.byChannel)) return;
  queues.byChannel[channel].push_back({eventName, content});
}

void QuarnelReportRunner::OnUpdate() {
  auto& queues = Engine::State<TrackingQueues>();
  // Takes the first queue that isn't empty, so lower channels go first. Two events in channel 0
  // and one in channel 2 take three updates, in the order 0, 0, 2.
  const auto queue = std::ranges::find_if(queues.byChannel, [](const auto& events) { return !events.empty(); });
  if (queues.s_hasCrash || queue == queues.byChannel.end()) return;
  // Taken out before it is sent, so an event that fails isn't tried again.
  const TrackingEvent event = std::move(queue->front());
  queue->pop_front();
  try {
    // The distance from the first queue is the channel's number.
    Send(static_cast<ReportChannel>(queue - queues.byChannel.begin()), event);
  } catch (const std::exception& failure) {
    // One failure ends the sending on all channels, and events still waiting stay unsent.
    queues.s_hasCrash = true;
    XLog::LogWarning(std::string("s_hasCrash: ") + failure.what());
  }
}

}  // namespace Brask
