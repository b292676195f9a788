/*
 * Checks how key presses become visible frame by frame and how settings persist across engine
 * restarts.
 */
#include "platform/system/input.h"
#include "platform/system/player_settings.h"
#include "tests/support/platform/engine_test.h"

namespace Brask::Engine {
namespace {

using SystemTest = EngineTest;

TEST_F(SystemTest, KeyEdgesLastOneFrame) {
  const Key key = *ParseKey("Z");
  // Input takes effect at the next step, so the key does not count as held yet.
  Input().Press(key);
  EXPECT_FALSE(Input().IsHeld(key));

  Step();
  EXPECT_TRUE(Input().WasPressed(Key{'z'}));
  Step();
  EXPECT_TRUE(Input().IsHeld(key) && !Input().WasPressed(key));

  Input().Release(key);
  Step();
  EXPECT_TRUE(Input().WasReleased(key) && !Input().IsHeld(key));
}

TEST_F(SystemTest, SettingsSurviveARestartAndADamagedFileIsIgnored) {
  // The quote, line break and non-ASCII text all have to survive being written and read back.
  Settings().Set("language", "日本\n\"語");
  Restart();
  EXPECT_EQ(Settings().Get("language"), "日本\n\"語");

  // The JSON breaks off before its value, so the default applies and one warning is logged.
  WriteFile("persistent/settings.json", "{\"language\": ");
  Restart();
  EXPECT_EQ(Settings().Get("language", "en"), "en");
  EXPECT_THAT(TakeLog(LogLevel::Warning), testing::SizeIs(1));
}

}  // namespace
}  // namespace Brask::Engine
