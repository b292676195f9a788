// The anger bar.
#include <algorithm>

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/battle_param_desc.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "config/hero/hero_desc.h"
#include "core/base/arith.h"

namespace Brask {
namespace {

using BattleHeroExt::GetProp;
using HeroStateSvc::IsInState;

// A moribund creature's anger cannot move at all. Otherwise `NoAnger` stops gains only and
// `ImmuneDecAngry` stops losses only, so a change of 0 passes.
bool IsChangeBlocked(const BattleHero& hero, int64_t change) {
  return IsInState(hero, HeroStateID::MoribundState) || (change > 0 && IsInState(hero, HeroStateID::NoAnger)) ||
         (change < 0 && IsInState(hero, HeroStateID::ImmuneDecAngry));
}

// A whole number, so any negative rate stops the gain; recorded battles depend on it.
int32_t GainFactor(const BattleHero& hero) {
  // A rate of 0 gives factor 1, 500 still gives 1 (1500 / 1000 without its fraction), 1000 gives
  // 2, and -100 gives 0.
  const int64_t rate = std::max<int64_t>(0, GetProp(hero, CSPropIDType::AngerRevertRate) + PerMille);
  return (Fixed64::FromLong(rate) / PerMille).AsInt();
}

int32_t AngerPerHit(const BattleHero& hero) {
  if (hero.heroType == HeroType::Monster) {
    if (const auto row = MonsterBaseDescMgr::Instance().GetConfig(hero.DescId)) return row->addAnger;
  } else if (hero.heroType == HeroType::Hero) {
    if (const auto row = HeroDescMgr::Instance().GetConfig(hero.DescId)) return row->addAnger;
  }
  // Creatures of other types and those without a config row have no base anger.
  return 0;
}

// Starts the cooldown unless it is running.
bool CheckAddAngerCD(BattleHero& hero) {
  if (hero.AddAngerCD > 0) return false;
  hero.AddAngerCD = hero.Battle->battleParam->addAngerCd;
  return true;
}

// A hit from delayed damage carries the id of its buff as `spellId`, which is how it is matched
// with the open record here.
bool IsAngerlessDelayedDamage(const DelayDmgInfo& delay, const HurtDataOne& hurt) {
  return delay.openType && delay.buffObjId != 0 && delay.buffId == hurt.spellId && delay.addAngerType == 0;
}

bool IsAngerlessBuff(Ptr<const BattleBuff> buff) {
  // A hit that no buff caused is not held back here.
  if (!buff) return false;
  return SpellBuffSvc::CheckIsPointBuffType2(*buff, BuffType2::Fear) ||
         SpellBuffSvc::CheckIsPointBuffType2(*buff, BuffType2::SubBlockRate) ||
         SpellBuffSvc::CheckIsPointBuffType2(*buff, BuffType2::Dot);
}

}  // namespace

int64_t AngerModify::AddEnergy(BattleHero& hero, int64_t change, ChgEnergyReason reason) const {
  if (IsChangeBlocked(hero, change)) return 0;

  // The energy type is looked at only here: any other change reaches the anger of any creature.
  BattleObj& battle = *hero.Battle;
  if (change == 0 && CheckChangeEnergy(hero)) {
    BATTLE_TRACE(battle, "[INFO]: AngerModify.AddEnergy --ChangeEnergy  not suc");
    return 0;
  }

  // Only gains are multiplied; a loss is taken as given. A gain of 50 at factor 2 asks for 100,
  // and with 450 of 500 anger the bar really moves by 50, which is what the event and the caller
  // get.
  const BarChange bar = MoveBar(hero, change > 0 ? change * GainFactor(hero) : change, reason);
  if (bar.Real() > 0) SpellBuffEvent::OnGetAnger(battle, hero, bar.Real());
  // Depends on where the bar ends, not on whether it moved, so a loss on an empty bar raises this
  // event too.
  if (bar.newValue == 0) SpellBuffEvent::RemoveBuffOnEvent(battle, &hero, BuffRemoveEvent::NoAnger);
  return bar.Real();
}

bool AngerModify::CheckChangeEnergy(const BattleHero& hero) const { return hero.EnergyType == GetModuleType(); }

// Writes the property directly, bypassing `MoveBar`: the view gets no energy output and `NoAnger`
// buffs are not removed by this call.
void AngerModify::CleanEnergyByHero(BattleHero& hero) const { BattleHeroExt::SetProp(hero, CSPropIDType::Anger, 0); }

int64_t AngerModify::GetEnergyMaxByType(const BattleHero& hero) const { return GetProp(hero, CSPropIDType::AngerMax); }

int32_t AngerModify::GetModuleType() const { return ToInt(EnergyManager::EnergyEnum::Anger); }

CSPropIDType AngerModify::GetCsPropIDTypeByModule() const { return CSPropIDType::Anger; }

void AngerModify::OnHurt(BattleHero& hero, const SpellCastParam& castParam, const HurtDataOne& hurt) const {
  const int32_t base = AngerPerHit(hero);
  // Only logged: a creature without base anger can still gain through `GetAngerRate` below.
  if (base == 0) {
    BATTLE_TRACE(hero.Battle, "AngerModify.OnHurt:【ERROR】 -> add anger error，hero:{0}-{1} , heroType:{2}",
                 hero.objId, hero.DescId, hero.heroType);
  }

  // A hit that gives no anger still starts the cooldown.
  if (!CheckAddAngerCD(hero)) return;
  if (IsAngerlessDelayedDamage(hero.delayDmgInfo, hurt) || IsAngerlessBuff(castParam.Buff())) return;
  // Despite its name the rate is a flat addition: base 20 with 5 gives 25, which `AddEnergy` then
  // multiplies by the gain factor.
  AddEnergy(hero, base + static_cast<int32_t>(GetProp(hero, CSPropIDType::GetAngerRate)), ChgEnergyReason::BeHurt);
}

int64_t AngerModify::DoEffectStrategy(const NewSpellEffectDesc& desc, const BattleHero& caster,
                                      const BattleHero& target, const SpellCastParam& castParam) const {
  const int64_t amount = desc.param1 + GetExEnergy(caster, target, castParam, desc);
  // Comes before the test of `param7`, so an amount of 0 asks for no change in either mode.
  if (amount == 0) return 0;

  // Measured from the energy, not the anger; recorded battles depend on it.
  const bool setsBar = desc.param7 == 1;
  // When setting the bar, an amount of 100 with 30 energy gives a change of 70.
  return setsBar ? amount - GetProp(target, CSPropIDType::Energy) : amount;
}

}  // namespace Brask
