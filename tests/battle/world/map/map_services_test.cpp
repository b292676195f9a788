/*
 * Tests the clock, the load balancer and the message bus. Balancer tasks write their name and the
 * current frame into calls, so one list shows both order and timing. The bus test needs no world:
 * its listeners append their letters to the message itself, which records who heard it and when.
 */
#include <functional>
#include <string>

#include "battle/world/map/game_map_services.h"
#include "battle/world/map/load_balancer.h"
#include "battle/world/map/message_bus.h"
#include "tests/support/fixed_values.h"
#include "tests/support/log_capture.h"
#include "tests/support/world/map_scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;

class MapServicesTest : public testing::Test {
 protected:
  struct Repeating : IExecuteUpdate {
    explicit Repeating(std::function<void()> action) : action(std::move(action)) {}
    bool repeat() const override { return true; }
    void ExecuteUpdate(Fixed64, Fixed64) override { action(); }
    std::function<void()> action;
  };

  // Notes its name and the frame.
  std::function<void()> Note(std::string name) {
    return [this, name] { calls.push_back(name + std::to_string(scene.game.GetLogicFrame())); };
  }

  LogCapture log;
  MapScene scene;
  LoadBalanceMgr& balancer = *scene.game._loadBalanceMgr;
  std::vector<std::string> calls;
};

TEST_F(MapServicesTest, TheClockCountsFramesOf33Milliseconds) {
  scene.Run(7);
  EXPECT_EQ(scene.game.GetLogicTimeMs(), 231);
  // 231 ms as a number with 32 fraction bits is 0.231 * 2^32, which this raw value meets to within
  // two units.
  EXPECT_EQ(scene.game._gameTime.GetTimeFixed(), Raw(0x3B22D0E7));
  EXPECT_THAT(log.Lines(), ElementsAre("GameApp.InitMapTileGrid start map width 20 length 20"));
}

TEST_F(MapServicesTest, WorkRunsOnceItsTimeIsExceededNewestFirst) {
  balancer.ExecuteOnce(Note("old"), 0);
  balancer.ExecuteOnce(Note("new"), 0);
  balancer.ExecuteOnce(Note("delayed"), Fx(0.1));
  balancer.Add(MakeShared<Repeating>(Note("repeat")), GameTime::LogicTimeOneFrameFixed64 * 2, 0);

  scene.Run(9);

  // ExecuteOnce adds a tenth of a second, and work runs only once its time is exceeded. Three
  // frames are 0.099 seconds, so a delay of 0 runs in frame 4 and one of 0.1 in frame 7. The
  // repeated task needs more than two frames and so runs in every third.
  EXPECT_THAT(calls, ElementsAre("repeat3", "new4", "old4", "repeat6", "delayed7", "repeat9"));
}

TEST_F(MapServicesTest, WorkMayAddAndRemoveWorkDuringAPass) {
  const auto victim = MakeShared<Repeating>(Note("victim"));
  balancer.Add(victim, 0, 0);
  balancer.Add(MakeShared<OneTimeExecuteVoid>(Note("bystander")), 0, 0);
  // As the newest task this runs first, so victim is removed before its turn. Work added during a
  // pass waits for the next one, even with a delay of -1.
  const auto meddler = MakeShared<Repeating>([&] {
    Note("meddler")();
    balancer.Remove(*victim);
    balancer.Add(MakeShared<OneTimeExecuteVoid>(Note("added")), 0, -1);
  });
  balancer.Add(meddler, 0, 0);

  scene.Run();
  balancer.Remove(*meddler);
  scene.Run(2);

  EXPECT_THAT(calls, ElementsAre("meddler1", "bystander1", "added2"));
}

TEST(MessageBusTest, DeliversLastToFirstAndLetsAHandlerDropItself) {
  struct Listener : IHandleMessage<std::string> {
    Listener(BasicMessageBus& bus, char name, bool once) : bus(bus), name(name), once(once) {}
    void Handle(std::string& heard) override {
      // The listener drops out in the middle of a delivery, and its name is read after that, so
      // the bus has to keep it alive until Handle returns.
      if (once) bus.Unsubscribe<std::string>(*this);
      heard += name;
    }
    BasicMessageBus& bus;
    char name;
    bool once;
  };
  BasicMessageBus bus;
  for (const char name : {'a', 'b', 'c'}) bus.Subscribe<std::string>(MakeShared<Listener>(bus, name, name == 'b'));

  std::string heard;
  int32_t otherType = 0;
  bus.Post(heard);
  bus.Post(otherType);
  bus.Post(heard);

  EXPECT_EQ(heard, "cbaca");
}

}  // namespace
}  // namespace Brask
