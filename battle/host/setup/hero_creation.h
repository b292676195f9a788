// Creates the hired heroes, heroes and aid heroes of the battle record.
#pragma once

#include <map>
#include <optional>

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"
#include "battle/host/record/vocabulary.h"

namespace Brask {

struct BattleSideInfo;

namespace BattleInitSvc {

// Hired heroes, then side A, or both sides of an arena.
void InitHero(BattleObj& battle);
void InitEmployeeHero(BattleObj& battle);
void CommonInitHero(BattleObj& battle);
void PVPInitHero(BattleObj& battle);
void InitHeroSide(BattleObj& battle, BattleSideInfo& sideInfo, int32_t side);

// Counts races and sub-races; aid heroes are left out.
std::map<RaceType, int32_t> InitRaceNumMap(const BattleSideInfo& sideInfo);

// Only an exploration arena has any.
std::optional<std::vector<IDValue32>> GetArenaAddProps(const BattleObj& battle, const BattleSideInfo& sideInfo);

// Both create the hero and file it, and give none on failure; one whose properties or spells fail stays filed.
// The hero keeps pointing at `heroInfo`, so that must last as long as the battle.
Ptr<BattleHero> InitHero(BattleObj& battle, HeroInfo& heroInfo, int32_t side,
                         Ptr<const std::map<RaceType, int32_t>> raceNumMap = nullptr,
                         Ptr<const std::vector<IDValue32>> arenaProps = nullptr);
Ptr<BattleHero> InitAidHero(BattleObj& battle, HeroInfo& heroInfo, int32_t side,
                            Ptr<const std::vector<IDValue32>> arenaProps = nullptr);

// Adds the record's extra properties of the side.
void InitHeroAddProp(BattleObj& battle, HeroProp& prop, int32_t side);

}  // namespace BattleInitSvc
}  // namespace Brask
