/*
 * Builds the records that describe one hit, heal or life steal. The three public creators differ
 * in the kind of record they ask for, and all go through one helper that fills in who, which
 * spell, the sequence number and the position. Only damage adds type fields afterwards. No amount
 * is set here; the caller writes it into the record, as CalcSpellHeal does.
 */
#include "battle/damage/hurt_records.h"

#include "battle/damage/effect/basic_damage.h"
#include "battle/hero/rules/hurt/hurt_record.h"
#include "battle/host/record/io_type.h"
#include "core/base/arith.h"

namespace Brask::BattleDamageCalc {
namespace {

Shared<HurtDataOne> NewRecord(int32_t hurtType, const BattleHero& caster, BattleHero& target,
                              const BattleHero& attacker, int32_t spellId, int32_t spellLevel) {
  auto record = MakeShared<HurtDataOne>();
  record->type = ToInt(BattleIOType::HeroHurt);
  record->hurtType = hurtType;
  record->casterId = caster.objId;
  record->targetId = target.objId;
  record->attackId = attacker.objId;
  record->spellId = spellId;
  record->spellLv = spellLevel;
  // Raised before it is read, so a counter at 4 gives this record 5. A record that is made and
  // then dropped still uses up its number.
  record->hurtSeq = ++target.hurtSeq;
  HurtRecord::StampPosition(*record, target);
  return record;
}

}  // namespace

Shared<HurtDataOne> CreateDamageData(const BattleHero& caster, BattleHero& target, const BattleHero& attacker,
                                     int32_t spellId, int32_t spellLevel, SpellDamageType damageType,
                                     SpellLostHpType lostHpType) {
  auto record = NewRecord(HurtRecord::Damage, caster, target, attacker, spellId, spellLevel);
  record->damageType = ToInt(damageType);
  record->lostHpType = ToInt(lostHpType);
  record->dmgTipDype = SpellEffectDamage::GetDmgTipType(damageType);
  return record;
}

Shared<HurtDataOne> CreateHealData(const BattleHero& caster, BattleHero& target, const BattleHero& attacker,
                                   int32_t spellId, int32_t spellLevel) {
  return NewRecord(HurtRecord::Heal, caster, target, attacker, spellId, spellLevel);
}

// The caster fills all three roles, so the number comes from its own `hurtSeq`.
Shared<HurtDataOne> CreateLifeStealData(BattleHero& caster) {
  return NewRecord(HurtRecord::LifeSteal, caster, caster, caster, /*spellId=*/0, /*spellLevel=*/0);
}

}  // namespace Brask::BattleDamageCalc
