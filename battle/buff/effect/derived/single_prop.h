// The base of the buff effects that keep one property at an amount which each activation works out anew.
#pragma once

#include <string_view>

#include "battle/buff/effect/property/add_prop.h"

namespace Brask {

// The property is the row's `param1`; `arg1` and `arg2` are its caches.
class BuffEffectSingleProp : public BuffEffectAddProp {
 public:
  void RemoveEffectInner(const BuffEffectContext& context) const final;
  void RemoveEffectByLayerInner(const BuffEffectContext& context, int32_t rmLayer) const final;

 protected:
  // The name in its trace lines, and its error line for a loss of layers.
  virtual std::string_view ClassName() const = 0;
  virtual std::string_view LayerLossLine() const = 0;

  static bool Holds(const BuffEffectContext& context, int64_t amount);
  static void Apply(const BuffEffectContext& context, int64_t amount, bool showCli);

  // The sign of `value` picks the head icon.
  static void ShowIcon(const BuffEffectContext& context, int64_t value);

  // Undoes the amount and drops the buff's icons.
  static void Withdraw(const BuffEffectContext& context);
};

}  // namespace Brask
