/*
 * Checks that dereferencing an empty pointer, requiring an empty optional or indexing outside a
 * list raises an error the caller can catch, and that pointers compare by address, not by content.
 */
#include "core/base/checked.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/error.h"

namespace Brask {
namespace {

TEST(CheckedTest, UsingSomethingAbsentRaises) {
  const Ptr<std::string> borrowed;
  const Shared<std::string> counted;
  const std::optional<int> member;

  EXPECT_THROW(borrowed->clear(), NullError);
  EXPECT_THROW(*counted, NullError);
  EXPECT_THROW(Required(member), NullError);
}

TEST(CheckedTest, PointersCompareByIdentity) {
  const auto first = MakeShared<std::string>("same");
  const Shared<const std::string> alias = first;
  const Ptr<const std::string> borrowed = Ptr<std::string>(first.get());

  EXPECT_TRUE(alias == first);
  // The second string has equal text but its own address, so it must differ.
  EXPECT_TRUE(first != MakeShared<std::string>("same"));
  EXPECT_TRUE(borrowed == first.get());
  EXPECT_TRUE(borrowed != nullptr && first != nullptr);
}

TEST(CheckedTest, IndexesAreCheckedAtBothEnds) {
  std::vector<int> list{4, 5};

  // At returns a reference, so this assignment changes the list itself.
  At(list, 1) = 6;

  EXPECT_EQ(list[1], 6);
  EXPECT_THROW(At(list, -1), IndexError);
  EXPECT_THROW(At(list, 2), IndexError);
}

}  // namespace
}  // namespace Brask
