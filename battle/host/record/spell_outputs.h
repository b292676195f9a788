// Outputs about casts, bullets and cooldowns. Positions are in thousandths of a map unit.
#pragma once

#include <cstdint>
#include <vector>

#include "core/record/fields.h"

namespace Brask {

// The creature or the place that a cast selected.
struct SelectSpellTarget {
  uint32_t selectTargetId = 0;  // 0: a place only.
  int32_t selectPosX = 0;
  int32_t selectPosZ = 0;

  BRASK_FIELDS(selectTargetId, selectPosX, selectPosZ)
};

// A cast began its preparation.
struct SpellPrepareOutput {
  uint32_t heroObjId = 0;
  int32_t spellId = 0;
  int32_t spellLv = 0;
  int32_t spellCastSeq = 0;
  int32_t maxDist = 0;
  SelectSpellTarget target{};

  BRASK_FIELDS(heroObjId, spellId, spellLv, spellCastSeq, maxDist, target)
};

// A cast began its attack.
struct SpellAttackOutput {
  uint32_t heroObjId = 0;
  int32_t spellId = 0;
  int32_t spellLv = 0;
  int32_t spellCastSeq = 0;
  std::vector<SelectSpellTarget> targetList{};
  int32_t spellShowType = 0;

  BRASK_FIELDS(heroObjId, spellId, spellLv, spellCastSeq, targetList, spellShowType)
};

// One hit of a cast.
struct SpellHitOutput {
  uint32_t heroObjId = 0;
  int32_t spellId = 0;
  int32_t spellLv = 0;
  int32_t spellCastSeq = 0;
  int32_t hitIndex = 0;
  std::vector<SelectSpellTarget> targetList{};

  BRASK_FIELDS(heroObjId, spellId, spellLv, spellCastSeq, hitIndex, targetList)
};

// A cast ended.
struct SpellEndOutput {
  uint32_t heroObjId = 0;
  int32_t spellId = 0;
  int32_t spellLv = 0;

  BRASK_FIELDS(heroObjId, spellId, spellLv)
};

// A cast or a skill movement was interrupted.
struct SpellInterruptOutput {
  uint32_t heroObjId = 0;
  int32_t spellId = 0;
  int32_t spellLv = 0;
  int32_t spellCastSeq = 0;  // 0 for a skill movement.
  uint32_t attackerId = 0;
  int32_t reason = 0;

  BRASK_FIELDS(heroObjId, spellId, spellLv, spellCastSeq, attackerId, reason)
};

// One new bullet.
struct BulletInfo {
  uint32_t bulletObjId = 0;
  int32_t flyTime = 0;  // The flight time left.
  int32_t posX = 0;
  int32_t posZ = 0;
  int32_t facing = 0;
  SelectSpellTarget target{};
  int32_t posY = 0;
  int32_t rotationX = 0;
  int32_t rotationZ = 0;

  BRASK_FIELDS(bulletObjId, flyTime, posX, posZ, facing, target, posY, rotationX, rotationZ)
};

// A cast fired bullets.
struct SpellBulletCreateOutput {
  uint32_t heroObjId = 0;
  int32_t spellId = 0;
  int32_t spellLv = 0;
  int32_t spellCastSeq = 0;
  int32_t bulletType = 0;
  int32_t bulletSpeed = 0;
  std::vector<BulletInfo> bulletList{};

  BRASK_FIELDS(heroObjId, spellId, spellLv, spellCastSeq, bulletType, bulletSpeed, bulletList)
};

// A bullet is gone.
struct SpellBulletDestroyOutput {
  uint32_t bulletObjId = 0;
  uint32_t casterObjId = 0;
  int32_t spellId = 0;
  int32_t spellLv = 0;
  int32_t posX = 0;
  int32_t posZ = 0;

  BRASK_FIELDS(bulletObjId, casterObjId, spellId, spellLv, posX, posZ)
};

// A skill jump began.
struct SpellJumpOutput {
  uint32_t heroObjId = 0;
  int32_t spellId = 0;
  int32_t spellLv = 0;
  int32_t jumpPosX = 0;  // Where it lands.
  int32_t jumpPosZ = 0;
  int32_t jumpTime = 0;
  uint32_t casterObjId = 0;

