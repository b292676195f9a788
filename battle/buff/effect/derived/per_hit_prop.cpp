// Buff effects that add to a property of the damage formula at each hit, by a rule that the formula evaluates.
#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/derived/effect_steps.h"
#include "battle/buff/effect/derived/relative_prop.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/damage_influence_svc.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

// Puts one node on the owner, for the property `param1` and the spells `param2`. Later activations leave it as it is.
class BuffEffectPerHitProp : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const CSPropIDType propId = BuffEffectRelativeProp::GetPropId(desc.param1);
    if (propId == CSPropIDType::None) {
      BattleLogExtension::Error(battle, ErrorLine(), buff.DescId, desc.param1);
      return;
    }
    DamageInfluenceNode node = Rule(buff, desc);
    node.buffId = buff.DescId;
    node.buffObjId = buff.objId;
    node.index = args.index;
    node.condParam1 = ToInt(propId);
    node.effectSpellType = desc.param2;
    BattleDamageInfluenceSvc::AddDamageInfluence(*buff.owner, DamageInfluenceType::spellExtraProp,
                                                 MakeShared<DamageInfluenceNode>(node));
    BATTLE_TRACE(battle, "{0}.DoEffectInner {1} rule {2} prop {3} spell {4}", LogName(),
                 PropEffectSteps::Describe(buff), node.cond, propId, desc.param2);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    const BattleBuff& buff = context.buff;
    BattleDamageInfluenceSvc::RemoveDamageInfluence(*buff.owner, DamageInfluenceType::spellExtraProp, buff.objId,
                                                    context.args.index);
    BATTLE_TRACE(context.battle, "{0}.RemoveEffectInner {1}", LogName(), PropEffectSteps::Describe(buff));
  }

 private:
  virtual std::string_view LogName() const = 0;
  // Of a row whose property code names no property.
  virtual std::string_view ErrorLine() const = 0;

  // A node with only its rule and that rule's parameters.
  virtual DamageInfluenceNode Rule(const BattleBuff& buff, const NewSpellEffectDesc& desc) const = 0;
};

// A share of the defender's maximum hit points, capped by a property that the owner had at the activation.
class BuffEffectAddPropByTargetMaxHp : public BuffEffectPerHitProp {
  std::string_view LogName() const override { return "BuffEffectAddPropByTargetMaxHp"; }
  std::string_view ErrorLine() const override {
    return "BuffEffectAddPropByTargetMaxHp.DoEffectInner buff:{0} prop:{1} error";
  }
  DamageInfluenceNode Rule(const BattleBuff& buff, const NewSpellEffectDesc& desc) const override {
    const int64_t cap =
        desc.param4 >= 1 ? BattleHeroExt::GetProp(*buff.owner, CSPropIDType{desc.param5}) * desc.param6 / PerMille : 0;
    return {.cond = ToInt(SpellExtraEffectType::TargetMaxHpRate),
            .param1 = desc.param3,
            .param2 = desc.param4,
            .param3 = cap};
  }
};
BRASK_EFFECT(BuffEffectAddPropByTargetMaxHp);

// A share of what a property of the attacker has above a threshold.
class BuffEffectAddPropByOther : public BuffEffectPerHitProp {
  std::string_view LogName() const override { return "BuffEffectAddPropByOther"; }
  std::string_view ErrorLine() const override {
    return "BuffEffectAddPropByOther.DoEffectInner buff:{0} prop:{1} error";
  }
  DamageInfluenceNode Rule(const BattleBuff&, const NewSpellEffectDesc& desc) const override {
    return {.cond = ToInt(SpellExtraEffectType::CasterPropAboveRate),
            .param1 = desc.param3,
            .param2 = desc.param4,
            .param3 = desc.param5,
            .param4 = desc.param6};
  }
};
BRASK_EFFECT(BuffEffectAddPropByOther);

// A share of the damage that the attacker has dealt.
class BuffEffectAddPropByCasterTotalDmg : public BuffEffectPerHitProp {
  std::string_view LogName() const override { return "BuffEffectAddPropByCasterTotalDmg"; }
  std::string_view ErrorLine() const override {
    return "BuffEffectAddPropByCasterTotalDmg.DoEffectInner buff:{0} prop:{1} error";
  }
  DamageInfluenceNode Rule(const BattleBuff&, const NewSpellEffectDesc& desc) const override {
    return {.cond = ToInt(SpellExtraEffectType::CasterTotalDamgRate),
            .param1 = desc.param3,
            .param2 = desc.param4,
            .param3 = desc.param5};
  }
};
BRASK_EFFECT(BuffEffectAddPropByCasterTotalDmg);

// By the maximum hit points that the defender has lost.
class BuffEffectAddPropByLossHpMaxRate : public BuffEffectPerHitProp {
  std::string_view LogName() const override { return "BuffEffectAddPropByTargetLossHpMaxRate"; }
  std::string_view ErrorLine() const override {
    return "BuffEffectAddPropByTargetLossHpMaxRate.DoEffectInner buff:{0} prop:{1} error";
  }
  DamageInfluenceNode Rule(const BattleBuff&, const NewSpellEffectDesc& desc) const override {
    return {.cond = ToInt(SpellExtraEffectType::TargetLoseHpMaxRate), .limit = desc.param4, .param1 = desc.param3};
  }
};
BRASK_EFFECT(BuffEffectAddPropByLossHpMaxRate);

