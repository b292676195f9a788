/*
 * Publishes the Quarnel SDK to Lua: the manager that takes requests such as login and payment, its
 * two platform classes, the Android bridge with its reports, and the guest account functions.
 * Scripts reach the manager and the bridge through their Instance properties, which hand out
 * pointers to shared objects. Most entries bind a C++ function by its address, so its parameters
 * are also what a script must pass. PublishSdk is the entry point and registers the manager before
 * the Android side.
 */
#include "client/framework/phone/quarnel_sdk.h"
#include "client/framework/phone/sdk_manager.h"
#include "client/framework/publish/framework_classes.h"
#include "client/lua/binder.h"

namespace Brask {
namespace {

void PublishRequests(Lua::Binder& binder) {
  // Instance wraps the address of the shared manager, so all scripts that use it work on one
  // object. The text beside each method is the name that scripts call, so renaming a C++ method
  // must leave that text as it is.
  binder.Class<SdkManager>("QuarnelSDK.SdkManager")
      .StaticProperty("Instance", [] { return Ptr(&SdkManager::Instance()); })
      .Method("Init", &SdkManager::Init)
      .Method("InitMarketSDK", &SdkManager::InitMarketSDK)
      .Method("Login", &SdkManager::Login)
      .Method("Logout", &SdkManager::Logout)
      .Method("Exit", &SdkManager::Exit)
      .Method("CancelAuthorization", &SdkManager::CancelAuthorization)
      .Method("EnterGame", &SdkManager::EnterGame)
      .Method("CreateNewRole", &SdkManager::CreateNewRole)
      .Method("RoleLevelUp", &SdkManager::RoleLevelUp)
      .Method("Pay", &SdkManager::Pay)
      .Method("GetEnvReady", &SdkManager::GetEnvReady)
      .Method("ConsumeOwnedPurchase", &SdkManager::ConsumeOwnedPurchase)
      .Method("GetIncompleteOrder", &SdkManager::GetIncompleteOrder)
      .Method("OpenUrl", &SdkManager::OpenUrl)
      .Method("Share", &SdkManager::Share)
      .Method("RestartGame", &SdkManager::RestartGame)
      .Method("GetInit", &SdkManager::GetInit)
      .Method("GetChannelId", &SdkManager::GetChannelId)
      .Method("GetChannelName", &SdkManager::GetChannelName)
      .Method("GetChannelSdkVersionName", &SdkManager::GetChannelSdkVersionName)
      .Method("GetProjectId", &SdkManager::GetProjectId)
      .Method("CallExtendApi", &SdkManager::CallExtendApi)
      .Method("GetOAID", &SdkManager::GetOAID)
      .Method("GetDeviceId", &SdkManager::GetDeviceId)
      .Method("NotifyKickResult", &SdkManager::NotifyKickResult)
      .Method("SetAppsFlyerToAnalyticsData", &SdkManager::SetAppsFlyerToAnalyticsData)
      .Method("PaySuccessEvent", &SdkManager::PaySuccessEvent)
      .Method("AppsFlyerEvent", &SdkManager::AppsFlyerEvent)
      .Method("FacebookEvent", &SdkManager::FacebookEvent)
      .Method("FirebaseEvent", &SdkManager::FirebaseEvent)
      .Method("BDCEvent", &SdkManager::BDCEvent)
      .Method("CheckDeepLinkValue", &SdkManager::CheckDeepLinkValue)
      .Method("LogoutAndShowLoginView", &SdkManager::LogoutAndShowLoginView)
      .Method("ShowUserCenter", &SdkManager::ShowUserCenter)
      .Method("CleanUserEntities", &SdkManager::CleanUserEntities)
      .Method("GetUserName", &SdkManager::GetUserName)
      .Method("GetUserId", &SdkManager::GetUserId)
      .Method("GetSdkId", &SdkManager::GetSdkId)
      .Method("PostSplashScreenEndSuccess", &SdkManager::PostSplashScreenEndSuccess)
      .Method("ShowScanViewWithExt", &SdkManager::ShowScanViewWithExt)
      .Method("GetProtocolResult", &SdkManager::GetProtocolResult)
      .Method("SetAgreeProtocol", &SdkManager::SetAgreeProtocol)
      .Method("HandleNotificationPush", &SdkManager::HandleNotificationPush)
      .Method("GetAdvertisingId", &SdkManager::GetAdvertisingId)
      .Method("GetAppSetId", &SdkManager::GetAppSetId)
      .Method("GetInstallerPackageName", &SdkManager::GetInstallerPackageName)
      .Method("LaunchDeeplink", &SdkManager::LaunchDeeplink);
  // SdkManager is named as the base, so the methods listed above are not repeated for the platform
  // classes. The constructor returns a new object by value on each call; it does not hand out the
  // shared Instance. The iOS class below is set up in the same way.
  binder.Class<SdkManager_Android, SdkManager>("QuarnelSDK.SdkManager_Android").Constructor([] {
    return SdkManager_Android();
  });
  binder.Class<SdkManager_iOS, SdkManager>("QuarnelSDK.SdkManager_iOS").Constructor([] { return SdkManager_iOS(); });
}

// Keys and values that are not texts are written as Lua's tostring writes them.
Engine::JavaRef TableToJavaMap(const Lua::Value& table) {
  // The entries are collected as pairs of texts because that is the form that ToJavaMap takes. A
  // table with level set to 5 becomes the pair "level" and "5", and a value of true becomes
  // "true". The number key 1 and the text key "1" are different keys in Lua but give the same
  // text, so a table should not hold both. An empty table gives an empty list of entries.
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [key, value] : table.Entries()) entries.emplace_back(key.ToString(), value.ToString());
  return QuarnelSDKAndroid::ToJavaMap(entries);
}

}  // namespace

