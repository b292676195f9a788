// The energy bar.
#include <cstdlib>

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/state/battle_spell.h"
#include "config/battle/battle_param_desc.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {
namespace {

using BattleHeroExt::GetProp;

constexpr int32_t kPercent = 100;

// The rate is a bonus on top of the whole amount: 200 at a rate of 250 gives 200 * 1250 / 1000 =
// 250. The division drops the fraction, and a rate below -1000 turns the result negative, so the
// callers test for a gain above 0.
int64_t Raised(int64_t amount, int64_t rate) { return amount * (rate + PerMille) / PerMille; }

// Everything that is not a Hero is looked up in the monster table. An empty result means that the
// row is missing, which differs from a row that grants 0.
Maybe<int32_t> KillEnergyOf(const BattleHero& enemy) {
  if (enemy.heroType == HeroType::Hero) return enemy.Battle->battleParam->killEnemyEnergy;
  if (const auto row = MonsterBaseDescMgr::Instance().GetConfig(enemy.DescId)) return row->killEnergy;
  BattleLogExtension::Error(enemy.Battle, "BattleEnergySvc.OnKillEnemy invalid monster {0}", enemy.DescId);
  return std::nullopt;
}

}  // namespace

// Takes gains and losses alike. The result is the change that MoveBar reports, not the one asked
// for, and 0 when the creature may not change its energy.
int64_t EnergyModify::AddEnergy(BattleHero& hero, int64_t change, ChgEnergyReason reason) const {
  if (change == 0 || HeroStateSvc::IsInState(hero, HeroStateID::MoribundState) || !CheckChangeEnergy(hero)) return 0;

  BattleObj& battle = *hero.Battle;
  const BarChange bar = MoveBar(hero, change, reason);
  if (bar.Real() > 0) SpellBuffEvent::OnGetEnergy(battle, hero, bar.Real());

  // Whatever is left in the bar; recorded battles depend on it.
  SpellBuffEvent::RemoveBuffOnEvent(battle, &hero, BuffRemoveEvent::NoEnergy);
  // This tests where the bar ended, not whether it moved, so a call that leaves a full bar full
  // raises the event again.
  if (bar.newValue == bar.maxValue) SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::EnergyBeMax);
  return bar.Real();
}

// A creature whose EnergyType names another bar is refused here, so the gain methods below call
// AddEnergy without testing the type themselves.
bool EnergyModify::CheckChangeEnergy(const BattleHero& hero) const {
  return !hero.noEnergy && !HeroStateSvc::IsInState(hero, HeroStateID::NoEnergy) && hero.EnergyType == GetModuleType();
}

// Writes the property directly, past the checks and buff events of AddEnergy.
void EnergyModify::CleanEnergyByHero(BattleHero& hero) const { BattleHeroExt::SetProp(hero, CSPropIDType::Energy, 0); }

int64_t EnergyModify::GetEnergyMaxByType(const BattleHero& hero) const {
  return GetProp(hero, CSPropIDType::EnergyMax);
}

int32_t EnergyModify::GetModuleType() const { return ToInt(EnergyManager::EnergyEnum::Energy); }

CSPropIDType EnergyModify::GetCsPropIDTypeByModule() const { return CSPropIDType::Energy; }

void EnergyModify::OnCastSpell(BattleHero& hero, const BattleSpell& spell) const {
  int32_t base = spell.AddEnergy;
  int64_t rate = GetProp(hero, CSPropIDType::GetEnergyRate);
  if (BattleSpellSvc::IsNormalSpell(spell)) {
    // A faster attack earns less each time: 100 energy at a NormalSpeed of 2000 becomes 50. With
    // rates of 200 and 300 the hero then gains 50 * 1500 / 1000 = 75.
    base = Div(base * PerMille, hero.NormalSpeed);
    rate += GetProp(hero, CSPropIDType::NorAtkGetEnergyRate);
  }
  if (const int64_t gain = Raised(base, rate); gain > 0) AddEnergy(hero, gain, ChgEnergyReason::CastSpell);
}

