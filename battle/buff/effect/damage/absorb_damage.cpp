// Buff effects that save a share of the hits taken, to be added to the owner's own damage. A creature has one such
// record: every run starts it afresh, and the end of any of these buffs takes it away.
#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/effect_trace.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

// The cover line names the replaced record's buff in its one placeholder.
AbsorbDmgInfo& StartSaving(const BuffEffectContext& context, std::string_view coverLine) {
  auto& record = context.buff.owner->absorbDmgInfo;
  if (record) BATTLE_DEBUG(context.battle, coverLine, record->absorbDmgToSaveBuff->DescId);
  record = MakeShared<AbsorbDmgInfo>(AbsorbDmgInfo{.absorbDmgToSaveBuff = Share(context.buff),
                                                   .absorbDmgToSaveRate = context.desc.param1,
                                                   .absorbDmgType = context.desc.param2,
                                                   .absorbDmgParam1 = context.desc.param3});
  return *record;
}

}  // namespace

class BuffEffectAbsorbDmgToSave : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    TraceBuffEffect(context, "BuffEffectAbsorbDmgToSave.DoEffectInner");
    AbsorbDmgInfo& record = StartSaving(context, "BuffEffectAbsorbDmgToSave.DoEffectInner old absorbDmgInfo cover {0}");
    if (const bool capped = context.desc.param4 == 1; capped) {
      record.absorbDmgMax =
          BattleHeroExt::GetProp(*context.buff.caster, CSPropIDType::Atk) * context.desc.param5 / PerMille;
    }
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    TraceBuffEffect(context, "BuffEffectAbsorbDmgToSave.RemoveEffectInner");
    context.buff.owner->absorbDmgInfo = nullptr;
  }
};
BRASK_EFFECT(BuffEffectAbsorbDmgToSave);

// Saves only the hits that meet a condition, and those do no damage.
class BuffEffectAbsorbDmgAndImmune : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    TraceBuffEffect(context, "BuffEffectAbsorbDmgAndImmune.DoEffectInner");
    AbsorbDmgInfo& record =
        StartSaving(context, "BuffEffectConditionAbsorbDmgToSave.DoEffectInner old absorbDmgInfo cover {0}");
    record.conditionType = context.desc.param4;
    record.conditionParam1 = context.desc.param5;
    record.conditionParam2 = context.desc.param6;
    record.immuneDmg = true;
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    TraceBuffEffect(context, "BuffEffectAbsorbDmgAndImmune.RemoveEffectInner");
    context.buff.owner->absorbDmgInfo = nullptr;
  }
};
BRASK_EFFECT(BuffEffectAbsorbDmgAndImmune);

}  // namespace Brask
