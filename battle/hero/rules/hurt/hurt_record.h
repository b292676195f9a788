// Filling a hurt record from the creature that it is about.
#pragma once

#include "battle/hero/battle_hero_ext.h"
#include "battle/host/record/hurt_data.h"
#include "battle/spell/state/cast_param.h"

namespace Brask::HurtRecord {

// The values of `hurtType`.
inline constexpr int32_t Damage = 0;
inline constexpr int32_t Heal = 1;
inline constexpr int32_t LifeSteal = 2;

// The values of `specialState` other than 0.
inline constexpr int32_t Survived = 1;
inline constexpr int32_t Immune = 2;

// The `specialState` of a voided hit. A show flag of 1 hides the immunity from the view.
constexpr int32_t ImmuneDisplay(int32_t isShow) { return isShow == 1 ? 0 : Immune; }

inline void StampMaxima(HurtDataOne& hurt, const BattleHero& hero) {
  hurt.initMaxhp = BattleHeroExt::GetInitHpMax(hero);
  hurt.maxHp = BattleHeroExt::GetHpMax(hero);
}

inline void StampHp(HurtDataOne& hurt, const BattleHero& hero) {
  hurt.newHp = BattleHeroExt::GetHp(hero);
  hurt.grepHp = BattleHeroExt::GetProp(hero, CSPropIDType::GrepHp);
}

inline void StampHpAndShield(HurtDataOne& hurt, const BattleHero& hero) {
  StampHp(hurt, hero);
  hurt.newShield = BattleHeroExt::GetShieldValue(hero);
}

inline void StampPosition(HurtDataOne& hurt, const BattleHero& hero) {
  hurt.effectPosX = hero.posX;
  hurt.effectPosZ = hero.posZ;
}

// What every record gets as it reaches its target. It takes the target's next sequence number.
inline void StampArrival(HurtDataOne& hurt, BattleHero& target, const SpellCastParam& castParam) {
  hurt.hurtSeq = ++target.hurtSeq;
  hurt.castSpellSeq = castParam.CastSeq;
  hurt.grepHp = BattleHeroExt::GetProp(target, CSPropIDType::GrepHp);
  StampMaxima(hurt, target);
}

}  // namespace Brask::HurtRecord
