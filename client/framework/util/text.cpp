/*
 * Turns text between UTF-8 and UTF-16 with rapidjson's codecs and makes small edits on UTF-8
 * bytes. The two conversions share an output adapter and a replacement character, so malformed
 * input shows up in the result and raises no error. The edits compare bytes and know nothing of a
 * locale.
 */
#include "client/framework/util/text.h"

#include <rapidjson/encodings.h>
#include <rapidjson/memorystream.h>

#include <algorithm>

#include "core/table/string_utils.h"

namespace Brask {
namespace {

constexpr unsigned kReplacement = 0xFFFD;

template <class Text>
struct Appender {
  using Ch = typename Text::value_type;
  void Put(Ch unit) { text += unit; }

  Text text;
};

constexpr bool IsSurrogate(unsigned unit, unsigned first) { return unit >= first && unit < first + 0x400; }

}  // namespace

std::string ToLower(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), StringUtils::ToLowerAscii);
  return result;
}

std::string ToUpper(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
  return result;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  // An empty `from` would be found at 0 for ever without shortening the text, so it skips the loop
  // and the text comes back unchanged.
  for (size_t found = text.find(from); !from.empty() && found != text.npos; found = text.find(from)) {
    result.append(text.substr(0, found)).append(to);
    text.remove_prefix(found + from.size());
  }
  return result.append(text);
}

std::string AfterLast(std::string_view text, char separator) {
  // Without a separator rfind gives npos, and npos + 1 wraps to 0, which keeps the whole text.
  return std::string(text.substr(text.rfind(separator) + 1));
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

std::u16string ToUtf16(std::string_view text) {
  Appender<std::u16string> out;
  while (!text.empty()) {
    rapidjson::MemoryStream in(text.data(), text.size());
    unsigned codePoint = 0;
    const bool valid = rapidjson::UTF8<>::Decode(in, &codePoint);
    rapidjson::UTF16<char16_t>::Encode(out, valid ? codePoint : kReplacement);
    // A malformed sequence costs one byte only, and reading starts afresh after it: C3 41 gives
    // U+FFFD and then "A".
    text.remove_prefix(valid ? in.Tell() : 1);
  }
  return out.text;
}

std::string ToUtf8(std::u16string_view text) {
  constexpr unsigned kHigh = 0xD800;
  constexpr unsigned kLow = 0xDC00;
  Appender<std::string> out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned codePoint = text[i];
    if (IsSurrogate(codePoint, kHigh) && i + 1 < text.size() && IsSurrogate(text[i + 1], kLow)) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; ++i steps over the low half,
      // which is used up here.
      codePoint = 0x10000 + ((codePoint - kHigh) << 10) + (text[++i] - kLow);
    } else if (IsSurrogate(codePoint, kHigh) || IsSurrogate(codePoint, kLow)) {
      codePoint = kReplacement;
    }
    rapidjson::UTF8<>::Encode(out, codePoint);
  }
  return out.text;
}

}  // namespace Brask
