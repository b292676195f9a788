// What kind of spell a spell, a buff or a spell row is. None is of no kind.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSpellSvc {

bool IsNormalSpell(const ISpellObj& spell);
bool IsNormalSpell(Ptr<const ISpellObj> spell);
bool IsNormalSpell(const SpellDesc& desc);

bool IsAutoSpell(const ISpellObj& spell);
bool IsAutoSpell(Ptr<const ISpellObj> spell);
bool IsAutoSpell(const SpellDesc& desc);

bool IsManualSpell(const ISpellObj& spell);
bool IsManualSpell(Ptr<const ISpellObj> spell);
bool IsManualSpell(const SpellDesc& desc);

bool IsNormalSpellOrAuto(const ISpellObj& spell);
bool IsNormalSpellOrAuto(Ptr<const ISpellObj> spell);

// Replacement spells count as active; a buff never does.
bool IsActiveSpell(const ISpellObj& spell);
bool IsActiveSpell(Ptr<const ISpellObj> spell);

bool IsDamageSpell(const ISpellObj& spell);
bool IsDamageSpell(Ptr<const ISpellObj> spell);
bool IsDamageSpell(const SpellDesc& desc);

bool IsRangeDmgSpell(const ISpellObj& spell);
bool IsRangeDmgSpell(Ptr<const ISpellObj> spell);

bool IsRestoreSpell(const BattleSpell& spell);
bool IsRestoreSpell(const SpellDesc& desc);
bool IsBuffSpell(const BattleSpell& spell);

bool IsSingleDamageSpell(const ISpellObj& spell);
bool IsSingleDamageSpell(const SpellDesc& desc);
bool IsSwarmDamageSpell(const SpellDesc& desc);

// At a position or in a direction, and not at a creature.
bool IsAimedAtGround(const BattleSpell& spell);

// Its hits or its effects fire bullets.
bool IsBulletSpell(const BattleSpell& spell);

// Each hit fires a bullet, and the effects wait for its arrival.
bool NeedCreateBulletOnHit(const BattleSpell& spell);

}  // namespace Brask::BattleSpellSvc
