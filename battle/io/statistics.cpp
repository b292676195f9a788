/*
 * Gathers the battle's statistics from event hooks. Damage dealt, healing and shields go to the
 * fight record of the hero that GetStatCaster names, while counts for the whole battle go to
 * battleStats, many of them for side A alone. Casts and the targets they reach are first kept on
 * the spell itself; a new cast closes the one before it, and OnBattleEndWirteSpellStat closes the
 * last and copies the totals into the hero's record.
 */
#include "battle/io/statistics.h"

#include <algorithm>

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/special_statistics.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_desc.h"
#include "core/base/arith.h"
#include "core/containers/list.h"

namespace Brask::BattleStatisticSvr {
namespace {

constexpr int32_t kMaxKills = 8;
constexpr int32_t kMaxSpellStats = 6;
constexpr int32_t kMaxHitNum = 8;
constexpr int32_t kFlashDisplacement = 2;  // A spell row's `displacementType`.

// The keys of the keyed lists.
constexpr int32_t kAllKinds = 0;
constexpr int32_t kOrdinaryDamage = 1;
constexpr int32_t kRealDamage = 2;
constexpr int32_t kChargeOrJump = 1;
constexpr int32_t kFlash = 2;

template <class Entry>
Entry& FindOrAppend(std::vector<Entry>& list, int32_t Entry::*keyMember, int32_t key) {
  // The result points into the list, so it holds only until the next append to the same list.
  for (Entry& entry : list) {
    if (entry.*keyMember == key) return entry;
  }
  Entry& entry = list.emplace_back();
  entry.*keyMember = key;
  return entry;
}

bool IsReal(const HurtDataOne& hurt) { return SpellDamageType{hurt.damageType} == SpellDamageType::Real; }

void AddByDamageType(std::vector<BattleSkillDmgTypeHurt>& buckets, const HurtDataOne& hurt) {
  // Each hit goes in twice, under all kinds and under its own: a real one of 300 adds 300 to the
  // buckets 0 and 2.
  for (const int32_t bucket : {kAllKinds, IsReal(hurt) ? kRealDamage : kOrdinaryDamage}) {
    FindOrAppend(buckets, &BattleSkillDmgTypeHurt::DamageType, bucket).TotalHurt += hurt.statDmg;
  }
}

void CreditDamage(BattleHero& caster, int64_t damage, const SpellCastParam& castParam) {
  // If the credited hero has no fight record, the spell gets no credit either.
  const auto& fightInfo = GetStatCaster(caster).fightInfo;
  if (!fightInfo) return;
  fightInfo->Damage += damage;
  fightInfo->MaxDamage = std::max(fightInfo->MaxDamage, damage);
  // A buff's damage goes to the cast's source spell, other damage to the spell of the cast itself.
  if (const auto spell = castParam.Buff() ? castParam.SrcSpell() : castParam.Spell()) spell->statTotoalDamage += damage;
}

void CountSideADamage(BattleStatistics& stats, const BattleHero& caster, const HurtDataOne& hurt,
                      const SpellCastParam& castParam) {
  if (const auto source = castParam.SrcSpell()) {
    auto& entry = FindOrAppend(stats.SkillHurts, &BattleSkillHurt::SkillType, ToInt(source->RangeType));
    AddByDamageType(entry.DmgTypeHurts, hurt);
    if (hurt.isBackHit) AddByDamageType(entry.BackDmgTypeHurts, hurt);
  }
  if (IsReal(hurt)) ++stats.RealHurtTimes;
  // Looks at the caster itself, while CreditDamage has already offered the same damage to the
  // summon's creator, if there is one.
  if (caster.heroType == HeroType::Summon) stats.TotalSummonHurt += hurt.statDmg;
}

bool IsHealSpell(const EffectTrigger& trigger) {
  const auto row = SpellDescMgr::Instance().GetConfig(trigger.triggerSpellId, trigger.triggerSpellLevel);
  return row && (SpellType{row->spellType} == SpellType::Heal || SpellType{row->spellType} == SpellType::RangeHeal);
}

bool IsKnockDown(const EffectTrigger& trigger) {
  if (!trigger.triggerSpellCastParam || !trigger.triggerTarget) return false;
  const auto buff = trigger.triggerSpellCastParam->Buff();
  return buff && buff->HasType2(BuffType2::BeDown);
}

void WriteSpellStats(BattleHero& hero) {
  auto& entries = hero.fightInfo->SpellStat;
  for (const auto spell : hero.spellList) {
    if (spell->category != SpellCategory::Active) continue;
    if (Count(entries) >= kMaxSpellStats) return;
    // Closes the last cast first, or its targets would be missing from the copied total.
    OnSpellCastStatEnd(*spell);
    // Spells with the same id get one entry, from the first of them. This also keeps a repeated
    // call from adding entries twice.
    if (std::ranges::find(entries, spell->DescId, &FightHeroSpell::SpellId) != entries.end()) continue;
    entries.push_back({.SpellId = spell->DescId,
                       .SpellLv = spell->Level,
                       .CastCount = spell->statCastTimes,
                       .TotalEffectTarget = spell->statTotoalEffectTargets,
                       .TotalDamage = spell->statTotoalDamage});
  }
}

}  // namespace

bool NeedStatHero(const BattleHero& hero) {
  return (hero.heroType == HeroType::Hero || hero.heroType == HeroType::Monster) && !hero.creator;
}

// Goes up one step only: the creator's own creator is not looked for.
BattleHero& GetStatCaster(BattleHero& hero) {
  const bool actsForCreator = hero.heroType == HeroType::Summon || hero.heroType == HeroType::MagicField ||
                              hero.specialType == HeroSpecialType::Shadow;
  return hero.creator && actsForCreator ? *hero.creator : hero;
}

void OnSpellEffect(BattleObj& battle, SpellCastParam& castParam, BattleSpell& spell, const EffectTargetList& targets) {
  if (!NeedStatHero(*castParam.caster)) return;
  if (spell.category != SpellCategory::Active && spell.category != SpellCategory::Replace) return;

  // One cast can take effect several times but counts once. The old cast is closed before the new
  // number is stored, because closing sets the number to 0.
  if (spell.statThisCastSeq != castParam.CastSeq) {
    OnSpellCastStatEnd(spell);
    spell.statThisCastSeq = castParam.CastSeq;
    ++spell.statCastTimes;
    BattleSpecialStatisticsSvc::StatistManualSpellSelect(battle, castParam, spell);
  }
  for (const auto& target : targets) {
    if (!target->hero || target->hero == castParam.caster) continue;
    const auto objId = static_cast<int32_t>(target->hero->objId);
    // A target counts once in a cast: effects on A and B, then on B and C, make three.
    if (!Contains(spell.statThisCastTargetsList, objId)) spell.statThisCastTargetsList.push_back(objId);
  }
}

// Moves the gathered targets into the total and empties the list, so a second call in a row adds
// nothing.
void OnSpellCastStatEnd(BattleSpell& spell) {
  spell.statThisCastSeq = 0;
  spell.statTotoalEffectTargets += Count(spell.statThisCastTargetsList);
  spell.statThisCastTargetsList.clear();
}

void OnManualSpellHits(BattleObj& battle, SpellCastParam& castParam, BattleSpell& spell) {
  const BattleHero& caster = *castParam.caster;
  if (caster.initSide != BattleSide::SideA || spell.CategoryParam != SpellCategoryParam::Manual) return;

  const auto creatures = static_cast<int32_t>(std::ranges::count_if(
      caster._manualSpellSelectTarget, [](const auto& target) { return target->hero != nullptr; }));
  for (const int32_t skillType : {kAllKinds, ToInt(spell.RangeType)}) {
    auto& hits = FindOrAppend(battle.battleStats->EnergySkillHits, &BattleEnergySkillHits::SkillType, skillType);
    // Entry n tells how many casts selected at least n creatures: three creatures add one to the
    // entries 1, 2 and 3, and ten add one to all eight.
    for (int32_t hitNum = 1; hitNum <= std::min(creatures, kMaxHitNum); ++hitNum) {
      ++FindOrAppend(hits.HitState, &BattleEnergySkillHitCount::HitNum, hitNum).HitCount;
    }
  }
}

void OnHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, const HurtDataOne& hurt,
            SpellCastParam& castParam) {
  if (BattleHeroSvc::CheckIsFriend(caster, target)) return;
  CreditDamage(caster, hurt.statDmg, castParam);
  // The hurt stays with the target itself; it is not passed on to a creator as damage dealt is.
  if (target.fightInfo) target.fightInfo->Hurt += hurt.statDmg;
  if (caster.initSide == BattleSide::SideA) CountSideADamage(*battle.battleStats, caster, hurt, castParam);
}

