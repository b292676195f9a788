// Buff effects that decide whom a creature attacks.
#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/effect_trace.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

// The owner must attack the buff's caster or attacker. A newer taunt ends the older one.
class BuffEffectTaunt : public BuffEffectBase {
 public:
  // The owner has room for one taunt, identified by the buff's object id. If buff 7 is recorded
  // and buff 9 arrives, 7 is removed and 9 takes its place; if 7 runs again, it only rewrites its
  // own values.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    BattleHero& owner = *buff.owner;
    // Returns before anything is written, so an immune owner keeps whatever taunt is already
    // recorded.
    if (HeroStateSvc::ImmuneBeControlled(owner, /*checkSuper=*/true)) return;

    // Copied first, because removing the older buff can clear the field, and the trace below still
    // reports the old id.
    const uint32_t oldObjId = owner.forceAttackBuffObjId;
    if (oldObjId != 0 && oldObjId != buff.objId) {
      if (const auto older = SpellBuffSvc::GetBuffByObjId(owner, oldObjId)) {
        SpellBuffSvc::RemoveBuffObj(battle, owner, *older, SpellBuffSvc::AllLayers, BuffRemoveEvent::SpellRemove, 0, 0);
      }
    }
    owner.forceAttackBuffObjId = buff.objId;
    owner.forceAttackOnlyNormalSpell = desc.param1 == 1;
    owner.forceAttackTarget = desc.param2 == 1 ? buff.attacker : buff.caster;
    BATTLE_TRACE(battle, "BuffEffectTaunt.DoEffectInner buff {0} owner {1}-{2} target {3} onlyNormal {4} old buff {5}",
                 buff.DescId, owner.objId, owner.DescId, owner.forceAttackTarget->objId,
                 owner.forceAttackOnlyNormalSpell, oldObjId);
  }

  // Only the recorded buff may clear the target. Without the id test, the end of a replaced or
  // refused taunt would cancel the one in force.
  void RemoveEffectInner(const BuffEffectContext& context) const override {
    BattleHero& owner = *context.buff.owner;
    if (owner.forceAttackBuffObjId != context.buff.objId) return;
    owner.forceAttackTarget = nullptr;
    owner.forceAttackBuffObjId = 0;
  }
};
BRASK_EFFECT(BuffEffectTaunt);

// The caster attacks the owner. The end of any such buff frees it, whichever set the lock.
class BuffEffectLockTarget : public BuffEffectBase {
 public:
  // The lock is stored on the caster, not on the owner, and it is a single pointer: a later lock
  // by the same caster replaces the earlier one.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    TraceBuffEffect(context, "BuffEffectLockTarget.DoEffectInner");
    context.buff.caster->lockAttackTarget = context.buff.owner;
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    TraceBuffEffect(context, "BuffEffectLockTarget.RemoveEffectInner");
    context.buff.caster->lockAttackTarget = nullptr;
  }
};
BRASK_EFFECT(BuffEffectLockTarget);

}  // namespace Brask
