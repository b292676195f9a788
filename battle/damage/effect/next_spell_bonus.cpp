// Effects that leave a bonus for the target's next normal attacks or spells.
#include <algorithm>

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

// A fixed bonus. A buff's row can have it taken back when the buff ends.
class SpellEffectAddNextSpellDmg : public SpellEffectOnTarget, public IBuffEffect {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    // Names are bound by position, so they must follow the order in which EffectContext declares
    // its fields.
    const auto& [battle, caster, castParam, hitIdx, desc] = context;
    const NextCast nextCast{desc.param1};
    const int32_t propType = desc.param2;
    const int32_t spellId = desc.param5;
    const int32_t cooldownMs = desc.param6;
    const bool endsWithBuff = desc.param7 == 1;

    // Leaves a mark and two parts of the key in the buff's arguments, from which RemoveEffect
    // later finds the bonus. A cast without a buff, or a row that does not ask for it, leaves no
    // mark.
    if (const auto buff = castParam.Buff(); buff && endsWithBuff) {
      const auto args = BattleSpellSvc::CreateEffectArgsIfNull(battle, *buff, desc.effectNo, desc.effectType);
      args->arg1 = kEndsWithBuff;
      args->arg2 = propType;
      args->arg3 = spellId;
    }
    // The cooldown is turned into whole logic frames and the remainder is dropped: if a frame
    // lasted 50 ms, 120 ms would become 2 frames.
    AddNextSpellDmg(battle, target, nextCast,
                    {.srcSpellId = castParam.spellObj->DescId,
                     .propType = NextSpellPropType{propType},
                     .value = desc.param3,
                     .effectNum = desc.param4,
                     .targetSpellId = spellId,
                     .configCDFrame = cooldownMs / BattleConst::LogicFrameMs});
  }

  Ptr<const IBuffEffect> asBuffEffect() const override { return this; }

  void RemoveEffect(const BuffEffectContext& context) const override {
    // Without the mark the bonus outlives the buff.
    if (context.args.arg1 != kEndsWithBuff) return;
    // Serves purely as a search key, so value and effectNum stay unset. The source id is taken
    // from the buff, so a bonus is found only if it was stored under that same id.
    const NextSpellExtraObj added{.srcSpellId = context.buff.DescId,
                                  .propType = static_cast<NextSpellPropType>(context.args.arg2),
                                  .targetSpellId = static_cast<int32_t>(context.args.arg3)};
    const auto isAdded = [&](const Shared<NextSpellExtraObj>& bonus) { return HaveSameKey(*bonus, added); };
    // The arguments do not say which list took the bonus, so both are searched. An entry goes
    // whatever is left of its effectNum.
    std::erase_if(context.buff.owner->nextSpellAddProp, isAdded);
    std::erase_if(context.buff.owner->nextNorAtkAddProp, isAdded);
  }

  // The bonus depends on neither the layers nor the age of the buff.
  void RemoveEffectByLayer(const BuffEffectContext&, int32_t) const override {}
  void RefreshBuff(const BuffEffectContext&) const override {}

 protected:
  enum class NextCast { NormalAttack = 1, Spell = 2 };

  // Renews the bonus with the same key, or else adds one.
  static void AddNextSpellDmg(BattleObj& battle, BattleHero& hero, NextCast nextCast, const NextSpellExtraObj& bonus) {
    // Relies on the numeric order of the enum: everything from DamageAddRate to Steal, both
    // included, is accepted. The type comes straight from a config row, so other numbers can
    // arrive.
    if (bonus.propType < NextSpellPropType::DamageAddRate || bonus.propType > NextSpellPropType::Steal) {
      BattleLogExtension::Error(battle, "BuffEffectAddNextSpellDmg.AddNextSpellDmg propType:{0} error",
                                ToInt(bonus.propType));
      return;
    }
    // Leaves silently, and a bonus already held under the same key stays as it is.
    if (bonus.effectNum < 1) return;
    if (nextCast != NextCast::NormalAttack && nextCast != NextCast::Spell) {
      BattleLogExtension::Error(battle, "BuffEffectAddNextSpellDmg.AddNextSpellDmg spellType:{0} error", nextCast);
      return;
    }

    auto& bonuses = nextCast == NextCast::Spell ? hero.nextSpellAddProp : hero.nextNorAtkAddProp;
    const auto found =
        std::find_if(bonuses.begin(), bonuses.end(), [&](const auto& other) { return HaveSameKey(*other, bonus); });
    int32_t oldValue = 0;
    // Values replace each other and do not add up: a held 200 with effectNum 1, renewed by 300
    // with effectNum 3, becomes 300 with 3, not 500. A renewal by 0 overwrites the value and keeps
    // the entry, while a 0 without a match adds nothing.
    if (found != bonuses.end()) {
      NextSpellExtraObj& renewed = **found;
      oldValue = std::exchange(renewed.value, bonus.value);
      renewed.effectNum = bonus.effectNum;
      renewed.configCDFrame = bonus.configCDFrame;
    } else if (bonus.value != 0) {
      bonuses.push_back(MakeShared<NextSpellExtraObj>(bonus));
    }
    BATTLE_TRACE(battle, "BuffEffectAddNextSpellDmg.AddNextSpellDmg hero:{0}-{1} spell:{2} type:{3} value:{4}-{5}",
                 hero.objId, hero.DescId, bonus.srcSpellId, ToInt(bonus.propType), oldValue, bonus.value);
  }

 private:
  static constexpr int64_t kEndsWithBuff = 1;

  static bool HaveSameKey(const NextSpellExtraObj& a, const NextSpellExtraObj& b) {
    return a.srcSpellId == b.srcSpellId && a.propType == b.propType && a.targetSpellId == b.targetSpellId;
  }
};
BRASK_EFFECT(SpellEffectAddNextSpellDmg);