void PublishSdk(Lua::Binder& binder) {
  PublishRequests(binder);
  // ToJavaMap goes through the local helper because scripts hold a Lua table, while the C++
  // function expects a list of pairs. The other functions are bound directly. currentActivity has
  // only a getter, so scripts can read it but not replace it, and Init is called on the instance,
  // while the reports are statics and need none.
  binder.Class<QuarnelSDKAndroid>("QuarnelSDK.QuarnelSDKAndroid")
      .StaticProperty("Instance", [] { return Ptr(&QuarnelSDKAndroid::Instance()); })
      .Property("currentActivity", [](const QuarnelSDKAndroid& sdk) { return sdk.currentActivity; })
      .Method("Init", &QuarnelSDKAndroid::Init)
      .Static("ToJavaMap", &TableToJavaMap)
      .Static("ToJavaStringArray", &QuarnelSDKAndroid::ToJavaStringArray)
      .Static("BdcReport", &QuarnelSDKAndroid::BdcReport)
      .Static("AppflyReport", &QuarnelSDKAndroid::AppflyReport)
      .Static("FacebookReport", &QuarnelSDKAndroid::FacebookReport)
      .Static("FirebaseReport", &QuarnelSDKAndroid::FirebaseReport)
      .Static("ReportInMain", &QuarnelSDKAndroid::ReportInMain);
  // Published without members: scripts can name the type as a component, but this entry offers
  // them no functions of its own.
  binder.Class<QuarnelSDKCallBack, Engine::Component>("QuarnelSDK.QuarnelSDKCallBack");
  binder.Class<QuarnelReportRunner, Engine::Component>("QuarnelReportRunner")
      .Static("Track", &QuarnelReportRunner::Track);
  // Scripts find the enum under the name of the report runner, although the C++ type is named here
  // without it.
  binder.Enum<ReportChannel>("QuarnelReportRunner.ReportChannel");
  // Only these two functions are published, and as plain statics, so scripts never create a
  // GuestCrypto object.
  binder.Statics("xFrame.GuestCrypto")
      .Static("GetAccountId", &GuestCrypto::GetAccountId)
      .Static("GetAccountToken", &GuestCrypto::GetAccountToken);
}

}  // namespace Brask
