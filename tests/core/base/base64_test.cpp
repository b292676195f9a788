/*
 * Checks Base64 in both directions, including which malformed texts the decoder refuses.
 */
#include "core/base/base64.h"

#include <gtest/gtest.h>

#include "core/base/error.h"

namespace Brask {
namespace {

std::vector<uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64Test, MatchesTheVectorsOfRfc4648) {
  const std::pair<const char*, const char*> cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                                                       {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(ToBase64(BytesOf(plain)), encoded);
    EXPECT_EQ(FromBase64(encoded), BytesOf(plain));
  }
}

TEST(Base64Test, SkipsWhiteSpaceAndRefusesAnythingElse) {
  // White space may even separate the two padding signs.
  EXPECT_EQ(FromBase64(" Zm9v\r\nYg= =\n"), BytesOf("foob"));
  // In turn: missing padding, incomplete padding, a lone digit, data after padding, a surplus
  // padding group, and a character outside the standard alphabet.
  for (const char* text : {"Zg", "Zg=", "Z===", "Zg=v", "Zm9v====", "Zm-v"}) {
    EXPECT_THROW(FromBase64(text), DataError) << text;
  }
}

}  // namespace
}  // namespace Brask