// A penalty on one cast of a target whose attack outweighs the caster's. It outlasts a buff that gave it.
class SpellEffectAddNextSpellDynamicDmg : public SpellEffectAddNextSpellDmg {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    // Stores no mark in a buff's arguments, so the inherited RemoveEffect finds nothing to take
    // back.
    AddNextSpellDmg(context.battle, target, NextCast{desc.param1},
                    {.srcSpellId = context.castParam.spellObj->DescId,
                     .propType = NextSpellPropType{desc.param2},
                     .value = GetValue(context.caster, target, desc),
                     .effectNum = 1,
                     .targetSpellId = desc.param3});
  }

 private:
  // The target's attack is taken in thousandths of the caster's, and what exceeds the tolerated
  // ratio becomes a negative value. With a tolerance of 1200 and a lowest value of -500, attacks
  // of 3000 against 2000 give 1500, hence -300; 4000 against 2000 give 2000, hence -800, held at
  // -500. The lowest value must not be positive, or the penalty would turn into a bonus.
  static int32_t GetValue(const BattleHero& caster, const BattleHero& target, const NewSpellEffectDesc& desc) {
    const bool byAtkRatio = desc.param4 == 1;
    const int32_t toleratedRatio = desc.param5;
    const int64_t lowestValue = desc.param6;
    // A 0 is still passed on to AddNextSpellDmg, where it clears the value of a bonus with the
    // same key but creates no new one.
    if (!byAtkRatio) return 0;

    const auto atkOf = [](const BattleHero& hero) {
      // The floor of 1 keeps the divisor from being zero, and 64 bits give room for the product:
      // an attack of 3 million times 1000 exceeds 32 bits.
      return std::max<int64_t>(BattleHeroExt::GetProp(hero, CSPropIDType::Atk), 1);
    };
    const int64_t ratio = atkOf(target) * PerMille / atkOf(caster);
    return ratio > toleratedRatio ? static_cast<int32_t>(std::max(toleratedRatio - ratio, lowestValue)) : 0;
  }
};
BRASK_EFFECT(SpellEffectAddNextSpellDynamicDmg);

}  // namespace Brask
