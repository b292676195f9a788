/*
 * Text is measured line by line from its characters alone, and layout gets both answers from these
 * widths: the widest line, and the height of all lines when wrapped at the element's current
 * width.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

namespace Brask::Engine {
namespace {

std::vector<float> LineWidths(const std::string& text, int32_t fontSize) {
  // Starts with one line, so an empty text is still one line high.
  std::vector<float> widths{0};
  // Bytes of the form 10xxxxxx continue a UTF-8 character and add no width, so a two-byte letter
  // counts once.
  for (const char byte : text) {
    if (byte == '\n') {
      widths.push_back(0);
    } else if ((byte & 0xC0) != 0x80) {
      widths.back() += fontSize * 0.5f;
    }
  }
  return widths;
}

}  // namespace

float TextGraphic::preferredWidth() const { return std::ranges::max(LineWidths(text, fontSize)); }

float TextGraphic::PreferredHeight(float width) const {
  float lines = 0;
  // A line of 70 in a width of 30 counts as 3; a width of 0 or less turns wrapping off.
  for (const float line : LineWidths(text, fontSize)) lines += width > 0 && line > width ? std::ceil(line / width) : 1;
  return lines * fontSize;
}

std::optional<float> TextGraphic::PreferredSize(Axis axis) const {
  return axis == kHorizontal ? preferredWidth() : PreferredHeight(uiTransform().rect().width);
}

}  // namespace Brask::Engine