// Hit points lost are saved up until they make at least one percent of the initial maximum. With a
// maximum of 2000, a loss of 25 pays for 1 percent, takes 20 off the total and leaves 5 for the
// next hit.
void EnergyModify::OnHurt(BattleHero& hero, const SpellCastParam&, const HurtDataOne& hurt) const {
  hero.hurtAddEnergyTotal += std::abs(hurt.chgHp);
  const int64_t initHpMax = BattleHeroExt::GetInitHpMax(hero);
  // Keeps the divisor above 0 for a creature without an initial maximum.
  const int64_t whole = initHpMax == 0 ? 1 : initHpMax;
  const int64_t percents = Div(hero.hurtAddEnergyTotal * kPercent, whole);
  if (percents < 1) return;

  // The paid percents leave the total before the gain is known, so they are spent even if
  // AddEnergy then refuses it.
  hero.hurtAddEnergyTotal -= whole * percents / kPercent;
  const int64_t base = percents * hero.Battle->battleParam->hurtEnergyPerMaxHp;
  if (base < 1) return;

  const int64_t energyRate = GetProp(hero, CSPropIDType::GetEnergyRate);
  const int64_t hurtRate = GetProp(hero, CSPropIDType::HurtGetEnergyRate);
  // The two rates are added, not compounded: 200 and 300 raise 10 to 15.
  const int64_t gain = Raised(base, energyRate + hurtRate);
  if (gain > 0) AddEnergy(hero, gain, ChgEnergyReason::BeHurt);
  BATTLE_TRACE(hero.Battle,
               "BattleEnergySvc.OnHurt battle {0} hero {1} getEnergyRate {2} hurtEnergyRate {3} totalAddEnergy {4} "
               "getEnergy {5}",
               hero.Battle->BattleId(), hero.objId, energyRate, hurtRate, base, gain);
}

void EnergyModify::OnKillEnemy(BattleHero& hero, const BattleHero& enemy) const {
  if (BattleHeroExt::IsDead(hero)) return;
  const auto base = KillEnergyOf(enemy);
  if (!base) return;

  const int64_t energyRate = GetProp(hero, CSPropIDType::GetEnergyRate);
  const int64_t killRate = GetProp(hero, CSPropIDType::KillGetEnergyRate);
  const int64_t doubled = GetProp(hero, CSPropIDType::DoubleKillGetEnergy);
  // Any positive value doubles the gain, whatever its size. Doubling follows the rounding: 25 at a
  // joint rate of 500 gives 37, then 74.
  const int64_t gain = Raised(*base, energyRate + killRate) * (doubled > 0 ? 2 : 1);
  if (gain > 0) AddEnergy(hero, gain, ChgEnergyReason::KillEnermy);
  BATTLE_TRACE(hero.Battle,
               "BattleEnergySvc.OnKillEnemy battle {0} hero {1} getEnergyRate {2} getKillEnergyRate {3} "
               "doubleKillGetEnergy {4} configEnergy {5} getEnergy {6}",
               hero.Battle->BattleId(), hero.objId, energyRate, killRate, doubled, *base, gain);
}

// Only works out the change and leaves the bar alone. The target's rate scales gains, while a
// drain passes through at its full size.
int64_t EnergyModify::DoEffectStrategy(const NewSpellEffectDesc& desc, const BattleHero& caster,
                                       const BattleHero& target, const SpellCastParam& castParam) const {
  int64_t amount = desc.param1 + GetExEnergy(caster, target, castParam, desc);
  if (amount == 0) return 0;

  if (amount > 0) {
    const int32_t factor = static_cast<int32_t>(GetProp(target, CSPropIDType::GetEnergyRate)) + PerMille;
    // A rate of -1000 or lower cancels the gain instead of turning it into a drain.
    amount = factor < 1 ? 0 : amount * factor / PerMille;
  }
  const bool setsBar = desc.param7 == 1;
  // When the effect sets the bar, the amount is the level to reach, so the result is the distance
  // to it: 360 on a bar at 500 gives -140.
  return setsBar ? amount - GetProp(target, CSPropIDType::Energy) : amount;
}

}  // namespace Brask
