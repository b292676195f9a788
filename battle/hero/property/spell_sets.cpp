/*
 * Decides which spells, at which levels, a hero, monster or commander has when it enters a battle,
 * and adds them to the creature. Hero spells are gathered as a list from the battle record, or
 * from the hero's config row in test mode, and each may fall back to a lower level. Monster spells
 * from several sources are first merged in one draft, and what the draft resolves to is then
 * added. Additions leave the lists unsorted, so each initializer sorts them once at its end.
 */
#include "battle/hero/property/spell_sets.h"

#include <algorithm>

#include "battle/hero/property/hero_spell_svc.h"
#include "battle/hero/property/progression_rows.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/console/gm_switches.h"
#include "battle/spell/book/spell_init.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_queries.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/monster_dyn_desc.h"
#include "config/battle/monster_prop_desc.h"
#include "config/battle/spell_desc.h"
#include "config/battle/summon_desc.h"
#include "config/equip/equipment_prop_desc.h"
#include "config/hero/commander_desc.h"
#include "config/hero/hero_desc.h"
#include "config/hero/hero_fetter_desc.h"
#include "config/hero/hero_star_desc.h"
#include "config/hero/hero_talent_desc.h"
#include "config/world/mainland_spawn_desc.h"
#include "core/base/arith.h"

