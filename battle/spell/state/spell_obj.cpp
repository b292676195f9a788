/*
 * Holds the behaviour that spells and buffs share: downcasts chosen by `Type`, the state that
 * effect rows keep between runs, and the list of affected creatures. That list lives in
 * `BattleSpell`, so the methods that use it go through `asSpell` and do nothing, or give 0, for a
 * buff.
 */
#include "battle/spell/state/spell_obj.h"

#include <algorithm>
#include <array>

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/spell/state/battle_spell.h"

namespace Brask {

// The reference points into this object, so it must not outlive it. Position 2 gives `arg3`.
int64_t& EffectArgs::Arg(int32_t position) {
  const std::array args{&arg1, &arg2, &arg3, &arg4, &arg5, &arg6, &arg7, &arg8, &arg9, &arg10};
  return *At(args, position);
}

// The static cast checks nothing at run time; it relies on `Type`, which is fixed at construction,
// to match the derived class.
Ptr<BattleSpell> ISpellObj::asSpell() {
  return Type == SpellObjType::Spell ? static_cast<BattleSpell*>(this) : nullptr;
}

Ptr<const BattleSpell> ISpellObj::asSpell() const {
  return Type == SpellObjType::Spell ? static_cast<const BattleSpell*>(this) : nullptr;
}

Ptr<BattleBuff> ISpellObj::asBuff() { return Type == SpellObjType::Buff ? static_cast<BattleBuff*>(this) : nullptr; }

Ptr<const BattleBuff> ISpellObj::asBuff() const {
  return Type == SpellObjType::Buff ? static_cast<const BattleBuff*>(this) : nullptr;
}

void ISpellObj::AddEffectTarget(BattleHero& hero) {
  const auto spell = asSpell();
  if (!spell) return;

  HeroList& targets = spell->totalEffectTargets;
  const auto sameId = [&](Ptr<BattleHero> target) { return target->objId == hero.objId; };
  if (std::none_of(targets.begin(), targets.end(), sameId)) targets.push_back(&hero);
}

int32_t ISpellObj::GetTotalEffectTargetNum() const {
  const auto spell = asSpell();
  return spell ? Count(spell->totalEffectTargets) : 0;
}

Shared<EffectArgs> ISpellObj::NewEffectArgs(int32_t index, int32_t effectType) {
  // The namespace is needed because the member `EffectArgs` hides the type of the same name inside
  // this class.
  auto args = MakeShared<Brask::EffectArgs>();
  args->index = index;
  args->effectType = effectType;
  EffectArgs.push_back(args);
  return args;
}

void ISpellObj::Clear() {
  DmgHealReviseRate = 0;
  TotalValidDamage = 0;
  afterDamage = 0;
  EffectArgs.clear();
}

}  // namespace Brask
