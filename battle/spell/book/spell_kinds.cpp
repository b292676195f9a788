/*
 * Classifies spells by comparing their stored fields with enum values, without changing anything.
 * The category parameter, the spell type and the tag are separate fields, so one spell can answer
 * yes to questions from several of them. Overloads for a row convert its raw integers to the same
 * enums that loading uses, so a row and the spell built from it agree on these fields. Pointer
 * overloads add a null test and pass on to the reference version.
 */
#include "battle/spell/book/spell_kinds.h"

#include "battle/spell/state/battle_spell.h"
#include "config/battle/spell_desc.h"

namespace Brask::BattleSpellSvc {
namespace {

// Area damage is included, so whatever `IsRangeDmgSpell` accepts is accepted by `IsDamageSpell`
// too.
bool IsDamage(SpellType type) {
  return type == SpellType::Damage || type == SpellType::DamageControl || type == SpellType::AreaDamage;
}

bool IsRestore(SpellType type) { return type == SpellType::Heal || type == SpellType::RangeHeal; }

}  // namespace

bool IsNormalSpell(const ISpellObj& spell) { return spell.CategoryParam == SpellCategoryParam::Normal; }
bool IsNormalSpell(Ptr<const ISpellObj> spell) { return spell && IsNormalSpell(*spell); }
bool IsNormalSpell(const SpellDesc& desc) {
  return SpellCategoryParam{desc.categoryParam} == SpellCategoryParam::Normal;
}

bool IsAutoSpell(const ISpellObj& spell) { return spell.CategoryParam == SpellCategoryParam::Auto; }
bool IsAutoSpell(Ptr<const ISpellObj> spell) { return spell && IsAutoSpell(*spell); }
bool IsAutoSpell(const SpellDesc& desc) { return SpellCategoryParam{desc.categoryParam} == SpellCategoryParam::Auto; }

bool IsManualSpell(const ISpellObj& spell) { return spell.CategoryParam == SpellCategoryParam::Manual; }
bool IsManualSpell(Ptr<const ISpellObj> spell) { return spell && IsManualSpell(*spell); }
bool IsManualSpell(const SpellDesc& desc) {
  return SpellCategoryParam{desc.categoryParam} == SpellCategoryParam::Manual;
}

bool IsNormalSpellOrAuto(const ISpellObj& spell) { return IsNormalSpell(spell) || IsAutoSpell(spell); }
bool IsNormalSpellOrAuto(Ptr<const ISpellObj> spell) { return spell && IsNormalSpellOrAuto(*spell); }

bool IsActiveSpell(const ISpellObj& spell) {
  // The category is read from the `BattleSpell` behind the interface, so an object for which
  // `asSpell` gives null is not active.
  const auto asSpell = spell.asSpell();
  return asSpell && (asSpell->category == SpellCategory::Active || asSpell->category == SpellCategory::Replace);
}
bool IsActiveSpell(Ptr<const ISpellObj> spell) { return spell && IsActiveSpell(*spell); }

bool IsDamageSpell(const ISpellObj& spell) { return IsDamage(spell.spellType); }
bool IsDamageSpell(Ptr<const ISpellObj> spell) { return spell && IsDamageSpell(*spell); }
bool IsDamageSpell(const SpellDesc& desc) { return IsDamage(SpellType{desc.spellType}); }

bool IsRangeDmgSpell(const ISpellObj& spell) { return spell.spellType == SpellType::AreaDamage; }
bool IsRangeDmgSpell(Ptr<const ISpellObj> spell) { return spell && IsRangeDmgSpell(*spell); }

bool IsRestoreSpell(const BattleSpell& spell) { return IsRestore(spell.spellType); }
bool IsRestoreSpell(const SpellDesc& desc) { return IsRestore(SpellType{desc.spellType}); }

bool IsBuffSpell(const BattleSpell& spell) {
  return spell.spellType == SpellType::Buff || spell.spellType == SpellType::RangeBuff;
}

bool IsSingleDamageSpell(const ISpellObj& spell) { return spell.spellTag == SpellTag::SingleDamage; }
bool IsSingleDamageSpell(const SpellDesc& desc) { return SpellTag{desc.tag} == SpellTag::SingleDamage; }
bool IsSwarmDamageSpell(const SpellDesc& desc) { return SpellTag{desc.tag} == SpellTag::SwarmDamage; }

// This is a range test and relies on the order of `SpellCastPosType`: a value inserted between the
// two bounds would count as ground too.
bool IsAimedAtGround(const BattleSpell& spell) {
  return spell.castPosType >= SpellCastPosType::AnyPosition &&
         spell.castPosType <= SpellCastPosType::SideDefaultDirection;
}

bool IsBulletSpell(const BattleSpell& spell) {
  return spell.bulletType != SpellBulletType::None || spell.hasBulletEffect == 1;
}

// A spell with `hasBulletEffect` 1 is left out here even when it has a bullet type, though
// `IsBulletSpell` accepts it.
bool NeedCreateBulletOnHit(const BattleSpell& spell) {
  return spell.hasBulletEffect == 0 && spell.bulletType != SpellBulletType::None;
}

}  // namespace Brask::BattleSpellSvc
