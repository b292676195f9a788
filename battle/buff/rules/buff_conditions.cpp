/*
 * Decides whether a raised event makes one slot of a buff run, and how often. Control enters at
 * CheckBuffActiveEvent, which reads the slot and settles a plain match itself; a slot whose
 * `param1` is neither 0 nor the event's own parameter goes on to CheckEventCondition, which picks
 * the check for that event. So `param1` and `param2` have no fixed meaning: each check reads them
 * its own way, as the number of a case, an id, a rate or a limit. `execCount` travels down by
 * reference and keeps the caller's value unless a match replaces it.
 */
#include "battle/buff/rules/buff_conditions.h"

#include <algorithm>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/immunity.h"
#include "battle/buff/rules/source_conditions.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/battle_log.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/spell_buff_desc.h"
#include "config/hero/hero_desc.h"
#include "core/base/arith.h"

namespace Brask::SpellBuffSvc {
namespace {

using Event = BuffEffectEvent;
using Trigger = Ptr<const EffectTrigger>;

// The `param1` of a control event by which `param2` names the state and friends are left out.
constexpr int32_t kHostileControl = 1000;

bool CheckAttackSpellTagEvent(const BuffEventSlot& slot, Trigger trigger) {
  return slot.param1 == 1 && trigger && trigger->triggerSpellTag > SpellTag::None;
}

// A slot that holds the state id itself in `param1` has already matched before this, friends
// included. Without a trigger the two sides are unknown and the state alone decides; with one,
// both its caster and its target must be set, since they are dereferenced.
bool CheckAddControlState(const BuffEventSlot& slot, int64_t stateId, Trigger trigger) {
  if (slot.param1 != kHostileControl || slot.param2 != stateId) return false;
  return !trigger || !BattleHeroSvc::CheckIsFriend(*trigger->triggerCaster, *trigger->triggerTarget);
}

bool CheckBeAddControlState(const BuffEventSlot& slot, int64_t stateId, Trigger trigger) {
  return trigger && CheckAddControlState(slot, stateId, trigger);
}

// `param1` is the share of the target's maximum hit points, per mille, that the event's value must
// reach. With a maximum of 5000 and a `param1` of 200 the limit is 5000 * 200 / 1000 = 1000, so
// 1000 passes and 999 does not.
bool CheckHurtDmgAboveTargetHpRate(const BuffEventSlot& slot, Trigger trigger) {
  return trigger && trigger->eventValue >= BattleHeroExt::GetHpMax(*trigger->triggerTarget) * slot.param1 / PerMille;
}

bool CheckFriendDieEvent(int32_t deadDescId, const BuffEventSlot& slot, Trigger trigger) {
  enum class Dead { Hero = 1, Summon = 2, BySpell = 3, NotShadow = 4, OfCollaboration = 6 };
  // The dead one is known here only by its id, so both tables are searched; a monster row of type
  // Hero counts as a hero too.
  const auto hero = HeroDescMgr::Instance().GetConfig(deadDescId);
  const auto monster = MonsterBaseDescMgr::Instance().GetConfig(deadDescId);
  const auto isMonsterOfType = [&](HeroType type) { return monster && HeroType{monster->heroType} == type; };
  // A `param2` below 1 accepts every id. The cases without `isWanted` read `param2` as a spell or
  // a collaboration type, or not at all.
  const bool isWanted = slot.param2 < 1 || slot.param2 == deadDescId;

  switch (Dead{slot.param1}) {
    case Dead::Hero: return (hero || isMonsterOfType(HeroType::Hero)) && isWanted;
    case Dead::Summon: return isMonsterOfType(HeroType::Summon) && isWanted;
    case Dead::BySpell: return trigger && trigger->triggerSpellId == slot.param2;
    case Dead::NotShadow: return !monster || HeroSpecialType{monster->specialType} != HeroSpecialType::Shadow;
    case Dead::OfCollaboration: return hero && hero->colabType == slot.param2;
    default: return false;
  }
}

bool CheckHpChgEvent(const BattleBuff& buff, const BuffEventSlot& slot) {
  enum class Rate { AtLeast = 1, Equal = 2, AtMost = 3 };
  const int32_t hpRate = BattleHeroExt::GetHpRate(*buff.owner);
  switch (Rate{slot.param1}) {
    case Rate::AtLeast: return hpRate >= slot.param2;
    case Rate::Equal: return hpRate == slot.param2;
    case Rate::AtMost: return hpRate <= slot.param2;
    default: return false;
  }
}

// The buff runs once for each further `param2` of the total, `param1` times at most.
bool ReachedNextStep(const BattleBuff& buff, const BuffEventSlot& slot, int64_t total) {
  // One call grants one step, even when the total has jumped over several. With `param1` 3 and
  // `param2` 100 the runs need totals of 100, 200 and 300; at 250 the first two pass, one check
  // each as `execCount` grows, and the third waits.
  return buff.execCount < std::max(slot.param1, 1) && total >= slot.param2 * (buff.execCount + 1);
}

bool CheckLostHpEvent(const BattleBuff& buff, const BuffEventSlot& slot) {
  return ReachedNextStep(buff, slot, LostHpRateSinceAdd(buff));
}

// The total is that of the whole battle, not of the buff's lifetime.
bool CheckGetEnergyEvent(const BattleBuff& buff, const BuffEventSlot& slot) {
  return ReachedNextStep(buff, slot, buff.owner->getEnergy);
}

bool CheckAddBuff(const BuffEventSlot& slot, Trigger trigger, int32_t& execCount) {
  enum class Added { Positive = 1, Negative = 2, WithTag = 3, EachLayerOfId = 4 };
  if (!trigger) return false;
  const auto added = SpellBuffDescMgr::Instance().GetConfig(trigger->extraParam1, trigger->extraParam2);
  if (!added) return false;

  switch (Added{slot.param1}) {
    case Added::Positive: return IsPositiveBuff(BuffType{added->buffType});
    case Added::Negative: return IsNegativeBuff(BuffType{added->buffType});
    case Added::WithTag: return slot.param2 >= 1 && CheckIsPointBuffType2(added, BuffType2{slot.param2});
    // Here the slot runs once per layer: a trigger of 3 layers sets `execCount` to 3. The other
    // cases leave the caller's count alone.
    case Added::EachLayerOfId:
      if (slot.param2 != added->id) return false;
      execCount = trigger->buffLayer;
      return true;
    default: return false;
  }
}

// `param1` is the id of the added buff and `param2` the fewest layers that count: with 3 there, a
// trigger of 2 layers is refused and one of 3 passes.
bool CheckTargeOrFriendAddBuff(BattleObj& battle, const BuffEventSlot& slot, Trigger trigger) {
  if (!trigger || slot.param1 != trigger->extraParam1 || trigger->buffLayer < slot.param2) return false;
  BattleLogExtension::Error(battle, "SpellBuffSvc.CheckTargeOrFriendAddBuff trigger {0} {1} {2} {3}",
                            trigger->extraParam1, trigger->buffLayer, slot.param1, slot.param2);
  return true;
}

// With `param1` 1, only when a protection whose buff has the tag `param2` has just been used up.
bool CheckDeadlyState(const BattleBuff& buff, const BuffEventSlot& slot, int32_t protectingBuffId) {
  if (slot.param1 != 1) return true;
  if (protectingBuffId == 0) return false;
  const auto protection = ImmuneDeadlyHitSvr::GetFistImmuneDeadlyHit(*buff.owner, protectingBuffId);
  if (!protection || protection->count >= 1) return false;
  // The tag is looked up in the row of level 1, whatever level the protecting buff has.
  return CheckIsPointBuffType2(SpellBuffDescMgr::Instance().GetConfig(protectingBuffId, 1), BuffType2{slot.param2});
}

bool IsChargeOrJump(HeroActionType move) { return move == HeroActionType::Charge || move == HeroActionType::Jump; }

bool CheckSkillMoveAction(const BattleBuff& buff, const BuffEventSlot& slot, int64_t moveSpellId) {
  enum class Move { UnderWay = 1, NotOfSpell = 2, Charging = 3, ChargeOrJump = 4, Flash = 5 };
  const BattleHeroAIData& ai = buff.owner->aiData;
  switch (Move{slot.param1}) {
    case Move::UnderWay:
      // `param2` picks the side: nonzero wants a move under way, 0 wants none. The range test
      // relies on the moves lying together in the enum, from Charge to Fly.
      return (ai._action >= HeroActionType::Charge && ai._action <= HeroActionType::Fly) == (slot.param2 != 0);
    case Move::NotOfSpell: return moveSpellId != slot.param2;
    case Move::Charging: return ai._action == HeroActionType::Charge;
    case Move::ChargeOrJump: return IsChargeOrJump(ai._thisSkillMoveType);
    case Move::Flash: return ai._thisSkillMoveType == HeroActionType::Flash;
    default: return false;
  }
}

bool CheckSkillMoveActionEnd(const BattleBuff& buff, const BuffEventSlot& slot) {
  enum class Ended { ChargeOrJump = 1, Flash = 2 };
  const Ended wanted{slot.param1};
  const HeroActionType move = buff.owner->aiData._thisSkillMoveType;
  return (wanted == Ended::ChargeOrJump && IsChargeOrJump(move)) ||
         (wanted == Ended::Flash && move == HeroActionType::Flash);
}

// The trigger's target is the creature that died. A boss that is not of type Hero passes with 2
// but not with 1.
bool CheckHeroDie(const BuffEventSlot& slot, Trigger trigger) {
  enum class Dead { Hero = 1, HeroOrBoss = 2 };
  const Dead wanted{slot.param1};
  if (!trigger || (wanted != Dead::Hero && wanted != Dead::HeroOrBoss)) return false;
  const BattleHero& dead = *trigger->triggerTarget;
  return dead.heroType == HeroType::Hero || (wanted == Dead::HeroOrBoss && dead.isBoss);
}

// The test is on the listening buff itself: its type must be the one that `param1` names. This is
// the only way to match TrueStrike, because CheckBuffActiveEvent turns a plain match of that event
// down.
bool CheckTureStrike(const BattleBuff& buff, const BuffEventSlot& slot) {
  enum class Listener { Shield = 1, ListenHurt = 2 };
  const Listener wanted{slot.param1};
  return (wanted == Listener::Shield && buff.buffType == BuffType::Shield) ||
         (wanted == Listener::ListenHurt && buff.buffType == BuffType::ListenHurt);
}

// An event without a case here runs only on a plain match. `eventParam` is 64 bits wide and is cut
// to 32 where it carries the id of a dead creature or a protecting buff.
bool CheckEventCondition(BattleObj& battle, const BattleBuff& buff, const BuffEventSlot& slot, int64_t eventParam,
                         Trigger trigger, int32_t& execCount) {
  switch (slot.event) {
    case Event::EnemyAttackSelf: return CheckAttackSpellTagEvent(slot, trigger);
    case Event::Kill:
    case Event::ManualSpellKill: return CheckKillEnemyEvent(battle, slot, trigger);
    case Event::SelfHurtEnemy:
    case Event::SelfAttackEnemy:
    case Event::CritHurt:
    case Event::BeCritHurt:
    case Event::EnemyHurtSelf:
    case Event::HurtAfter: return CheckHurtEvent(battle, buff, slot, trigger);
    case Event::SelfHealFriend: return CheckSelfHealFriendEvent(battle, slot, trigger);
    case Event::FriendDie: return CheckFriendDieEvent(static_cast<int32_t>(eventParam), slot, trigger);
    case Event::AddControlState: return CheckAddControlState(slot, eventParam, trigger);
    case Event::BeAddControlState: return CheckBeAddControlState(slot, eventParam, trigger);
    case Event::GetEnergy: return CheckGetEnergyEvent(buff, slot);
    case Event::HpChg: return CheckHpChgEvent(buff, slot);
    case Event::LostHp: return CheckLostHpEvent(buff, slot);
    case Event::DeadlyHit: return CheckDeadlyState(buff, slot, static_cast<int32_t>(eventParam));
    case Event::SkillMoveBegin:
    case Event::BeSkillMoveBegin:
    case Event::JustSkillMoveBegin: return CheckSkillMoveAction(buff, slot, eventParam);
    case Event::SkillMoveEnd:
    case Event::BeSkillMoveEnd:
    case Event::JustSkillMoveEnd: return CheckSkillMoveActionEnd(buff, slot);
    case Event::BeforeCastSpell: return CheckBeforeCastSpell(battle, slot, trigger);
    case Event::PrepareCastSpell: return CheckPrepareCastSpell(battle, slot, trigger);
    case Event::CastSpell: return CheckCastSpellEvent(battle, buff, slot, trigger);
    case Event::OneHurtAboveHpRate:
    case Event::DoHurtAboveTargetHpRate: return CheckHurtDmgAboveTargetHpRate(slot, trigger);
    case Event::AddBuff:
    case Event::CasterAddBuff: return CheckAddBuff(slot, trigger, execCount);
    case Event::TargetAddBuff:
    case Event::FriendHeroAddBuff: return CheckTargeOrFriendAddBuff(battle, slot, trigger);
    case Event::HurtManyTarget: return CheckHurtManyTarget(slot, trigger);
    case Event::HurtSameTargetManyTimes: return CheckHurtSameTargetManyTimes(slot, trigger);
    case Event::EnemyHeroEliteBossDie:
    case Event::HeroDie: return CheckHeroDie(slot, trigger);
    case Event::BulletDestroy: return buff.targetType == BuffCastTargetType::UseEffectTarget;
    case Event::TrueStrike: return CheckTureStrike(buff, slot);
    // `param1` is the spell id itself here, not the number of a case.
    case Event::SelfDieBySpell: return trigger && trigger->triggerSpellId == slot.param1;
    default: return false;
  }
}

}  // namespace

// The total slot has a negative index, so it must be picked out before the range check, which
// would turn it away.
BuffEventSlot GetBuffActiveEventByIdx(const BattleBuff& buff, int32_t idx) {
  if (idx == TotalEventSlot) return {buff.totalActiveEvent, buff.totalActiveParam1, buff.totalActiveParam2};
  if (idx < 0 || idx >= BattleBuff::ActiveSlots) return {};
  return {buff.active_event[idx], buff.active_param1[idx], buff.active_param2[idx]};
}

bool CheckBuffActiveEvent(BattleObj& battle, const BattleBuff& buff, int32_t eventIdx, BuffEffectEvent eventId,
                          int64_t param1, Ptr<const EffectTrigger> trigger, int32_t& execCount) {
  const BuffEventSlot slot = GetBuffActiveEventByIdx(buff, eventIdx);
  if (slot.event != eventId) return false;
  // A `param1` of 0 takes the event whatever its parameter, and an equal one is a plain match. For
  // FriendDie with the dead id 30, a slot with 0 or 30 matches at once, while one with 1 goes on
  // to the condition for heroes.
  if (slot.param1 != 0 && slot.param1 != param1) {
    return CheckEventCondition(battle, buff, slot, param1, trigger, execCount);
  }

  // A removal by id passes the layers it took, and such a slot runs once for each.
  if (eventId == Event::BuffRemove && trigger && slot.param2 != 0 && trigger->eventValue != 0) {
    execCount = static_cast<int32_t>(trigger->eventValue);
  }
  return eventId != Event::TrueStrike;
}

// With a maximum of 2000, 900 lost in all and 400 lost when the buff was added, it gives (900 -
// 400) * 1000 / 2000 = 250.
int64_t LostHpRateSinceAdd(const BattleBuff& buff) {
  const BattleHero& owner = *buff.owner;
  return Div((owner.lostHp - buff.ownerLostHpOnBuffAdd) * PerMille, BattleHeroExt::GetHpMax(owner));
}

}  // namespace Brask::SpellBuffSvc
