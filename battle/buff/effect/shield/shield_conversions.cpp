// Buff effects that leave a record by which the hurt and heal rules make shields.
#include <algorithm>

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/effect_trace.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

// A creature has one record of each kind, which only the buff that made it takes away.
template <class Overflow>
void DropOwnRecord(Shared<Overflow>& record, const BattleBuff& buff) {
  if (record && record->srcBuff->objId == buff.objId) record = nullptr;
}

}  // namespace

// A share of the damage that the owner deals goes to one of its shields.
class BuffEffectCauseDmgAddShield : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    TraceBuffEffect(context, "BuffEffectCauseDmgAddShield.DoEffectInner");
    context.buff.causeDmgAddShieldBuffId = context.desc.param1;
    context.buff.causeDmgAddShieldRate = context.desc.param2;
    context.buff.owner->doDmgToShield = true;
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    TraceBuffEffect(context, "BuffEffectCauseDmgAddShield.RemoveEffectInner");
    context.buff.causeDmgAddShieldBuffId = 0;
    context.buff.causeDmgAddShieldRate = 0;
    BattleHero& owner = *context.buff.owner;
    owner.doDmgToShield = std::ranges::any_of(
        owner.buffList, [](const auto& other) { return !other->needRemove && other->causeDmgAddShieldBuffId > 0; });
  }
};
BRASK_EFFECT(BuffEffectCauseDmgAddShield);

// No rule reads what this leaves on the buff.
class BuffEffectConvertDmgToShield : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    TraceBuffEffect(context, "BuffEffectConvertDmgToShield.DoEffectInner");
    context.buff.convertDmgToShieldBuffId = context.desc.param1;
    context.buff.convertDmgToShieldRate = context.desc.param2;
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    TraceBuffEffect(context, "BuffEffectConvertDmgToShield.RemoveEffectInner");
    context.buff.convertDmgToShieldBuffId = 0;
  }
};
BRASK_EFFECT(BuffEffectConvertDmgToShield);

// What the owner heals beyond a creature's maximum shields that creature.
class BuffEffectOverflowHealToShield : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    TraceBuffEffect(context, "BuffEffectOverflowHealToShield.DoEffectInner");
    auto& record = context.buff.owner->overflowHealShield;
    if (record) return;

    record = MakeShared<OverflowHealShield>();
    record->buffId = context.desc.param1;
    record->transRate = context.desc.param2;
    record->shieldHeal = context.desc.param3;
    record->maxShieldType = context.desc.param4;
    record->srcBuff = Share(context.buff);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    TraceBuffEffect(context, "BuffEffectOverflowHealToShield.RemoveEffectInner");
    DropOwnRecord(context.buff.owner->overflowHealShield, context.buff);
  }
};
BRASK_EFFECT(BuffEffectOverflowHealToShield);

// What the owner steals beyond its maximum shields it.
class BuffEffectOverflowStealToShield : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    TraceBuffEffect(context, "BuffEffectOverflowStealToShield.DoEffectInner");
    BattleHero& owner = *context.buff.owner;
    auto& record = owner.overflowStealShield;
    if (record) return;

    const int32_t capRate = std::max(context.desc.param3, 0);
    record = MakeShared<OverflowStealShield>();
    record->buffId = context.desc.param1;
    record->transRate = context.desc.param2;
    record->maxSheild = BattleHeroExt::GetInitHpMax(owner) * capRate / PerMille;
    record->srcBuff = Share(context.buff);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    TraceBuffEffect(context, "BuffEffectOverflowStealToShield.RemoveEffectInner");
    DropOwnRecord(context.buff.owner->overflowStealShield, context.buff);
  }
};
BRASK_EFFECT(BuffEffectOverflowStealToShield);

}  // namespace Brask
