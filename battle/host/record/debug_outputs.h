// The game master's view into every creature.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/record/fields.h"

namespace Brask {

// One spell of a creature.
struct HeroSpellDebugInfo {
  int32_t spellId = 0;
  int32_t cd = 0;
  int32_t level = 0;
  int32_t category = 0;
  std::optional<std::string> name{};

  BRASK_FIELDS(spellId, cd, level, category, name)
};

// One buff on a creature.
struct HeroBuffDebugInfo {
  int32_t spellId = 0;  // The buff's id.
  int32_t buffIdx = 0;  // Always 0.
  int32_t layer = 0;
  int32_t level = 0;
  int32_t remainTime = 0;
  std::optional<std::string> name{};

  BRASK_FIELDS(spellId, buffIdx, layer, level, remainTime, name)
};

// One sign on a creature.
struct HeroSignDebugInfo {
  int32_t signType = 0;
  uint32_t creatorId = 0;
  int32_t signId = 0;
  int32_t count = 0;
  int32_t remainTime = 0;

  BRASK_FIELDS(signType, creatorId, signId, count, remainTime)
};

// One property of a creature.
struct HeroPropDebugInfo {
  int32_t propId = 0;
  int64_t propValue = 0;

  BRASK_FIELDS(propId, propValue)
};

// The state of one creature.
struct HeroDebugInfoOne {
  uint32_t heroObjId = 0;
  int32_t descId = 0;
  int32_t posX = 0;
  int32_t posZ = 0;
  int64_t currentHp = 0;
  int64_t maxHp = 0;
  int32_t side = 0;
  int64_t energy = 0;
  int32_t level = 0;
  int64_t shieldValue = 0;
  int64_t anger = 0;
  int64_t atk = 0;
  int64_t phyDef = 0;
  int64_t magicDef = 0;
  int64_t loseHpMax = 0;
  std::vector<HeroSpellDebugInfo> spellInfo{};
  std::vector<HeroBuffDebugInfo> buffs{};
  std::vector<HeroSignDebugInfo> signs{};
  std::vector<HeroPropDebugInfo> props{};

  BRASK_FIELDS(heroObjId, descId, posX, posZ, currentHp, maxHp, side, energy, level, shieldValue, anger, atk, phyDef,
               magicDef, loseHpMax, spellInfo, buffs, signs, props)
};

// Answers GMGetHeroDebugInfo.
struct HeroDebugInfoOutput {
  std::vector<HeroDebugInfoOne> heroList{};

  BRASK_FIELDS(heroList)
};

}  // namespace Brask
