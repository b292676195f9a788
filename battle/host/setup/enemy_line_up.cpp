/*
 * Builds side B's monsters from one spawn row. InitNormalMonster finds the stage's own row, lets
 * the record's tests replace it, and walks its entries: each gets a slot, a property row and a
 * position, and is created unless the record has it dead. The first property row found on the way
 * is handed to the monster groups and the abyss event monster, and the team properties follow once
 * these are done. RequireSpawn also serves the creation of the stage's commander.
 */
#include "battle/host/setup/enemy_line_up.h"

#include <optional>

#include "battle/hero/rules/team_props.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/hero_entry.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/setup/carry_over.h"
#include "battle/host/setup/creation_steps.h"
#include "battle/host/setup/hero_creation.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/setup/monster_creation.h"
#include "battle/host/setup/monster_group_svc.h"
#include "battle/host/state/battle_obj.h"
#include "config/hero/hero_desc.h"
#include "config/world/ab_test_rule_desc.h"
#include "config/world/mainland_desc.h"
#include "config/world/mainland_spawn_desc.h"
#include "core/containers/list.h"

namespace Brask::BattleInitSvc {
namespace {

constexpr int32_t kNewbieStages[] = {10201, 10202, 10203, 10204, 10209, 10210, 10211, 10212};
constexpr int32_t kReplaceSpawnRule = 1;
constexpr int32_t kSceneDifficultyOffset = 3;
constexpr int32_t kAbyssMonsterId = 40000;  // Its feature id as well.
constexpr int32_t kAbyssMonsterSlot = 10;

// Appends one digit for the race: stage 10201 gives 102011 for Shen and 102012 for Yao. Another
// race, or a first hero without a row, keeps the stage id as the key.
int32_t NewbieSpawnKey(const BattleObj& battle, int32_t stageId) {
  const auto firstHero = HeroDescMgr::Instance().GetConfig(battle.initBattleData->FirstDescID);
  const RaceType race = firstHero ? RaceType{firstHero->race} : RaceType::None;
  if (race != RaceType::Shen && race != RaceType::Yao) return stageId;

  const int32_t key = stageId * 10 + (race == RaceType::Shen ? 1 : 2);
  BATTLE_TRACE(battle, "BattleInitSvc.GetMainlandSpawnWithNewbieReplaceRule replace {0} to {1}", stageId, key);
  return key;
}

// A rule holds three pairs of stage and replacement key: param1 to param2, param3 to param4,
// param5 to param6. bitId is a mask, not a bit number: a rule with bitId 4 is on for flags 5 and
// off for flags 3. The first match in table order wins, so that order decides between two active
// rules for one stage.
std::optional<int32_t> ABTestSpawnKey(int32_t flags, int32_t stageId) {
  for (const auto& [bitId, rule] : ABTestRuleDescMgr::Instance().ItemTable()) {
    if ((flags & bitId) == 0 || rule->ruleType != kReplaceSpawnRule) continue;
    if (stageId == rule->param1) return rule->param2;
    if (stageId == rule->param3) return rule->param4;
    if (stageId == rule->param5) return rule->param6;
  }
  return std::nullopt;
}

Ptr<const MainlandSpawnDesc> FindTestSpawn(const BattleObj& battle, int32_t key) {
  BATTLE_TRACE(battle,
               "BattleInitSvc.GetMainlandSpawnWithABTestRule replace mainland spawn {0} to new mainland spawn {1}",
               battle.MainlandId(), key);
  return MainlandSpawnDescMgr::Instance().GetConfig(key);
}

// A row that the record names wins over one that its flags select. Missing rows replace nothing.
const MainlandSpawnDesc& ApplyABTests(const BattleObj& battle, const MainlandSpawnDesc& ownSpawn) {
  // Test rules match the plain stage id, so their row also replaces one that was chosen by scene
  // or race.
  const auto flagged = GetMainlandSpawnWithABTestRule(battle, *battle.mainlandDesc);
  const int32_t namedKey = battle.initBattleData->AbTestMainlandSpawn;
  const auto named = namedKey != 0 ? FindTestSpawn(battle, namedKey) : nullptr;
  if (named) return *named;
  return flagged ? *flagged : ownSpawn;
}

// A posId of 1 or more whose row exists overrides the slot's position; otherwise the slot's own is
// used. Facing falls back separately: a position row with facing 0 still gives its position, but
// the monster faces 180.
void PlaceEntry(const BattleObj& battle, int32_t slot, int32_t posId, MonsterOrder& order) {
  const LinePos entry = *BattleLinePosSvc::GetCreateLinePos(battle, BattleSide::SideB, slot);
  const auto fixedPos = posId >= 1 ? MainlandSpawnPosDescMgr::Instance().GetConfig(posId) : nullptr;
  order.posX = fixedPos ? fixedPos->posX : entry.PosX;
  order.posZ = fixedPos ? fixedPos->posZ : entry.PosZ;
  order.facing = fixedPos && fixedPos->facing != 0 ? fixedPos->facing : FacingOfSideB;
}

std::optional<int32_t> DifficultyPropId(const BattleObj& battle, std::string_view errorText) {
  const BattleDungeonInfo& dungeon = battle.initBattleData->DungeonInfo;
  const int32_t sceneNum = battle.mainlandDesc->sceneNum;
  // With sceneNum 2 this reads entry 2 + 3 = 5, whatever the recorded difficulty; with sceneNum
  // below 1 the difficulty itself is the index. An empty PropId list fails for any index.
  const int32_t index = sceneNum < 1 ? dungeon.Diffculty : sceneNum + kSceneDifficultyOffset;
  if (index >= 0 && index < Count(dungeon.PropId)) return dungeon.PropId[index];
  BattleLogExtension::Error(battle, errorText, index, Count(dungeon.PropId));
  return std::nullopt;
}

// Nothing when the run has no property row for its difficulty.
std::optional<int32_t> PickPropId(const BattleObj& battle, int32_t ownPropId) {
  // Asked before the stage type, so where the run sets the row, the difficulty lookup and its
  // possible failure are skipped.
  if (CarryOver::RunSetsPropId(*battle.mainlandDesc)) {
    return CarryOver::RunPropId(battle.initBattleData->DungeonInfo, ownPropId);
  }
  switch (MainlandType{battle.mainlandDesc->mainlandType}) {
    case MainlandType::Dungeon: return DifficultyPropId(battle, "battleInitSvc dungeon error, diffcult {0} count {1}");
    case MainlandType::Wilderness:
      return DifficultyPropId(battle, "battleInitSvc Wilderness error, diffcult {0} count {1}");
    default: return ownPropId;
  }
}

// Union hunt bosses count as dead whatever event the record belongs to; the other listed types
// also need the record to be of the same event. Types not listed have their full line-up.
bool DiedEarlier(const BattleObj& battle, int32_t slot) {
  const BattleDungeonInfo& dungeon = battle.initBattleData->DungeonInfo;
  switch (MainlandType{battle.mainlandDesc->mainlandType}) {
    case MainlandType::Dungeon:
    case MainlandType::Campaign:
    case MainlandType::HundredTower:
    case MainlandType::ActivityBoss: return CarryOver::IsSameEvent(dungeon) && CarryOver::IsEnemyDead(dungeon, slot);
    case MainlandType::UnionHuntBoss: return CarryOver::IsEnemyDead(dungeon, slot);
    default: return false;
  }
}

// A failed creation is logged as fatal but ends this entry alone; SpawnLineUp goes on with the
// next.
void SpawnInSlot(BattleObj& battle, const MonsterOrder& order, int32_t slot) {
  const auto hero = CreateMonster(battle, order);
  if (!hero) {
    BattleLogExtension::InitFetal(battle,
                                  "BattleInitSvc.InitNormalMonster battle {0} mainland {1} create monster {2} fail",
                                  battle.BattleId(), battle.MainlandId(), order.monsterId);
    return;
  }
  InitHeroAddProp(battle, hero->prop, BattleSide::SideB);
  hero->heroInfo->LineupPos = slot;
  BattleControl::HeroEnterMap(battle, *hero);
}

// False when the line-up has to be given up.
bool SpawnLineUp(BattleObj& battle, const MainlandSpawnDesc& spawn, int32_t& firstPropId) {
  const std::vector<int32_t> slots = BattleLinePosSvc::ConvertSpawnMonsterLinePosIndex(spawn);
  int32_t nextSlot = 0;
  for (size_t i = 0; i < spawn.monster_id.size(); ++i) {
    if (spawn.monster_id[i] < 1) continue;
    BATTLE_TRACE(battle, "BattleInitSvc.InitNormalMonster monster {0} index {1}", spawn.monster_id[i], i);
    // Slots are handed out by count of real monsters, not by index in the row: ids {5, 0, 7} take
    // slots[0] and slots[1], while their property, feature, suit and position entries are still
    // read at 0 and 2. The counter moves on before the death check, so survivors keep the slots
    // they had with the full line-up.
    const int32_t slot = At(slots, nextSlot++);
    const auto propId = PickPropId(battle, spawn.monsterPropId[i]);
    // Stops the whole line-up. Monsters already created stay, and InitNormalMonster then skips the
    // groups, the event monster and the team properties. As this comes before the death check, a
    // missing property row stops it even for a dead monster.
    if (!propId) return false;
    if (DiedEarlier(battle, slot)) continue;
    // Set by the first living monster with a nonzero row. If there is none it stays 0 and is
    // passed on as 0.
    if (firstPropId == 0) firstPropId = *propId;

    MonsterOrder order{.monsterId = spawn.monster_id[i],
                       .featureId = spawn.monsterFeatureId[i],
                       .propId = *propId,
                       .side = BattleSide::SideB,
                       .spawnDesc = &spawn,
                       .suitIds = spawn.suitIds[i].ids};
    PlaceEntry(battle, slot, spawn.posId[i], order);
    SpawnInSlot(battle, order, slot);
  }
  return true;
}

}  // namespace

void InitMonster(BattleObj& battle) {
  if (battle.combatType == MainlandCombatType::Normal) InitNormalMonster(battle);
}

void InitNormalMonster(BattleObj& battle) {
  BATTLE_TRACE(battle, "BattleInitSvc.InitNormalMonster mainlandId {0}", battle.MainlandId());
  if (battle.MainlandId() == 0) return;
  const auto ownSpawn =
      RequireSpawn(battle, "BattleInitSvc.InitNormalMonster battle {0} mainlandId {1} no MainlandDesc",
                   "BattleInitSvc.InitNormalMonster battle {0} mainlandId {1} no MainlandSpawnDesc");
  if (!ownSpawn) return;
  // Refers to a config row, either the stage's own or its replacement; what follows reads this
  // one, not ownSpawn.
  const MainlandSpawnDesc& spawn = ApplyABTests(battle, *ownSpawn);

  int32_t firstPropId = 0;
  if (!SpawnLineUp(battle, spawn, firstPropId)) return;
  if (spawn.groupId > 0) BattleMonsterGroupSvc::InitMonsterGroups(battle, spawn.groupId, firstPropId);
  InitAbyssEventMonster(battle, *battle.mainlandDesc, firstPropId);
  // Runs over herosB as it stands at this moment, so it has to follow the groups and the event
  // monster.
  if (battle.enableTeamAddProp) BattleHeroSvc::HerosProfAddprop(battle.herosB);
}

Ptr<const MainlandSpawnDesc> GetMainlandSpawnWithNewbieReplaceRule(const BattleObj& battle, const MainlandDesc& stage) {
  int32_t key = stage.id;
  if (stage.sceneNum > 1) {
    const int32_t scene = battle.initBattleData->MainlandScene;
    // Stage 10301 in scene 2 gives 10301002. Scenes are tested first, so a stage with several of
    // them never uses the race rule.
    key = stage.id * 1000 + scene;
    BATTLE_TRACE(battle, "BattleInitSvc.GetMainlandSpawnWithNewbieReplaceRule replace {0} to {1} scene {2}", stage.id,
                 key, scene);
  } else if (Contains(kNewbieStages, stage.id)) {
    key = NewbieSpawnKey(battle, stage.id);
  }
  return MainlandSpawnDescMgr::Instance().GetConfig(key);
}

Ptr<const MainlandSpawnDesc> RequireSpawn(BattleObj& battle, std::string_view noStageText,
                                          std::string_view noSpawnText) {
  const auto spawn =
      battle.mainlandDesc ? GetMainlandSpawnWithNewbieReplaceRule(battle, *battle.mainlandDesc) : nullptr;
  if (!spawn) {
    // Logging does not end the set-up here: null is still returned, and the caller has to test for
    // it.
    BattleLogExtension::InitFetal(battle, battle.mainlandDesc ? noSpawnText : noStageText, battle.BattleId(),
                                  battle.MainlandId());
  }
  return spawn;
}

Ptr<const MainlandSpawnDesc> GetMainlandSpawnWithABTestRule(const BattleObj& battle, const MainlandDesc& stage) {
  const int32_t flags = battle.initBattleData->AbTestFlag;
  if (flags <= 0) return nullptr;
  // No matching rule yields the stage's own id, which the next line turns into no replacement, as
  // it does for a rule that maps a stage to itself.
  const int32_t key = ABTestSpawnKey(flags, stage.id).value_or(stage.id);
  return key == stage.id ? nullptr : FindTestSpawn(battle, key);
}

// Adds one monster in slot 10 when the stage is of the abyss type and the record carries an event.
// It borrows the line-up's first property row, and with posId 0 it takes the slot's own position
// and faces 180. Unlike SpawnInSlot, this does not apply the record's added properties, and a
// failed creation is an ordinary error.
void InitAbyssEventMonster(BattleObj& battle, const MainlandDesc& stage, int32_t firstPropId) {
  if (MainlandType{stage.mainlandType} != MainlandType::Abyss) return;
  if (battle.initBattleData->DungeonInfo.DungeonEventId <= 0) return;

  MonsterOrder order{
      .monsterId = kAbyssMonsterId, .featureId = kAbyssMonsterId, .propId = firstPropId, .side = BattleSide::SideB};
  PlaceEntry(battle, kAbyssMonsterSlot, /*posId=*/0, order);
  const auto hero = CreateMonster(battle, order);
  if (!hero) {
    BattleLogExtension::Error(battle,
                              "BattleInitSvc.InitAbyssEventMonster battle {0} mainland {1} create monster {2} fail",
                              battle.BattleId(), battle.MainlandId(), kAbyssMonsterId);
    return;
  }
  hero->heroInfo->LineupPos = kAbyssMonsterSlot;
  BattleControl::HeroEnterMap(battle, *hero);
}

}  // namespace Brask::BattleInitSvc
