// What the effects that create bullets share.
#pragma once

#include <string_view>

#include "battle/damage/bullet/bullet_control.h"
#include "battle/spell/effect/effect.h"

namespace Brask::BulletSteps {

// The running spell. When a buff is running instead: none, and the error line `format`, which the caster's object id
// and desc id fill.
Ptr<BattleSpell> RequireSpell(const EffectContext& context, std::string_view format);
// The creature's spell of that id, unless it lacks one or that has no bullet type.
Ptr<BattleSpell> FindBulletSpell(const BattleHero& hero, int32_t spellId);

// They stay on the spell for the rest of the battle.
void SetBulletFields(BattleSpell& spell, int32_t type, int32_t speed, int32_t createDis, int32_t createAngle);

Shared<EffectTarget> HeroTarget(BattleHero& hero);
Shared<EffectTarget> PositionTarget(int32_t posX, int32_t posZ);
Shared<EffectTarget> PositionTarget(const Fixed64Vector3& pos);

// In the ground plane, so that its facing grows by `degrees`. Even 0 changes the low bits.
Fixed64Vector3 Turned(const Fixed64Vector3& direction, int32_t degrees);
// Where the spell's create distance and angle put a bullet that leaves `origin` along `direction`.
Fixed64Vector3 Muzzle(const BattleSpell& spell, const Fixed64Vector3& origin, const Fixed64Vector3& direction);

// A bullet of the spell's present type and speed, owned by the caster and under its cast.
Shared<BattleBulletObj> Fire(const EffectContext& context, BattleSpell& spell, const Fixed64Vector3& start,
                             const Shared<EffectTarget>& target, int32_t hitIndex, const BulletOptions& options = {});

}  // namespace Brask::BulletSteps
