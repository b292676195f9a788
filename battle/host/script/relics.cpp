/*
 * Applies dungeon relics to a battle, at its start and on later events. For each side, set-up
 * picks the heroes a relic applies to, gives or queues its buff, swaps spells, and then either
 * grants its properties at once or stores it in battle.relicList to wait for an event. Deaths and
 * a won battle later walk that list and reward side A. Queued buffs are created only after all
 * relics of a side have been read, because their levels depend on one another.
 */
#include "battle/host/script/relics.h"

#include <algorithm>

#include "battle/buff/rules/buff_creator.h"
#include "battle/damage/hurt_records.h"
#include "battle/effect/spell/replace_manual_spell.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hurt/hurt_record.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/state/battle_obj.h"
#include "config/equip/dungeon_relic_desc.h"
#include "core/base/arith.h"

namespace Brask::BattleRelic {
namespace {

using RelicDesc = DungeonRelicEffectDesc;

// The values are compared with ListenParam from the config. Max is an exclusive bound checked in
// InitRelic, so a new event must stay below it.
enum class RelicListenEvent : int32_t { None = 0, KillHero = 1, FriendHeroDead = 2, RaidWin = 3, Max = 4 };

// Whom a relic's event rewards.
enum class ChooseTypeRange : int32_t { All = 0, OnlySrcHero = 1 };

constexpr int32_t kOwnerOnly = 1;  // As `heroRange`.

struct RelicObj {
  int32_t type = 0;
  int32_t level = 0;
  int32_t winNum = 0;
  int32_t ownerHero = 0;  // A serial number.
};

// The relics of one hero whose buffs wait until all are known, because one may raise the level of another.
struct MatchRelicHero {
  uint32_t heroId = 0;
  Ptr<BattleHero> heroObj;
  std::vector<Ptr<const RelicDesc>> relicList;
};

using MatchList = std::vector<MatchRelicHero>;

bool Passes(int32_t filter, int32_t value) { return filter == 0 || filter == value; }

bool IsChosen(const RelicObj& relic, const RelicDesc& desc, const BattleHero& hero) {
  const DBHero& stored = hero.heroInfo->Dbhero;
  // An owner-only relic ignores the other filters. Otherwise targetHero is a shortcut, not a
  // restriction: with targetHero 7 and raceType 2, hero 7 is chosen whatever its race, and so is
  // any hero of race 2 that passes the remaining filters. A filter of 0 lets everyone through.
  if (desc.heroRange == kOwnerOnly) return stored.SerialNum == relic.ownerHero;
  if (desc.targetHero > 0 && stored.DescId == desc.targetHero) return true;
  return Passes(desc.raceType, ToInt(hero.race)) &&
         Passes(desc.rowType, ToInt(BattleLinePosSvc::GetHeroLineType(hero))) &&
         Passes(desc.profType, ToInt(hero.profProp)) && Passes(desc.rangeType, ToInt(hero.rangeType));
}

HeroList ChooseHero(const RelicObj& relic, const HeroList& heroes, const RelicDesc& desc) {
  HeroList chosen;
  for (const auto hero : heroes) {
    if (IsChosen(relic, desc, *hero)) chosen.push_back(hero);
  }
  return chosen;
}

MatchRelicHero& GetMatchRelicHero(BattleHero& hero, MatchList& matches) {
  for (MatchRelicHero& match : matches) {
    if (match.heroId == hero.objId) return match;
  }
  // The reference holds only until the next hero is added, since growth may move the entries;
  // AddMatchRelic uses it at once.
  return matches.emplace_back(MatchRelicHero{hero.objId, &hero, {}});
}

void AddMatchRelic(BattleHero& hero, MatchList& matches, const RelicDesc& desc) {
  GetMatchRelicHero(hero, matches).relicList.push_back(&desc);
}

void AddRelicBuff(BattleObj& battle, const RelicDesc& desc, const HeroList& chosen, MatchList& matches) {
  for (const auto hero : chosen) {
    // Only relics that name an upgradeBuffId are queued. One without it gets its buff here and is
    // not seen by GivesBuff, so it cannot raise another relic's level.
    if (desc.upgradeBuffId < 1) {
      SpellBuffCreator::CreateOwnBuff(*hero, desc.buffID, desc.buffLevel, /*addLayer=*/1, desc.buffTime);
    } else {
      AddMatchRelic(*hero, matches, desc);
    }
  }
  BATTLE_TRACE(battle, "BattleRelic:AddRelicBuff buffId:{0} upgradeBuffId:{1} time:{2} level:{3}", desc.buffID,
               desc.upgradeBuffId, desc.buffTime, desc.buffLevel);
}

bool GivesBuff(const MatchRelicHero& match, int32_t buffId) {
  return std::any_of(match.relicList.begin(), match.relicList.end(),
                     [&](Ptr<const RelicDesc> desc) { return desc->buffID == buffId; });
}

void DoMatchRelic(const BattleObj& battle, const MatchList& matches) {
  for (const MatchRelicHero& match : matches) {
    for (const auto desc : match.relicList) {
      // A relic rises by one level if the same hero's queue also gives the buff it names, however
      // many relics give it. With buffID 10, upgradeBuffId 20 and buffLevel 1, a queued relic
      // giving buff 20 makes this level 2.
      const int32_t level = desc->buffLevel + (GivesBuff(match, desc->upgradeBuffId) ? 1 : 0);
      SpellBuffCreator::CreateOwnBuff(*match.heroObj, desc->buffID, level, /*addLayer=*/1, desc->buffTime);
      BATTLE_TRACE(battle, "BattleRelic:DoRelicBuff hero:{0} id:{1} buffId:{2} level:{3} time:{4}", match.heroObj->name,
                   match.heroId, desc->buffID, level, desc->buffTime);
    }
  }
}

void AddRelicToBattle(BattleObj& battle, const RelicDesc& desc) {
  battle.relicList.push_back(&desc);
  BATTLE_TRACE(battle, "BattleRelic:AddListenEvent type:{0} level:{1} param:{2}", desc.reclicType, desc.level,
               desc.ListenParam);
}

void AddHpByRate(BattleObj& battle, BattleHero& hero, int32_t rate) {
  // The rate is in thousandths of maximum health and is multiplied before dividing to keep
  // precision: 12345 at rate 50 gives 617.
  const int64_t amount = BattleHeroExt::GetHpMax(hero) * rate / PerMille;
  BattleHeroExt::AddProp(hero, CSPropIDType::Hp, amount);

  const auto heal = BattleDamageCalc::CreateHealData(hero, hero, hero, /*spellId=*/0, /*spellLevel=*/0);
  HurtRecord::StampMaxima(*heal, hero);
  // Stamped after AddProp, so the record is filled from the hero's state after the heal.
  HurtRecord::StampHp(*heal, hero);
  heal->damage = amount;
  BattleObjExt::NotifyHurtOutput(battle, *heal);
}

void AddHeoProp(BattleObj& battle, BattleHero& hero, const RelicDesc& desc, int32_t times) {
  // The heal does not scale with times; only the properties below do.
  if (desc.AddHpByRate != 0) AddHpByRate(battle, hero, desc.AddHpByRate);

  const auto& types = desc.propType;
  const auto& values = desc.propValue;
  // The first type below 1 ends the list, and entries after it are ignored.
  for (int32_t i = 0; i < Count(types) && types[i] >= 1; ++i) {
    const CSPropIDType id{types[i]};
    const int32_t value = times * values[i];
    if (id == CSPropIDType::Energy) {
      EnergyManager::GetClassByEnumType(hero).AddEnergy(hero, value, ChgEnergyReason::Unknow);
    } else {
      BattleHeroExt::AddProp(hero, id, value);
    }
  }
  BATTLE_TRACE(battle,
               "BattleRelic:AddHeoProp "
               "hero_name:{0},hero_id:{1},prop1:{2}-{3},prop2:{4}-{5},prop3:{6}-{7},prop3:{8}-{9},hpRate:{10}",
               hero.name, hero.objId, types[0], values[0], types[1], values[1], types[2], values[2], types[3],
               values[3], desc.AddHpByRate);
}

int32_t GetRelicPropTimes(const HeroList& heroes, const RelicObj& relic, const RelicDesc& desc) {
  // A relic with no link counts once. A linked one may count zero times, which makes AddRelicPro
  // grant nothing, not even the heal. With linkWinMax 5 and winNum 8 the wins give 5, and three
  // heroes of linkRace raise that to 8.
  if (std::max(desc.linkRace, desc.linkWinMax) < 1) return 1;

  int32_t times = desc.linkWinMax >= 1 ? std::min(relic.winNum, desc.linkWinMax) : 0;
  for (const auto hero : heroes) {
    if (desc.linkRace >= 1 && ToInt(hero->race) == desc.linkRace) ++times;
  }
  return times;
}

void AddRelicPro(BattleObj& battle, const RelicObj& relic, const RelicDesc& desc, const HeroList& chosen) {
  // The enemy's relics count the player's heroes too; recorded battles depend on it.
  const int32_t times = GetRelicPropTimes(battle.herosA, relic, desc);
  if (times < 1) {
    BATTLE_TRACE(battle, "BattleRelic:AddHeroPro times:{0}", times);
    return;
  }
  for (const auto hero : chosen) AddHeoProp(battle, *hero, desc, times);

  const auto& types = desc.propType;
  const auto& values = desc.propValue;
  BATTLE_TRACE(battle, "BattleRelic:AddHeroPro times:{0} add pro1:{1}-{2} pro2:{3}-{4} pro3:{5}-{6} pro4:{7}-{8}",
               times, types[0], values[0], types[1], values[1], types[2], values[2], types[3], values[3]);
}

void ReplaceManualSpells(BattleObj& battle, const RelicDesc& desc, const HeroList& chosen) {
  for (const auto hero : chosen) {
    // The chosen list can hold other heroes that passed the filters, so the target is checked
    // again.
    if (hero->DescId == desc.targetHero)
      SpellEffectReplaceManualSpell::ReplaceManualSpell(battle, *hero, desc.newSpellId);
  }
}

void InitRelic(BattleObj& battle, const RelicObj& relic, const HeroList& side, MatchList& matches) {
  const auto desc = DungeonRelicEffectDescMgr::Instance().GetConfig(relic.type, relic.level);
  if (!desc) {
    BATTLE_TRACE(battle, "BattleRelic:AddHeroProByRelics no relic:type:{0},level:{1} not get", relic.type, relic.level);
    return;
  }
  const HeroList chosen = ChooseHero(relic, side, *desc);
  if (desc->buffID > 0 && !chosen.empty()) AddRelicBuff(battle, *desc, chosen, matches);
  if (desc->targetHero > 0) ReplaceManualSpells(battle, *desc, chosen);

  const RelicListenEvent event{desc->ListenParam};
  // An event relic grants its properties when the event comes, not now; its buff and spell swap
  // above have already been handled. A ListenParam outside the range counts as no event.
  if (event > RelicListenEvent::None && event < RelicListenEvent::Max) {
    AddRelicToBattle(battle, *desc);
  } else {
    AddRelicPro(battle, relic, *desc, chosen);
  }
}

void OnInitRelics(BattleObj& battle, const std::vector<RelicInfo>& relics, const HeroList& side) {
  MatchList matches;
  for (const RelicInfo& info : relics) {
    const RelicObj relic{
        .type = info.RelicId, .level = info.RelicLevel, .winNum = info.RelicWinNum, .ownerHero = info.OwnerHero};
    InitRelic(battle, relic, side, matches);
  }
  // Has to follow the whole loop, since a later relic can raise the level of an earlier one.
  DoMatchRelic(battle, matches);
}

bool NeedDealRelic(const BattleObj& battle) { return !battle.relicList.empty(); }

// Side A's own list is walked, so whoever joins it meanwhile is rewarded too.
void Reward(BattleObj& battle, const RelicDesc& desc, Ptr<BattleHero> trigger) {
  // The hero filters of ChooseHero play no part here, and only the description was stored, so win
  // counts and race links do not multiply the reward. A win has no trigger hero, so OnlySrcHero
  // then rewards nobody.
  const ChooseTypeRange range{desc.ChooseRange};
  if (range == ChooseTypeRange::All) {
    for (int32_t i = 0; i < Count(battle.herosA); ++i) AddHeoProp(battle, *battle.herosA[i], desc, /*times=*/1);
  } else if (range == ChooseTypeRange::OnlySrcHero && trigger) {
    AddHeoProp(battle, *trigger, desc, /*times=*/1);
  }
}

void Raise(BattleObj& battle, RelicListenEvent event, Ptr<BattleHero> trigger) {
  // The list is walked directly, so nothing that Reward reaches may add to relicList. A relic
  // stored twice rewards twice.
  for (const auto desc : battle.relicList) {
    if (desc->ListenParam == ToInt(event)) Reward(battle, *desc, trigger);
  }
}

void RelicOnKillHero(BattleObj& battle, BattleHero& killer, const BattleHero& dead) {
  if (BattleHeroSvc::CheckIsFriend(killer, dead)) return;
  Raise(battle, RelicListenEvent::KillHero, &killer);
  BATTLE_TRACE(battle, "BattleRelic:RelicOnKillHero killer:{0}, deader:{1}", killer.objId, dead.objId);
}

void RelicOnHeroDead(BattleObj& battle, const BattleHero& killer, BattleHero& dead) {
  if (BattleHeroSvc::CheckIsFriend(killer, dead)) return;
  // The trigger is the fallen hero, so OnlySrcHero applies to it and not to its killer.
  Raise(battle, RelicListenEvent::FriendHeroDead, &dead);
  BATTLE_TRACE(battle, "BattleRelic:RelicOnHeroDead killer:{0}, deader:{1}", killer.objId, dead.objId);
}

void RelicOnBattleWin(BattleObj& battle) {
  Raise(battle, RelicListenEvent::RaidWin, nullptr);
  BATTLE_TRACE(battle, "BattleRelic:RelicOnBattleWin");
}

}  // namespace

void InitDungeonRelic(BattleObj& battle) {
  const BattleDungeonInfo& run = battle.initBattleData->DungeonInfo;
  // Without relics on the player's side, the enemy's are not applied either.
  if (run.Relics.empty()) return;
  OnInitRelics(battle, run.Relics, battle.herosA);
  OnInitRelics(battle, run.EnemyRelics, battle.herosB);
}

void OnHeroDie(BattleObj& battle, BattleHero& hero, BattleHero& caster) {
  if (!NeedDealRelic(battle)) return;
  // The two tests are independent and go by the side each hero started on. A death within one side
  // stops at the friend check in both handlers.
  if (caster.initSide == BattleSide::SideA) RelicOnKillHero(battle, caster, hero);
  if (hero.initSide == BattleSide::SideA) RelicOnHeroDead(battle, caster, hero);
}

void OnBattleEnd(BattleObj& battle, BattleResultType result) {
  if (result == BattleResultType::Success && NeedDealRelic(battle)) RelicOnBattleWin(battle);
}

}  // namespace Brask::BattleRelic
