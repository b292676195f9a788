/*
 * Plays a written list of timed key, pointer and axis entries into the input system. PlayUntil
 * applies what is due up to a given second, and a frame step must follow before the input state
 * can be read.
 */
#include "tools/key_script.h"

#include "core/base/error.h"
#include "platform/system/input.h"
#include "tests/support/platform/engine_test.h"

namespace Brask {
namespace {

using Engine::Input;
using Engine::Key;
using KeyScriptTest = EngineTest;

TEST_F(KeyScriptTest, EntriesPlayInOrderOfTime) {
  // Entries need not be sorted; a single time is a tap and a pair of times is a hold.
  KeyScript script("2:primary@960x540, 1-3:w,0-2:Horizontal=-1");
  const auto playUntil = [&](double seconds) {
    script.PlayUntil(seconds);
    Step();
  };

  playUntil(1);
  EXPECT_TRUE(Input().WasPressed(Key{'w'}));
  EXPECT_EQ(Input().Axis("Horizontal"), -1);

  playUntil(2.5);
  EXPECT_TRUE(Input().IsHeld(Key{'w'}));
  // The tap at second 2 is pressed and released within one frame.
  EXPECT_TRUE(Input().WasPressed(Key::PrimaryButton) && Input().WasReleased(Key::PrimaryButton));
  EXPECT_EQ(Input().pointerPosition(), Engine::Vec2(960, 540));
  EXPECT_EQ(Input().Axis("Horizontal"), 0);

  playUntil(3);
  EXPECT_FALSE(Input().IsHeld(Key{'w'}));
}

TEST_F(KeyScriptTest, BadEntriesAreRefused) {
  for (const char* text : {"space", "soon:a", "3-1:a", "1:nokey", "1:primary@5", "1:Vertical=up", "nan:a"}) {
    EXPECT_THROW(KeyScript{text}, ArgumentError) << text;
  }
}

}  // namespace
}  // namespace Brask
