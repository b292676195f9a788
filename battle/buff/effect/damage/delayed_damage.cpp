/*
 * Holds back a share of the hits a creature takes and deals it later in slots.
 * BuffEffectDelayDmgAdd opens the record on its owner, DoReduceDamage cuts a hit and spreads the
 * cut over the slots, and BuffEffectDelayDmg takes the front slot at each of its runs. A creature
 * has one such record, delayDmgInfo, which these steps share. A slot's place in the list is the
 * number of runs that come before it, so later hits add to slots already waiting.
 */
#include "battle/buff/effect/damage/delayed_damage.h"

#include <algorithm>

#include "battle/buff/effect/damage/buff_hit.h"
#include "battle/buff/effect/effect_trace.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/damage/damage_calc.h"
#include "battle/host/record/hurt_data.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/containers/list.h"

namespace Brask {
namespace {

// What becomes of the pending damage when the deferring buff ends.
enum class PendingOnEnd : int32_t { Dropped = 0, StillDealt = 1 };

// In equal shares of at least 1, with the rest in the first slot.
void Spread(DelayDmgInfo& info, int64_t deferred) {
  // If 10 is deferred over four slots with a share of 2, they get 4, 2, 2 and 2. If 3 is deferred
  // over five, the share is raised to 1 and just three slots are filled.
  const int64_t share = std::max<int64_t>(Div(deferred, info.maxCount), 1);
  for (int32_t slot = 0; slot < info.maxCount && deferred > 0; ++slot) {
    if (slot == Count(info.dmgList)) info.dmgList.push_back(0);
    info.dmgList[slot] += share;
    deferred -= share;
  }
  // Relies on the checks in DoReduceDamage: with a deferred amount and a maxCount of at least 1,
  // the loop has made sure that there is a first slot.
  info.dmgList.front() += deferred;
}

void Reset(DelayDmgInfo& info) {
  // The one setting that outlives the record; waiting slots are dropped with the rest.
  const int32_t addAngerType = info.addAngerType;
  info = {};
  info.addAngerType = addAngerType;
}

}  // namespace

void BuffEffectDelayDmgAdd::DoReduceDamage(BattleObj& battle, BattleHero& target, HurtDataOne& hurt) {
  DelayDmgInfo& info = target.delayDmgInfo;
  if (!info.openType || info.buffObjId == 0 || info.maxCount < 1 || info.rate < 1) {
    BATTLE_TRACE(battle, "BuffEffectDelayDmgAdd.DoReduceDamage hero {0}-{1} buff {2} defers nothing", target.objId,
                 target.DescId, info.buffId);
    return;
  }
  // At rate 300, a hit of 1000 keeps 700 and defers 300. The tests that follow come before the hit
  // is changed, so a hit they turn away stays whole.
  const int64_t deferred = info.rate * hurt.damage / PerMille;
  if (deferred < 1) return;
  const auto source = SpellBuffDescMgr::Instance().GetConfig(hurt.spellId, hurt.spellLv);
  if (SpellBuffSvc::CheckIsPointBuffType2(source, BuffType2::IgonoreDelayDmg)) return;

  hurt.damage -= deferred;
  if (info.addEnergyType == 0) target.hurtAddEnergyTotal += deferred;
  Spread(info, deferred);
}

void BuffEffectDelayDmgAdd::DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const {
  const NewSpellEffectDesc& desc = context.desc;
  DelayDmgInfo& info = context.buff.owner->delayDmgInfo;
  // The buff that opened the record keeps it, and a run while it is open changes none of its
  // settings or slots.
  if (info.openType) {
    return TraceBuffEffect(context, "BuffEffectDelayDmgAdd.DoEffectInner", "already deferred by", info.buffId);
  }
  info = {.openType = true,
          .buffObjId = context.buff.objId,
          .buffId = context.buff.DescId,
          .effectBuffId = desc.param6,
          .maxCount = desc.param2,
          .rate = desc.param1,
          .addEnergyType = desc.param3,
          .addAngerType = desc.param7,
          .removeType = desc.param4,
          .dmgList = {}};
}

void BuffEffectDelayDmgAdd::RemoveEffectInner(const BuffEffectContext& context) const {
  DelayDmgInfo& info = context.buff.owner->delayDmgInfo;
  switch (PendingOnEnd{context.desc.param5}) {
    case PendingOnEnd::Dropped:
      // A buff whose attempt to open the record was turned down must not clear that of another.
      if (info.buffObjId == context.buff.objId) Reset(info);
      return;
    case PendingOnEnd::StillDealt:
      // Closing stops new deferrals, while the slots and buffObjId stay, so that
      // BuffEffectDelayDmg can go on dealing what is left.
      info.openType = false;
      if (info.dmgList.empty()) Reset(info);
      return;
    default: return;
  }
}

BRASK_EFFECT(BuffEffectDelayDmgAdd);

// Deals the owner one slot of its deferred damage at each run.
class BuffEffectDelayDmg : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    BattleHero& owner = *context.buff.owner;
    DelayDmgInfo& info = owner.delayDmgInfo;
    const bool needsDeferringBuff = context.desc.param1 == 0;
    if (info.dmgList.empty() || (needsDeferringBuff && info.buffObjId == 0)) return;

    // The formula's amount is thrown away, but its draws count.
    const auto hurt = BattleDamageCalc::CalcDamage(context.battle, owner, owner, castParam, DamageCalSrcProp::Atk,
                                                   SpellDamageType::Real, PerMille, /*canCri=*/false,
                                                   /*isDot=*/false, {});
    // The slot is taken out before the hit is dealt, so hurt rules that reach the record during
    // the hit do not find it there again.
    const int64_t damage = At(info.dmgList, 0);
    RemoveAt(info.dmgList, 0);
    hurt->damage = damage;
    BuffHit::Deal(context.battle, owner, owner, castParam, hitIdx, *hurt);
    TraceBuffEffect(context, "BuffEffectDelayDmg.DoEffectInner", "damage", damage);
  }

  void RemoveEffectInner(const BuffEffectContext&) const override {}
};
BRASK_EFFECT(BuffEffectDelayDmg);

}  // namespace Brask
