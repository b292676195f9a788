// Applying one damage record to one creature.
#include <cstdlib>

#include "battle/ai/state/movement.h"
#include "battle/buff/effect/revival/moribund.h"
#include "battle/buff/effect/revival/revive.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/immune_events.h"
#include "battle/buff/rules/immunity.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/rules/death.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/hero/rules/hurt/hurt.h"
#include "battle/hero/rules/hurt/hurt_record.h"
#include "battle/hero/rules/hurt/mitigation.h"
#include "battle/hero/rules/hurt/redirection.h"
#include "battle/hero/rules/hurt/shields.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/console/gm_switches.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "core/base/arith.h"

namespace Brask::BattleHeroSvc {
namespace {

using namespace BattleHeroExt;

constexpr int64_t kHugeSmashDamage = 9999999;

// One hit on its way through the steps, any of which can raise buff events.
class Hit {
 public:
  // A chain share is a hit passed on from a linked creature. The one who loses hit points starts
  // as the target and changes only if a defender steps in.
  Hit(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
      HurtDataOne& hurt, Ptr<SoulChainData> chain, HurtTargetType targetType)
      : battle_(battle),
        caster_(caster),
        target_(target),
        castParam_(castParam),
        hitIdx_(hitIdx),
        hurt_(hurt),
        chain_(chain),
        isChainShare_(targetType == HurtTargetType::SoulChainPartner),
        hitHero_(&target) {}

  // The order of steps is fixed: reduction, immunities, shields, hit points, then the record and
  // death. With an amount of 1000 and shields that take 300, 700 goes on to TakeHp.
  void Deal() {
    // A share of a chain that splits late has been reduced before the split.
    if (!isChainShare_ || !SplitsAfterShields(chain_)) DoReduceDamage(battle_, caster_, target_, castParam_, hurt_);
    HurtRecord::StampArrival(hurt_, target_, castParam_);
    HurtRecord::StampPosition(hurt_, target_);
    hurt_.hitIdx = hitIdx_;

    const int64_t amount = Amount();
    // A hit of 0 ends here, without immunity events, shield work, statistics or a death check.
    if (amount == 0) return FinishWithoutDamage();

    // The record comes in with positive damage and carries it as a negative change from here on.
    hurt_.damage = -amount;
    int64_t effective = PassImmunities(amount);
    if (!Takes(SpellLostHpType::OnlyHp)) Absorb(effective);
    // Read only after the shields, because their buff events can already have changed the hit
    // points.
    oldHp_ = GetHp(target_);
    // Set now for hits that never reach TakeHp, which sets it again once the loss of hit points is
    // known.
    hurt_.statDmg = ValidDamage();
    // For OnlyShield damage, whatever the shields leave over is dropped.
    if (effective >= 1 && !Takes(SpellLostHpType::OnlyShield)) TakeHp(effective);
    Finish();
  }

 private:
  bool Takes(SpellLostHpType what) const { return SpellLostHpType{hurt_.lostHpType} == what; }
  // Both changes count by size: -700 hit points and -300 shield make 1000.
  int64_t ValidDamage() const { return std::abs(hurt_.chgHp) + std::abs(hurt_.chgShield); }
  // Lowers its argument to what the shields have left over.
  void Absorb(int64_t& damage) {
    DoShieldBuffAbsorbDamage(battle_, caster_, target_, castParam_, hitIdx_, hurt_, damage);
  }

  int64_t Amount() {
    const int32_t smash = ILGmCmdSvc::GetSmashType(caster_);
    // The switches are asked first and override the record's damage. Huge wins even over a target
    // in safe mode, which otherwise takes 1.
    if (smash == GmSmashType::Huge) return kHugeSmashDamage;
    if (smash == GmSmashType::One || ILGmCmdSvc::IsSafeMode(target_)) return 1;

    if (hurt_.damage < 0) {
      BattleLogExtension::Error(battle_, "BattleHeroSvc.DealHurt battle {0} hero {1}-{2} invalid dmg {3}",
                                battle_.BattleId(), target_.objId, target_.DescId, hurt_.damage);
      hurt_.damage = 0;
    }
    return hurt_.damage;
  }

  void FinishWithoutDamage() {
    HurtRecord::StampHpAndShield(hurt_, target_);
    BATTLE_TRACE(battle_, "BattleHeroSvc.DealHurt hero {0}-{1} damage 0", target_.objId, target_.DescId);
  }

  // Gives what is left for shields and hit points.
  int64_t PassImmunities(int64_t amount) {
    // The hit does not stop here: with an amount of 0 the immune event is still raised and the
    // record still finished.
    if (int32_t isShow = 0; DoConditonImmuneDmg(target_, amount, isShow)) {
      amount = 0;
      hurt_.damage = 0;
      hurt_.specialState = HurtRecord::ImmuneDisplay(isShow);
    }
    hurt_.beSpecialImmune = ImmuneStateMgr::TriggerImmuneEvent(&target_, &caster_, hurt_);

    // The total also counts what a special immunity stops.
    if (target_.TotalDmgBuff) target_.TotalDmgBuff->totalBeHurtDamage += amount;
    // With a special immunity the record decides. It holds the negative amount unless a condition
    // or the event has changed it, and a value below 1 takes no hit points.
    return hurt_.beSpecialImmune ? hurt_.damage : amount;
  }

