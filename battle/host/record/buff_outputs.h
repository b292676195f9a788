// Outputs about buffs. Positions are the owner's, in thousandths of a map unit.
#pragma once

#include <cstdint>

#include "core/record/fields.h"

namespace Brask {

// A buff was added, or gained layers.
struct AddBuffOutput {
  int32_t type = 0;  // Always BattleIOType::AddBuff.
  uint32_t targetId = 0;
  int32_t hitIdx = 0;
  uint32_t attackId = 0;
  int32_t effectFlag = 0;
  int32_t effectPosX = 0;
  int32_t effectPosZ = 0;
  int32_t buffId = 0;
  int32_t buffLevel = 0;
  uint32_t buffObjId = 0;
  int32_t buffAddShowId = 0;
  int32_t addLayer = 0;
  int32_t buffLayer = 0;  // After the addition.
  int32_t remainTime = 0;
  uint32_t casterId = 0;
  int32_t castSpellSeq = 0;
  int32_t buffType = 0;  // A BuffType.

  BRASK_FIELDS(type, targetId, hitIdx, attackId, effectFlag, effectPosX, effectPosZ, buffId, buffLevel, buffObjId,
               buffAddShowId, addLayer, buffLayer, remainTime, casterId, castSpellSeq, buffType)
};

// A buff was removed, or lost layers.
struct RemoveBuffOutput {
  int32_t type = 0;  // Always BattleIOType::RemoveBuff.
  uint32_t targetId = 0;
  int32_t hitIdx = 0;
  uint32_t attackId = 0;
  int32_t effectFlag = 0;
  int32_t effectPosX = 0;
  int32_t effectPosZ = 0;
  int32_t buffId = 0;
  uint32_t buffObjId = 0;
  int32_t buffAddShowId = 0;
  int32_t removeSpellId = 0;  // 0: not removed by a spell.
  int32_t removeSpellShowId = 0;
  int32_t removeLayer = 0;
  int32_t buffLayer = 0;  // The layers left.
  int32_t spellStage = 0;
  int32_t removeEvent = 0;  // A BuffRemoveEvent.
  uint32_t casterId = 0;

  BRASK_FIELDS(type, targetId, hitIdx, attackId, effectFlag, effectPosX, effectPosZ, buffId, buffObjId, buffAddShowId,
               removeSpellId, removeSpellShowId, removeLayer, buffLayer, spellStage, removeEvent, casterId)
};

// The time that a buff has left.
struct BuffCdInfoOutput {
  uint32_t heroObjId = 0;
  int32_t descId = 0;
  int32_t nowCd = 0;
  int32_t maxCd = 0;

  BRASK_FIELDS(heroObjId, descId, nowCd, maxCd)
};

// A summary of one buff. No output carries it.
struct BuffInfoOne {
  uint32_t buffObjId = 0;
  int32_t descId = 0;
  int32_t level = 0;
  int32_t remaint32ime = 0;
  int32_t layer = 0;

  BRASK_FIELDS(buffObjId, descId, level, remaint32ime, layer)
};

}  // namespace Brask