// By the defence that the defender has lost.
class BuffEffectAddPropByLossDefRate : public BuffEffectPerHitProp {
  std::string_view LogName() const override { return "BuffEffectAddPropByLossDefRate"; }
  std::string_view ErrorLine() const override {
    return "BuffEffectAddPropByLossDefRate.DoEffectInner buff:{0} prop:{1} error";
  }
  DamageInfluenceNode Rule(const BattleBuff&, const NewSpellEffectDesc& desc) const override {
    return {.cond = ToInt(SpellExtraEffectType::TargetLoseDefRate), .param1 = desc.param3};
  }
};
BRASK_EFFECT(BuffEffectAddPropByLossDefRate);

// By the hit points that the defender has lost.
class BuffEffectAddPropByTargetLoseHpRate : public BuffEffectPerHitProp {
  std::string_view LogName() const override { return "BuffEffectAddPropByTargetLoseHpRate"; }
  std::string_view ErrorLine() const override {
    return "BuffEffectAddPropByTargetLoseHpRate.DoEffectInner buff:{0} prop:{1} error";
  }
  DamageInfluenceNode Rule(const BattleBuff&, const NewSpellEffectDesc& desc) const override {
    return {.cond = ToInt(SpellExtraEffectType::TargetLoseHpRate), .limit = desc.param4, .param1 = desc.param3};
  }
};
BRASK_EFFECT(BuffEffectAddPropByTargetLoseHpRate);

// A fixed amount, with a share of the attack that the caster had at the activation.
class BuffEffectAddPropByRecord : public BuffEffectPerHitProp {
  std::string_view LogName() const override { return "BuffEffectAddPropByRecord"; }
  std::string_view ErrorLine() const override {
    return "BuffEffectAddPropByRecord.DoEffectInner buff:{0} prop:{1} error";
  }
  DamageInfluenceNode Rule(const BattleBuff& buff, const NewSpellEffectDesc& desc) const override {
    return {.cond = ToInt(SpellExtraEffectType::RecordValue),
            .param1 = desc.param3 + GetExtraValue(buff, desc.param4, desc.param5)};
  }

  static int64_t GetExtraValue(const BattleBuff& buff, int32_t kind, int32_t rate) {
    constexpr int32_t kCasterAtk = 1;
    return kind == kCasterAtk ? BattleHeroExt::GetProp(*buff.caster, CSPropIDType::Atk) * rate / PerMille : 0;
  }
};
BRASK_EFFECT(BuffEffectAddPropByRecord);

// By the signs that the defender has put on the attacker.
class BuffEffectAddPropBySign : public BuffEffectPerHitProp {
  std::string_view LogName() const override { return "BuffEffectAddPropBySign"; }
  std::string_view ErrorLine() const override {
    return "BuffEffectAddPropBySign.DoEffectInner buff:{0} prop:{1} error";
  }
  DamageInfluenceNode Rule(const BattleBuff&, const NewSpellEffectDesc& desc) const override {
    return {.cond = ToInt(SpellExtraEffectType::CasterTargetSignCount),
            .param1 = desc.param3,
            .param2 = desc.param4,
            .param3 = desc.param5};
  }
};
BRASK_EFFECT(BuffEffectAddPropBySign);

// By the attacker's layers of a buff.
class BuffEffectAddPropByCasterBuffLayer : public BuffEffectPerHitProp {
  std::string_view LogName() const override { return "BuffEffectAddPropByCasterBuffLayer"; }
  std::string_view ErrorLine() const override {
    return "BuffEffectAddPropByCasterBuffLayer.DoEffectInner buff:{0} prop:{1} error";
  }
  DamageInfluenceNode Rule(const BattleBuff&, const NewSpellEffectDesc& desc) const override {
    return {.cond = ToInt(SpellExtraEffectType::CasterBuffLayer),
            .param1 = desc.param3,
            .param2 = desc.param4,
            .param3 = desc.param5};
  }
};
BRASK_EFFECT(BuffEffectAddPropByCasterBuffLayer);

// By the defender's layers of a buff.
class BuffEffectAddPropByTargetBuffLayer : public BuffEffectPerHitProp {
  std::string_view LogName() const override { return "BuffEffectAddPropByTargetBuffLayer"; }
  std::string_view ErrorLine() const override {
    return "BuffEffectAddPropByTargetBuffLayer.DoEffectInner buff:{0} prop:{1} error";
  }
  DamageInfluenceNode Rule(const BattleBuff&, const NewSpellEffectDesc& desc) const override {
    return {.cond = ToInt(SpellExtraEffectType::TargetBuffLayer),
            .param1 = desc.param3,
            .param2 = desc.param4,
            .param3 = desc.param5};
  }
};
BRASK_EFFECT(BuffEffectAddPropByTargetBuffLayer);

// By the attacker's spell hit, or against a shielded defender.
class BuffEffectChangeDmgPropByCasterProp : public BuffEffectPerHitProp {
  std::string_view LogName() const override { return "BuffEffectChangeDmgPropByCasterProp"; }
  std::string_view ErrorLine() const override {
    return "BuffEffectChangeDmgPropByCasterProp.DoEffectInner buff:{0} prop:{1} error";
  }
  DamageInfluenceNode Rule(const BattleBuff&, const NewSpellEffectDesc& desc) const override {
    return {.cond = ToInt(SpellExtraEffectType::CasterProp),
            .limit = desc.param6,
            .param1 = desc.param3,
            .param2 = desc.param4,
            .param3 = desc.param5};
  }
};
BRASK_EFFECT(BuffEffectChangeDmgPropByCasterProp);

}  // namespace Brask
