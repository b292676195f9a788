// The properties of monsters and commanders, from a property row, a feature row and perhaps a stage's ratio row.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct MonsterDynRatioDesc;
struct MonsterFeatureDesc;
struct MonsterPropDesc;

namespace CalculatePlayerPropUtils {

// `heroId` names its star talents. For an employee without a ratio row, `star` says how far they go.
void CalculateMonsterProp(const MonsterFeatureDesc& featurePropDesc, const MonsterPropDesc& basePropDesc,
                          HeroProp& monsterProp, int32_t heroId, int32_t star, bool isEmployee,
                          Ptr<const MonsterDynRatioDesc> dynRatio);
void CalculateCommandeProp(const MonsterFeatureDesc& featurePropDesc, const MonsterPropDesc& basePropDesc,
                           HeroProp& monsterProp);

// For a first property the feature is a factor, for a second one a summand.
void SetMonsterFirstBaseProp(CSPropIDType propId, HeroProp& monsterProp, const MonsterPropDesc& propDesc,
                             const MonsterFeatureDesc& featurePropDesc, Ptr<const MonsterDynRatioDesc> dynRatio);
void SetMonsterSecBaseProp(CSPropIDType propId, HeroProp& monsterProp, const MonsterPropDesc& propDesc,
                           const MonsterFeatureDesc& featurePropDesc, Ptr<const MonsterDynRatioDesc> dynRatio);

// 0 for a property without a column. Without a ratio row every ratio is 1000.
int64_t GetMonsterBaseProp(CSPropIDType propId, const MonsterPropDesc& propDesc);
int32_t GetMonsterFeatureProp(CSPropIDType propId, const MonsterFeatureDesc& featurePropDesc);
int64_t GetMonsterDynRatio(CSPropIDType propId, Ptr<const MonsterDynRatioDesc> dynRatio);

}  // namespace CalculatePlayerPropUtils
}  // namespace Brask
