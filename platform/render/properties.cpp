/*
 * Gives each new property name the next number, keeps the lookup in both directions, and switches
 * keywords on and off.
 */
#include "platform/render/properties.h"

#include <deque>

#include "platform/scene/runtime.h"

namespace Brask::Engine {
namespace {

struct PropertyNames {
  // Entry 0 exists from the start, to match the number of a default PropertyId. Growth at the end
  // of a deque leaves the references that name() returned valid.
  std::deque<std::string> byNumber{""};
  std::map<std::string, int32_t, std::less<>> numbers{{"", 0}};
};

PropertyNames& Names() {
  static PropertyNames names;
  return names;
}

}  // namespace

PropertyId::PropertyId(std::string_view name) {
  PropertyNames& names = Names();
  auto found = names.numbers.find(name);
  if (found == names.numbers.end()) {
    // The new number is the deque's size before the name is appended, so both containers must grow
    // together; the first new name gets 1.
    found = names.numbers.emplace(name, Count(names.byNumber)).first;
    names.byNumber.emplace_back(name);
  }
  number_ = found->second;
}

PropertyId PropertyId::FromNumber(int32_t number) { return At(Names().byNumber, number); }

const std::string& PropertyId::name() const { return Names().byNumber[number_]; }

void ShaderState::SetKeyword(const std::string& keyword, bool on) {
  if (on) {
    keywords_.insert(keyword);
  } else {
    keywords_.erase(keyword);
  }
}

ShaderState& ShaderGlobals() { return State<ShaderState>(); }

}  // namespace Brask::Engine
