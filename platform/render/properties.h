// Shader properties and keywords, as materials, renderers and the global state hold them.
#pragma once

#include <compare>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/math/color.h"
#include "platform/math/rotation.h"
#include "platform/scene/object.h"

namespace Brask::Engine {

class Texture;

// A property name turned into a number, which is the same for the life of the process.
class PropertyId {
 public:
  PropertyId() = default;
  PropertyId(std::string_view name);
  PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
  PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}
  // Raises an IndexError for a number that no name gave.
  static PropertyId FromNumber(int32_t number);

  int32_t number() const { return number_; }
  const std::string& name() const;
  auto operator<=>(const PropertyId&) const = default;

 private:
  int32_t number_ = 0;
};

// Colours and vectors are one kind.
using PropertyValue = std::variant<float, Vec4, Mat4, Handle<Texture>>;

// A property that is unset, or of another kind, reads as zero or none.
class PropertyBlock {
 public:
  bool HasProperty(PropertyId id) const { return values_.contains(id); }
  float GetFloat(PropertyId id) const { return Get<float>(id); }
  int32_t GetInt(PropertyId id) const { return RoundToInt(GetFloat(id)); }
  Vec4 GetVector(PropertyId id) const { return Get<Vec4>(id); }
  Color GetColor(PropertyId id) const { return ToColor(GetVector(id)); }
  Mat4 GetMatrix(PropertyId id) const { return Get<Mat4>(id); }
  Handle<Texture> GetTexture(PropertyId id) const { return Get<Handle<Texture>>(id); }

  void Set(PropertyId id, PropertyValue value) { values_[id] = std::move(value); }
  void SetFloat(PropertyId id, float value) { Set(id, value); }
  void SetInt(PropertyId id, int32_t value) { Set(id, static_cast<float>(value)); }
  void SetVector(PropertyId id, const Vec4& value) { Set(id, value); }
  void SetColor(PropertyId id, const Color& value) { Set(id, ToVec4(value)); }
  void SetMatrix(PropertyId id, const Mat4& value) { Set(id, value); }
  void SetTexture(PropertyId id, Handle<Texture> value) { Set(id, std::move(value)); }

  const std::map<PropertyId, PropertyValue>& values() const { return values_; }
  void ClearProperties() { values_.clear(); }

 private:
  template <class T>
  T Get(PropertyId id) const {
    const auto found = values_.find(id);
    const T* value = found == values_.end() ? nullptr : std::get_if<T>(&found->second);
    return value ? *value : T{};
  }

  std::map<PropertyId, PropertyValue> values_;
};

// Properties together with keywords.
class ShaderState : public PropertyBlock {
 public:
  bool HasKeyword(const std::string& keyword) const { return keywords_.contains(keyword); }
  void SetKeyword(const std::string& keyword, bool on);

 private:
  std::set<std::string> keywords_;
};

// What every shader sees.
ShaderState& ShaderGlobals();

}  // namespace Brask::Engine