  // The change is settled in stages, where a later one may overwrite an earlier: the loss limit,
  // the chain, the fall of the maximum, the rescue from death and a last shield. Only then is it
  // applied, once, in LoseHp.
  void TakeHp(int64_t effective) {
    change_ = -GetLostHpLimitByDamage(battle_, target_, castParam_, effective);
    if (SplitsAfterShields(chain_)) SplitOverChain(effective);
    TakeFromHpMax(effective);

    // With 500 hit points a loss of 500 is deadly and one of 499 is not.
    isDeadlyHit_ = oldHp_ + change_ < 1;
    if (isDeadlyHit_) ResolveLethalHit();
    // Skipped when a rescue has left nothing to lose.
    if (change_ < 0) OfferTrueStrike();

    hurt_.chgHp = change_;
    hurt_.statDmg = ValidDamage();
    if (change_ != 0) LoseHp(*hitHero_);
    // Must come before the DeadlyHit event below, because it clears the flag and so keeps a
    // defended hit from raising it.
    if (defended_) FinishDefence(*hitHero_);
    if (isDeadlyHit_) SpellBuffEvent::ActiveBuffOnEvent(battle_, target_, BuffEffectEvent::DeadlyHit, immuneBuffId_);
  }

  // Either way the limit on lost hit points is dropped.
  void SplitOverChain(int64_t effective) {
    // This hit is already a share, so it is taken whole and not split again.
    if (isChainShare_) {
      change_ = -effective;
      return;
    }
    // The chain works on a positive number and leaves the target's own part in the record. If 300
    // of 900 remain, both the change and the record become -300.
    hurt_.damage = effective;
    DoSoulChainHurt(chain_, target_, caster_, battle_, hurt_, hitIdx_);
    change_ = -hurt_.damage;
    hurt_.damage = change_;
  }

  // The maximum falls no lower than the hit points, which take the rest. This overrides limits and chains.
  void TakeFromHpMax(int64_t effective) {
    int32_t rate = PerMille;
    // Usual hits end here and keep the change they have.
    if (!CheckHeroNeedLostHpMax(battle_, caster_, target_, rate)) return;

    const int64_t hpMax = GetHpMax(target_);
    int64_t loss = effective * rate / PerMille;
    change_ = 0;
    // Take a maximum of 1000, 900 hit points and a hit of 300. At a rate of 1000 the maximum could
    // lose 300 but falls only by 100, to 900, and the change is 100 - 300 = -200. At a rate of 500
    // it would lose 150, is again held to 100, which stands for 200 of the hit, and the change is
    // -100. If the maximum can take it all, the change stays 0.
    if (hpMax - loss < oldHp_) {
      loss = hpMax - oldHp_;
      change_ = Div(loss * PerMille, rate) - effective;
    }

    // An offset against the initial maximum, so losses do not add up; recorded battles depend on it.
    AddProp(target_, CSPropIDType::HpMax, -loss);
  }

  void ResolveLethalHit() {
    // Never more than is there: a hit of 800 on 500 hit points becomes -500.
    change_ = -oldHp_;
    // The ways out are tried in turn. A kill tag clears the deadly-hit immunity and passes over
    // the defender, yet reviving and the near-death state below are still asked. A defender or an
    // immunity that answers ends the search.
    if (HasKillTagBuff(caster_, target_, castParam_)) {
      ImmuneDeadlyHitSvr::CleanImmuneDeadlyHit(target_);
    } else if (HasDEFImmuneDeadlyHit(target_)) {
      return CallDefender(*target_.defend);
    } else if (ImmuneDeadlyHitSvr::DoImmuneDeadlyHit(battle_, target_, change_, oldHp_, castParam_.SpellId(), hitIdx_,
                                                     immuneBuffId_, hurt_)) {
      return;
    }
    if (BuffEffectRevive::ImmuneHurtByReviving(target_, change_, oldHp_, hurt_)) return;
    // May change both the loss and the deadly flag, so TakeHp must read them after this call.
    change_ = BuffEffectMoribundInfo::ImmuneHurtByMoribund(target_, change_, oldHp_, hurt_, isDeadlyHit_);
  }

  void CallDefender(BattleHero& defender) {
    // Requires the defender to have vehicle data. Its cooldown restarts here, and LoseHp will then
    // take from it the loss already capped at the target's hit points.
    VehicleData& seat = *defender.aiData._vehicleData;
    seat.activeDefendCD = seat.activeDefendCDConfig;
    hitHero_ = &defender;
    defended_ = true;
  }

