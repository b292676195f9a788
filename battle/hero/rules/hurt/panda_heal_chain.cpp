// The link that heals a friend with what one enemy loses.
#include <algorithm>
#include <cstdlib>

#include "battle/buff/rules/buff_removal.h"
#include "battle/damage/hurt_records.h"
#include "battle/damage/relative_props.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/spell/state/cast_param.h"

namespace Brask::BattleHeroSvc {
namespace {

using namespace BattleHeroExt;

// A window opens with the first limited heal more than this long after the last one opened, so it
// follows the heals and not fixed clock seconds. One opened at 5000 still counts a heal at 6000,
// and a heal at 6001 opens the next.
constexpr int32_t kWindowMs = 1000;

// Matches by objId, not by address; a null `other` matches no one.
bool Is(const BattleHero& hero, Ptr<const BattleHero> other) { return other && other->objId == hero.objId; }

// The friend is looked at only once `hero` has matched the enemy, and from then on it must not be
// null.
bool IsEnemyOfLivingFriend(const BattleHero& hero, const PandaHealChain& chain) {
  return Is(hero, chain.enemy) && !IsDead(*chain.friendHero);
}

// The amount under the healer's and the friend's heal rates.
int64_t WithHealRates(const PandaHealChain& chain, SpellCastParam& castParam, int64_t amount) {
  BattleHero& ally = *chain.friendHero;
  const int64_t heal = BattleDamageCalc::GetRelativeProp(*ally.Battle, *chain.caster, ally, &castParam,
                                                         PropSide::Caster, CSPropIDType::Heal);
  // The healer's rate and the PvP rate add up, and the friend's BeHeal then multiplies the sum.
  // With Heal 200, no PvP rate and BeHeal -500, an amount of 1000 gives 1000 * 1200 * 500 /
  // 1000000 = 600. Dividing once at the end loses less to rounding.
  const int64_t healFactor = heal + GetPvpProp(ally, CSPropIDType::PVPHealRate) + PerMille;
  return amount * healFactor * (GetProp(ally, CSPropIDType::BeHeal) + PerMille) / (PerMille * PerMille);
}

// Books what it grants, so call it once per heal. A limit of 0 or less means no limit, and nothing
// is booked then.
int64_t WithinWindowLimit(PandaHealChain& chain, int64_t amount, int64_t now) {
  if (chain.secHealLimit <= 0) return amount;
  if (chain.curSecStartMs + kWindowMs < now) {
    chain.curSecHealTotal = 0;
    chain.curSecStartMs = now;
  }
  // With a limit of 500 and 450 already healed, an amount of 80 is cut to 50, and later heals in
  // the same window get 0.
  const int64_t allowed = std::min(amount, chain.secHealLimit - chain.curSecHealTotal);
  chain.curSecHealTotal += allowed;
  return allowed;
}

void HealFriend(const PandaHealChain& chain, SpellCastParam& castParam, int32_t hitIdx, int64_t amount, int32_t spellId,
                int32_t spellLevel) {
  BattleHero& healer = *chain.caster;
  const auto heal = BattleDamageCalc::CreateHealData(healer, *chain.friendHero, healer, spellId, spellLevel);
  heal->damage = amount;
  DealHeal(*healer.Battle, healer, *chain.friendHero, castParam, hitIdx, *heal);
  BattleObjExt::NotifyHurtOutput(*healer.Battle, *heal);
}

// Heals the friend by a share of its maximum in the name of the cast, and takes the chain's buff off `holder`.
int64_t SpendChain(const PandaHealChain& chain, BattleHero& holder, SpellCastParam& castParam, int32_t hitIdx,
                   int32_t hpMaxRate) {
  const int64_t amount = WithHealRates(chain, castParam, GetHpMax(*chain.friendHero) * hpMaxRate / PerMille);
  HealFriend(chain, castParam, hitIdx, amount, castParam.SpellId(), castParam.spellObj ? castParam.spellObj->Level : 0);
  // The heal comes first, so the chain's buff is still on the holder while the friend is healed.
  SpellBuffSvc::RemoveBuff(*holder.Battle, holder, chain.effectBuffId, SpellBuffSvc::AllLayers,
                           BuffRemoveEvent::SpellRemove, castParam.SpellId(), hitIdx);
  return amount;
}

// Turns the enemy's loss into a heal booked under the chain's own buff id and level, and leaves
// the buff in place. A loss of 800 at a rate of 250 earns 200 before the heal rates.
void OnEnemyLostHp(PandaHealChain& chain, const BattleHero& enemy, SpellCastParam& castParam, int64_t lostHp,
                   int32_t hitIdx) {
  const int64_t earned = std::abs(WithHealRates(chain, castParam, lostHp * chain.dmgToHealRate / PerMille));
  const int64_t amount = WithinWindowLimit(chain, earned, BattleObjExt::GetLogicTimeMs(*enemy.Battle));
  // Reached with 0 when the window is used up or a small loss rounds away, such as 3 at a rate of
  // 250. No empty heal record goes out then.
  if (amount < 1) return;

  HealFriend(chain, castParam, hitIdx, amount, chain.effectBuffId, chain.effectBuffLevel);
  BATTLE_TRACE(enemy.Battle,
               "BattleHeroSvc.DoPandaHealChain target is enemy, target {0}-{1} lostHp {2}, friend {3}-{4} healHp {5}",
               enemy.objId, enemy.DescId, lostHp, chain.friendHero->objId, chain.friendHero->DescId, amount);
}

}  // namespace

// The target's part in the chain picks the branch: an enemy pays on each loss, within the window
// limit, while the friend is healed on a lethal hit, outside that limit, at the price of the buff.
void DoPandaHealChain(BattleHero& target, SpellCastParam& castParam, int64_t lostHp, int32_t hitIdx, bool isDeadlyHit) {
  const auto chain = target.pandaHealChain;
  if (!chain) return;

  if (IsEnemyOfLivingFriend(target, *chain) && chain->dmgToHealRate >= 1) {
    OnEnemyLostHp(*chain, target, castParam, lostHp, hitIdx);
  } else if (Is(target, chain->friendHero) && isDeadlyHit && chain->friendDeadlyHitHealRate >= 1) {
    const int64_t amount = SpendChain(*chain, target, castParam, hitIdx, chain->friendDeadlyHitHealRate);
    BATTLE_TRACE(
        target.Battle,
        "BattleHeroSvc.DoPandaHealChain target is friend, target {0}-{1} lostHp {2}, friend {3}-{4} healHp {5}",
        target.objId, target.DescId, lostHp, target.objId, target.DescId, amount);
  }
}

// Pays the friend when the enemy at the other end dies, again without the window limit. A dead
// friend gets nothing and the buff is not spent.
void DoPandaHealChainOnDie(BattleHero& target, Ptr<SpellCastParam> castParam, int32_t hitIdx) {
  const auto chain = target.pandaHealChain;
  if (!chain || chain->enemyDieHealFriendRate == 0 || !IsEnemyOfLivingFriend(target, *chain)) return;

  // A heal needs a cast. The stand-in has no spell and takes no sequence number.
  const auto cast = castParam ? Share(castParam) : MakeShared<SpellCastParam>(0);
  if (!castParam) cast->caster = chain->caster;

  const int64_t amount = SpendChain(*chain, target, *cast, hitIdx, chain->enemyDieHealFriendRate);
  BATTLE_TRACE(target.Battle, "BattleHeroSvc.DoPandaHealChainOnDie friend {0}-{1} healHp {2}", chain->friendHero->objId,
               chain->friendHero->DescId, amount);
}

}  // namespace Brask::BattleHeroSvc
