/*
 * Works out which extra races a hero has from its config rows, and tallies main races in a map
 * that the caller owns. A row contributes its races once its rule is met, either by the hero's
 * level or by a bit in its awakening mask.
 */
#include "battle/hero/property/race_counts.h"

#include "config/hero/hero_bonus_desc.h"

namespace Brask::CalculatePlayerPropUtils {
namespace {

constexpr int32_t kWordBits = 32;

// The value of an awakening rule is also the number of its bit.
enum class SubraceRule { FromLevel = 1, FirstAwakening = 2, SecondAwakening = 3 };

bool Qualifies(const HeroSubraceDesc& desc, int32_t level, int32_t awakeSubrace) {
  switch (SubraceRule{desc.type}) {
    case SubraceRule::FromLevel: return level >= desc.param1;
    case SubraceRule::FirstAwakening:
    // The rule's own value, 2 or 3, is passed on as the bit number, so renumbering the enum would
    // change which bit is read.
    case SubraceRule::SecondAwakening: return CheckAwakeSubrace(desc.type, awakeSubrace);
    default: return false;
  }
}

}  // namespace

void AddAllRaceNum(std::map<RaceType, int32_t>& raceNumMap, RaceType raceType) {
  for (const RaceType counted : {RaceType::Ren, RaceType::Shen, RaceType::Yao}) {
    if (raceType == counted || raceType == RaceType::TimeTraveler) AddOneRaceType(raceNumMap, counted);
  }
}

void AddOneRaceType(std::map<RaceType, int32_t>& raceNumMap, RaceType raceType) { ++raceNumMap[raceType]; }

std::vector<RaceType> GetSubraceList(int32_t descId, int32_t level, int32_t awakeSubrace) {
  std::vector<RaceType> subraces;
  if (const auto rows = HeroSubraceDescMgr::Instance().GetGroup(descId)) {
    for (const auto& [type, row] : *rows) CheckAddSubrace(*row, subraces, level, awakeSubrace);
  }
  return subraces;
}

void CheckAddSubrace(const HeroSubraceDesc& desc, std::vector<RaceType>& subraceList, int32_t level,
                     int32_t awakeSubrace) {
  if (!Qualifies(desc, level, awakeSubrace)) return;
  for (const int32_t race : desc.subrace) {
    // The first 0 ends the list, so races placed after a gap are not read.
    if (race == 0) return;
    subraceList.push_back(RaceType{race});
  }
}

bool CheckAwakeSubrace(int32_t subType, int32_t awakeSubrace) {
  // Bit numbers start at 0: a mask of 4 satisfies rule 2 but not rule 3. The remainder keeps the
  // shift below the word's width, and a mask of 0 or less has no bit that counts.
  return subType >= 1 && awakeSubrace >= 1 && ((awakeSubrace >> (subType % kWordBits)) & 1) != 0;
}

}  // namespace Brask::CalculatePlayerPropUtils