namespace Brask::BattleSpellInitSvc {
namespace {

using HeroSpellSvc::SpellLevelMapAddSpell;
using ProgressionRows::TalentReward;

constexpr int32_t kHighestShadowLevel = 5;
constexpr int32_t kLastMonsterTalentStep = 20;
constexpr size_t kMonsterTalentRewards = 3;

// False when the spell has no row at that level.
bool AddWithSubSpells(BattleHero& hero, int32_t spellId, int32_t level) {
  const auto row = SpellDescMgr::Instance().GetConfig(spellId, level);
  if (!row) return false;
  // Sorting waits for SortSpells, which the callers run after the last addition; a new caller has
  // to do the same.
  AddSpell(hero, spellId, level, /*needSort=*/false);
  if (row->hasSubSpell == 1) AddSubSpell(hero, *row, /*needSort=*/false);
  return true;
}

void SortSpells(BattleHero& hero) {
  SortSpellList(hero.spellList);
  SortSpellList(hero.passiveSpellList);
}

// Joins the hero's own spells, those the record adds for the whole side, and those earned by the
// side's line-up, in that order. A creature on neither side gets an empty list, which
// InitHeroSpell treats as a failure outside test mode.
std::vector<IDValue32> EarnedSpells(const BattleInfoAll& record, const BattleHero& hero) {
  if (hero.initSide != BattleSide::SideA && hero.initSide != BattleSide::SideB) return {};

  const bool onA = hero.initSide == BattleSide::SideA;
  auto spells = HeroSpellSvc::GetHeroAllSpell(*hero.heroInfo, onA ? &record.TreasureInfoA : &record.TreasureInfoB,
                                              &(onA ? record.CommanderInfoA : record.CommanderInfoB).Commander);
  for (const IDValue32& spell : onA ? record.InitHerosAddSpellA : record.InitHerosAddSpellB) spells.push_back(spell);

  std::vector<int32_t> team;
  // The line-up comes from the record and not from the creatures now in battle, so it is the same
  // whichever hero is being set up.
  for (const HeroInfo& member : (onA ? record.HerosA : record.HerosB).List) team.push_back(member.Dbhero.DescId);
  for (const IDValue32& spell : GetHeroFetterSpell(team)) spells.push_back(spell);
  return spells;
}

bool AddHeroSpell(BattleHero& hero, int32_t spellId, int32_t wantedLevel) {
  // Steps down until a level has a row. A wanted level of 5 with rows up to 3 logs levels 5 and 4,
  // then adds level 3. A wanted level below 1 tries nothing and fails.
  for (int32_t level = wantedLevel; level >= 1; --level) {
    if (AddWithSubSpells(hero, spellId, level)) return true;
    BattleLogExtension::Error(hero.Battle,
                              "BattleSpellInitSvc.InitHeroSpell hero {0} invalid spell {1} level {2} sublevel to {3}",
                              hero.DescId, spellId, level, level - 1);
  }
  // Reports the last level reached: 1 after a search that ran down, or the wanted level itself
  // when that was below 1.
  BattleLogExtension::Error(hero.Battle, "BattleSpellInitSvc.InitHeroSpell hero {0} invalid spell {1} level {2}",
                            hero.DescId, spellId, std::min(wantedLevel, 1));
  return false;
}

void DoMonsterDescSpell(SpellLevelMap& levels, const BattleHero& hero, const MonsterBaseDesc& desc,
                        Ptr<const BattleHero> creator) {
  // A shadow reads its level cells by another rule than other monsters do, and it needs a creator
  // for that; without one it is handled like the rest.
  const bool followsCreator = creator && HeroSpecialType{desc.specialType} == HeroSpecialType::Shadow;
  for (size_t slot = 0; slot < desc.spellId.size(); ++slot) {
    const int32_t spellId = desc.spellId[slot];
    if (spellId <= 0) continue;
    const int32_t level = followsCreator ? CalcMonsterShadowSpellLevel(desc.spellLv[slot], *creator)
                                         : CalcMonsterDynamicSpellLevel(hero, desc, spellId, desc.spellLv[slot]);
    // Level 0 means that the monster does not have the spell, which happens when no talent step
    // grants it or when the creator's level is 0.
    if (level != 0) SpellLevelMapAddSpell(levels, spellId, level);
  }
}

void DoMonsterEquipSuitSpell(SpellLevelMap& levels, std::span<const int32_t> suitIds) {
  for (const int32_t id : suitIds) {
    if (id <= 0) continue;
    if (const auto suit = EquipSuitDescMgr::Instance().GetConfig(id)) {
      HeroSpellSvc::AddSuitSpells(levels, suit->suitSpellId);
    } else {
      TraceLog::Error("BattleSpellInitSvc.DoMonsterEquipSuitSpell not find suitId {0} ", id);
    }
  }
}

void DoMonsterStarTalentSpell(SpellDraft& draft, int32_t heroId, int32_t star, int32_t step) {
  if (step < 1) return;
  // A row must be within both the star and the step. Of the rows that pass, Highest keeps one for
  // each talent id, so lower rows of the same talent do not add their effects as well.
  const auto inReach = [&](const HeroStarTalent& row) { return star >= row.star && step >= row.talentId; };
  for (const auto row : ProgressionRows::Highest<HeroStarTalentMgr>(heroId, &HeroStarTalent::talentId, inReach)) {
    for (const auto& [type, param1, param2] : row->talentEffect) {
      HeroSpellSvc::ApplyTalentEffect(draft, type, param1, param2);
    }
  }
}

void DoMonsterWeaponSpell(SpellDraft& draft, int32_t heroId, int32_t weaponLevel) {
  if (weaponLevel < 1) return;
  if (const auto row = HeroDescMgr::Instance().GetConfig(heroId)) {
    // In the monster rows 0 stands for no weapon, so their levels are one above those that
    // AddWeaponSpell takes: a weapon level of 1 is passed as 0.
    HeroSpellSvc::AddWeaponSpell(draft, row->exclusiveArtifact, weaponLevel - 1);
  }
}

// From a property row or a ratio row.
template <class Row>
void AddProgressionSpells(SpellDraft& draft, int32_t heroId, const Row& row) {
  DoMonsterStarTalentSpell(draft, heroId, row.monsterStar, row.starTalentStep);
  DoMonsterWeaponSpell(draft, heroId, row.weaponLevel);
}

// The rows tie a spell of the summon to a spell of its creator. The summon gets its spell at the
// creator's level, and goes without it when that level is 0.
void DoSummonCallerSpell(SpellLevelMap& levels, const BattleHero& hero, const BattleHero& creator) {
  const auto rows = SummonSpellMapDescMgr::Instance().GetGroup(hero.DescId);
  if (!rows) return;
  for (const auto& [spellId, row] : *rows) {
    const int32_t level = BattleSpellSvc::GetSpellLevel(creator, row->creatorSpellId);
    if (level > 0) SpellLevelMapAddSpell(levels, spellId, level);
  }
}

void DoMonsterTreasureSpell(SpellLevelMap& levels, const BattleHero& hero, const MainlandSpawnDesc& spawn) {
  // Ids and stars are paired by slot, so the shorter list sets the limit.
  for (size_t slot = 0; slot < std::min(spawn.treasureId.size(), spawn.treasureStar.size()); ++slot) {
    HeroSpellSvc::AddOneTreasureSpell(levels, spawn.treasureId[slot], spawn.treasureStar[slot], ToInt(hero.profType));
  }
}

// Replays the talent steps from 0 upward on a starting level. Give sets the level and Raise adds
// to it, so their order matters: from 0, a Give of 1 followed by a Raise of 1 ends at 2. Other
// reward types leave the level alone. The walk ends at the first missing step, or after step 20.
int32_t LevelByTalentSteps(int32_t talentCode, int32_t creatureLevel, int32_t spellId, int32_t level) {
  for (int32_t step = 0; step <= kLastMonsterTalentStep; ++step) {
    const auto row = HeroTalentStepsPropMgr::Instance().GetConfig(HeroPropSteps::GetKey(talentCode, step));
    if (!row) break;
    for (const auto& reward : std::span(row->chooseTalentReward).first<kMonsterTalentRewards>()) {
      if (reward.Id != spellId) continue;
      if (TalentReward{reward.type} == TalentReward::Give) level = reward.value;
      if (TalentReward{reward.type} == TalentReward::Raise) level += reward.value;
    }

    // The first step beyond the creature's level has counted already; recorded battles depend on it.
    if (row->lvLimit > creatureLevel) break;
  }
  return level;
}

}  // namespace

bool InitHeroSpell(BattleObj& battle, BattleHero& hero) {
  // Emptying the lists and the map first lets the method be run again on the same hero without
  // keeping spells from the earlier run.
  hero.spellList.clear();
  hero.passiveSpellList.clear();
  hero.allSpellMap.clear();

  const bool isTest = battle._testHeroOnly || ILGmCmdSvc::UseTestSpell();
  const auto spells = isTest ? GetHeroAllSpellTest(*hero.heroInfo) : EarnedSpells(*battle.initBattleData, hero);
  // In test mode an empty list is accepted, and the hero then enters without spells.
  if (!isTest && spells.empty()) {
    BattleLogExtension::Error(battle, "BattleSpellInitSvc.InitHeroSpell hero {0} no spell", hero.DescId);
    return false;
  }

  for (const auto& [spellId, level] : spells) {
    // Stopping here also skips the sort, so after a failure the spells already added are left
    // unsorted.
    if (!AddHeroSpell(hero, spellId, level)) return false;
  }
  SortSpells(hero);
  return true;
}

void InitMonsterSpell(BattleHero& hero, const MonsterBaseDesc& desc, int32_t propId, Ptr<BattleHero> creator,
                      Ptr<const MainlandSpawnDesc> spawnDesc, std::span<const int32_t> suitIds,
                      Ptr<const MonsterDynRatioDesc> dynRatio) {
  // Every source writes to this draft before the creature is touched, so the levels are settled
  // before any spell is added. Nothing is cleared on the creature beforehand, unlike in
  // InitHeroSpell.
  SpellDraft draft;
  DoMonsterDescSpell(draft.levels, hero, desc, creator);
  DoMonsterEquipSuitSpell(draft.levels, suitIds);
  if (const auto propRow = MonsterPropDescMgr::Instance().GetConfig(propId)) {
    // The ratio row takes the place of the property row for star, talent step and weapon level;
    // the two are not added up. A property row must exist even then, or neither is used.
    dynRatio ? AddProgressionSpells(draft, desc.heroId, *dynRatio) : AddProgressionSpells(draft, desc.heroId, *propRow);
  }
  if (creator) DoSummonCallerSpell(draft.levels, hero, *creator);
  if (spawnDesc) DoMonsterTreasureSpell(draft.levels, hero, *spawnDesc);

  for (const auto& [spellId, level] : draft.Resolve()) {
    if (AddWithSubSpells(hero, spellId, level)) continue;
    BattleLogExtension::Error(hero.Battle, "BattleSpellInitSvc.InitMonsterSpell invalid spell {0} lv {1} monsterId {2}",
                              spellId, level, desc.monsterBaseId);
  }
  SortSpells(hero);
}

void InitCommanderSpell(BattleHero& hero, const CommanderDesc& desc) {
  for (const auto& [spellId, level] : desc.commanderSkill) {
    // A slot with an id of 0 or less is unused and is passed over without a log entry.
    if (spellId <= 0 || AddWithSubSpells(hero, spellId, level)) continue;
    BattleLogExtension::Error(hero.Battle,
                              "BattleSpellInitSvc.InitCommanderSpell invalid spell {0} lv {1} commanderId {2}", spellId,
                              level, desc.id);
  }
  SortSpells(hero);
}

std::vector<IDValue32> GetHeroAllSpellTest(const HeroInfo& heroInfo) {
  const auto desc = HeroDescMgr::Instance().GetConfig(heroInfo.Dbhero.DescId);
  if (!desc) {
    TraceLog::Error("HeroSpellSvc.GetHeroAllSpellTest {0} no HeroDesc", heroInfo.Dbhero.DescId);
    return {};
  }

  std::vector<IDValue32> spells;
  // The common spell stays at level 1 whatever the test level is.
  if (desc->commSpellID > 0) spells.push_back({desc->commSpellID, 1});
  // The chosen test level applies just while the console switch is on; a battle that is merely
  // marked as a hero test uses level 1.
  const int32_t level = ILGmCmdSvc::UseTestSpell() ? ILGmCmdSvc::GetTestSpellLevel() : 1;
  for (const int32_t id : {desc->talentSpellID, desc->spellID1, desc->spellID2, desc->spellID3, desc->spellID4,
                           desc->spellID5, desc->spellID6}) {
    if (id > 0) spells.push_back({id, level});
  }
  return spells;
}

std::vector<int32_t> GetFettreGroup(const std::vector<int32_t>& heroDescIds) {
  const auto isPresent = [&](int32_t id) { return Contains(heroDescIds, id); };
  std::vector<int32_t> groups;
  for (const auto& [groupId, row] : HeroFetterDescMgr::Instance().ItemTable()) {
    // Counts over the group's members and not over the team, so a hero listed twice in the team
    // counts once. A group with a `MinCount` of 3 is complete as soon as three of its members are
    // present.
    const auto present = std::count_if(row->FetterHeroID.begin(), row->FetterHeroID.end(), isPresent);
    if (present >= row->MinCount) groups.push_back(groupId);
  }
  return groups;
}

std::vector<IDValue32> GetHeroFetterSpell(const std::vector<int32_t>& heroDescIds) {
  std::vector<IDValue32> spells;
  if (heroDescIds.empty()) return spells;

  for (const int32_t groupId : GetFettreGroup(heroDescIds)) {
    const auto row = HeroFetterDescMgr::Instance().GetConfig(groupId);
    // A completed group without a full award is logged and skipped, and the other groups still
    // give theirs.
    if (row && row->AwardSpellId != 0 && row->AwardSpellLevel != 0) {
      spells.push_back({row->AwardSpellId, row->AwardSpellLevel});
    } else {
      TraceLog::Error("AddHeroFetterSpell error, battle.FeatureGroupA[i] {0}", groupId);
    }
  }
  return spells;
}

int32_t CalcMonsterDynamicSpellLevel(const BattleHero& hero, const MonsterBaseDesc& desc, int32_t spellId,
                                     int32_t spellLv) {
  // A fixed level wins over everything else. A monster that stands for no hero, or whose hero or
  // spell row is missing, gets level 1, so the spell is kept and not dropped.
  if (spellLv != 0) return spellLv;
  if (desc.heroId == 0) return 1;

  const auto heroRow = HeroDescMgr::Instance().GetConfig(desc.heroId);
  if (!heroRow) {
    BattleLogExtension::Error(hero.Battle, "BattleSpellInitSvc.CalcMonsterDynamicSpellLevel {0} no HeroDesc",
                              desc.heroId);
    return 1;
  }
  const auto spell = SpellDescMgr::Instance().GetConfig(spellId, 1);
  if (!spell) {
    BattleLogExtension::Error(hero.Battle,
                              "BattleSpellInitSvc.CalcMonsterDynamicSpellLevel invalid spell {0} lv {1} monsterId {2}",
                              spellId, spellLv, desc.monsterBaseId);
    return 1;
  }
  // A normal spell starts at 1 and is there from the outset. Any other starts at 0 and stays out
  // unless a talent step grants or raises it.
  return LevelByTalentSteps(heroRow->talentCode, hero.level, spellId, BattleSpellSvc::IsNormalSpell(*spell) ? 1 : 0);
}

int32_t CalcMonsterShadowSpellLevel(int32_t creatorSpellId, const BattleHero& creator) {
  // An empty cell means level 1, unlike in CalcMonsterDynamicSpellLevel, where 0 asks for the
  // talent steps. A cell of 3 gives level 3, and one of 1200 gives the level of the creator's
  // spell 1200.
  if (creatorSpellId == 0) return 1;
  if (creatorSpellId <= kHighestShadowLevel) return creatorSpellId;
  return BattleSpellSvc::GetSpellLevel(creator, creatorSpellId);
}

}  // namespace Brask::BattleSpellInitSvc
