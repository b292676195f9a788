// Areas: each function removes the creatures whose bodies lie outside its shape. Those that take a spell object also
// show a spell's area to the view. Lengths are thousandths of a map unit, and angles degrees.
#pragma once

#include "battle/fwd.h"
#include "battle/host/record/vocabulary.h"
#include "core/math/int_position.h"

namespace Brask::TargetSelectSvc {

// The cast's selected position, or where its caster stands when it has none.
Vector3IntFloat AimPoint(const SpellCastParam& castParam);

// The area of an effect row, with `tarPos` as its centre or aim. Only three circles can reorder and repeat creatures.
void GetTargetByArea(BattleObj& battle, SpellCastParam& castParam, Vector3IntFloat tarPos,
                     const NewSpellEffectDesc& effectDesc, HeroList& targetList);

// With `special` 1, those within a spell's `maxDist` of the caster stay as well.
void SelectCircle(BattleObj& battle, BattleHero& caster, Ptr<ISpellObj> spellObj, Vector3IntFloat selectPos,
                  int32_t radius, HeroList& targets, int32_t special);
void SelectCircle(Vector3IntFloat selectPos, int32_t radius, HeroList& targets);

void SelectRing(BattleObj& battle, BattleHero& caster, Ptr<ISpellObj> spellObj, Vector3IntFloat selectPos,
                int32_t outRadius, int32_t innerRadius, HeroList& targets);

// These two start at the caster and point at `selectPos`. A directional spell leaves its caster out.
void SelectRect(BattleObj& battle, BattleHero& caster, Ptr<ISpellObj> spellObj, Vector3IntFloat selectPos,
                int32_t width, int32_t length, HeroList& targets, EffectAreaType areaType);
void SelectSector(BattleObj& battle, BattleHero& caster, Ptr<ISpellObj> spellObj, Vector3IntFloat selectPos,
                  int32_t randius, int32_t sectorAngle, HeroList& targets);

// The rectangle's centre lies a full `length` from the caster, toward `selectPos`.
void SelectRect(BattleObj& battle, BattleHero& caster, Vector3IntFloat selectPos, int32_t width, int32_t length,
                HeroList& targets);

}  // namespace Brask::TargetSelectSvc
