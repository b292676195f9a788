/*
 * Stands between the effect dispatch and the concrete buff effects: the final entry points check
 * or look up what is needed, then pass control to the virtual inner hooks. A run first proves that
 * it comes from a buff acting on its own owner, and gets the argument record that the later
 * removal reads. Removal is forwarded unchecked, while a refresh depends on the buff's settings.
 */
#include "battle/buff/effect/buff_effect_base.h"

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

void BuffEffectBase::DoEffect(const EffectContext& context, BattleHero& target) const {
  BattleObj& battle = context.battle;
  const NewSpellEffectDesc& desc = context.desc;
  // Must not be null, since it is used before any check. The local copy shares ownership, which
  // keeps the buff alive during the run.
  const Shared<ISpellObj> spellObj = context.castParam.spellObj;
  const auto buff = spellObj->asBuff();
  if (!buff) {
    BattleLogExtension::Error(battle, "BuffEffectBase.DoEffect spellObj {0} {1} not buff", spellObj->DescId,
                              spellObj->Type);
    return;
  }
  if (target.objId != buff->owner->objId) {
    BattleLogExtension::Error(battle, "BuffEffectBase.DoEffect buff {0} target {1} not buff owner {2}", buff->DescId,
                              target.objId, buff->owner->objId);
    return;
  }

  // The record belongs to the buff and is created only when missing, so a repeated run finds what
  // the earlier ones stored.
  const auto args = BattleSpellSvc::CreateEffectArgsIfNull(battle, *buff, desc.effectNo, desc.effectType);
  DoEffectInner({battle, *buff, *args, desc}, context.castParam, context.hitIdx);
}

// A buff effect has no use for a point on the map, so this form does nothing.
void BuffEffectBase::DoEffect(const EffectContext&, int32_t, int32_t) const {}

void BuffEffectBase::RemoveEffect(const BuffEffectContext& context) const { RemoveEffectInner(context); }

void BuffEffectBase::RemoveEffectByLayer(const BuffEffectContext& context, int32_t rmLayer) const {
  RemoveEffectByLayerInner(context, rmLayer);
}

void BuffEffectBase::RefreshBuff(const BuffEffectContext& context) const {
  const BattleBuff& buff = context.buff;
  // Looked up for the buff's present level, so the relation tested below is the one of that level.
  const auto buffDesc = SpellBuffSvc::GetBuffDescDynamicLevel(buff.DescId, buff.Level);
  if (!buffDesc) {
    BattleLogExtension::Error(context.battle, "BuffEffect.RefreshBuff buff {0} level {1} no SpellBuffDesc", buff.DescId,
                              buff.Level);
  } else if (BuffRelationType{buffDesc->relation} == BuffRelationType::Refresh) {
    RefreshBuffByInner(context);
  } else if (BattleLogExtension::TraceOn()) {
    // A buff with another relation is never refreshed here; the mismatch is reported only while
    // tracing is on.
    BattleLogExtension::Error(context.battle,
                              "BuffEffect.RefreshBuff buff {0} level {1} BuffDesc relation Type !=  Refresh",
                              buff.DescId, buff.Level);
  }
}

void BuffEffectBase::RemoveEffectByLayerInner(const BuffEffectContext&, int32_t) const {}

void BuffEffectBase::RefreshBuffByInner(const BuffEffectContext&) const {}

}  // namespace Brask
