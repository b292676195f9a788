// The variables that a scene sets on a script's component, and the text forms of their values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/lua/interpreter.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/rotation.h"
#include "platform/scene/layers.h"

namespace Brask {

struct Variable {
  std::string name;
  std::string style;  // For the scene editor.
  std::string type;   // A tag of Serializer; a list's is "List[" + the elements' tag + "]".
  std::string primitiveData;
  std::vector<std::string> primitiveDatas;
  Engine::Handle<Engine::Object> objectData;
  std::vector<Engine::Handle<Engine::Object>> objectDatas;

  bool isPrimitive() const;
  bool isNull() const { return primitiveData.empty() && !objectData && primitiveDatas.empty() && objectDatas.empty(); }

  // Raises a DataError for a text that is not of its kind.
  void StoreInto(const Lua::Value& table, const Lua::Interpreter& lua) const;
};

// Numbers have a point and three decimals, and components are joined with commas. The readers raise a DataError.
namespace Serializer {

inline bool IsList(std::string_view tag) { return tag.starts_with("List"); }
inline bool IsBool(std::string_view tag) { return tag == "Boolean"; }
inline bool IsString(std::string_view tag) { return tag == "String"; }
inline bool IsInt32(std::string_view tag) { return tag == "Int32"; }
inline bool IsInt64(std::string_view tag) { return tag == "Int64"; }
inline bool IsFloat(std::string_view tag) { return tag == "Float"; }
inline bool IsVector2(std::string_view tag) { return tag == "Vec2"; }
inline bool IsVector3(std::string_view tag) { return tag == "Vec3"; }
inline bool IsVector4(std::string_view tag) { return tag == "Vec4"; }
inline bool IsQuaternion(std::string_view tag) { return tag == "Quat"; }
inline bool IsColor(std::string_view tag) { return tag == "Color"; }
inline bool IsLayerMask(std::string_view tag) { return tag == "LayerMask"; }

std::string SerializeBoolean(bool value);
std::string SerializeInt32(int32_t value);
std::string SerializeInt64(int64_t value);
std::string SerializeFloat(float value);
std::string SerializeVector2(const Engine::Vec2& value);
std::string SerializeVector3(const Engine::Vec3& value);
std::string SerializeVector4(const Engine::Vec4& value);
std::string SerializeQuaternion(const Engine::Quat& value);
std::string SerializeColor(const Engine::Color& value);
std::string SerializeLayerMask(Engine::LayerMask value);

bool DeserializeBoolean(std::string_view text);
int32_t DeserializeInt32(std::string_view text);
int64_t DeserializeInt64(std::string_view text);
float DeserailzeFloat(std::string_view text);
Engine::Vec2 DeserializeVector2(std::string_view text);
Engine::Vec3 DeserializeVector3(std::string_view text);
Engine::Vec4 DeserializeVector4(std::string_view text);
Engine::Quat DeserializeQuaternion(std::string_view text);
Engine::Color DeserializeColor(std::string_view text);
Engine::LayerMask DeserializeLayerMask(std::string_view text);

}  // namespace Serializer

// Carries a curve as JSON: {"curve":{"keys":[{"time":0,"value":1,"inTangent":0,"outTangent":0}]}}.
struct MoveCurve {
  Engine::Curve curve;

  BRASK_FIELDS(curve)

  // Nothing for an empty text.
  static std::optional<Engine::Curve> ParseFromJson(std::string_view json);
  // The JSON as a quoted Lua string literal.
  static std::string ToLuaJson(const Engine::Curve& curve);
};

}  // namespace Brask
