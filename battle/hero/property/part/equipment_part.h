// What equipment and its suits add to a hero.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct DBEquipment;
struct EquipRandPropDesc;

namespace EquipmentPart {

void CalcEquipmentProp(const HeroInfo& heroInfo, HeroProp& heroProp);

// One piece. Its main properties grow up to level 16; its black ones count from there to level 24.
void GetEquipmentBaseAddProp(const DBEquipment& equipment, HeroProp& heroProp, bool CanActiveBlack);
void GetEquipmentSuitProp(int32_t suitId, HeroProp& heroProp);
void GetEquipmentBlackSuitProp(int32_t suitId, HeroProp& heroProp);

// The value of a main property at a level, without the cap; 0 for none.
int32_t GetEquipmentBaseProp(Ptr<const EquipRandPropDesc> desc, int32_t intensifyLv);

}  // namespace EquipmentPart
}  // namespace Brask
