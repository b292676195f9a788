/*
 * Moves the values set on a scene component into a Lua table, and converts such values to and from
 * text. StoreInto takes one of three routes: a single text, a single object, or a list in which
 * texts are laid over objects. Texts go through StoreSimple, which picks the reader by the type
 * tag. Vectors, quaternions and colors share one way of joining and splitting components, while
 * curves travel separately as JSON.
 */
#include "client/framework/script/scene_variable.h"

#include "client/framework/util/text.h"
#include "client/lua/engine/converters.h"
#include "core/base/format.h"
#include "core/record/json_format.h"
#include "core/table/string_utils.h"
#include "platform/system/log.h"

namespace Brask {
namespace {

template <class T>
T Parse(std::string_view text) {
  const auto number = StringUtils::ParseNumber<T>(text);
  if (!number) throw DataError(Format("'{0}' is not a number of the expected kind", text));
  return *number;
}

// (1, 2.5) gives "1.000,2.500". The rounding loses small parts: 0.0004 is written as 0.000.
template <int N>
std::string JoinComponents(const glm::vec<N, float>& vector) {
  std::string text;
  for (int axis = 0; axis < N; ++axis) text += (axis > 0 ? "," : "") + Serializer::SerializeFloat(vector[axis]);
  return text;
}

template <int N>
glm::vec<N, float> SplitComponents(std::string_view text) {
  const auto parts = StringUtils::Split(text, ",");
  // Only a shortage is an error; surplus components are ignored, so "1,2,3" read as two components
  // gives (1, 2).
  if (Count(parts) < N) throw DataError(Format("'{0}' has fewer than {1} components", text, N));
  glm::vec<N, float> vector;
  for (int axis = 0; axis < N; ++axis) vector[axis] = Serializer::DeserailzeFloat(parts[axis]);
  return vector;
}

// The key is a variable's name or a position in a list. An unknown tag is logged and leaves the
// table without that key, while a malformed text throws.
void StoreSimple(const Lua::Value& table, const auto& key, std::string_view tag, const std::string& text) {
  using namespace Serializer;
  if (IsBool(tag)) return table.Set(key, DeserializeBoolean(text));
  if (IsFloat(tag)) return table.Set(key, DeserailzeFloat(text));
  if (IsInt32(tag)) return table.Set(key, DeserializeInt32(text));
  if (IsInt64(tag)) return table.Set(key, DeserializeInt64(text));
  if (IsVector2(tag)) return table.Set(key, DeserializeVector2(text));
  if (IsVector3(tag)) return table.Set(key, DeserializeVector3(text));
  if (IsVector4(tag)) return table.Set(key, DeserializeVector4(text));
  if (IsQuaternion(tag)) return table.Set(key, DeserializeQuaternion(text));
  if (IsColor(tag)) return table.Set(key, DeserializeColor(text));
  if (IsLayerMask(tag)) return table.Set(key, DeserializeLayerMask(text));
  if (IsString(tag)) return table.Set(key, text);
  Engine::LogWarning(Format("不支持{0}的类型", tag));
}

std::string_view ElementTag(std::string_view listTag) {
  const size_t open = listTag.find('[');
  // When '[' is missing, `open` is npos and this search fails too, so one check covers both
  // brackets. In "List[Int32]" they stand at 4 and 10, which gives the 5 characters from 5 on:
  // "Int32".
  const size_t close = listTag.find(']', open);
  if (close == listTag.npos) throw DataError(Format("The list type '{0}' names no element type", listTag));
  return listTag.substr(open + 1, close - open - 1);
}

}  // namespace

// A String counts even when its text is empty, so that the script gets "" and not nil. For other
// types an empty text means that the value is sought among the objects or the list.
bool Variable::isPrimitive() const { return Serializer::IsString(type) || !primitiveData.empty(); }

void Variable::StoreInto(const Lua::Value& table, const Lua::Interpreter& lua) const {
  if (isPrimitive()) return StoreSimple(table, name, type, primitiveData);
  // An unset object adds no key to the table.
  if (!Serializer::IsList(type)) return objectData ? table.Set(name, objectData) : void();

  // Simple elements take the places of the objects of the same positions.
  const Lua::Value list = lua.ToValue(objectDatas);
  // Lua lists start at 1, so the texts "7" and "8" land at 1 and 2. The element tag is read only
  // when there are texts; a list of objects alone does not need one in brackets.
  for (int32_t i = 0; i < Count(primitiveDatas); ++i) StoreSimple(list, i + 1, ElementTag(type), primitiveDatas[i]);
  // Set last, so an element that throws leaves the variable out of the table altogether.
  table.Set(name, list);
}

namespace Serializer {

std::string SerializeBoolean(bool value) { return Format("{0}", value); }
std::string SerializeInt32(int32_t value) { return Format("{0}", value); }
std::string SerializeInt64(int64_t value) { return Format("{0}", value); }
std::string SerializeFloat(float value) { return Format("{0:F3}", value); }
std::string SerializeVector2(const Engine::Vec2& value) { return JoinComponents(value); }
std::string SerializeVector3(const Engine::Vec3& value) { return JoinComponents(value); }
std::string SerializeVector4(const Engine::Vec4& value) { return JoinComponents(value); }
std::string SerializeQuaternion(const Engine::Quat& value) {
  // Spelled out as x, y, z, w so that the text does not hang on the quaternion type's own order;
  // DeserializeQuaternion must read the same order.
  return SerializeVector4({value.x, value.y, value.z, value.w});
}
std::string SerializeColor(const Engine::Color& value) { return SerializeVector4(Engine::ToVec4(value)); }
std::string SerializeLayerMask(Engine::LayerMask value) { return SerializeInt32(value.value); }

bool DeserializeBoolean(std::string_view text) {
  // Case and surrounding blanks do not matter, so " True " is true, but "1" throws.
  const std::string lower = ToLower(StringUtils::Trim(text));
  if (lower != "true" && lower != "false") throw DataError(Format("'{0}' is neither True nor False", text));
  return lower == "true";
}

int32_t DeserializeInt32(std::string_view text) { return Parse<int32_t>(text); }
int64_t DeserializeInt64(std::string_view text) { return Parse<int64_t>(text); }
float DeserailzeFloat(std::string_view text) { return static_cast<float>(Parse<double>(text)); }
Engine::Vec2 DeserializeVector2(std::string_view text) { return SplitComponents<2>(text); }
Engine::Vec3 DeserializeVector3(std::string_view text) { return SplitComponents<3>(text); }
Engine::Vec4 DeserializeVector4(std::string_view text) { return SplitComponents<4>(text); }
Engine::Color DeserializeColor(std::string_view text) { return Engine::ToColor(DeserializeVector4(text)); }
Engine::LayerMask DeserializeLayerMask(std::string_view text) { return {DeserializeInt32(text)}; }

Engine::Quat DeserializeQuaternion(std::string_view text) {
  const Engine::Vec4 parts = DeserializeVector4(text);
  return Engine::QuatFromComponents(parts.x, parts.y, parts.z, parts.w);
}

}  // namespace Serializer

std::optional<Engine::Curve> MoveCurve::ParseFromJson(std::string_view json) {
  // A text of blanks alone also counts as no curve, which differs from a curve without keys.
  if (StringUtils::Trim(json).empty()) return std::nullopt;
  return JsonSerialize::Deserialize<MoveCurve>(json).curve;
}

std::string MoveCurve::ToLuaJson(const Engine::Curve& curve) {
  // Turns {"curve":1} into "{\"curve\":1}". Only quotes are escaped, which suffices as long as the
  // JSON itself holds no backslash.
  return '"' + ReplaceAll(JsonSerialize::Serialize(MoveCurve{curve}), "\"", "\\\"") + '"';
}

}  // namespace Brask
