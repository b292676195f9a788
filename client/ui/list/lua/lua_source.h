// What the Lua data sources of the lists share: reading the scripts' numbers and making cells from templates.
#pragma once

#include <cstdint>
#include <string_view>

#include "client/framework/scene/scene_extension.h"
#include "client/framework/script/lua_components.h"
#include "core/base/error.h"
#include "core/base/format.h"
#include "platform/animation/animator.h"

namespace Brask::LuaSource {

// A number, or a text that reads as one. Anything else raises a DataError.
double ToDouble(const Lua::Value& value);
// Rounded to the nearest whole number, halves to even. A DataError beyond 32 bits, or for what is not a number.
int32_t ToInt32(const Lua::Value& value);

// The function's result; nil when there is no component, no table or no such function.
Lua::Value Ask(Ptr<const LuaSceneComponent> component, std::string_view function, const auto&... args) {
  return component ? component->CallLuaFunction(function, args...) : Lua::Value();
}

// A count from the scripts, or the fallback when they give none.
int32_t CountOr(const Lua::Value& result, int32_t fallback);
// A size above 0 from the scripts, or else the fallback. A value that is not a number is logged.
float SizeOr(const Lua::Value& result, float fallback);

// Hands the cell to the filling function with the table bound to its object, or with the object itself.
Lua::Value Fill(Ptr<const LuaSceneComponent> component, std::string_view function, int32_t luaIndex,
                Engine::SceneObject& cell);

// The template's copy for one cell. A pooled cell comes first, with its animator switched off; a new copy is named
// after the count of copies made, and goes below `parent`.
template <class Cell, class View>
Cell& MakeCell(View& view, Ptr<Cell> cellTemplate, Ptr<Engine::Transform> parent, bool initActive, int32_t& created) {
  if (!cellTemplate) throw StateError("A list cell was asked for without a cell template");
  if (const Ptr<Cell> pooled = view.GetReusableCell(cellTemplate->reuseIdentifier())) {
    if (const auto animator = pooled->object().template GetComponent<Engine::Animator>()) animator->SetEnabled(false);
    return *pooled;
  }
  Cell& copy = Engine::CloneObjectOf(*cellTemplate, parent);
  copy.object().SetName(Format("VisiableCellInstance_{0}", ++created));
  if (initActive) copy.object().SetActive(true);
  return copy;
}

// The fixed template, else the one that the scripts name for that 1-based index; none when neither gives a Cell.
template <class Cell>
Ptr<Cell> TemplateFor(Engine::Handle<Cell> fixed, Ptr<const LuaSceneComponent> component, std::string_view function,
                      int32_t luaIndex) {
  if (fixed || !component) return fixed.get();
  const auto named = Ask(component, function, luaIndex).template As<Engine::Handle<Cell>>();
  return named ? named->get() : nullptr;
}

}  // namespace Brask::LuaSource
