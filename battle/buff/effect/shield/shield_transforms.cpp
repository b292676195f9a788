// Buff effects that turn the shield behind their activating event into something else.
#include <algorithm>

#include "battle/buff/effect/property/hp_max.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/hurt_records.h"
#include "battle/damage/relative_props.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {
namespace {

// None unless the event came from one of the owner's shields.
Shared<BattleBuff> TriggeringShield(const BattleHero& owner, const SpellCastParam& castParam) {
  // The id is looked up among the owner's buffs and the type is checked too, since another kind of
  // buff can also stand behind an event. Both callers then need a single null test.
  const auto buff = SpellBuffSvc::GetBuff(owner, castParam.TriggerSpellId());
  return buff && buff->buffType == BuffType::Shield ? buff : nullptr;
}

}  // namespace

// Spends a share of the shield on the owner's missing hit points.
class BuffEffectShieldTransformHeal : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const auto& [battle, buff, args, desc] = context;
    BattleHero& owner = *buff.owner;
    const int64_t hp = BattleHeroExt::GetHp(owner);
    const int64_t hpMax = BattleHeroExt::GetHpMax(owner);
    // Ends at full health, and also keeps hpMax from being zero where it divides below.
    if (hpMax <= 0 || hp >= hpMax) return;
    const int32_t onlyBelowHpRate = desc.param4;
    // param4 is a threshold per mille, and below 1 there is none. With 500, an owner at 300 of 600
    // hit points is at 500 and gets nothing, while one at 240 is at 400 and goes on.
    if (onlyBelowHpRate >= 1 && Div(hp * PerMille, hpMax) >= onlyBelowHpRate) return;
    const auto shield = TriggeringShield(owner, castParam);
    if (!shield) return;

    // The third bound matters when param1 is above 1000, as the share would then exceed what the
    // shield holds. With 300 hit points missing, 1000 shield points and param1 500, the minimum of
    // 300, 500 and 1000 is 300, and the shield keeps 700.
    const int64_t amount = std::min({hpMax - hp, shield->shieldRemain * desc.param1 / PerMille, shield->shieldRemain});
    if (amount < 1) return;
    // The cost is taken before the heal rates are applied, so they change what is healed but not
    // what the shield pays.
    shield->shieldRemain -= amount;

    const auto heal = BattleDamageCalc::CreateHealData(owner, owner, owner, buff.DescId, buff.Level);
    heal->damage = desc.param2 == 1 ? WithHealRates(battle, owner, castParam, amount) : amount;
    BattleHeroSvc::DealHeal(battle, owner, owner, castParam, hitIdx, *heal);
    BattleObjExt::NotifyHurtOutput(battle, *heal);
  }

  void RemoveEffectInner(const BuffEffectContext&) const override {}

 private:
  // Received and given rates multiply each other, while the parts of the given rate add up first.
  // An amount of 200 with received 100 and given 500 becomes 200 * 1100 * 1500 / 1000000 = 330.
  // The one division at the end keeps rounding loss to a single step.
  static int64_t WithHealRates(BattleObj& battle, BattleHero& hero, SpellCastParam& castParam, int64_t amount) {
    int64_t given =
        BattleDamageCalc::GetRelativeProp(battle, hero, hero, &castParam, PropSide::Caster, CSPropIDType::Heal);
    given += castParam.ExtraHealAddRate() + BattleHeroExt::GetPvpProp(hero, CSPropIDType::PVPHealRate);
    const int64_t received = BattleHeroExt::GetProp(hero, CSPropIDType::BeHeal);
    return amount * (PerMille + received) * (PerMille + given) / (PerMille * PerMille);
  }
};
BRASK_EFFECT(BuffEffectShieldTransformHeal);

// Raises the owner's maximum hit points for good by a share of the shield, which stays as it is.
class BuffEffectShieldTransformHpMax : public BuffEffectBase {
 public:
  // The cap is settled before the shield is looked up, so the first run can fix it even when the
  // event brings no shield. Gains then add up in the args from run to run.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    BattleHero& owner = *buff.owner;
    if (!SettleCap(context)) return;
    const auto shield = TriggeringShield(owner, castParam);
    if (!shield) return;

    int64_t gain = shield->shieldRemain * desc.param1 / PerMille;
    // Only the room left under the cap is granted: with a cap of 500, 450 gained so far and a
    // share of 100, the gain is 50. Once the cap is used up the gain is 0.
    if (Cap(args) > 0) gain = std::min(gain, Cap(args) - Gained(args));
    if (gain > 0) {
      BuffEffectAddHpMax::ChangeHpMax(owner, gain, &castParam);
      Gained(args) += gain;
    }
    // Comes after ChangeHpMax, so the hit points are brought in line with a maximum that is
    // already raised.
    if (const bool heals = desc.param2 == 1; heals) {
      BattleHeroSvc::SyncHpForHpMax(battle, owner, buff, castParam, gain, /*fixHpRate=*/false,
                                    /*notShow=*/desc.param3 == 0, /*hitIdx=*/1, /*oldHpRate=*/0);
    }
    // The extra buff depends on a real gain, so runs after the cap is used up do not add it.
    if (gain >= 1 && desc.param4 > 0) {
      SpellEffectAddBuff::AddBuff(battle, owner, owner, /*buffId=*/desc.param4, /*buffLevel=*/desc.param5,
                                  /*addLayer=*/1, /*duration=*/desc.param6, &castParam, /*hitIdx=*/1);
    }
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    Cap(context.args) = 0;
    Gained(context.args) = 0;
  }

 private:
  static int64_t& Cap(EffectArgs& args) { return args.arg1; }  // On the total gain; 0 is none.
  static int64_t& Gained(EffectArgs& args) { return args.arg2; }
  // Tells a cap that worked out as 0 from one not worked out yet, which Cap alone cannot do.
  static int64_t& CapSettled(EffectArgs& args) { return args.arg3; }

  // Works the cap out once, from a property of the owner. False when it needs a cached value that is not there.
  static bool SettleCap(const BuffEffectContext& context) {
    const auto& [battle, buff, args, desc] = context;
    const BattleHero& owner = *buff.owner;
    const int32_t propId = desc.param7;
    // A row without a valid property id leaves Cap at 0 and still returns true, so the effect runs
    // uncapped.
    if (Cap(args) != 0 || CapSettled(args) != 0 || !HeroProp::IsValidProp(propId)) return true;

    int64_t value = BattleHeroExt::GetProp(owner, CSPropIDType{propId});
    if (const bool fromCache = desc.param9 == 1; fromCache) {
      // An empty cache and an entry of 0 are treated alike. CapSettled stays unset on that path,
      // so the next run tries again.
      value = owner.GetPropCache().empty() ? 0 : At(owner.GetPropCache(), propId);
      if (value == 0) {
        BATTLE_TRACE(
            battle,
            "BuffEffectShieldTransformHpMax.DoEffectInner: 【ERROR】 PropCache reference not set to an instance");
        return false;
      }
    }

    // A property of 2000 with param8 300 gives a cap of 600. Later changes of the property do not
    // move it.
    Cap(args) = value * desc.param8 / PerMille;
    if (Cap(args) == 0 && BattleLogExtension::TraceOn()) {
      BattleLogExtension::Error(
          battle, "BuffEffectShieldTransformHpMax.DoEffectInner【ERROR】: set args.arg1 is zero,Hero:{0}-{1},spell:{2}",
          owner.objId, owner.DescId, buff.DescId);
    }
    CapSettled(args) = 1;
    return true;
  }
};
BRASK_EFFECT(BuffEffectShieldTransformHpMax);

}  // namespace Brask
