/*
 * Turns a line of timed entries into a queue of input actions and feeds them to the engine as time
 * passes. All parsing happens in the constructor, so a bad entry fails before anything is
 * injected. Each action is a closure that carries its own key, axis or point, and playing removes
 * it, so a script runs once.
 */
#include "tools/key_script.h"

#include <algorithm>
#include <cmath>

#include "core/base/error.h"
#include "core/base/format.h"
#include "core/table/string_utils.h"
#include "platform/system/input.h"

namespace Brask {
namespace {

using Engine::Input;

// What stands before the first separator, and what after it if there is one.
std::pair<std::string_view, std::optional<std::string_view>> Cut(std::string_view text, char separator) {
  const size_t at = text.find(separator);
  if (at == text.npos) return {text, std::nullopt};
  return {text.substr(0, at), text.substr(at + 1)};
}

// Infinity and NaN are refused as well as unreadable text. A NaN time would break the ordering
// that the sort relies on.
std::optional<double> Number(std::optional<std::string_view> text) {
  const auto number = StringUtils::ParseNumber<double>(text.value_or(""));
  return number && std::isfinite(*number) ? number : std::nullopt;
}

}  // namespace

KeyScript::KeyScript(std::string_view text) {
  for (const std::string& entry : StringUtils::SplitToNonEmptyString(text, ',')) {
    if (!Add(StringUtils::Trim(entry)))
      throw ArgumentError(Format("\"{0}\" is not a timed key, such as 0.5:space", entry));
  }
  // Stability matters for equal times: a pointer move must stay ahead of the press at its pixel,
  // and a press ahead of its release. In 0.5:space both fall at 0.5.
  std::stable_sort(actions_.begin(), actions_.end(), [](const Action& a, const Action& b) { return a.time < b.time; });
}

bool KeyScript::Add(std::string_view entry) {
  const auto [times, what] = Cut(entry, ':');
  const auto [startText, endText] = Cut(times, '-');
  const auto start = Number(startText);
  // Without a range the end is the start, which makes a tap. 1-3:w gives 1 and 3.
  const auto end = Number(endText.value_or(startText));
  if (!what || !start || !end || *end < *start) return false;

  const auto [name, pixel] = Cut(*what, '@');
  if (pixel) {
    const auto x = Number(Cut(*pixel, 'x').first);
    const auto y = Number(Cut(*pixel, 'x').second);
    if (!x || !y) return false;
    // Queued before the name is checked. If the name then proves bad, the constructor throws and
    // the whole queue goes with it.
    actions_.push_back({*start, [point = Engine::Vec2(*x, *y)] { Input().MovePointer(point); }});
  }

  if (const auto key = Engine::ParseKey(name)) {
    actions_.push_back({*start, [key] { Input().Press(*key); }});
    actions_.push_back({*end, [key] { Input().Release(*key); }});
    return true;
  }
  // What is no key must be an axis with a value: 0-2:Horizontal=-1 sets -1 at 0 and returns the
  // axis to 0 at 2.
  const std::string axis(Cut(name, '=').first);
  const auto value = Number(Cut(name, '=').second);
  if (!value) return false;
  actions_.push_back({*start, [axis, value] { Input().SetAxis(axis, static_cast<float>(*value)); }});
  actions_.push_back({*end, [axis] { Input().SetAxis(axis, 0); }});
  return true;
}

// The bound is inclusive. After a long frame everything overdue runs in one call, in order of
// time.
void KeyScript::PlayUntil(double seconds) {
  for (; !actions_.empty() && actions_.front().time <= seconds; actions_.pop_front()) actions_.front().inject();
}

}  // namespace Brask
