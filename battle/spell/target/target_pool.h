// The pools that target selection starts from, and the tests that thin them out.
#pragma once

#include "battle/fwd.h"

namespace Brask::TargetSelectSvc {

// Both fill an empty list with the candidates of a row: without an area, and within the row's area.
void SelectP2P(BattleObj& battle, SpellCastParam& castParam, const NewSpellEffectDesc& desc, HeroList& list);
void SelectArea(BattleObj& battle, SpellCastParam& castParam, const NewSpellEffectDesc& desc, HeroList& list);

// Whether the row's pool names its creatures so exactly that `SelectByHeroType` is left out.
bool SkipsHeroTypeCheck(const SpellCastParam& castParam, const NewSpellEffectDesc& desc);

// Appends side A, then side B, then the enemies of all.
void SelectAllSides(const BattleObj& battle, HeroList& list);

// These append in the order of the battle's creatures, dead or alive.
void SelectDescId(const BattleObj& battle, int32_t descId, HeroList& list);
void SelectDescIdNotSelf(const BattleObj& battle, const BattleHero& caster, int32_t descId, HeroList& list);
void SelectDescIdAndFriend(const BattleObj& battle, const BattleHero& caster, int32_t descId, HeroList& list);
void SelectDescIdAndEnemy(const BattleObj& battle, const BattleHero& caster, int32_t descId, HeroList& list);
void GetNearPointHero(const BattleHero& target, int32_t descId, int32_t radius, HeroList& list);

// For a buff only: its owner's living enemies, and those that ride its owner.
void SelectBuffOwnerEnemy(Ptr<const ISpellObj> spellObj, HeroList& list);
void SelectBuffOwnerFollower(const BattleObj& battle, Ptr<const ISpellObj> spellObj, HeroList& list);

// These remove, and keep the order of the rest.
void SelectAlive(BattleObj& battle, HeroList& list);
// A caster that acts on its own death stays.
void SelectAliveP2P(BattleObj& battle, const SpellCastParam& castParam, HeroList& list);
void SelectByHeroType(Ptr<const ISpellObj> spellObj, HeroList& list);
void SelectCanSelected(const BattleObj& battle, BattleHero& caster, const BattleSpell& spell, HeroList& list);
void SelectDistance(const BattleHero& caster, const BattleSpell& spell, HeroList& list);
// Those that carry the buff that hides from areas.
void SelectByBuff(HeroList& list);

// Shadows, magic fields and commanders are targets only of their own buffs.
bool IsValidTargetHeroType(Ptr<const ISpellObj> spellObj, const BattleHero& target);

}  // namespace Brask::TargetSelectSvc
