/*
 * Divides a hit between the creature struck and others tied to it. Each function lowers the amount
 * in the hit's own record and makes a separate record for every share, so one that runs later
 * works on what the earlier ones left. Soul-chain shares are dealt here at once through DoHurt,
 * under a cast built for each partner. Bearer and transfer shares are only returned, each with its
 * receiver and the buff behind it, for the caller to deal. Rates are per mille and divisions are
 * whole-numbered.
 */
#include "battle/hero/rules/hurt/redirection.h"

#include <algorithm>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/hurt_records.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hurt/hurt.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/state/cast_param.h"
#include "core/base/arith.h"

namespace Brask::BattleHeroSvc {
namespace {

using Shares = std::vector<HurtHeroDmgInfo>;

// The record of a share of `hurt`. It shows as physical damage, whatever its type.
Shared<HurtDataOne> MakeShare(const HurtDataOne& hurt, int64_t damage, BattleHero& caster, BattleHero& receiver,
                              BattleHero& attacker, int32_t spellId, int32_t spellLevel) {
  const auto share = BattleDamageCalc::CreateDamageData(caster, receiver, attacker, spellId, spellLevel,
                                                        SpellDamageType::Physical, SpellLostHpType::Common);
  share->damage = damage;
  // Set after creation, because the record was created as physical and common; these two fields
  // must carry the hit's own kinds.
  share->damageType = hurt.damageType;
  share->lostHpType = hurt.lostHpType;
  return share;
}

// Builds a cast that acts for the chain's buff on the partner: it takes the buff's cast number,
// has the buff as its spell, and lists the partner as its one target.
Shared<SpellCastParam> MakeChainCast(BattleHero& caster, BattleHero& partner, const Shared<BattleBuff>& buff) {
  const auto cast = MakeShared<SpellCastParam>(buff->castSpellSeq);
  cast->caster = &caster;
  cast->spellObj = buff;
  cast->selectTarget = &partner;
  cast->selectPosition = BattleHeroExt::GetPosition(partner);
  cast->attackTargetList = MakeShared<EffectTargetList>();
  cast->attackTargetList->push_back(
      MakeShared<EffectTarget>(EffectTargetType::None, &partner, partner.posX, partner.posZ));
  return cast;
}

// Gives a chain share's cast a trigger that forbids events. The trigger leads back to the cast, so the way back is
// cut when the share has been dealt.
class SilentTrigger {
 public:
  // Copies the caster and the cast number, so the cast must be filled in before this runs.
  SilentTrigger(SpellCastParam& cast, BattleHero& hitTarget) : trigger_(MakeShared<EffectTrigger>()) {
    trigger_->triggerCaster = cast.caster;
    trigger_->triggerTarget = &hitTarget;
    trigger_->triggerSpellCastParam = Share(cast);
    trigger_->triggerSpellCastSeq = cast.CastSeq;
    trigger_->notTriggerEvent = true;
    cast.effectTrigger = trigger_;
  }
  // The cast still holds the trigger afterwards, so the ban on events outlasts this object; only
  // the reference back to the cast goes.
  ~SilentTrigger() { trigger_->triggerSpellCastParam = nullptr; }
  // A copy's destructor would cut the way back while the share is still being dealt.
  SilentTrigger(const SilentTrigger&) = delete;
  SilentTrigger& operator=(const SilentTrigger&) = delete;

