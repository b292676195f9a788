// Timed input for a run without a user.
#pragma once

#include <deque>
#include <functional>
#include <string_view>

namespace Brask {

// Entries are separated by commas, and times are in seconds:
//   0.5:space            taps a key or a pointer button
//   1-3:w                holds it
//   2:primary@960x540    first moves the pointer to that pixel
//   0-2:Horizontal=-1    holds an axis at a value
class KeyScript {
 public:
  // Raises an ArgumentError that quotes the first bad entry.
  explicit KeyScript(std::string_view text);

  // Injects whatever has become due into the engine's input.
  void PlayUntil(double seconds);

 private:
  struct Action {
    double time;
    std::function<void()> inject;
  };

  bool Add(std::string_view entry);

  std::deque<Action> actions_;
};

}  // namespace Brask
