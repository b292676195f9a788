/*
 * Gives a buff after working out who counts as its caster and who receives it. DoEffectInner reads
 * param7 for the acting caster before param5 for the receiver, because the receiver may be that
 * acting caster; param6 names the attacker noted on the cast. AddBuff is the last step, which
 * SpellEffectLeaveBattle also calls directly, and it looks up the config row before the buff is
 * created.
 */
#include "battle/effect/buff/add_buff.h"

#include <algorithm>

#include "battle/buff/rules/buff_creator.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/state/bullet.h"
#include "battle/effect/spell_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

// Values are matched to param7 by position, so 2 means CastersCreator, and reordering the names
// changes what existing rows do. The same goes for Receiver with param5 and Attacker with param6.
enum class ActingCaster { Caster, Target, CastersCreator, BulletSource };
enum class Receiver { Target, ActingCaster, TriggerCaster, TriggerTarget, BuffOwner, CastersCreator };
enum class Attacker { Unchanged, Target, BuffOwner, BulletSource };

// May return null, for instance when the caster has no creator; DoEffectInner then adds no buff
// and logs nothing.
Ptr<BattleHero> PickReceiver(Receiver receiver, const EffectContext& context, BattleHero& actingCaster,
                             BattleHero& target) {
  const SpellCastParam& cast = context.castParam;
  switch (receiver) {
    case Receiver::Target: return &target;
    case Receiver::ActingCaster: return &actingCaster;
    case Receiver::TriggerCaster: return SpellSteps::TriggerCaster(cast);
    case Receiver::TriggerTarget: return SpellSteps::TriggerTarget(cast);
    case Receiver::BuffOwner: return SpellSteps::BuffOwner(cast);
    case Receiver::CastersCreator: return context.caster.creator;
    default: return nullptr;
  }
}

// Overwrites newBuffAttacker only when the buff or bullet that the choice relies on is there;
// otherwise the earlier value stays.
void RecordAttacker(Attacker attacker, SpellCastParam& cast, BattleHero& target) {
  if (attacker == Attacker::Target) {
    cast.newBuffAttacker = &target;
  } else if (attacker == Attacker::BuffOwner && cast.Buff()) {
    cast.newBuffAttacker = cast.Buff()->owner;
  } else if (attacker == Attacker::BulletSource && cast.bullet && cast.bullet->_srcHero) {
    cast.newBuffAttacker = cast.bullet->_srcHero;
  }
}

}  // namespace

Shared<BattleBuff> SpellEffectAddBuff::AddBuff(BattleObj& battle, BattleHero& caster, BattleHero& target,
                                               int32_t buffId, int32_t buffLevel, int32_t addLayer, int32_t duration,
                                               Ptr<SpellCastParam> castParam, int32_t hitIdx) {
  BATTLE_TRACE(battle, "SpellEffectAddBuff.AddBuff target {0}-{1} buff {2} add layer {3} duration {4}", target.objId,
               target.DescId, buffId, addLayer, duration);
  const auto row = SpellBuffSvc::GetBuffDescDynamicLevel(buffId, buffLevel);
  if (!row) {
    BattleLogExtension::Error(battle, "SpellEffectAddBuff.AddBuff buff {0} level {1} no SpellBuffDesc", buffId,
                              buffLevel);
    return nullptr;
  }
  // The level handed on is that of the row found, not the buffLevel asked for.
  return SpellBuffCreator::CreateBuff(battle, caster, target, buffId, row->level, addLayer, duration, castParam,
                                      hitIdx);
}

// newCaster must hold a default on entry: Caster, an unknown number or a missing bullet leaves it
// untouched. It can come back null, as when the caster has no creator, so the result needs a
// check.
void SpellEffectAddBuff::MaybeChangeCasterByParam7(int32_t p7, Ptr<BattleHero>& newCaster,
                                                   const SpellCastParam& castParam, BattleHero& caster,
                                                   BattleHero& target) {
  const ActingCaster acting{p7};
  if (acting == ActingCaster::Target) {
    newCaster = &target;
  } else if (acting == ActingCaster::CastersCreator) {
    newCaster = caster.creator;
  } else if (acting == ActingCaster::BulletSource && castParam.bullet) {
    newCaster = castParam.bullet->_srcHero;
  }
}

void SpellEffectAddBuff::DoEffectInner(const EffectContext& context, BattleHero& target) const {
  const NewSpellEffectDesc& desc = context.desc;
  SpellCastParam& cast = context.castParam;

  Ptr<BattleHero> caster = &context.caster;
  MaybeChangeCasterByParam7(desc.param7, caster, cast, context.caster, target);
  if (!caster) {
    BattleLogExtension::Error(context.battle, "SpellEffectAddBuff.DoEffectInner spell {0} error newCaster {1}",
                              cast.SpellId(), desc.param7);
    return;
  }
  BATTLE_TRACE(context.battle, "SpellEffectAddBuff.DoEffectInner caster {0}-{1} target {2}-{3}", caster->objId,
               caster->DescId, target.objId, target.DescId);

  const auto receiver = PickReceiver(Receiver{desc.param5}, context, *caster, target);

  // Recorded even when no buff is added: later rows of this cast read it.
  RecordAttacker(Attacker{desc.param6}, cast, target);
  if (!receiver || BattleHeroExt::IsDead(*receiver)) return;

  const int32_t buffId = desc.param1;
  // The acting caster's BigBodySummonUnit replaces the row's layers: with 3 there and 1 in param2,
  // three layers are added.
  const int32_t layers = caster->BigBodySummonUnit >= 1 ? caster->BigBodySummonUnit : desc.param2;
  // A level column of 0 or less counts as level 1.
  const int32_t level = std::max(desc.param3, 1);
  const int32_t duration = desc.param4;
  AddBuff(context.battle, *caster, *receiver, buffId, level, layers, duration, &cast, context.hitIdx);
}

BRASK_EFFECT(SpellEffectAddBuff);

}  // namespace Brask
