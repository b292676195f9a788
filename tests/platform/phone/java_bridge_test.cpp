#include "platform/phone/java_bridge.h"

#include <unistd.h>

#include "platform/scene/scene_object.h"
#include "platform/system/application.h"
#include "tests/support/platform/engine_test.h"

namespace Brask::Engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Collects the arguments of Answer. Returning false for other methods says that the message was
// not taken, which ends in a warning in the log.
struct Listener : Component {
  std::vector<std::string> heard;

  bool OnMessage(std::string_view method, const std::string& argument) override {
    if (method != "Answer") return false;
    heard.push_back(argument);
    return true;
  }
};

using JavaBridgeTest = EngineTest;

TEST_F(JavaBridgeTest, CallsAreRecordedAndAnsweredAsScripted) {
  const JavaRef shop = Java().DefineClass("shop.Till");
  shop->Answer("price", int32_t{12});
  // The return type is spelled out because a body that just throws would be deduced as void.
  shop->Define("refuse", [](const JavaArgs&) -> JavaValue { throw JavaError("declined"); });

  // The C++ type of each argument decides how it is recorded: int64_t gets an L and double a d.
  EXPECT_EQ(shop->CallFor<int32_t>("price", {std::string("apple"), int64_t{3}, 0.5, true, JavaValue{}}), 12);
  EXPECT_THROW(shop->Call("refuse"), JavaError);
  EXPECT_THROW(shop->Call("missing"), JavaError);
  EXPECT_THROW(Java().Class("shop.Nowhere"), JavaError);
  EXPECT_THROW(shop->CallFor<std::string>("price"), JavaError) << "a result of another type";

  // Calls are recorded even when they throw or their result has the wrong type. The failed class
  // lookup is not a call and leaves no entry.
  EXPECT_THAT(Java().TakeCalls(), ElementsAre(R"(shop.Till.price("apple", 3L, 0.5d, true, null))", "shop.Till.refuse()",
                                              "shop.Till.missing()", "shop.Till.price()"));
  EXPECT_THAT(Java().TakeCalls(), testing::IsEmpty());
}

TEST_F(JavaBridgeTest, KillingTheProcessOnlyAsksTheApplicationToQuit) {
  const JavaRef process = Java().Class("android.os.Process");
  process->Call("killProcess", {process->CallFor<int32_t>("myPid")});
  EXPECT_TRUE(Application().quitRequested);
  EXPECT_EQ(process->CallFor<int32_t>("myPid"), getpid()) << "the test process goes on";

  // Cleared so that the check after exit cannot pass on the earlier request.
  Application().quitRequested = false;
  Java().Class("java.lang.System")->Call("exit", {int32_t{0}});
  EXPECT_TRUE(Application().quitRequested);
}

TEST_F(JavaBridgeTest, MessagesFromOtherThreadsReachTheNamedObjectInTheNextFrame) {
  Listener& listener = SceneObject::Create("Receiver").AddComponent<Listener>();
  for (const char* text : {"1", "2", "3"}) {
    // The text is captured by value because the loop variable is gone before the thread may run.
    Java().CallBackFromThread([&java = Java(), text] { java.SendMessage("Receiver", "Answer", text); });
  }
  Java().SendMessage("Receiver", "Unknown", "x");
  Java().SendMessage("Nobody", "Answer", "y");
  Java().JoinThreads();
  // The threads have been joined, so an empty list proves that delivery waits for the frame and is
  // not merely late.
  EXPECT_THAT(listener.heard, testing::IsEmpty());

  Step();

  // The three threads race, so their order is open.
  EXPECT_THAT(listener.heard, testing::UnorderedElementsAre("1", "2", "3"));
  EXPECT_THAT(TakeLog(LogLevel::Warning), ElementsAre(HasSubstr("took the message Unknown"), HasSubstr("Nobody")));
}

}  // namespace
}  // namespace Brask::Engine
