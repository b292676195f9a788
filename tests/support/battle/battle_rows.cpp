/*
 * Supplies the configuration rows, the map and the record for a small battle of five against five,
 * and puts process-wide state back between tests. ResetBattleProcess clears tables and caches, so
 * it must run before AddSampleRows fills them. Tests then add or alter rows through the other
 * functions and play the record from FiveAgainstFive. The rows find one another by the ids in
 * Sample, so a row that is left out or renumbered breaks those that refer to it.
 */
#include "tests/support/battle/battle_rows.h"

#include <algorithm>

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/hero/state/hero_prop.h"
#include "battle/host/machine/ai_machine.h"
#include "battle/host/script/script_mgr.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/state/battle_const.h"
#include "battle/host/state/battle_switches.h"
#include "battle/io/console/gm_switches.h"
#include "battle/io/request/simulator.h"
#include "battle/spell/state/effect_type.h"
#include "battle/world/grid/cell_matrix.h"
#include "battle/world/grid/flat_grid.h"
#include "battle/world/grid/height_map.h"
#include "battle/world/grid/navigation_scene.h"
#include "battle/world/group/grouping.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/physics/physics_debug.h"
#include "config/battle/battle_param_desc.h"
#include "config/battle/monster_prop_desc.h"
#include "config/battle/race_damage_counter_desc.h"
#include "config/hero/hero_star_desc.h"
#include "config/world/comm_param_desc.h"
#include "config/world/mainland_desc.h"
#include "config/world/mainland_linepos_desc.h"
#include "config/world/mainland_spawn_desc.h"
#include "core/base/arith.h"
#include "core/log/trace_log.h"
#include "core/record/serialize.h"
#include "core/time/app_time.h"

