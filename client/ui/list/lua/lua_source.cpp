/*
 * Converts script results into numbers and hands cells to the scripts' filling functions. Counts
 * are strict and raise a DataError when unreadable, while sizes are forgiving: the problem is
 * logged and the fallback used, so one bad size does not stop a layout.
 */
#include "client/ui/list/lua/lua_source.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/table/string_utils.h"
#include "platform/system/log.h"

namespace Brask::LuaSource {
namespace {

double Parse(std::string_view text) {
  text = StringUtils::Trim(text);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first unusable character, so the end is compared too; otherwise "12px"
  // would pass as 12.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw DataError(Format("\"{0}\" is not a number", text));
  return value;
}

}  // namespace

double ToDouble(const Lua::Value& value) {
  if (const auto number = value.As<double>()) return *number;
  if (const auto text = value.As<std::string>()) return Parse(*text);
  throw DataError(Format("A {0} is not a number", value.ToString()));
}

int32_t ToInt32(const Lua::Value& value) {
  const double rounded = std::nearbyint(ToDouble(value));
  // The negated form also refuses NaN, for which both comparisons are false. The test must precede
  // the cast, which is undefined for values out of range.
  if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
    throw DataError(Format("{0} does not fit in 32 bits", value.ToString()));
  return static_cast<int32_t>(rounded);
}

int32_t CountOr(const Lua::Value& result, int32_t fallback) { return result ? ToInt32(result) : fallback; }

float SizeOr(const Lua::Value& result, float fallback) {
  if (!result) return fallback;
  try {
    const auto size = static_cast<float>(ToDouble(result));
    return size > 0 ? size : fallback;
  } catch (const Error& error) {
    Engine::LogError(error.what());
    return fallback;
  }
}

Lua::Value Fill(Ptr<const LuaSceneComponent> component, std::string_view function, int32_t luaIndex,
                Engine::SceneObject& cell) {
  if (!component) return {};
  // A cell without a bound table is still filled, through its scene object.
  const Lua::Value table = SceneExtension::GetLuaObject(cell);
  return table ? component->CallLuaFunction(function, luaIndex, table)
               : component->CallLuaFunction(function, luaIndex, cell);
}

}  // namespace Brask::LuaSource
