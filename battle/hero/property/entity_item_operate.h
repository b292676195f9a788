// The progression attributes of a stored hero.
#pragma once

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"

namespace Brask {

struct DBHero;

namespace EntityItemOperate {

// Id and level of each that has a level, in ascending id.
std::vector<IDValue32> GetAllMilitaryContinueLevel(const DBHero& hero);

}  // namespace EntityItemOperate
}  // namespace Brask
