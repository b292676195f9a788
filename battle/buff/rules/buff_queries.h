// Finding buffs and their rows. A buff that has ended is invisible here, although it is listed until the purge.
#pragma once

#include "battle/fwd.h"

namespace Brask::SpellBuffSvc {

// The row of the level, or of the next lower level that has one.
Ptr<const SpellBuffDesc> GetBuffDescDynamicLevel(int32_t buffId, int32_t buffLevel);

// The oldest match, or none.
Shared<BattleBuff> GetBuff(const BattleHero& hero, int32_t descId);
Shared<BattleBuff> GetBuffByObjId(const BattleHero& hero, uint32_t buffObjId);

// 0 without the buff.
int32_t GetBuffLayer(const BattleHero& hero, int32_t descId);

// The table's value for the creature's layers of the buff, or for the next lower count that has one; otherwise 0.
int32_t GetBuffLayerSpecialValue(const BattleHero& hero, int32_t buffId);

bool IsPositiveBuff(BuffType buffType);  // Positive or Shield.
bool IsNegativeBuff(BuffType buffType);  // Negative or Control.
int32_t GetDeBuffNum(const BattleHero& hero);
bool CheckHaveNegativeBuff(const BattleHero& hero);
bool CheckHaveBuffType(const BattleHero& hero, BuffType buffType);

bool CheckHaveBuffType2(const BuffList& buffs, BuffType2 tag);
bool CheckIsPointBuffType2(const BattleBuff& buff, BuffType2 tag);
bool CheckIsPointBuffType2(Ptr<const SpellBuffDesc> buffDesc, BuffType2 tag);  // False without a row.

bool CheckHaveGroupBuff(const BattleHero& hero, int32_t groupId);

// The position in the group of the first id that the creature has, or -1.
int32_t GetFirstBuffWithGroup(const BattleHero& hero, int32_t groupId);

// None unless the effect of that type can be undone.
Ptr<const IBuffEffect> GetBuffEffect(int32_t effectType);

}  // namespace Brask::SpellBuffSvc