namespace Brask {
namespace {

constexpr int32_t kIdsBegin = 900000;
constexpr int32_t kTeamSize = 5;
// Longer than the diagonal of the stage's area, 13750 by 38000, which is about 40400, so a spell
// of this range reaches across all of it.
constexpr int32_t kWholeArea = 45000;

// Spells and buffs draw from this one counter, so their fresh ids never coincide, and neither do
// the effect rows keyed by them.
int32_t lastRowId = kIdsBegin;

// Zero counts as not given, so a caller who wants a real zero must set it on the row that is
// returned.
void DefaultTo(int32_t& cell, int32_t value) {
  if (cell == 0) cell = value;
}

// Each effect is copied and gets its owner's id and level, which overwrite what the caller put
// there. Two effects of spell 900001 become numbers 0 and 1, both with an effectNum of 2. An empty
// list adds no row.
void AddEffectRows(int32_t id, int32_t level, const EffectRows& effects) {
  for (int32_t i = 0; i < Count(effects); ++i) {
    NewSpellEffectDesc row = effects[i];
    row.id = id;
    row.level = level;
    row.effectNo = i;
    row.effectNum = Count(effects);
    AddRow(row);
  }
}

void AddParameterRows() {
  // Rates of PerMille are a factor of one, so that they leave the numbers of a test as they are.
  AddRow(BattleParamDesc{.version = 1,
                         .dmgReviseRate = PerMille,
                         .defDamageMul = PerMille,
                         .maxCriRate = PerMille,
                         .energyMax = 1000,
                         .angerMax = 100,
                         .atkSpeedModifyMin = -800,
                         .atkSpeedModifyMax = 1500,
                         .spellHitParam = 1000,
                         .meleeUndmgRateMax = 800});
  AddRow(CalPowerParamDesc{.atk = 1000, .def = 1000, .hp = 100});
  for (const auto id :
       {CommParamId::SuperEvolveMinStar, CommParamId::BlackEquipMinStar, CommParamId::BlackEquipMinStarTLevel1}) {
    // The sample's heroes have one star, far below these minimums.
    AddRow(CommParamDesc{.ID = ToInt(id), .int_val = 20});
  }
  AddRow(CommParamDesc{.ID = ToInt(CommParamId::TimeTravelerTreeRate), .int_val = PerMille});

  for (int32_t level = 1; level <= Sample::MaxLevel; ++level) {
    // AddRow returns the stored row, so the array can still be filled in place.
    AddRow(HeroStarLevelPropDesc{.heroType = 1, .level = level, .atkLevelParam = 1000 * PerMille})
        .growth.fill(PerMille);
  }
  // Every race meets every other at the plain rate, so race neither helps nor hinders.
  for (int32_t race = 0; race < ToInt(RaceType::Max); ++race) {
    AddRow(RaceDamageCounterDesc{.race = race}).dstRace.fill({.damage = PerMille, .cri = PerMille});
  }
}

void AddStageRows() {
  AddRow(MainlandDesc{.id = Sample::Stage,
                      .mainlandType = ToInt(MainlandType::Campaign),
                      .linePosId = Sample::LineUp,
                      .timeLimit = 90});
  // Side A's centre lies in the middle of the width: 6875 is half of 13750.
  AddRow(MainlandLineposDesc{.id = Sample::LineUp,
                             .battleAreaX = 13750,
                             .battleAreaZ = 38000,
                             .InitACenterX = 6875,
                             .InitACenterZ = 15000,
                             .spaceX = 2000,
                             .spaceZ = 2000,
                             .sideBCenterDistance = 8000});
  auto& spawn = AddRow(MainlandSpawnDesc{.mainlandId = Sample::Stage});
  // Only the first five places get a monster. The two fills below cover the whole array, which
  // does not add creatures.
  std::fill_n(spawn.monster_id.begin(), kTeamSize, Sample::Monster);
  spawn.monsterFeatureId.fill(Sample::Feature);
  spawn.monsterPropId.fill(Sample::Prop);
}

void AddCreatureRows() {
  // The distance is given, so AddSpellRow keeps 1500 and does not widen it to the whole area.
  // Level, category, target and hit count are left for it to fill.
  AddSpellRow({.id = Sample::Attack,
               .categoryParam = ToInt(SpellCategoryParam::Normal),
               .spellType = ToInt(SpellType::Damage),
               .attackTime = 300,
               .hitTime = 300,
               .cd = 1000,
               .spellRangeType = ToInt(SpellRangeType::Melee),
               .maxDist = 1500},
              {{.effectType = ToInt(EffectType::Damage), .param3 = PerMille}});
  AddHeroRow(Sample::Hero);
  AddMonsterRow(Sample::Monster);
  // The commander needs rows of its own besides the monsters. Health and attack are half of what
  // AddHeroRow gives a hero, 500 against 1000 and 50 against 100.
  for (const int32_t id : {Sample::Prop, CommDefine::CommanderPropId}) {
    AddRow(MonsterPropDesc{
        .monsterPropId = id, .monsterStar = 1, .monsterLv = 1, .baseHP = 500, .baseAtk = 50, .dmgConvRate = PerMille});
  }
  for (const int32_t id : {Sample::Feature, CommDefine::CommanderFeatureId}) {
    AddRow(MonsterFeatureDesc{.monsterFeatureId = id,
                              .coeffHP = PerMille,
                              .coeffAtk = PerMille,
                              .coeffPhyDef = PerMille,
                              .dmgConvRate = PerMille,
                              .coeffMagDef = PerMille});
  }
}

}  // namespace

void ResetBattleProcess() {
  AIMachine::Reset();
  TraceLog::Reset();
  TraceLog::SetNoSeparateLogFile();
  TraceLog::SetNoBattleSeparateLogFile();
  AppTime::ResetTimeZone();
  SerializeObj::Reset();
  // Empties the tables, so rows must be added after this call. That is also why the row counter
  // below may start again.
  ResetTables();

  CellMatrix::ResetBaker();
  GameMapServices::Reset();
  GroupingManager::Reset();
  HeightMapManager::Reset();
  PhysicsDebug::ResetLogger();
  SceneServices::Reset();

  BattleLinePosSvc::ResetLinePosCache();
  BattleSimulatorSvc::Reset(Sample::Seed);
  ILGmCmdSvc::Reset();
  ResetBattleSwitches();
  ResetHeroPropRelations();
  ScriptMgr::Instance().Reset();
  lastRowId = kIdsBegin;
}

void AddSampleRows() {
  AddParameterRows();
  AddStageRows();
  AddCreatureRows();
}

std::vector<uint8_t> SampleGridFile() {
  // Made once and then copied for each caller. 28 cells of one half are 14 wide and 76 are 38
  // long, enough for the stage's 13750 by 38000, which is in thousandths. The origin is half of
  // each, the middle of the grid.
  static const auto file =
      MakeFlatGridFile({.sizeX = 28, .sizeZ = 76, .cellSize = Fixed64::Half, .origin = {7, 0, 19}});
  return file;
}

HeroInfo SampleHeroInfo(int32_t lineupPos, int32_t descId) {
  // The position doubles as the serial number, so two heroes of one team must not share a
  // position.
  return {.Dbhero = {.SerialNum = lineupPos, .DescId = descId, .Level = 1, .Star = 1}, .LineupPos = lineupPos};
}

BattleInfoAll FiveAgainstFive() {
  // Only side A is listed, at positions 1 to 5. Its opponents come from the stage's spawn row.
  BattleInfoAll record{.Type = CSBattleType::Mainland, .MainlandId = Sample::Stage, .RandomSeed = Sample::Seed};
  for (int32_t pos = 1; pos <= kTeamSize; ++pos) record.HerosA.List.push_back(SampleHeroInfo(pos));
  return record;
}

HeroDesc& AddHeroRow(int32_t id) {
  return AddRow(HeroDesc{.id = id,
                         .name = "hero",
                         .race = ToInt(RaceType::Ren),
                         .rangeType = ToInt(HeroRangeType::Melee),
                         .modelRadius = 500,
                         .commSpellID = Sample::Attack,
                         .moveSpeed = 3000,
                         .baseHP = 1000,
                         .baseAtk = 100,
                         .DmgConvRate = PerMille});
}

MonsterBaseDesc& AddMonsterRow(int32_t id) {
  // The level of its spell must be one that has a row, and AddSpellRow gives level 1 when none is
  // set.
  return AddRow(MonsterBaseDesc{.monsterBaseId = id,
                                .name = "monster",
                                .heroType = ToInt(HeroType::Monster),
                                .race = ToInt(RaceType::Ren),
                                .rangeType = ToInt(HeroRangeType::Melee),
                                .modelRadius = 500,
                                .moveSpeed = 3000,
                                .spellId = {Sample::Attack},
                                .spellLv = {1}});
}

// Completes a row in which a test names only what matters to it. Id and level must be settled
// before the effects are added, since these are filed under both.
SpellDesc& AddSpellRow(SpellDesc row, const EffectRows& effects) {
  if (row.id == 0) row.id = FreshRowId();
  DefaultTo(row.level, 1);
  DefaultTo(row.category, ToInt(SpellCategory::Active));
  DefaultTo(row.castTargetType, ToInt(SpellCastTargetType::Enemy));
  DefaultTo(row.hitCount, 1);
  DefaultTo(row.maxDist, kWholeArea);
  AddEffectRows(row.id, row.level, effects);
  return AddRow(row);
}

SpellBuffDesc& AddBuffRow(SpellBuffDesc row, const EffectRows& effects) {
  if (row.id == 0) row.id = FreshRowId();
  DefaultTo(row.level, 1);
  DefaultTo(row.duration, BattleBuff::Endless);
  DefaultTo(row.targetType, ToInt(BuffCastTargetType::BuffOwner));
  // Applies only when the caller has set neither the total nor any single event. Two effects then
  // make the first two entries Create and leave the rest at zero. The smaller of both sizes keeps
  // the fill within the array.
  if (row.totalActiveEvent == 0 && row.active_event == decltype(row.active_event){}) {
    std::fill_n(row.active_event.begin(), std::min(effects.size(), row.active_event.size()),
                ToInt(BuffEffectEvent::Create));
  }
  AddEffectRows(row.id, row.level, effects);
  return AddRow(row);
}

// Raised before it is returned, so the first id after a reset is 900001.
int32_t FreshRowId() { return ++lastRowId; }

}  // namespace Brask
