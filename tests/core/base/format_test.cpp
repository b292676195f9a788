/*
 * Checks the text Format builds from numbered placeholders, and that a text it cannot parse or
 * fill comes back unchanged instead of failing.
 */
#include "core/base/format.h"

#include <gtest/gtest.h>

namespace Brask {
namespace {

enum class Plain { Three = 3 };
enum class Named { Stun };
std::string_view ToString(Named) { return "Stun"; }

TEST(FormatTest, ArgumentsMayBeRepeatedOrUnused) {
  // Doubled braces stand for literal ones, so {{{0}}} gives {5}.
  EXPECT_EQ(Format("{1}{{{0}}}{1}", 5, "é", "unused"), "é{5}é");
  EXPECT_EQ(Format("{0} {1} {2} {3} {4}", true, Plain::Three, Named::Stun, 0.1f, std::optional<int>()),
            "True 3 Stun 0.1 ");
}

TEST(FormatTest, WidthsAndNumberStyles) {
  // Width counts characters, not bytes: two characters in a width of four get two spaces.
  EXPECT_EQ(Format("{0,4}|{1,-3}|", "战斗", 7), "  战斗|7  |");
  EXPECT_EQ(Format("{0:D3} {1:D3} {2:X} {2:x4}", 7, -7, 255), "007 -007 FF 00ff");
  EXPECT_EQ(Format("{0:000.000} {1:0.##} {2:0.##} {0:F} {0:F1}", 3.14159, -2.5, 2), "003.142 -2.5 2 3.14 3.1");
}

TEST(FormatTest, AMalformedTextComesBackUnformatted) {
  for (const char* text : {"{1}", "{0", "a}b", "{x}", "{-1}", "{0,99999999}", "{}"}) {
    EXPECT_EQ(Format(text, 1), text);
  }
}

}  // namespace
}  // namespace Brask
