/*
 * Checks that the names BRASK_ENUM takes from an enum's declaration map to the numbers the
 * compiler gives them, in both directions.
 */
#include "core/record/named_enum.h"

#include <gtest/gtest.h>

#include "core/base/format.h"

namespace Brask {
namespace {

// Values without a number count on from the one before, so Low is -1 and High is 17. Top shares 17
// with High, and the name listed first is printed.
BRASK_ENUM(Tide, Slack, Ebb = -2,  // A comment, with = in it.
           Low, Flood = 0x10, High, Top = High, );

TEST(NamedEnumTest, NamesFollowTheCompilersNumbering) {
  EXPECT_EQ(Format("{0} {1} {2} {3} {4}", Tide::Slack, Tide::Ebb, Tide::Low, Tide::Flood, Tide::High),
            "Slack Ebb Low Flood High");
  EXPECT_EQ(ToString(Tide::Top), "High");
  EXPECT_EQ(NamesOf(Tide{}).ValueOf("Top"), 17);
}

TEST(NamedEnumTest, ACodeWithoutANamePrintsAsItsNumber) {
  EXPECT_EQ(ToString(Tide{-7}), "-7");
  EXPECT_FALSE(NamesOf(Tide{}).IsDefined(-7));
  EXPECT_TRUE(NamesOf(Tide{}).IsDefined(-1));
  EXPECT_EQ(NamesOf(Tide{}).ValueOf("low"), std::nullopt);
}

}  // namespace
}  // namespace Brask
