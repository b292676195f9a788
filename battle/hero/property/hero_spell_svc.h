// The spells that a hero has earned.
#pragma once

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"

namespace Brask {

struct DBCommander;
struct TreasureInfo;

namespace HeroSpellSvc {

// Spell ids and levels.
std::vector<IDValue32> GetHeroAllSpell(const HeroInfo& heroInfo, Ptr<const TreasureInfo> treasureInfo,
                                       Ptr<const DBCommander> commander);

}  // namespace HeroSpellSvc
}  // namespace Brask
