// For tests in which several threads each send numbered items, 0, 1, 2 ..., and another collects them.
#pragma once

#include <gmock/gmock.h>

#include <utility>
#include <vector>

namespace Brask {

// A sender's index and the item's number.
using SentItem = std::pair<int, int>;

// The items collected from `senders` threads that sent `count` each: none lost, none twice, each sender's in order.
MATCHER_P2(AllSentOnceInOrder, senders, count, "every item of every sender once, in its order") {
  std::vector<std::vector<int>> bySender(senders);
  for (const auto& [sender, number] : arg) {
    if (sender < 0 || sender >= senders) return false;
    bySender[sender].push_back(number);
  }
  std::vector<int> expected(count);
  for (int number = 0; number < count; ++number) expected[number] = number;
  for (int sender = 0; sender < senders; ++sender) {
    if (bySender[sender] == expected) continue;
    *result_listener << "sender " << sender << " arrived as " << testing::PrintToString(bySender[sender]);
    return false;
  }
  return true;
}

}  // namespace Brask
