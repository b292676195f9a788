// The event conditions that look at the spell or buff behind a trigger. None of them matches without a trigger.
#pragma once

#include "battle/buff/rules/buff_conditions.h"

namespace Brask::SpellBuffSvc {

bool CheckHurtEvent(BattleObj& battle, const BattleBuff& buff, const BuffEventSlot& slot,
                    Ptr<const EffectTrigger> trigger);
bool CheckSelfHealFriendEvent(BattleObj& battle, const BuffEventSlot& slot, Ptr<const EffectTrigger> trigger);
bool CheckKillEnemyEvent(BattleObj& battle, const BuffEventSlot& slot, Ptr<const EffectTrigger> trigger);

bool CheckBeforeCastSpell(BattleObj& battle, const BuffEventSlot& slot, Ptr<const EffectTrigger> trigger);
bool CheckPrepareCastSpell(BattleObj& battle, const BuffEventSlot& slot, Ptr<const EffectTrigger> trigger);
bool CheckCastSpellEvent(BattleObj& battle, const BattleBuff& buff, const BuffEventSlot& slot,
                         Ptr<const EffectTrigger> trigger);

// `param1` is a count of targets or hits, and `param2` says how it is compared and for which spells.
bool CheckHurtManyTarget(const BuffEventSlot& slot, Ptr<const EffectTrigger> trigger);
bool CheckHurtSameTargetManyTimes(const BuffEventSlot& slot, Ptr<const EffectTrigger> trigger);

}  // namespace Brask::SpellBuffSvc
