// Creating and destroying magic fields: creatures that stand for an area and carry its buffs.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct MonsterBaseDesc;

namespace BattleMagicFieldSvc {

// Files and announces the field as a summon of the caster; none on failure.
Ptr<BattleHero> CreateMonster(BattleObj& battle, BattleHero& caster, const MonsterBaseDesc& desc, int32_t featureId,
                              int32_t propId, int32_t x, int32_t z, int32_t rotation);

// Nothing for a field that is dead already.
void DestroyMagicField(BattleHero& field, HeroDieReason reason);

// Destroys a field whose row says that its first hit ends it.
void OnDamageEnemy(BattleObj& battle, BattleHero& field, const BattleBuff& buff);

}  // namespace BattleMagicFieldSvc
}  // namespace Brask
