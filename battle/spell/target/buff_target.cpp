/*
 * Resolves which creature a buff's activation is aimed at. The exported function leaves the choice
 * to one switch over `targetType`, then traces the outcome before returning it, so a choice that
 * found nobody is traced too.
 */
#include "battle/spell/target/buff_target.h"

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/state/cast_param.h"

namespace Brask::TargetSelectSvc {
namespace {

Ptr<BattleHero> PickByTargetType(BattleObj& battle, BattleBuff& buff, Ptr<EffectTrigger> trigger) {
  switch (buff.targetType) {
    case BuffCastTargetType::BuffOwner: return buff.owner;
    case BuffCastTargetType::BuffCaster: return buff.caster;
    case BuffCastTargetType::EventActiveSide: return trigger ? trigger->triggerCaster : nullptr;
    case BuffCastTargetType::EventPassiveSide: return trigger ? trigger->triggerTarget : nullptr;
    case BuffCastTargetType::UseEffectTarget:
      // Besides choosing, this case writes to the buff: the event's position is copied into it,
      // while the creature returned is still the owner. Without a trigger, the buff keeps the
      // position it already holds.
      if (trigger) buff.triggerTargetPos = trigger->triggerTargetPos;
      return buff.owner;
    default:
      BattleLogExtension::Error(battle,
                                "TargetSelectSvc.SelectBuffCastTarget battle {0} buff {1} invalid targetType {2}",
                                battle.BattleId(), buff.DescId, buff.targetType);
      return nullptr;
  }
}

}  // namespace

Ptr<BattleHero> SelectBuffCastTarget(BattleObj& battle, BattleBuff& buff, Ptr<EffectTrigger> trigger) {
  const auto target = PickByTargetType(battle, buff, trigger);
  // A target id of 0 in the trace stands for no target.
  BATTLE_TRACE(battle, "TargetSelectSvc.SelectBuffCastTarget buff {0} caster {1} owner {2} targetType {3} targetId {4}",
               buff.DescId, buff.caster->objId, buff.owner->objId, buff.targetType, target ? target->objId : 0);
  return target;
}

}  // namespace Brask::TargetSelectSvc
