/*
 * Drives the client's phone layer against a scripted Java side, whose activity records the calls
 * made on it and returns the answers a test has set. Requests go from scripts or C++ through the
 * SDK manager to the activity. Answers come back either as messages to a named scene object or
 * through the callback manager, which moves calls from Java threads to the main thread during a
 * step. The fixture clears the recorded calls after the client has started, so a test compares
 * only what it caused itself.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "client/framework/client_settings.h"
#include "client/framework/phone/java_callback_manager.h"
#include "client/framework/phone/platform.h"
#include "client/framework/phone/quarnel_sdk.h"
#include "client/framework/phone/sdk_manager.h"
#include "platform/system/application.h"
#include "tests/support/client/client_test.h"
#include "tests/support/senders.h"

namespace Brask {
namespace {

using Engine::Java;
using Engine::JavaRef;
using Engine::LogLevel;
using testing::ElementsAre;
using testing::HasSubstr;

class PhoneTest : public ClientTest {
 protected:
  PhoneTest() {
    StartClient();
    RunLua("Sdk = Brask.QuarnelSDK.SdkManager.Instance");
    Java().TakeCalls();
  }

  // Member initializers run before the constructor's body, so the activity is fetched before the
  // client starts.
  const JavaRef activity = Java().CurrentActivity();
};

TEST_F(PhoneTest, RequestsWaitForTheSdkAndPassOnlyTheValuesItTakes) {
  activity->Answer("GetInit", false);
  EXPECT_EQ(
      RunLua("Sdk:Login() Sdk:NotifyKickResult(true) return Sdk:GetChannelId(), #Sdk:GetInstallerPackageName('p')"),
      "-1 0");
  // The three GetInit calls belong to Login, GetChannelId and GetInstallerPackageName, which stop
  // at the negative answer; the last two return -1 and an empty text instead. NotifyKickResult
  // goes through without asking.
  EXPECT_THAT(Java().TakeCalls(), ElementsAre("activity.GetInit()", "activity.NotifyKickResult(true)",
                                              "activity.GetInit()", "activity.GetInit()"));

  activity->Answer("GetInit", true);
  RunLua("Sdk:EnterGame('1', '2', '3', '4', '5', '6', '7', '8', '9', '10') Sdk:PaySuccessEvent('o', '1.5', 'EUR')");
  // The price arrives as text and is converted first, so a text that is no number fails before the
  // activity is called. The record below therefore holds a single SendPaySuccessEvent.
  EXPECT_THROW(RunLua("Sdk:PaySuccessEvent('o', 'much', 'EUR')"), Lua::ScriptError);
  SdkManager_HuaWei().Pay("order", "goods", "extra", "role");
  // GetInit appears once: after a positive answer the later requests no longer ask. Of the ten
  // values given to EnterGame, only the first four and the seventh are passed on, and Pay drops
  // its last two.
  EXPECT_THAT(Java().TakeCalls(), ElementsAre("activity.GetInit()", R"(activity.EnterGame("1", "2", "3", "4", "7"))",
                                              R"(activity.SendPaySuccessEvent("o", 1.5d, "EUR"))",
                                              HasSubstr("getInstance"), R"(activity.Pay("order", "goods", 0))"));
}

TEST_F(PhoneTest, AnswersReachTheScriptsTable) {
  Engine::SceneObject::Create(kSdkCallBackObjectName).AddComponent<QuarnelSDKCallBack>();
  RunLua(R"(Heard = ""
    local function hear(self, text) Heard = Heard .. "<" .. text .. ">" end
    GM = {QuarnelSDKCallBack = {LoginSuccessCallBack = hear, LoginCancelCallBack = hear}})");

  // The table has no PayFailedCallBack, so that answer ends in a logged exception, yet the one
  // after it is still delivered. LoginCancelCallBack arrives without the "42", which leaves the
  // empty pair of brackets.
  for (const char* answer : {"LoginSuccessCallBack", "PayFailedCallBack", "LoginCancelCallBack"}) {
    Java().SendMessage(kSdkCallBackObjectName, answer, "42");
  }
  Step();

  EXPECT_EQ(RunLua("return Heard"), "<42><>");
  EXPECT_THAT(TakeLog(LogLevel::Exception), ElementsAre(HasSubstr("PayFailedCallBack")));
}

TEST_F(PhoneTest, CallbacksFromJavaThreadsRunOnTheMainThreadInOrder) {
  EXPECT_EQ(RunLua(R"(
    Brask.QuarnelSDK.QuarnelSDKAndroid.Instance:Init()
    local manager = Brask.JavaCallbackManager.Instance
    Heard = ""
    manager:InsertGameCallBack(7, function() error("broken handler") end)
    return manager:InsertAction(function(args)
      Heard = Heard .. args[1]
      if args[1] == "a" then manager:InsertMessage(101, {"c"}) manager:InsertMessage(101, {"d"}) end
      if args[1] == "c" then manager:RemoveAction(101) end
    end))"),
            "101");
  const JavaRef callback = Engine::JavaCast<JavaRef>(activity->GetField("callBack"));

  // Traced through one step: a is heard and queues c and d behind the waiting b; 7 raises an error
  // that is logged; 8 has no handler and is passed over without an error; b is heard; c is heard
  // and removes the action, so d finds nobody. That gives "abc".
  Java().CallBackFromThread([callback] {
    for (const auto& [id, text] : {std::pair(101, "a"), {7, "x"}, {8, "y"}, {101, "b"}})
      callback->Invoke("callBack", {id, std::string(text)});
  });
  // Joining first puts all four messages in the queue before the step that has to deliver them.
  Java().JoinThreads();
  Step();
  EXPECT_EQ(RunLua("return Heard"), "abc");
  EXPECT_THAT(TakeLog(LogLevel::Error), ElementsAre(HasSubstr("broken handler")));

  // The Java side may still hold the callback after the manager is gone; a late call then ends in
  // a warning.
  Engine::DestroyImmediate(*JavaCallbackManager::Instance());
  callback->Invoke("callBack", {101});
  EXPECT_THAT(TakeLog(LogLevel::Warning), ElementsAre(HasSubstr("No manager")));
}

TEST_F(PhoneTest, CallbacksFromSeveralThreadsAtOnceEachRunOnceOnTheMainThread) {
  constexpr int kSenders = 4;
  constexpr int kEach = 300;
  const auto mainThread = std::this_thread::get_id();
  std::vector<SentItem> heard;
  int offMainThread = 0;
  std::atomic<bool> dispatching = false;
  // The handler changes heard and offMainThread without a lock, which is sound only if it runs on
  // the main thread alone. Only dispatching is read by the senders, hence the atomic.
  const int32_t id = JavaCallbackManager::Instance()->InsertAction([&](const std::vector<std::string>& args) {
    if (std::this_thread::get_id() != mainThread) ++offMainThread;
    heard.emplace_back(std::stoi(args.at(0)), std::stoi(args.at(1)));
    dispatching = true;
  });
  const JavaRef callback = GameCallBack().ToJavaObject();

  // Each sender sends its second half only once the main thread is dispatching, so that both sides run at once.
  for (int sender = 0; sender < kSenders; ++sender) {
    Java().CallBackFromThread([=, &dispatching] {
      // Bounds the wait, so that a manager that never dispatches makes the test fail instead of
      // leaving JoinThreads waiting for ever.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      for (int number = 0; number < kEach; ++number) {
        if (number == kEach / 2) {
          while (!dispatching && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        }
        callback->Invoke("callBack", {id, std::to_string(sender), std::to_string(number)});
      }
    });
  }
  EXPECT_TRUE(StepUntil([&] { return std::ssize(heard) >= kSenders * kEach; }));
  Java().JoinThreads();
  // StepUntil stops as soon as 1200 items are in; one more step lets a message delivered twice
  // show up in heard.
  Step();

  EXPECT_THAT(heard, AllSentOnceInOrder(kSenders, kEach));
  EXPECT_EQ(offMainThread, 0);
}

TEST_F(PhoneTest, TrackingSendsOneEventAFrameUntilTheFirstFailure) {
  SdkManager::Instance().init = true;
  activity->Define("SendFacebookEvent", [](const auto&) -> Engine::JavaValue { throw Engine::JavaError("offline"); });
  // One event leaves per frame, in the order tracked: channel 3 in the first step, then 2, then 1,
  // which throws. Channels 4 and 0 are never sent, although the five further steps leave time for
  // them.
  for (const int channel : {3, 2, 1, 4, 0}) QuarnelReportRunner::Track(channel, "name", "{}");

  Step();
  EXPECT_THAT(Java().TakeCalls(), ElementsAre(R"(recordSdk.toRecordActionByJson("{}"))"));
  StepFrames(5);
  EXPECT_THAT(Java().TakeCalls(), ElementsAre(HasSubstr("SendAppsflyerEvent"), HasSubstr("SendFacebookEvent")));
  EXPECT_THAT(TakeLog(LogLevel::Warning), ElementsAre("s_hasCrash: offline"));
}

TEST_F(PhoneTest, DeviceOperationsGoThroughTheJavaSide) {
  const JavaRef folder = Java().Class("android.os.Environment")->CallFor<JavaRef>("getDataDirectory");
  // 52428800 bytes are exactly 50 MiB: that much free space is still enough, and one byte less
  // counts as full.
  folder->Answer("getUsableSpace", int64_t{52428800});
  EXPECT_FALSE(Platform().IsDiskFull());
  folder->Answer("getUsableSpace", int64_t{52428799});
  EXPECT_TRUE(Platform().IsDiskFull());

  EXPECT_EQ(
      RunLua(
          "local P = Brask.xFrame.Platform P.ClipboardCopy('text') P.RestartApplication() return P.ClipboardPaste()"),
      "text");
  EXPECT_THAT(Java().TakeCalls(),
              testing::IsSupersetOf({"restartIntent.setFlags(65536)", "activity.ClipboardPaste(0)"}));
  // The script above has already called RestartApplication, so this also shows that a restart does
  // not request a quit.
  EXPECT_FALSE(Engine::Application().quitRequested);
  Platform().Exit();
  EXPECT_TRUE(Engine::Application().quitRequested);

  Engine::Screen() = {.width = 8, .height = 4};
  Engine::SceneObject::Create("shot").AddComponent<ScreenshotHandler>().Screenshot();
  Step();
  EXPECT_THAT(ReadFile("persistent/101.png"), testing::StartsWith("\x89PNG"));
}

TEST_F(PhoneTest, ScriptsCallAnyJavaMethodByName) {
  // Each Lua value picks its Java type: 1 stays an int, 1 << 40 does not fit 32 bits and becomes a
  // long, and 0.5 becomes a double. ToJavaMap turns its values into text, so 3 is put as "3".
  RunLua(R"(
    local Android = Brask.QuarnelSDK.QuarnelSDKAndroid
    Android.Instance:Init()
    Activity = Android.Instance.currentActivity
    Activity:JavaObjectCallVoid("Share", {"title", 1, 1 << 40, 0.5, true, Android.ToJavaMap{key = 3}}))");

  EXPECT_THAT(Java().TakeCalls(),
              testing::IsSupersetOf(
                  {R"(map.put("key", "3"))", R"(activity.Share("title", 1, 1099511627776L, 0.5d, true, map))"}));
  EXPECT_THROW(RunLua("Activity:JavaObjectCall_S('GetInit')"), Lua::ScriptError);
  EXPECT_THROW(RunLua("Activity:JavaObjectCallVoid('Unknown')"), Lua::ScriptError);
}

TEST_F(PhoneTest, TheGuestTokenNeedsTheSalt) {
  EXPECT_THROW(GuestCrypto::GetAccountToken("a"), StateError);

  ClientSettings::Current().guestSalt = "bc";

  // The token is the SHA-1 digest, in upper-case hex, of the account followed by the salt, here
  // "a" + "bc".
  EXPECT_EQ(GuestCrypto::GetAccountToken("a"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

}  // namespace
}  // namespace Brask
