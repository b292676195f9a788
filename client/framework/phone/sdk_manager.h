// Requests to the maker's platform SDK: login, payment, sharing, event reports and identifiers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/phone/java_bridge.h"

namespace Brask {

// The base ignores every request; a variant overrides those that its SDK has.
class SdkManager {
 public:
  using Text = const std::string&;

  virtual ~SdkManager() = default;

  // The Android variant, wherever the client runs.
  static SdkManager& Instance();

  // Instance calls this from the constructor of a class derived from the Android variant, so an
  // override in that variant is already in effect when it runs.
  virtual void Init() {}
  virtual void InitMarketSDK() {}
  virtual void Login() {}
  virtual void Logout() {}
  virtual void Exit() {}
  virtual void CancelAuthorization() {}
  virtual void EnterGame(Text roleId, Text roleName, Text serverName, Text roleLevel, Text channelUserId,
                         Text gameUserId, Text serverId, Text vipLevel, Text diamond, Text gold2) {}
  virtual void CreateNewRole(Text roleId, Text roleName, Text serverName, Text roleLevel, Text channelUserId,
                             Text gameUserId, Text serverId, Text vipLevel, Text diamond, Text gold2) {}
  virtual void RoleLevelUp(Text roleLevel, Text vipLevel, Text diamond, Text gold2) {}
  virtual void Pay(Text cpOrderId, Text goodsId, Text extraParams, Text roleId) {}
  virtual void GetEnvReady() {}
  virtual void ConsumeOwnedPurchase(Text purchaseToken) {}
  virtual void GetIncompleteOrder(int32_t priceType) {}
  virtual void OpenUrl(Text url) {}
  virtual void Share(Text title, Text text, Text url, Text imagePath, bool hasUi, int32_t shareType) {}
  virtual void RestartGame() {}
  // The Java variants ask this before each gated request, so a variant that kept this answer would
  // send none of them.
  virtual bool GetInit() { return false; }
  // The base answers 0, while the Android variant answers -1 until its SDK is initialised.
  virtual int32_t GetChannelId() { return 0; }
  virtual std::string GetChannelName() { return ""; }
  virtual std::string GetChannelSdkVersionName() { return ""; }
  virtual std::string GetProjectId() { return ""; }
  virtual void CallExtendApi() {}
  virtual void GetOAID() {}
  virtual std::string GetDeviceId() { return ""; }
  virtual void NotifyKickResult(bool result) {}
  virtual void SetAppsFlyerToAnalyticsData(Text distinct_id, Text account_id) {}
  virtual void PaySuccessEvent(Text orderId, Text amount, Text currency) {}
  virtual void AppsFlyerEvent(Text eventName, Text extraParams) {}
  virtual void FacebookEvent(Text eventName, Text extraParams) {}
  virtual void FirebaseEvent(Text eventName, Text extraParams) {}
  virtual void BDCEvent(Text jsonEvent) {}
  virtual std::string CheckDeepLinkValue() { return ""; }
  virtual void LogoutAndShowLoginView() {}
  virtual void ShowUserCenter() {}
  virtual void CleanUserEntities() {}
  virtual std::string GetUserName() { return ""; }
  virtual std::string GetUserId() { return ""; }
  virtual std::string GetSdkId() { return ""; }
  virtual void PostSplashScreenEndSuccess() {}
  virtual void ShowScanViewWithExt(Text exit) {}
  virtual std::string GetProtocolResult() { return ""; }
  virtual void SetAgreeProtocol() {}
  virtual void HandleNotificationPush() {}
  virtual void GetAdvertisingId() {}
  virtual void GetAppSetId() {}
  // No value means that the variant cannot answer at all, which differs from an empty text.
  virtual std::optional<std::string> GetInstallerPackageName(Text packageName) { return std::nullopt; }
  virtual void LaunchDeeplink(Text deeplink, Text packageName) {}

  bool init = false;  // The SDK has reported that it is initialised.
};

// Inherits the base unchanged: requests do nothing, GetInit stays false, and the installer's name
// has no value.
class SdkManager_iOS : public SdkManager {};

// The Java class is looked up by this text, so it must match the full class name, package
// included.
inline constexpr const char* kRecordSdkJavaClass = "com.tessaro.recordsdk.RecordSDK";

// What the two variants with a Java side share. Requests go to the activity and, unless said otherwise, are dropped
// while the SDK is not initialised.
class JavaSdkManager : public SdkManager {
 public:
  void Login() override { Request("Login"); }
  void Logout() override { Request("Logout"); }
  void RestartGame() override { Request("RestartGame"); }
  std::string GetDeviceId() override { return Ask("GetDeviceId"); }
  void BDCEvent(Text jsonEvent) override;

 protected:
  // Takes both references once, while the manager is being built. The record SDK comes from the
  // static getInstance of its Java class.
  JavaSdkManager();

  // The method is found by its Java name, so the text must match the Java side exactly and the
  // arguments must follow its parameter order. A dropped request leaves no trace: the caller gets
  // neither an error nor a later retry.
  void Request(const char* method, const Engine::JavaArgs& args = {});
  // An empty text can mean an uninitialised SDK or an empty answer from Java. A caller that must
  // tell the two apart has to ask GetInit first.
  std::string Ask(const char* method, const Engine::JavaArgs& args = {});

  // Receives the gated requests and questions, and also the few calls that skip the gate, among
  // them GetInit's own question.
  Engine::JavaRef mainActivity;
  // Used for BDCEvent, whose readiness is still judged by GetInit and not by this object.
  Engine::JavaRef recordSDK;
};

// The Java names do not always match the C++ ones: InitMarketSDK calls InitConfig, and
// PaySuccessEvent calls SendPaySuccessEvent. Renaming a method here must leave the quoted name
// alone.
class SdkManager_Android : public JavaSdkManager {
 public:
  // These two also go out before the SDK is initialised.
  void InitMarketSDK() override { mainActivity->Call("InitConfig"); }
  void NotifyKickResult(bool result) override { mainActivity->Call("NotifyKickResult", {result}); }