void OnHeal(BattleObj&, BattleHero& caster, const HurtDataOne& heal) {
  if (const auto& fightInfo = GetStatCaster(caster).fightInfo) fightInfo->Cure += heal.damage;
}

void OnAddShield(BattleHero& caster, int32_t, int64_t amount) {
  if (const auto& fightInfo = GetStatCaster(caster).fightInfo) fightInfo->Shield += amount;
}

void OnHeroDie(BattleObj& battle, BattleHero& dead, BattleHero& killer) {
  // Summons and other created creatures end here, with neither a kill counted nor bars recorded.
  if (!NeedStatHero(dead)) return;

  if (battle.initBattleData->Type == CSBattleType::Mainland && dead.initSide == BattleSide::SideB) {
    ++battle.battleStats->KillMonsterNum;
    ++battle.battleMainlandScore->KillMonsterNum;
  }
  if (const auto found = battle.heroStatsMap.find(dead.objId); found != battle.heroStatsMap.end()) {
    RecordBars(dead, *found->second);
  }
  // The kill is listed for the killer itself, not for its creator, and only up to eight.
  // KillMonsterNum above has no such limit.
  if (killer.fightInfo && Count(killer.fightInfo->KillInfo) < kMaxKills) {
    killer.fightInfo->KillInfo.push_back({.KillEnemy = dead.DescId,
                                          .KillObjID = static_cast<int32_t>(dead.objId),
                                          .NowFrame = BattleObjExt::GetLogicFrame(battle),
                                          .IsCommon = 1});
  }
}

