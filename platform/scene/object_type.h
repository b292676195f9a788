// A class of engine object as a value, for callers that choose it at run time.
#pragma once

#include <typeindex>

#include "core/base/error.h"
#include "platform/scene/scene_object.h"

namespace Brask::Engine {

class ObjectType {
 public:
  template <std::derived_from<Object> T>
  static ObjectType Of() {
    Adder add = nullptr;
    if constexpr (std::derived_from<T, Component> && std::default_initializable<T>) {
      add = [](SceneObject& object) -> Component& { return object.AddComponent<T>(); };
    }
    const auto matches = [](const Object& object) {
      if constexpr (std::derived_from<Object, T>) {
        return true;
      } else {
        return dynamic_cast<const T*>(&object) != nullptr;
      }
    };
    return {typeid(T), matches, add};
  }

  std::type_index index() const { return index_; }
  // Without its namespaces.
  std::string name() const { return NameOf(index_); }
  static std::string NameOf(std::type_index type);
  // True for derived classes too.
  bool Matches(const Object& object) const { return matches_(object); }

  // The object's first component of this type.
  Ptr<Component> FindOn(const SceneObject& object) const {
    for (Component* component : object.components()) {
      if (Matches(*component)) return component;
    }
    return nullptr;
  }

  Component& AddTo(SceneObject& object) const {
    if (!add_) throw ArgumentError("This type cannot be added as a component");
    return add_(object);
  }

  bool operator==(const ObjectType& other) const { return index_ == other.index_; }

 private:
  using Matcher = bool (*)(const Object&);
  using Adder = Component& (*)(SceneObject&);

  ObjectType(std::type_index index, Matcher matches, Adder add) : index_(index), matches_(matches), add_(add) {}

  std::type_index index_;
  Matcher matches_;
  Adder add_;
};

}  // namespace Brask::Engine
