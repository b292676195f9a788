/*
 * Checks how Lua values turn into C++ counts and sizes: a count that does not fit a 32-bit whole
 * number throws, while an unusable size gives way to the caller's fallback.
 */
#include "client/ui/list/lua/lua_source.h"

#include "tests/support/client/client_test.h"

namespace Brask {
namespace {

class LuaSourceTest : public ClientTest {
 protected:
  LuaSourceTest() { StartClient(); }

  static Lua::Value Evaluate(const std::string& expression) {
    return LuaManager::Instance()->DoString("return " + expression).at(0);
  }
};

TEST_F(LuaSourceTest, CountsRoundHalvesToEvenAndRefuseWhatIsNoWholeNumber) {
  const struct {
    const char* expression;
    int32_t count;
  } cases[] = {
      {"7", 7}, {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"2.4999", 2}, {"' 12 '", 12}, {"2147483647", 2147483647}};
  for (const auto& [expression, count] : cases)
    EXPECT_EQ(LuaSource::ToInt32(Evaluate(expression)), count) << expression;

  // The first two lie one past either end of int32_t, and 0/0 is NaN in Lua.
  for (const char* bad : {"2147483648", "-2147483649", "0/0", "'12 rows'", "{}", "true"})
    EXPECT_THROW(LuaSource::ToInt32(Evaluate(bad)), DataError) << bad;
}

TEST_F(LuaSourceTest, SizesFallBackUnlessTheyArePositiveNumbers) {
  EXPECT_FLOAT_EQ(LuaSource::SizeOr(Evaluate("42.5"), 7), 42.5f);
  EXPECT_FLOAT_EQ(LuaSource::SizeOr(Evaluate("'30'"), 7), 30);
  for (const char* fallback : {"nil", "0", "-3"})
    EXPECT_FLOAT_EQ(LuaSource::SizeOr(Evaluate(fallback), 7), 7) << fallback;
  // Text that is no number falls back too, but leaves the one error in the log; nil, 0 and -3
  // leave none.
  EXPECT_FLOAT_EQ(LuaSource::SizeOr(Evaluate("'tall'"), 7), 7);
  EXPECT_THAT(TakeLog(Engine::LogLevel::Error), testing::ElementsAre("\"tall\" is not a number"));
}

}  // namespace
}  // namespace Brask
