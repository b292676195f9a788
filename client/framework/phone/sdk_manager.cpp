/*
 * Carries SDK requests from C++ to Java objects and derives the guest's login token without them.
 * Most calls pass through Request or Ask, which consult GetInit first: until the SDK is ready a
 * request is dropped and a question gets an empty text. BDCEvent is gated the same way but goes to
 * the record SDK, not the activity.
 */
#include "client/framework/phone/sdk_manager.h"

#include "client/framework/client_settings.h"
#include "client/framework/util/hash_helper.h"
#include "client/framework/util/text.h"
#include "core/table/string_utils.h"

namespace Brask {

SdkManager& SdkManager::Instance() {
  struct Started : SdkManager_Android {
    Started() { Init(); }
  };
  return Engine::State<Started>();
}

JavaSdkManager::JavaSdkManager()
    : mainActivity(Engine::Java().CurrentActivity()),
      recordSDK(Engine::Java().Class(kRecordSdkJavaClass)->CallFor<Engine::JavaRef>("getInstance")) {}

void JavaSdkManager::BDCEvent(Text jsonEvent) {
  if (GetInit()) recordSDK->Call("toRecordActionByJson", {jsonEvent});
}

void JavaSdkManager::Request(const char* method, const Engine::JavaArgs& args) {
  if (GetInit()) mainActivity->Call(method, args);
}

std::string JavaSdkManager::Ask(const char* method, const Engine::JavaArgs& args) {
  return GetInit() ? mainActivity->CallFor<std::string>(method, args) : "";
}

void SdkManager_Android::PaySuccessEvent(Text orderId, Text amount, Text currency) {
  if (!GetInit()) return;
  // Java gets a number, so "4.99" crosses as the double 4.99. Before initialisation the method has
  // already returned, and a malformed amount raises nothing.
  const auto number = StringUtils::ParseNumber<double>(amount);
  if (!number) throw ArgumentError("The amount '" + amount + "' is not a number");
  Request("SendPaySuccessEvent", {orderId, *number, currency});
}

std::string GuestCrypto::GetAccountToken(const std::string& accountId) {
  const std::string& salt = ClientSettings::Current().guestSalt;
  if (salt.empty()) throw StateError("The guest salt is not set");
  // The salt follows the account: "d1@Guest" is hashed with the salt directly behind it.
  return ToUpper(HashHelper::HashBytes(accountId + salt, "sha1"));
}

}  // namespace Brask
