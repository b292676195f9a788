/*
 * Starts, counts down and changes cooldowns. Writes to a spell's cooldown go through ChangeCd,
 * which stores the value and then notifies the view, so the two do not drift apart. SetSpellCD
 * takes a forced value or asks GetSpellCd, which scales by speed and, for automatic spells,
 * applies the creature's cuts. UpdateSpellCD then takes off one logic frame per call until 0.
 */
#include "battle/spell/book/spell_cooldown.h"

#include <algorithm>

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/io/console/gm_switches.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/state/battle_spell.h"
#include "core/base/arith.h"

namespace Brask::BattleSpellCDSvc {
namespace {

constexpr int32_t kShortestAutoCd = 200;
constexpr int32_t kGmLongCd = 1000000;

// Cuts apply in a fixed order: the property rate, the granted rates, the granted times, then the
// lower limit. For example, 10000 with a rate of 200 gives 8000, a granted rate of 100 gives 7200,
// and a granted time of 500 gives 6700.
int32_t CutAutoCd(BattleHero& hero, const BattleSpell& spell, int64_t cd) {
  int64_t cutRate = hero.prop.GetValueNoCheck(CSPropIDType::SkillCdCutRate);
  const int64_t cutAtFullEnergy = hero.prop.GetValueNoCheck(CSPropIDType::SkillCutByEnergyRate);
  // The bonus grows with the energy held: 300 at an energy rate of 500 adds 150.
  if (cutAtFullEnergy > 0) cutRate += cutAtFullEnergy * BattleHeroExt::GetEergyRate(hero) / PerMille;
  cd = cd * (PerMille - cutRate) / PerMille;

  for (const auto& [key, cut] : hero.cutSpellCdRateMap) {
    // Granted rates multiply and do not add up: two of 200 leave 640 per mille, not 600.
    if (CutApplies(hero, spell, cut)) cd = cd * (int64_t{PerMille} - cut.cutValue) / PerMille;
  }
  for (const auto& [key, cut] : hero.cutSpellCdTimeMap) {
    if (CutApplies(hero, spell, cut)) cd -= cut.cutValue;
  }

  // The limit also catches cuts that together exceed the whole cooldown and would leave it
  // negative.
  const auto result = static_cast<int32_t>(std::max<int64_t>(cd, kShortestAutoCd));
  BATTLE_TRACE(hero.Battle, "BattleSpellCDSvc.GetSpellCd oldTime:{0}, cutRate:{1} newTime:{2}", spell.cdConfig, cutRate,
               result);
  return result;
}

void ChangeCd(BattleHero& hero, BattleSpell& spell, int32_t cd) {
  spell.cd = cd;
  NotifySpellCDInfo(hero, &spell);
}

}  // namespace

void UpdateSpellCD(BattleHero& hero) {
  // These two may end a little below 0.
  if (hero.beTakeCD > 0) hero.beTakeCD -= BattleConst::LogicFrameMs;
  if (hero.hurtCd > 0) hero.hurtCd -= BattleConst::LogicFrameMs;
  BattleLogicUpdate::UpdateTimeLeft(hero.spellCastingInst._spellCommonCD);
  // Suppression freezes the spells' own cooldowns only. The timers above have already run.
  if (HeroStateSvc::IsInState(hero, HeroStateID::Suppress)) return;

  for (const auto spell : hero.spellList) {
    // A finished cooldown is skipped, so the view hears of 0 once and not in each frame.
    if (spell->Level <= 0 || spell->cd <= 0) continue;
    ChangeCd(hero, *spell, std::max(spell->cd - BattleConst::LogicFrameMs, 0));
  }
}

void UpdateChangeAngerCd(BattleHero& hero) {
  if (hero.EnergyType == ToInt(EnergyManager::EnergyEnum::Anger)) BattleLogicUpdate::UpdateTimeLeft(hero.AddAngerCD);
}

void SetSpellCD(BattleHero& hero, BattleSpell& spell, int32_t forceCD) {
  // Leaves the present cooldown as it is and does not clear it.
  if (ILGmCmdSvc::IsNoCd(hero.initSide)) return;

  ChangeCd(hero, spell, forceCD > 0 ? forceCD : GetSpellCd(hero, spell));
  if (spell.category != SpellCategory::Replace) return;
  for (const auto replaced : hero.spellList) {
    // Spells that this one replaces take the cooldown just set, forced or computed.
    if (replaced->replaceSpellId == spell.DescId) ChangeCd(hero, *replaced, spell.cd);
  }
}

// Speed scales both manual and automatic spells, but only automatic ones reach the long test
// cooldown and the cuts.
int32_t GetSpellCd(BattleHero& hero, const BattleSpell& spell) {
  if (IsOnceSpell(spell)) return spell.cdConfig;

  const int32_t cd = BattleSpellSvc::ScaleBySpeed(hero, spell, spell.cdConfig);
  if (!BattleSpellSvc::IsAutoSpell(spell)) return cd;
  if (ILGmCmdSvc::IsLongCd(hero.initSide)) return kGmLongCd;
  return CutAutoCd(hero, spell, cd);
}

bool CutApplies(BattleHero& hero, const BattleSpell& spell, const CutSpellParam& cut) {
  // A checkParam of 0 covers all spells. This comes before the condition, so a cut for another
  // spell draws no random number.
  if (cut.checkParam != 0 && cut.checkParam != spell.DescId) return false;
  // The creature stands as both caster and target of the condition.
  return cut.conditionType == 0 ||
         SpellConditionSvc::CheckCasterTargetCondition(*hero.Battle, hero, &hero, cut.conditionType, cut.conParam1,
                                                       cut.conParam2, nullptr);
}

void AddSpellCD(BattleHero& hero, BattleSpell& spell, int32_t addcd) {
  BATTLE_TRACE(hero.Battle, "BattleSpellCDSvc.AddSpellCD hero {0} spell {1} addcd {2}", hero.objId, spell.DescId,
               addcd);
  // Taking 5000 from a cooldown of 3000 ends at 0.
  ChangeCd(hero, spell, std::max(spell.cd + addcd, 0));
}

bool SpellIsInCD(const BattleHero&, const BattleSpell& spell) { return spell.cd > 0; }

void SetSpellCommonCD(BattleHero& hero, int32_t cd) {
  hero.spellCastingInst._spellCommonCD = cd;
  NotifyCommonCDInfo(hero, cd);
}

bool InSpellCommonCD(const BattleHero& hero) { return hero.spellCastingInst._spellCommonCD > 0; }

bool IsOnceSpell(const BattleSpell& spell) { return spell.cdConfig > OnceSpellCd; }

bool IsNeedDealCdSpell(const BattleSpell& spell) {
  return BattleSpellSvc::IsAutoSpell(spell) && spell.cdConfig < OnceSpellCd;
}

void NotifySpellCDInfo(BattleHero& hero, Ptr<const BattleSpell> spell) {
  // A spell the view does not show still changes its cooldown, but silently.
  if (!OutputsOn() || !spell || spell->category == SpellCategory::Passive || spell->showSpellId <= 0) return;
  const SpellCDInfoOutput output{
      .heroObjId = hero.objId, .spellId = spell->DescId, .spellLv = spell->Level, .cd = spell->cd};
  BattleObjExt::SendOutput(*hero.Battle, BattleIOType::SpellCDInfo, output);
}

void NotifyCommonCDInfo(BattleHero& hero, int32_t cd) {
  const SpellCommonCDInfoOutput output{.heroObjId = hero.objId, .cd = cd};
  BattleObjExt::SendOutput(*hero.Battle, BattleIOType::SpellCommonCDInfo, output);
}

}  // namespace Brask::BattleSpellCDSvc
