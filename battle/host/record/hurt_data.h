// The record of one hit or heal, which the rules fill in as it passes through them.
#pragma once

#include <cstdint>

#include "core/record/fields.h"

namespace Brask {

// One damage, healing, shield or immunity event.
struct HurtDataOne {
  int32_t type = 0;  // HeroHurt, or 0 in an immunity notice.
  uint32_t casterId = 0;
  uint32_t targetId = 0;
  uint32_t attackId = 0;  // The creature that carries out the hit.
  int32_t hitIdx = 0;
  int32_t effectPosX = 0;  // The target's position, in thousandths.
  int32_t effectPosZ = 0;
  int32_t spellId = 0;  // A spell or a buff.
  int32_t spellLv = 0;
  int32_t hurtSeq = 0;  // Counts the target's hits and heals.
  int64_t chgHp = 0;    // Negative for damage.
  int64_t newHp = 0;
  int64_t maxHp = 0;
  int64_t initMaxhp = 0;
  int64_t grepHp = 0;  // Grey hit points.
  int64_t chgShield = 0;
  int64_t newShield = 0;
  int32_t hurtType = 0;  // 0 damage, 1 heal, 2 life steal.
  int32_t isCrit = 0;
  int32_t specialState = 0;  // 0 normal, 1 survived or dodged, 2 immune.
  int64_t damage = 0;        // Positive on entry, negated once a hit is accepted.
  int32_t damageType = 0;
  int32_t lostHpType = 0;  // A SpellLostHpType.
  int32_t isBlock = 0;
  int32_t blockSubRate = 0;  // Per mille.
  int64_t overflowHeal = 0;
  int32_t isDot = 0;
  int64_t statDmg = 0;  // What the statistics count: hit points and shield.
  int32_t dmgTipDype = 0;
  int32_t castSpellSeq = 0;
  int32_t isImmuneInvalid = 0;  // The effect ignores immunity.
  int32_t effectShow = 0;
  bool isBackHit = false;       // The caster stood behind the target.
  bool hurtIsSoulLink = false;  // Passed on by a soul link or to a bearer.
  bool beSpecialImmune = false;
  int32_t srcCategoryParam = 0;

  BRASK_FIELDS(type, casterId, targetId, attackId, hitIdx, effectPosX, effectPosZ, spellId, spellLv, hurtSeq, chgHp,
               newHp, maxHp, initMaxhp, grepHp, chgShield, newShield, hurtType, isCrit, specialState, damage,
               damageType, lostHpType, isBlock, blockSubRate, overflowHeal, isDot, statDmg, dmgTipDype, castSpellSeq,
               isImmuneInvalid, effectShow, isBackHit, hurtIsSoulLink, beSpecialImmune, srcCategoryParam)
};

}  // namespace Brask
