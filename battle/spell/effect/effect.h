// The interface of everything that an effect row can do, and the bases of the spell effects.
#pragma once

#include "battle/fwd.h"

namespace Brask {

// One application of an effect row. The caller keeps all of it alive during the call.
struct EffectContext {
  BattleObj& battle;
  BattleHero& caster;
  SpellCastParam& castParam;
  int32_t hitIdx;  // Counted from 1.
  const NewSpellEffectDesc& desc;
};

// One effect row of one live buff, with the state that the row keeps on it.
struct BuffEffectContext {
  BattleObj& battle;
  BattleBuff& buff;
  EffectArgs& args;
  const NewSpellEffectDesc& desc;
};

// An effect that the buff machinery can undo and refresh. It is called only for rows that have run.
class IBuffEffect {
 public:
  // The buff has lost its last layer.
  virtual void RemoveEffect(const BuffEffectContext& context) const = 0;
  // The buff has lost `rmLayer` layers, and `Layer` holds those that remain.
  virtual void RemoveEffectByLayer(const BuffEffectContext& context, int32_t rmLayer) const = 0;
  // The same buff has been added again.
  virtual void RefreshBuff(const BuffEffectContext& context) const = 0;

 protected:
  ~IBuffEffect() = default;
};

// One constant instance of each effect serves every battle, so an effect has no data members.
class IEffect {
 public:
  virtual void DoEffect(const EffectContext& context, BattleHero& target) const = 0;
  // The position is in thousandths of a map unit.
  virtual void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const = 0;

  // The targets of a row whose target type is EffectDecide. Most effects choose none.
  virtual HeroList SelectEffectTargetList(BattleObj& battle, SpellCastParam& castParam, BattleSpell& spell,
                                          const NewSpellEffectDesc& desc) const;
  virtual HeroList SelectEffectTargetList(BattleObj& battle, SpellCastParam& castParam, BattleBuff& buff,
                                          EffectArgs& args, const NewSpellEffectDesc& desc) const;

  // None unless it can be undone. A spell effect that also derives from IBuffEffect answers with itself.
  virtual Ptr<const IBuffEffect> asBuffEffect() const;

 protected:
  ~IEffect() = default;
};

// For a spell effect that handles creatures and positions itself. A form that it leaves out does nothing.
class SpellEffectBase : public IEffect {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override;
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override;
};

// For a spell effect that acts on one creature at a time, dead or alive, and ignores positions.
class SpellEffectOnTarget : public IEffect {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const final;
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const final;

  virtual void DoEffectInner(const EffectContext& context, BattleHero& target) const = 0;
};

}  // namespace Brask
