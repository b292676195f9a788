/*
 * Creates and ends magic fields, which are monsters that a caster owns. A new field is built on
 * the caster's initial side, enters the map, is linked to its caster and is then announced to the
 * view. When a field deals damage, its config row decides whether that ends it, and the ending
 * runs through `DestroyMagicField`, which also raises the field's death event.
 */
#include "battle/host/rules/magic_field_svc.h"

#include "battle/buff/rules/buff_event.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/hero_entry.h"
#include "battle/host/setup/monster_creation.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/monster_base_desc.h"

namespace Brask::BattleMagicFieldSvc {

Ptr<BattleHero> CreateMonster(BattleObj& battle, BattleHero& caster, const MonsterBaseDesc& desc, int32_t featureId,
                              int32_t propId, int32_t x, int32_t z, int32_t rotation) {
  const auto field = BattleInitSvc::CreateMonster(battle, {.monsterId = desc.monsterBaseId,
                                                           .featureId = featureId,
                                                           .propId = propId,
                                                           .side = caster.initSide,
                                                           .posX = x,
                                                           .posZ = z,
                                                           .facing = rotation});
  if (!field) {
    BattleLogExtension::Error(battle, "BattleMagicFieldSvc.CreateMonster create monster fail");
    return nullptr;
  }
  // Filed before it has a creator: that decides whether a row of type Monster gets statistics of its own.
  BattleControl::HeroEnterMap(battle, *field);
  // Linked both ways before the view hears of the field. `DestroyMagicField` later names this
  // creator as the caster of the death event.
  field->creator = &caster;
  caster.summons.push_back(field);
  BattleIOSvc::OnHeroEnterOne(battle, *field);
  BATTLE_TRACE(battle, "BattleMagicFieldSvc.CreateMonster succ, hero {0}-{1} pos {2} {3}", field->objId, field->DescId,
               x, z);
  return field;
}

// Does nothing for a field that is already dead, so its death event is not raised again. The field
// is marked dead before its buffs react to `SelfDie`; without a creator, it counts as its own
// caster.
void DestroyMagicField(BattleHero& field, HeroDieReason reason) {
  if (field.isDead) return;
  BATTLE_TRACE(field.Battle, "BattleMagicFieldSvc.DestroyMagicField hero {0}-{1}", field.objId, field.DescId);
  field.SetDead(reason);

  const auto trigger = MakeShared<EffectTrigger>();
  trigger->triggerCaster = field.creator ? field.creator : &field;
  trigger->triggerTarget = &field;
  SpellBuffEvent::ActiveBuffOnEvent(*field.Battle, field, BuffEffectEvent::SelfDie, 0, trigger.get());
}

void OnDamageEnemy(BattleObj& battle, BattleHero& field, const BattleBuff& /*buff*/) {
  const auto desc = MonsterBaseDescMgr::Instance().GetConfig(field.DescId);
  if (!desc) {
    BattleLogExtension::Error(battle, "BattleMagicFieldSvc.OnDamageEnemy invalid magicField monster {0}", field.DescId);
    return;
  }
  // Fields whose row names another destroy event outlive the damage they deal.
  if (MagicFieldDestroyEvent{desc->magicFieldDestroyEvent} != MagicFieldDestroyEvent::DamageEnemy) return;
  BATTLE_TRACE(battle, "BattleMagicFieldSvc.OnDamageEnemy magicField {0}-{1}, need destroy", field.objId, field.DescId);
  DestroyMagicField(field, HeroDieReason::SKillRemove);
}

}  // namespace Brask::BattleMagicFieldSvc