  BRASK_FIELDS(heroObjId, spellId, spellLv, jumpPosX, jumpPosZ, jumpTime, casterObjId)
};

// A charge ended.
struct SpellChargeEndOutput {
  uint32_t heroObjId = 0;
  int32_t spellId = 0;
  int32_t spellLv = 0;
  int32_t endType = 0;

  BRASK_FIELDS(heroObjId, spellId, spellLv, endType)
};

// The cooldown of one spell.
struct SpellCDInfoOutput {
  uint32_t heroObjId = 0;
  int32_t spellId = 0;
  int32_t spellLv = 0;
  int32_t cd = 0;

  BRASK_FIELDS(heroObjId, spellId, spellLv, cd)
};

// The cooldown that a creature's spells share.
struct SpellCommonCDInfoOutput {
  uint32_t heroObjId = 0;
  int32_t cd = 0;

  BRASK_FIELDS(heroObjId, cd)
};

// A rune value changed.
struct ChangeSpellRuneOutput {
  uint32_t heroObjId = 0;
  int32_t runeId = 0;
  int32_t newValue = 0;

  BRASK_FIELDS(heroObjId, runeId, newValue)
};

// Answers a manual cast.
struct CastSpellResultOutput {
  int32_t ret = 0;  // 0: accepted.
  uint32_t caster = 0;
  int32_t spell = 0;
  int32_t spellLv = 0;

  BRASK_FIELDS(ret, caster, spell, spellLv)
};

// Answers a target preview.
struct CastSpellSelectTestResultOutput {
  int32_t ret = 0;  // 0: success.
  uint32_t caster = 0;
  int32_t spell = 0;
  int32_t spellLv = 0;
  std::vector<uint32_t> effectTargets{};
  int32_t selectTargetPosX = 0;
  int32_t selectTargetPosZ = 0;
  int32_t bulleNum = 0;  // The bullets that the cast would fire.

  BRASK_FIELDS(ret, caster, spell, spellLv, effectTargets, selectTargetPosX, selectTargetPosZ, bulleNum)
};

// What the view needs to offer a spell.
struct SpellInfoOne {
  int32_t spellId = 0;
  int32_t spellLevel = 0;
  int32_t cd = 0;
  int32_t costEnergy = 0;
  int32_t castState = 0;
  int32_t minDist = 0;
  int32_t maxDist = 0;
  int32_t targetType = 0;
  int32_t areaType = 0;  // An EffectAreaType.
  int32_t areaParam1 = 0;
  int32_t areaParam2 = 0;
  int32_t spellRangeType = 0;  // A SpellRangeType.
  int32_t showSpellId = 0;
  int32_t categoryParam = 0;

  BRASK_FIELDS(spellId, spellLevel, cd, costEnergy, castState, minDist, maxDist, targetType, areaType, areaParam1,
               areaParam2, spellRangeType, showSpellId, categoryParam)
};

// A spell became known to the view, or replaced a manual spell.
struct AddSpellOutPut {
  uint32_t heroObjId = 0;
  SpellInfoOne one{};

  BRASK_FIELDS(heroObjId, one)
};

// The area that a spell selects.
struct SpellEffectAreaInfoOutput {
  uint32_t heroObjId = 0;
  int32_t spellId = 0;
  int32_t maxDist = 0;
  int32_t areaType = 0;  // An EffectAreaType.
  int32_t areaParam1 = 0;
  int32_t areaParam2 = 0;
  int32_t areaParam3 = 0;
  int32_t areaPosX = 0;
  int32_t areaPosZ = 0;
  int32_t areaDir = 0;  // A facing.

  BRASK_FIELDS(heroObjId, spellId, maxDist, areaType, areaParam1, areaParam2, areaParam3, areaPosX, areaPosZ, areaDir)
};

}  // namespace Brask
