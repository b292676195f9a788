/*
 * Selects honours by battle kind and stage, and turns the chosen ones into hero properties. The
 * filters share HonorsWhere, which takes ids and returns ids, so one can feed the next as in
 * GetHonorWallIds. CalcHonorWallProp does not look at the battle itself: its caller passes lists
 * that are already filtered, and GetHonorWallAddProp then applies the limits on the hero.
 */
#include "battle/hero/property/part/honor_wall_part.h"

#include <utility>

#include "battle/hero/property/progression_rows.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/record/vocabulary.h"
#include "config/equip/honor_wall_desc.h"
#include "config/hero/hero_desc.h"
#include "core/log/trace_log.h"

namespace Brask::HonorWallPart {
namespace {

using ProgressionRows::Admits;

constexpr int32_t kPercent = 100;
constexpr int32_t kLastBattleKind = 2;

Ptr<const HonorWallHonorDesc> FindHonor(int32_t id) {
  return HonorWallHonorDescMgr::Instance().GetConfig(static_cast<uint32_t>(id));
}

template <class Predicate>
std::vector<int32_t> HonorsWhere(const std::vector<int32_t>& ids, Predicate keeps) {
  std::vector<int32_t> kept;
  for (const int32_t id : ids) {
    const auto honor = FindHonor(id);
    if (!honor) {
      TraceLog::Error("GetHonorWallIdByTypes error,no HonorWallHonorDesc {0}", id);
    } else if (keeps(*honor)) {
      kept.push_back(id);
    }
  }
  return kept;
}

// The wildcard works one way: a 0 in `wanted`, which callers fill from the row, matches
// everything, while a 0 in `actual` matches only a row that holds 0.
bool IsAnyOr(int32_t wanted, int32_t actual) { return wanted == 0 || wanted == actual; }

// Of the hit points, and of the attack.
std::pair<int32_t, int32_t> RaceRates(const HonorWallUpLvDesc& level, RaceType race) {
  switch (race) {
    case RaceType::Ren: return {level.race1hp, level.race1atk};
    case RaceType::Shen: return {level.race2hp, level.race2atk};
    case RaceType::Yao: return {level.race3hp, level.race3atk};
    default: return {0, 0};
  }
}

bool Serves(const HonorWallHonorDesc& honor, const HeroDesc& hero) {
  return Admits(honor.heroProf, hero.profType) && Admits(honor.heroRace, hero.race) &&
         Admits(honor.heroDescLimit, hero.id);
}

}  // namespace

std::vector<int32_t> GetHonorWallIdByTypes(const std::vector<int32_t>& honorWallIds, int32_t type, int32_t isShow) {
  return HonorsWhere(honorWallIds, [&](const HonorWallHonorDesc& honor) {
    // Only the value 1 of `isShow` has an effect; any other leaves the stage-bound honours in.
    if (isShow == 1 && honor.rewardMainlandType >= 1) return false;
    // A `type` outside 0 to 2 keeps nothing, though ids without a row are still logged on the way.
    return type >= 0 && type <= kLastBattleKind && ProgressionRows::HoldsIn(honor.pvpOrPve, type);
  });
}

std::vector<int32_t> GetHonorWallIdByMainland(const std::vector<int32_t>& honorWallIds, int32_t mainlandType,
                                              int32_t subType) {
  return HonorsWhere(honorWallIds, [&](const HonorWallHonorDesc& honor) {
    // The first pair of stage fields treats 0 as a wildcard, the second needs an exact match. A
    // row with the pairs (3, 0) and (5, 2) passes for stage (3, 7) and for (5, 2), but not for (5,
    // 1).
    return (IsAnyOr(honor.rewardMainlandType, mainlandType) && IsAnyOr(honor.rewardMainlandSubType, subType)) ||
           (honor.rewardMainlandType1 == mainlandType && honor.rewardMainlandSubType1 == subType);
  });
}

std::vector<int32_t> GetHonorWallIds(const std::vector<int32_t>& honorWallIds, int32_t type, int32_t mainlandType,
                                     int32_t subType) {
  return GetHonorWallIdByMainland(GetHonorWallIdByTypes(honorWallIds, type, /*isShow=*/0), mainlandType, subType);
}

std::vector<int32_t> GetHonorWallEXIdsInBattle(const std::vector<int32_t>& honorWallIds, int32_t mainlandType,
                                               int32_t subType) {
  return HonorsWhere(honorWallIds, [&](const HonorWallHonorDesc& honor) {
    // Here 0 is a wildcard for the sub type alone; the main type has to be equal.
    return honor.rewardMainlandTypeEX == mainlandType && IsAnyOr(honor.rewardMainlandSubTypeEX, subType);
  });
}

void CalcHonorWallProp(const HeroInfo& heroInfo, HeroProp& heroProp, const std::vector<int32_t>& honorWallIds,
                       const std::vector<int32_t>& ExHonorWallIds, int32_t honorWallLevel, const HeroDesc& heroDesc) {
  if (const auto level = honorWallLevel > 0 ? HonorWallUpLvDescMgr::Instance().GetConfig(honorWallLevel) : nullptr) {
    const auto [hpRate, atkRate] = RaceRates(*level, RaceType{heroDesc.race});
    heroProp.AddValue(CSPropIDType::BaseRateHpMax, hpRate, true);
    heroProp.AddValue(CSPropIDType::BaseRateAtk, atkRate, true);
  }
  // Skipping an empty list also avoids the hero lookup, and with it the error that a hero without
  // a row would log.
  if (!honorWallIds.empty()) AddPropList(heroProp, GetHonorWallAddProp(heroInfo, honorWallIds, ExHonorWallIds));
}

PropList GetHonorWallAddProp(const HeroInfo& heroInfo, const std::vector<int32_t>& honorIds,
                             const std::vector<int32_t>& exHonorIds) {
  const auto hero = HeroDescMgr::Instance().GetConfig(heroInfo.Dbhero.DescId);
  if (!hero) TraceLog::Error("GetHonorWallAddProp error,no HeroDesc {0}", heroInfo.Dbhero.DescId);

  PropList props;
  for (const int32_t honorId : honorIds) {
    const auto honor = FindHonor(honorId);
    if (!honor || (hero && !Serves(*honor, *hero))) continue;

    // The rate is in percent, and multiplying before dividing keeps the extra part. With an extra
    // rate of 50, a value of 33 becomes 150 * 33 / 100 = 49, the fraction being cut off; dividing
    // first would lose the extra.
    const int32_t rate = kPercent + (Contains(exHonorIds, honorId) ? honor->SpecialMainlandExtraRate : 0);
    for (const auto& [id, value] : honor->addHonorProp) {
      if (id > 0) props.push_back({id, rate * value / kPercent});
    }
    // This second limit guards the extra properties alone, as the base ones are already in the
    // list. The extra ones are added as they stand, without the rate.
    if (hero && !Admits(honor->heroDescLimitEx, hero->id)) continue;
    for (const auto& [id, value] : honor->addHonorPropEx) {
      if (id > 0) props.push_back({id, value});
    }
  }
  return props;
}

}  // namespace Brask::HonorWallPart
