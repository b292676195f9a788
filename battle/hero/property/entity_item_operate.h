// The progression attributes of a stored hero.
#pragma once

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"

namespace Brask {

struct DBHero;

namespace EntityItemOperate {

// A level outside 0 to 15, or an id beyond the hero's list, is ignored.
void SetStarTalentLevel(DBHero& hero, int32_t id, int32_t lv);
void SetPotentialLevel(DBHero& hero, int32_t id, int32_t lv);
void SetMilitaryContinueLevel(DBHero& hero, int32_t id, int32_t lv);

// Id and level of each that has a level, in ascending id.
std::vector<IDValue32> GetAllMilitaryContinueLevel(const DBHero& hero);

}  // namespace EntityItemOperate
}  // namespace Brask
