// A simulated hero's progression, from its levels.
#include <algorithm>
#include <array>
#include <map>

#include "battle/hero/property/entity_item_operate.h"
#include "battle/hero/state/hero_prop.h"
#include "battle/host/record/simulator_records.h"
#include "battle/io/request/simulator.h"
#include "config/equip/equipment_desc.h"
#include "config/equip/equipment_prop_desc.h"
#include "config/hero/hero_awaken_desc.h"
#include "config/hero/hero_desc.h"
#include "config/hero/hero_military_desc.h"
#include "config/hero/hero_star_desc.h"
#include "config/hero/hero_talent_desc.h"
#include "core/base/arith.h"
#include "core/log/trace_log.h"

namespace Brask::BattleSimulatorSvc {
namespace {

using ById = std::map<int32_t, int32_t>;

constexpr int32_t kMaxTalentSteps = 13;
constexpr int32_t kEquipmentPositions = 6;
constexpr int32_t kRowsPerSuit = 100;
constexpr int32_t kBlackQualityLvMax = 24;
constexpr size_t kLevelArrayLength = 4;

// One level of a potential or a rank skill.
struct SkillStep {
  int32_t id;
  int32_t level;
  // Pairs of a skill id and the level it must have reached. An id of 0 blocks nothing, since
  // UnlockedSkills keeps only ids above 0.
  std::array<IDValue32, 2> prerequisites;
};

// The two overloads give both tables one shape, so that LearnSkills works for either.
SkillStep StepOf(const HeroAwakenSysPotentialDesc& row) {
  return {row.PotentialId,
          row.PotentialLevel,
          {{{row.prePotentialId, row.prePotentialLv}, {row.prePotentialId2, row.prePotentialLv2}}}};
}

SkillStep StepOf(const HeroMilitarySysContinueDesc& row) {
  return {row.ContinueId,
          row.ContinueLevel,
          {{{row.preContinueId, row.preContinueLv}, {row.preContinueId2, row.preContinueLv2}}}};
}

// Keeps the highest level seen: with 3 stored, a 2 changes nothing and a 5 replaces it.
void Raise(ById& levels, int32_t id, int32_t level) {
  int32_t& known = levels.try_emplace(id, level).first->second;
  known = std::max(known, level);
}

// Adds zeros up to four elements and never shortens a longer array.
void Pad(std::vector<int32_t>& levelArray) { levelArray.resize(std::max(levelArray.size(), kLevelArrayLength)); }

// The level rows are expected under the keys 1 to n; others are passed over.
template <class LevelRows>
ById UnlockedSkills(const LevelRows& rows, int32_t level) {
  ById unlocked;
  for (const auto& [key, row] : rows) {
    if (key < 1 || key > Count(rows) || row->level > level) continue;
    for (const int32_t id : row->unlockPotentialId) {
      // Unlocking only opens a skill at level 1; LearnSkills raises it from there.
      if (id > 0) unlocked.try_emplace(id, 1);
    }
  }
  return unlocked;
}

// A prerequisite that is not unlocked at all blocks nothing.
template <class SkillRows>
ById LearnSkills(const SkillRows& rows, ById unlocked) {
  // Reads `unlocked` as it stands at each row, so an earlier row can open a later one. With skills
  // 3 and 5 at level 1, and 5 needing 3 at level 2, the row that lifts 3 to level 2 must come
  // before the row of 5.
  const auto blocks = [&](const IDValue32& prerequisite) {
    const auto found = unlocked.find(prerequisite.Id);
    return found != unlocked.end() && found->second < prerequisite.Value;
  };
  ById learned;
  // A single pass in table order: a row that is blocked when its turn comes is not tried again.
  for (const auto& [key, row] : rows) {
    const SkillStep step = StepOf(*row);
    if (!unlocked.contains(step.id) || std::ranges::any_of(step.prerequisites, blocks)) continue;
    Raise(unlocked, step.id, step.level);
    Raise(learned, step.id, step.level);
  }
  return learned;
}

int32_t CountTalentSteps(const BattleSimulatorHero& hero) {
  for (int32_t step = 0; step < kMaxTalentSteps; ++step) {
    // A missing row ends the count, and the hero's level must be above the limit, not just equal
    // to it. With limits 10, 20 and 30, a hero of level 20 gets one step.
    const auto row = HeroTalentStepsPropMgr::Instance().GetConfig(HeroPropSteps::GetKey(hero.DescID, step));
    if (!row || row->lvLimit >= hero.Level) return step;
  }
  return kMaxTalentSteps;
}

void FillStarTalentInfo(DBHero& stored, int32_t phase) {
  const auto rows = HeroStarTalentMgr::Instance().GetGroup(stored.DescId);
  if (!rows) return;
  ById levels;
  for (const auto& [key, row] : *rows) {
    // The lower of phase and star decides: phase 5 with star 3 takes rows up to star 3. A talent
    // with several such rows keeps the highest level.
    if (row->star <= phase && row->star <= stored.Star) Raise(levels, row->talentId, row->talentLevel);
  }
  Pad(stored.StarTalentByteArray);
  for (const auto& [id, level] : levels) EntityItemOperate::SetStarTalentLevel(stored, id, level);
}

// A bonus is listed once for each time that its pieces are complete.
std::vector<int32_t> SuitBonuses(const ById& piecesBySuit) {
  std::vector<int32_t> bonuses;
  for (const auto& [suitId, pieces] : piecesBySuit) {
    // Suit 12 with 4 pieces looks at the rows 1201 to 1204. The cap limits the rows that are read,
    // not the pieces that are divided below.
    for (int32_t i = 1; i <= std::min(pieces, kEquipmentPositions); ++i) {
      const auto row = EquipSuitDescMgr::Instance().GetConfig(suitId * kRowsPerSuit + i);
      // With 4 pieces, a row that needs 2 is listed twice and a row that needs 4 once. The max
      // keeps a negative count away from insert, which would take it as a huge size.
      if (row) bonuses.insert(bonuses.end(), std::max(Div(pieces, row->needSuitNum), 0), row->suitID);
    }
  }
  return bonuses;
}

void FillEquipmentInfo(HeroInfo& info, const BattleSimulatorHero& hero) {
  if (!HeroDescMgr::Instance().GetConfig(hero.DescID)) {
    TraceLog::Error("FillEquipmentInfo error,no HeroDesc {0}", hero.DescID);
    return;
  }
  info.Equipment = hero.EquipmentList;

  ById pieces;
  ById blackPieces;
  for (const DBEquipment& equipment : hero.EquipmentList) {
    const auto row = EquipmentDescMgr::Instance().GetConfig(equipment.DescId);
    if (!row || row->position < 1 || row->position > kEquipmentPositions || row->suitId <= 0) continue;
    ++pieces[row->suitId];
    // A black piece counts in both maps, so it can help to complete a bonus in each list.
    if (row->defaultLvMax == kBlackQualityLvMax) ++blackPieces[row->suitId];
  }
  info.Dbhero.EquipmentBlackSuit = SuitBonuses(blackPieces);
  info.Dbhero.EquipmentSuit = SuitBonuses(pieces);
}

void FillWeapon(DBHero& stored, const BattleSimulatorHero& hero) {
  const auto row = HeroDescMgr::Instance().GetConfig(hero.DescID);
  if (hero.ExclusiveLevel <= 0 || !row || row->exclusiveArtifact <= 0) return;
  stored.WeaponId = row->exclusiveArtifact;
  stored.WeaponLevel = hero.ExclusiveLevel;
}

void FillAwakenInfo(DBHero& stored, const BattleSimulatorHero& hero) {
  const auto levelRows = HeroAwakenSysWakeupDescMgr::Instance().GetGroup(stored.DescId);
  if (hero.AwakenLevel < 1 || !levelRows) return;
  // A level beyond the table is cut to its row count: 8 with 5 rows becomes 5. The unlocking below
  // uses the cut level.
  stored.WakeUpLevel = std::min(hero.AwakenLevel, Count(*levelRows));

  const auto skillRows = HeroAwakenSysPotentialDescMgr::Instance().GetGroup(stored.DescId);
  // Without skill rows the hero still has the level, but the two switches at the end are not set.
  if (!skillRows) return;
  Pad(stored.PotentialByteArray);
  for (const auto& [id, level] : LearnSkills(*skillRows, UnlockedSkills(*levelRows, stored.WakeUpLevel))) {
    EntityItemOperate::SetPotentialLevel(stored, id, level);
  }
  stored.SwithAwakeSpell = 1;
  stored.SwithAwakeEngineType = hero.SwitchEngineType;
}

// Takes the same steps as the awakening, with its own tables and without switches.
void FillMilitaryInfo(DBHero& stored, const BattleSimulatorHero& hero) {
  const auto levelRows = HeroMilitarySysUpLevelDescMgr::Instance().GetGroup(stored.DescId);
  if (hero.MilitaryLevel < 1 || !levelRows) return;
  stored.MilitaryUpLevel = std::min(hero.MilitaryLevel, Count(*levelRows));

  const auto skillRows = HeroMilitarySysContinueDescMgr::Instance().GetGroup(stored.DescId);
  if (!skillRows) return;
  Pad(stored.ContinueByteArray);
  for (const auto& [id, level] : LearnSkills(*skillRows, UnlockedSkills(*levelRows, stored.MilitaryUpLevel))) {
    EntityItemOperate::SetMilitaryContinueLevel(stored, id, level);
  }
}

}  // namespace

HeroInfo NewHeroInfo(const BattleSimulatorHero& hero) {
  HeroInfo info{.Dbhero = {.SerialNum = hero.SerialNum,
                           .DescId = hero.DescID,
                           .Level = hero.Level,
                           .Star = hero.Star,
                           .TalentSteps = CountTalentSteps(hero),
                           .SuperEvolve = hero.SuperEvolve,
                           .SuperEvolveLevel = hero.SuperEvolveLevel}};
  // The steps from here on read DescId and Star from the stored hero, so these have to be filled
  // in first.
  FillStarTalentInfo(info.Dbhero, hero.StarTalentStage);
  FillEquipmentInfo(info, hero);
  FillWeapon(info.Dbhero, hero);
  FillAwakenInfo(info.Dbhero, hero);
  FillMilitaryInfo(info.Dbhero, hero);
  return info;
}

}  // namespace Brask::BattleSimulatorSvc