 private:
  Shared<EffectTrigger> trigger_;
};

// Names the struck target as the attacker of the share, where a soul-chain share names the caster.
void AddOneBearDmgInfo(Shares& shares, int64_t dmg, const HurtDataOne& hurt, BattleHero& caster, BattleHero& target,
                       BattleHero& bearHero, const DmgBearParam& bearParam, const Shared<BattleBuff>& bearSrcBuff) {
  const auto share = MakeShare(hurt, dmg, caster, bearHero, target, bearParam.spellId, bearParam.spellLevel);
  share->hurtIsSoulLink = true;
  shares.push_back({&bearHero, share, bearSrcBuff});
}

// Gives one helper, or the owner's living summons other than shadows. The list is empty for
// another bear type or when the helper isn't found.
HeroList BearersOf(const BattleObj& battle, const BattleHero& target, const DmgBearParam& bear) {
  HeroList bearers;
  if (bear.bearType == DmgBearType::CasterHelpOwner) {
    if (const auto helper = GetHeroByObjID(battle, bear.targetObjId, true)) bearers.push_back(helper);
  } else if (bear.bearType == DmgBearType::OwnerSummonHelpOwner) {
    for (const auto summon : target.summons) {
      const bool isSolid = summon->heroType == HeroType::Summon && summon->specialType != HeroSpecialType::Shadow;
      if (isSolid && !BattleHeroExt::IsDead(*summon)) bearers.push_back(summon);
    }
  }
  return bearers;
}

// A rate below 1 sets no threshold. With 5000 initial hit points and a rate of 100, the damage
// must reach 500.
bool IsLargeEnough(const BattleHero& target, const DmgBearParam& bear, int64_t damage) {
  return bear.takeDamageRate < 1 || damage >= BattleHeroExt::GetInitHpMax(target) * bear.takeDamageRate / PerMille;
}

}  // namespace

// The count on the hero spares the search through the battle's chains for a target that is in
// none.
Shared<SoulChainData> GetTargetChain(const BattleHero& target, const BattleObj& battle) {
  if (target.soulChainCount < 1) return nullptr;
  for (const auto& chain : battle.soulChains) {
    for (const auto member : chain->heroList) {
      if (member->objId == target.objId) return chain;
    }
  }
  return nullptr;
}

void DoSoulChainHurt(Ptr<SoulChainData> chain, BattleHero& target, BattleHero& caster, BattleObj& battle,
                     HurtDataOne& hurt, int32_t hitIdx) {
  if (!chain || target.soulChainCount <= 0 || Count(chain->heroList) < 2) return;

  // Dead members count too, and the chain as a whole takes more than the hit; recorded battles depend on it.
  const int64_t damage = Div(std::max<int64_t>(hurt.damage, 0), Count(chain->heroList)) + 1;
  hurt.damage = damage;

  // Going by index with a fresh count keeps the loop valid even if dealing a share changes the
  // member list.
  for (int32_t i = 0; i < Count(chain->heroList); ++i) {
    BattleHero& partner = *chain->heroList[i];
    if (partner.objId == target.objId || BattleHeroExt::IsDead(partner)) continue;
    const auto buff = SpellBuffSvc::GetBuff(partner, chain->buffId);
    // A partner without the chain's buff takes nothing, though it was counted in the division; its
    // part goes to no one else.
    if (!buff) continue;

    const auto cast = MakeChainCast(caster, partner, buff);
    // Must stay alive until the share has been dealt and sent. It is declared after the cast and
    // so is destroyed before it.
    const SilentTrigger trigger(*cast, target);
    const auto share = MakeShare(hurt, damage, caster, partner, caster, chain->buffId, chain->buffLevel);
    DoHurt(battle, caster, partner, *cast, hitIdx, *share, chain, HurtTargetType::SoulChainPartner);
    BattleObjExt::NotifyHurtOutput(battle, *share);
  }
}

// Entries apply in list order, each to what the ones before left, and the threshold is tested
// against that remainder too. Rates of 300 and then 500 on a hit of 1000 move 300 and then 350,
// leaving 350.
Shares GetHurtBearList(BattleObj& battle, BattleHero& caster, BattleHero& target, HurtDataOne& hurt) {
  Shares shares;
  for (const auto& bear : target.dmgBearList) {
    const auto buff = SpellBuffSvc::GetBuffByObjId(target, bear->buffObjId);
    if (!buff || !IsLargeEnough(target, *bear, hurt.damage)) continue;

    const HeroList bearers = BearersOf(battle, target, *bear);
    if (const int64_t each = Div(hurt.damage * bear->transRate / PerMille, Count(bearers)); each > 0) {
      // Takes off what the bearers really get, so the rounding stays with the target: 301 points
      // for two bearers are 150 each, and the odd point is not moved. The floor at 0 covers rates
      // above 1000.
      hurt.damage = std::max<int64_t>(0, hurt.damage - Count(bearers) * each);
      for (const auto bearer : bearers) AddOneBearDmgInfo(shares, each, hurt, caster, target, *bearer, *bear, buff);
    }
    if (hurt.damage < 1) break;
  }
  return shares;
}

// Unlike bearing, the kept part and the moved part have separate rates that need not add up to
// 1000. The loop also runs on after the damage reaches 0, and shares of 0 are still listed.
Shares GetHurtTransList(BattleObj& battle, BattleHero& caster, BattleHero& target, HurtDataOne& hurt) {
  Shares shares;
  if (hurt.damage <= 0) return shares;

  for (const auto& transfer : target.dmgTransferList) {
    const auto receiver = GetHeroByObjID(battle, transfer->targetObjId, true);
    const auto buff = SpellBuffSvc::GetBuffByObjId(target, transfer->buffObjId);
    if (!receiver || !buff) continue;

    // Without a rate of its own the target keeps the whole hit, and the receiver's share comes on top.
    const int64_t damage = hurt.damage;
    if (transfer->unDmgRate > 0) hurt.damage = transfer->unDmgRate * damage / PerMille;
    // Uses the amount from before the line above lowered it. A hit of 1000 with an unDmgRate of
    // 400 and a transRate of 600 leaves 400 and moves 600, not 240.
    const auto share = MakeShare(hurt, transfer->transRate * damage / PerMille, caster, *receiver, target,
                                 transfer->spellId, transfer->spellLevel);
    share->hurtIsSoulLink = true;
    shares.push_back({receiver, share, buff});
  }
  return shares;
}

}  // namespace Brask::BattleHeroSvc
