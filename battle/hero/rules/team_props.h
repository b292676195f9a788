// The properties with which heroes enter a battle, and what the make-up of a line-up earns.
#pragma once

#include <map>

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"
#include "battle/host/record/vocabulary.h"

namespace Brask::BattleHeroSvc {

// Computes a hero's properties from its record and those of its side. False when its row or the calculation fails.
// Without a race map the commander tree adds nothing.
bool InitHeroProp(BattleObj& battle, BattleHero& hero, Ptr<const std::map<RaceType, int32_t>> raceNumMap,
                  Ptr<const std::vector<IDValue32>> arenaProps);

// The properties that a line-up of these hero ids earns. No line-up earns any at present.
std::vector<IDValue32IL> TeamAddprop(const std::vector<int32_t>& heros, int32_t& maxid);

// Applies those, then fills each creature's hit points and rates its power.
void HerosProfAddprop(const HeroList& heros);

bool IsVaildProfType(int32_t profType);

// For each group of the buff library, its id and the highest index that the line-up reaches.
std::vector<IDValue32> GetHundredTowerBuffsByHeros(const std::vector<int32_t>& descids);

}  // namespace Brask::BattleHeroSvc
