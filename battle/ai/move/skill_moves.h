// Jumps, knock-backs, flights and forced moves. Times are milliseconds. Starting one ends a running movement of
// another kind, and replaces one of its own kind without an end.
#pragma once

#include "battle/fwd.h"
#include "core/math/vec3_ref.h"

namespace Brask {

namespace AIHeroMoveSvc {

// In both, the creature keeps `pos` itself as its destination. The jump's output names `spell`, or `showSpell` when
// that is above 0; the buff events get `spellId`.
void StartJumpTo(BattleHero& caster, const ISpellObj& spell, BattleHero& hero, Vec3Ref pos, int32_t jumpTimeLeft,
                 bool notifyClient, int32_t spellId, int32_t spellLv, int32_t showSpell, bool endChangeFacing);
void StartKnockBack(BattleHero& caster, const ISpellObj& spell, BattleHero& hero, Vec3Ref pos, int32_t timeLeft,
                    int32_t spellId, int32_t spellLv);

void StartFly(BattleHero& caster, BattleHero& target, const ISpellObj& spell, Shared<FlyAction> flyAction,
              int32_t timeLeft);
void StartForcaMove(BattleHero& caster, BattleHero& target, const ISpellObj& spell,
                    Shared<ForceMoveAction> forceMoveAction, int32_t timeLeft);

// The rules for leaving those actions. A knock-back has none: one that is replaced raises no end events.
void JumpEnd(BattleHero& hero);
void FlyEnd(BattleHero& hero);
void ForceMoveEnd(BattleHero& hero);

// False for a point, in thousandths, that takes it deeper into another body. Always true during a skill movement.
bool PosValidCanStandKnockBack(const BattleHero& hero, int32_t posX, int32_t posZ, int32_t permitOverDistance);

}  // namespace AIHeroMoveSvc

namespace AIHeroBehavior {

// One AI step of each action.
void UpdateJump(BattleHero& hero);
void UpdateKnockBack(BattleHero& hero);
void UpdateFly(BattleHero& hero);
void UpdateForceMove(BattleHero& hero);

// The moves of those steps, without their ends.
void UpdateKnockBackMoveFrame(BattleObj& battle, BattleHero& hero);
void UpdateFlyFrame(BattleObj& battle, BattleHero& hero);

}  // namespace AIHeroBehavior
}  // namespace Brask