void OnActiveBuffOnEvent(BattleObj& battle, BattleHero& hero, BuffEffectEvent event, int64_t,
                         Ptr<EffectTrigger> trigger) {
  if (!trigger) return;
  // Counts for both sides, unlike the knock-downs below.
  if (event == BuffEffectEvent::PrepareCastSpell && IsHealSpell(*trigger)) ++battle.battleStats->HealCount;
  if (event == BuffEffectEvent::AddControlState && hero.fightSide == BattleSide::SideA && IsKnockDown(*trigger)) {
    ++battle.battleStats->KnockDownCount;
  }
}

void OnCallSummon(BattleObj& battle, BattleHero& summon) {
  if (summon.initSide != BattleSide::SideA) return;
  // A summon counts as at least one: a unit value of 0 adds 1, a value of 3 adds 3.
  battle.battleStats->TotalSummonCount += std::max(summon.BigBodySummonUnit, 1);
}

void OnSkillMoveBegin(BattleObj& battle, BattleHero& hero, bool isFlash) {
  if (hero.initSide != BattleSide::SideA || hero.heroType != HeroType::Hero) return;

  const BattleHeroAIData& ai = hero.aiData;
  const auto row = SpellDescMgr::Instance().GetConfig(ai._skillMoveSpellId, ai._skillMoveSpellLv);
  // Flash wins over the action: a charge whose spell row has the flash displacement is counted as
  // a flash. Without a row, the flag alone decides.
  const bool flashes = isFlash || (row && row->displacementType == kFlashDisplacement);
  if (!flashes && ai._action != HeroActionType::Charge && ai._action != HeroActionType::Jump) return;
  // A jump adds one under 0 and one under 1, a flash under 0 and 2.
  for (const int32_t kind : {kAllKinds, flashes ? kFlash : kChargeOrJump}) {
    ++FindOrAppend(battle.battleStats->SkillMoveStatistic, &IDValue32Up::Id, kind).Value;
  }
}

// Belongs after the last spell effect. Closing a cast forgets its number, so a further effect of
// the same cast would count as a new one.
void OnBattleEndWirteSpellStat(BattleObj& battle) {
  for (const auto hero : battle.creatures) {
    // WriteSpellStats uses the fight record unchecked, so it is tested here.
    if (NeedStatHero(*hero) && hero->fightInfo) WriteSpellStats(*hero);
  }
}

void RecordBars(const BattleHero& hero, OneFightInfo& fightInfo) {
  using BattleHeroExt::GetPropNoCheck;
  // With a nonzero EnergyType, both energy fields of the record hold the anger values instead.
  const bool usesAnger = hero.EnergyType != 0;
  FightHero& record = fightInfo.Hero;
  record.CurrHp = GetPropNoCheck(hero, CSPropIDType::Hp);
  record.MaxHp = GetPropNoCheck(hero, CSPropIDType::HpMax);
  record.InitHpMax = GetPropNoCheck(hero, CSPropIDType::InitHpMax);
  record.CurrEnergy = GetPropNoCheck(hero, usesAnger ? CSPropIDType::Anger : CSPropIDType::Energy);
  record.MaxEnergy = GetPropNoCheck(hero, usesAnger ? CSPropIDType::AngerMax : CSPropIDType::EnergyMax);
}

}  // namespace Brask::BattleStatisticSvr