  // A true answer is stored in init, and the short circuit then skips Java for good. While the
  // answer is false each call asks again, so the replies false, false, true cost three crossings
  // and later calls cost none.
  bool GetInit() override { return init = init || mainActivity->CallFor<bool>("GetInit"); }
  void Exit() override { Request("Exit"); }
  void EnterGame(Text roleId, Text roleName, Text serverName, Text roleLevel, Text, Text, Text serverId, Text, Text,
                 Text) override {
    // Five of the ten texts are sent. The server's id moves up to fifth place, directly after the
    // role's level, and the unnamed parameters are dropped.
    Request("EnterGame", {roleId, roleName, serverName, roleLevel, serverId});
  }
  void CreateNewRole(Text roleId, Text roleName, Text serverName, Text roleLevel, Text, Text, Text serverId, Text, Text,
                     Text) override {
    // Sends the same five texts in the same order as EnterGame, under another Java name.
    Request("CreateNewRole", {roleId, roleName, serverName, roleLevel, serverId});
  }
  void RoleLevelUp(Text roleLevel, Text, Text, Text) override { Request("RoleLevelUp", {roleLevel}); }
  void Pay(Text cpOrderId, Text goodsId, Text extraParams, Text) override {
    // The role's id is left out, so the Java side gets three texts.
    Request("Pay", {cpOrderId, goodsId, extraParams});
  }
  void OpenUrl(Text url) override { Request("OpenUrl", {url}); }
  void Share(Text title, Text text, Text url, Text imagePath, bool hasUi, int32_t shareType) override {
    // The flag and the type cross as a boolean and an integer, not as texts, and the order is that
    // of the parameters.
    Request("Share", {title, text, url, imagePath, hasUi, shareType});
  }
  // Ask only returns texts, so the gate is repeated here with -1 as the answer for an
  // uninitialised SDK.
  int32_t GetChannelId() override { return GetInit() ? mainActivity->CallFor<int32_t>("GetChannelId") : -1; }
  std::string GetChannelName() override { return Ask("GetChannelName"); }
  std::string GetChannelSdkVersionName() override { return Ask("GetChannelSdkVersionName"); }
  std::string GetProjectId() override { return Ask("GetProjectId"); }
  void CallExtendApi() override { Request("CallExtendApi"); }
  void GetOAID() override { Request("GetOAID"); }
  void SetAppsFlyerToAnalyticsData(Text distinct_id, Text account_id) override {
    // The Java name says Appfly where the C++ name says AppsFlyer. The quoted spelling is the
    // lookup key, so changing it on one side alone would break the call.
    Request("SetAppflyToAnalyticsData", {distinct_id, account_id});
  }
  // The amount is a decimal number with a point; anything else raises an ArgumentError.
  void PaySuccessEvent(Text orderId, Text amount, Text currency) override;
  void AppsFlyerEvent(Text eventName, Text extraParams) override {
    Request("SendAppsflyerEvent", {eventName, extraParams});
  }
  void FacebookEvent(Text eventName, Text extraParams) override {
    Request("SendFacebookEvent", {eventName, extraParams});
  }
  void FirebaseEvent(Text eventName, Text extraParams) override {
    Request("SendFirebaseEvent", {eventName, extraParams});
  }
  std::string CheckDeepLinkValue() override { return Ask("CheckDeepLinkValue"); }
  void HandleNotificationPush() override { Request("HandleNotificationPush"); }
  void GetAdvertisingId() override { Request("GetAdvertisingId"); }
  void GetAppSetId() override { Request("GetAppSetId"); }
  std::optional<std::string> GetInstallerPackageName(Text packageName) override {
    // The text is wrapped in an optional that always holds a value: before initialisation the
    // result is an empty text, not nullopt.
    return Ask("GetInstallerPackageName", {packageName});
  }
  void LaunchDeeplink(Text deeplink, Text packageName) override { Request("LaunchDeeplink", {deeplink, packageName}); }
};

// The second store's SDK, which is always ready.
class SdkManager_HuaWei : public JavaSdkManager {
 public:
  // Gated requests therefore always go out. The init field is not set by this, so readiness must
  // be asked through GetInit and not read from the field.
  bool GetInit() override { return true; }
  void CancelAuthorization() override { Request("CancelAuthorization"); }
  void GetEnvReady() override { Request("GetEnvReady"); }
  // A fixed number goes third, where the Android variant sends extraParams as a text, so the two
  // Java methods are called with different argument types. The extra parameters and the role's id
  // are dropped.
  void Pay(Text cpOrderId, Text goodsId, Text, Text) override { Request("Pay", {cpOrderId, goodsId, 0}); }
  void ConsumeOwnedPurchase(Text purchaseToken) override { Request("ConsumeOwnedPurchase", {purchaseToken}); }
  void GetIncompleteOrder(int32_t priceType) override { Request("GetIncompleteOrder", {priceType}); }
};

// The account and login token of a guest.
namespace GuestCrypto {

// The same device always gets the same account: "abc" gives "abc@Guest". GetDeviceId of the Java
// variants answers with an empty text while GetInit is false, which would give just "@Guest", so
// the id has to be read after initialisation.
inline std::string GetAccountId(const std::string& deviceId) { return deviceId + "@Guest"; }
// Raises a StateError while the client's settings hold no guest salt.
std::string GetAccountToken(const std::string& accountId);

}  // namespace GuestCrypto
}  // namespace Brask
