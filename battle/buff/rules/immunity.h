// A creature's immunities: counters by buff tag, protections from lethal hits, and immunities to effects.
// Using up an entry removes its buff, whose undo erases the entry; that is why entries are handed out as Shared.
#pragma once

#include "battle/fwd.h"

namespace Brask {

// While a tag's counter is positive, enemies cannot add buffs with that tag. Invalid tags are ignored.
namespace HeroImmuneStateSvc {

bool IsValidID(BuffType2 id);
bool AddState(BattleHero& hero, BuffType2 id);  // False for an invalid tag.
void SubState(BattleHero& hero, BuffType2 id);
void ClearState(BattleHero& hero, BuffType2 id);

// Not a pure query: every true answer raises the buff event ImmueStater.
bool IsInState(BattleHero& hero, BuffType2 id);

}  // namespace HeroImmuneStateSvc

// Protections are found by the id of the buff that grants them.
namespace ImmuneDeadlyHitSvr {

bool CheckHasImmuneDeadlyHit(const BattleHero& hero, int32_t buffId, Shared<ImmuneDeadlyHit>& entry);
Shared<ImmuneDeadlyHit> NewImmuneDeadlyHit(BattleHero& hero, int32_t buffId);
Shared<ImmuneDeadlyHit> GetImmuneDeadlyHitOrDefaultNew(BattleHero& hero, int32_t buffId);
bool AddImmuneDeadlyHitCount(BattleHero& hero, int32_t buffId, int32_t changeCount, int32_t& resultCount);

// The one that the next lethal hit would use, or none. Sorts the creature's list.
Shared<ImmuneDeadlyHit> GetFistImmuneDeadlyHit(BattleHero& hero);

// That of the buff, whatever its count, or none.
Shared<ImmuneDeadlyHit> GetFistImmuneDeadlyHit(const BattleHero& hero, int32_t buffId);

// Removes every protection and every damage immunity, with their buffs.
void CleanImmuneDeadlyHit(BattleHero& hero);

// True when a protection saves the target. `changeHp` is then the change that it survives, and `immuneBuffId` the
// buff that saved it.
bool DoImmuneDeadlyHit(BattleObj& battle, BattleHero& target, int64_t& changeHp, int64_t targetHp, int32_t spellId,
                       int32_t hitIdx, int32_t& immuneBuffId, HurtDataOne& hurt);

}  // namespace ImmuneDeadlyHitSvr

// Effect immunities are found by the id of the buff that grants them.
namespace ImmuneEffectSvr {

bool CheckHasImmuneBuff(const BattleHero& hero, int32_t buffId, Shared<EffectImmuneEx>& entry);
bool CheckHasImmuneEffect(const BattleHero& hero, int32_t buffId, EffectType effectType, Shared<EffectImmuneEx>& entry);
Shared<EffectImmuneEx> NewEffectImmuneEx(BattleHero& hero, int32_t buffId);
Shared<EffectImmuneEx> GetImmuneEffecttOrDefaultNew(BattleHero& hero, int32_t buffId);

// -1 makes the entry unlimited, and a positive count is added to a positive one. The chance becomes `rate`.
bool AddImmuneEffectCount(BattleHero& hero, int32_t buffId, EffectType effectType, int32_t changeCount, int32_t rate,
                          int32_t& resultCount);

// The first of the type that is not used up, or none.
Shared<EffectImmuneEx> GetFistImmuneEffect(const BattleHero& hero, EffectType effectType);

// Sorts the creature's list by buff id, and gives the first with a positive count, or none.
Shared<EffectImmuneEx> GetFistImmuneEffectHit(BattleHero& hero);

// Removes the buff of every entry.
void CleanImmuneEffect(BattleHero& hero);

// Whether the creature refuses the row. Each matching entry takes a draw, and the one that works is used.
bool IsImmuneEffect(BattleHero& hero, const NewSpellEffectDesc& effectDesc);
bool IsImmuneAddBuffEffect(BattleHero& hero, int32_t buffId, int32_t buffLevel);
bool IsImmuneDeadlyHitEffect(BattleHero& hero);

}  // namespace ImmuneEffectSvr
}  // namespace Brask
