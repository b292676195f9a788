// The base of every buff effect.
#pragma once

#include "battle/spell/effect/effect.h"

namespace Brask {

// Acts on the owner of a live buff, and on nobody else. An effect records what it did in `context.args`, or on the
// buff or its owner, and undoes exactly that.
class BuffEffectBase : public IEffect, public IBuffEffect {
 public:
  // Logs an error and does nothing unless the cast applies a buff and the target is its owner.
  void DoEffect(const EffectContext& context, BattleHero& target) const final;
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const final;

  void RemoveEffect(const BuffEffectContext& context) const final;
  void RemoveEffectByLayer(const BuffEffectContext& context, int32_t rmLayer) const final;
  void RefreshBuff(const BuffEffectContext& context) const final;
  Ptr<const IBuffEffect> asBuffEffect() const final { return this; }

  // One run of the row; `context.args.execCount` counts the earlier ones.
  virtual void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const = 0;
  virtual void RemoveEffectInner(const BuffEffectContext& context) const = 0;

  // By default the effect keeps its whole contribution.
  virtual void RemoveEffectByLayerInner(const BuffEffectContext& context, int32_t rmLayer) const;
  virtual void RefreshBuffByInner(const BuffEffectContext& context) const;
};

}  // namespace Brask