  // A buff may answer with a shield, which still gets to absorb this hit.
  void OfferTrueStrike() {
    const auto trigger = BattleSpellSvc::CreateEffectTrigger(&caster_, &target_, castParam_, hitIdx_);
    const int32_t answers =
        SpellBuffEvent::ActiveBuffOnEvent(battle_, target_, BuffEffectEvent::TrueStrike, 0, trigger.get());
    // Both are needed: a buff that answered and a shield that is there now.
    if (answers < 1 || GetShieldValue(target_) <= 0) return;

    // Turned positive for the shields and back again: a change of -700 with 200 absorbed becomes
    // -500.
    int64_t left = -change_;
    Absorb(left);
    change_ = -left;
  }

  void LoseHp(BattleHero& hero) {
    AddHp(hero, change_);
    // Lifts the hit points back to the floor but leaves the change alone. With 300 hit points, a
    // floor of 100 and a change of -250 the creature stays at 100, while the events and totals
    // below still count 250.
    if (hero.minHpWin > 0 && GetHp(hero) < hero.minHpWin) SetHp(hero, hero.minHpWin);
    DoPandaHealChain(hero, castParam_, change_, hitIdx_, isDeadlyHit_);
    SpellBuffEvent::OnLostHp(battle_, hero, -change_);
    if (const int64_t greyRate = GetProp(hero, CSPropIDType::HurtAddGrepHpRate); greyRate > 0) {
      // The change is negative, so the result is a gain: at a rate of 200 a loss of 700 adds 140.
      AddGrepHP(hero, -(greyRate * change_) / PerMille);
    }
    // Damage from a friend, or from the creature to itself, enters no total.
    if (!CheckIsFriend(caster_, hero)) CountLoss(hero, -change_);
  }

  void CountLoss(BattleHero& hero, int64_t loss) {
    // The initial side decides, so a creature of side B that has changed sides still counts.
    if (battle_.initBattleData->Type == CSBattleType::Mainland && hero.initSide == BattleSide::SideB) {
      CountCampaignDamage(hero, loss);
    }
    caster_.totalHurt += loss;
    hero.totalDamage += loss;
    ++hero.attackedCount;
    if (BattleSpellSvc::IsNormalSpell(castParam_.spellObj.get())) ++hero.beNormalHurtCount;
  }

  void CountCampaignDamage(const BattleHero& hero, int64_t loss) {
    BattleStatistics& stats = *battle_.battleStats;
    // The three records are kept in step, so a new total must be added to each that needs it.
    battle_.battleMainlandScore->TotalDamageHp += loss;
    battle_.briefStatistics->TotalDamageHp += loss;
    stats.TotalDamageHp += loss;
    if (!hero.isBoss) return;

    battle_.briefStatistics->TotalDamageBossHp += loss;
    stats.TotalDamageBossHp += loss;
    // Read after the loss and the floor have been applied.
    stats.CurBossHp = GetHp(hero);
    ++stats.TotalBossHitCount;
  }

  void FinishDefence(BattleHero& defender) {
    SpellBuffEvent::ActiveBuffOnEvent(battle_, defender, BuffEffectEvent::ActiveDefend);
    isDeadlyHit_ = false;
    // The defender's death is settled here because Finish looks only at the target's.
    DoDefendDead(defender, caster_, battle_, castParam_, hitIdx_);
    defender.MakeHpDirty();
  }

  void Finish() {
    // The record names whoever really lost the hit points, which is the defender after a defence.
    HurtRecord::StampHpAndShield(hurt_, *hitHero_);
    hurt_.maxHp = GetHpMax(*hitHero_);
    hurt_.targetId = hitHero_->objId;
    if (castParam_.spellObj) castParam_.spellObj->TotalValidDamage += ValidDamage();
    BATTLE_TRACE(battle_, "BattleHeroSvc.DealHurt hero {0}-{1} damage {2} oldHp {3} chgHp {4} newHp {5}", target_.objId,
                 target_.DescId, hurt_.damage, oldHp_, hurt_.chgHp, hurt_.newHp);
    // Last, so the record is complete before the rules of a death run. The mark is tested because
    // a buff event on the way may already have killed the target.
    if (GetHp(target_) < 1 && !target_.isDead) OnHeroDie(battle_, target_, caster_, &castParam_, hitIdx_);
  }

  BattleObj& battle_;
  BattleHero& caster_;
  BattleHero& target_;
  SpellCastParam& castParam_;
  const int32_t hitIdx_;
  HurtDataOne& hurt_;
  const Ptr<SoulChainData> chain_;
  const bool isChainShare_;

  Ptr<BattleHero> hitHero_;  // Who loses the hit points: the target, or its defender.
  int64_t oldHp_ = 0;        // The target's, once the shields have had their part.
  int64_t change_ = 0;       // Of the hit points.
  // Handed to the deadly-hit immunity and then on to the DeadlyHit event; it stays 0 when no such
  // buff is involved.
  int32_t immuneBuffId_ = 0;
  bool isDeadlyHit_ = false;
  bool defended_ = false;
};

}  // namespace

// The caller's record is both input and result, and all other state of the hit lasts for this one
// call.
void DealHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
              HurtDataOne& hurt, Ptr<SoulChainData> soulChainData, HurtTargetType targetType) {
  Hit(battle, caster, target, castParam, hitIdx, hurt, soulChainData, targetType).Deal();
}

}  // namespace Brask::BattleHeroSvc
