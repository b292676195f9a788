/*
 * Checks the packing of a dotted version into 64 bits, 16 for each part with the first part
 * highest, and the way back to text. Text that does not fit gives 0.
 */
#include "core/system/app_version.h"

#include <gtest/gtest.h>

namespace Brask {
namespace {

TEST(AppVersionTest, Parses) {
  struct Case {
    const char* text;
    int64_t full;
    int64_t noCode;
  };
  const Case cases[] = {
      {"1.2.3.4", 0x0001000200030004, 0x0001000200030000},
      {"2.3.4\n", 0x0001000200030004, 0x0002000300040000},
      {"1.2.3.4.5", 0, 0x0001000200030000},
      {"1.2.3.70000", 0, 0x0001000200030000},
      {"1.2", 0, 0},
      {"1..3.4", 0, 0},
      {"1.-2.3.4", 0, 0},
      {"1.2x.3.4", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AppVersion::ToIntVersion(c.text), c.full) << c.text;
    EXPECT_EQ(AppVersion::GetIntVersionNoCode(c.text), c.noCode) << c.text;
  }
}

TEST(AppVersionTest, OnlyTheFirstPartPrintsSigned) {
  // 65535 sets the top bit, so the whole number is negative.
  const int64_t version = AppVersion::ToIntVersion("65535.65534.3.40000");
  EXPECT_EQ(AppVersion::ToStringVersion(version), "-1.65534.3.40000");
  EXPECT_EQ(AppVersion::GetMaxFromVersion(version), 65535);
}

}  // namespace
}  // namespace Brask
