// The buff effect that adds to properties.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

// Five slots of a property and its value for each layer. A slot remembers its property and the amount applied in two
// caches, both 0 at first; undoing takes back exactly that amount.
class BuffEffectAddProp : public BuffEffectBase {
 public:
  // Applies one slot for the buff's layers at `addRate` per mille, and records its head icon.
  static void DoProp(BattleObj& battle, BattleBuff& buff, const EffectArgs& args, int64_t addRate, int32_t propId,
                     int32_t valuePerLayer, int64_t& propIdCache, int64_t& chgValueCache, int32_t slot);

  // Brings what the two caches have applied to the wanted amount. `doEffect` raises the events of the change.
  static void AddProp(BattleObj& battle, BattleBuff& buff, CSPropIDType propId, int64_t propNewVal,
                      int64_t& propIdCache, int64_t& chgValueCache, bool doEffect, bool showCli);
  static void ResetProp(BattleObj& battle, BattleBuff& buff, int64_t propIdCache, int64_t& chgValueCache);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
  void RemoveEffectByLayerInner(const BuffEffectContext& context, int32_t rmLayer) const override;
};

}  // namespace Brask
