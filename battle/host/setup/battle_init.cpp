/*
 * Takes a battle through a fixed run of set-up steps: the script's data, the bonuses in the
 * battle's record, the creatures, then the adjustments to those creatures, and at the end the
 * reports to the view. A failure noted in initError does not break off the run; FinishSetUp reads
 * it last and decides between a completed and a failed battle. Some steps depend on what earlier
 * ones left in the battle, and several draw from its random sequence, so they cannot be reordered
 * freely. The code also builds the record from which an idle battle starts.
 */
#include "battle/host/setup/battle_init.h"

#include "battle/ai/move/walking.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/property/part/military_continue_part.h"
#include "battle/hero/property/part/treasure_part.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hurt/hurt.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/simulator_records.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/script/relics.h"
#include "battle/host/script/script_base.h"
#include "battle/host/script/script_svc.h"
#include "battle/host/script/tower_defence_svc.h"
#include "battle/host/setup/commander_creation.h"
#include "battle/host/setup/creation_steps.h"
#include "battle/host/setup/enemy_line_up.h"
#include "battle/host/setup/hero_creation.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/special_statistics.h"
#include "battle/io/view_outputs.h"
#include "config/world/mainland_desc.h"

namespace Brask::BattleInitSvc {
namespace {

constexpr int32_t kEntryPauseMs = 200;
constexpr int32_t kHangupSeed = 123456;
constexpr int32_t kWinAtHpFloor = 4;
constexpr int32_t kPveBonuses = 1;
constexpr int32_t kPvpBonuses = 2;

void AnnounceOpeningCreatures(BattleObj& battle) {
  // Heroes that wait as tower-defence cards are in none of these lists; InitTDHeros reports them.
  for (HeroList* heroes : {&battle.commanderList, &battle.herosA, &battle.herosB, &battle.magicFields}) {
    BattleIOSvc::OnHeroEnter(battle, *heroes);
  }
}

void FinishSetUp(BattleObj& battle) {
  // An idle battle starts whatever has failed.
  if (battle.initError && MainlandType{battle.mainlandDesc->mainlandType} != MainlandType::Hangup) {
    BattleLogExtension::Error(battle, "BattleInitSvc.InitBattle battle {0} init Fail", battle.BattleId());
    BattleControl::OnBattleInitFail(battle);
    return;
  }
  // Must be set before InitHurtTime, because InitHeroHurtTime returns at once while it is false.
  battle.initCompleted = true;
  BATTLE_TRACE(battle, "BattleInitSvc.InitBattle battle {0} init succ", battle.BattleId());
  InitHurtTime(battle);
}

int32_t DrawSpread(BattleObj& battle, int32_t offset) {
  // An offset of 3 turns a draw of 1 into 2 and a draw of 5 into -2. An offset below 1 makes no
  // draw at all, so it leaves the random sequence where it was.
  return offset >= 1 ? offset - battle.Random.Next(2 * offset) : 0;
}

// The middle line keeps its formation.
void Scatter(BattleObj& battle, const MainlandLinePosCfg& cfg, const BattleHero& hero, LinePos& stop) {
  if (BattleLinePosSvc::IsMidLine(hero)) return;
  // X is drawn before Z. Swapping the two would change the positions that a given seed leads to.
  stop.PosX += DrawSpread(battle, cfg.randOffsetX);
  stop.PosZ += DrawSpread(battle, cfg.randOffsetZ);
}

// Sets how long a creature stands still on entry and where it stops.
void InitEntry(BattleObj& battle, const MainlandLinePosCfg& cfg, BattleHero& hero) {
  const HeroInfo& info = *hero.heroInfo;
  const bool onSideA = hero.initSide == BattleSide::SideA;
  const int32_t pause = GetRandTimeNoMoveTimeByLinePos(battle, hero.initSide, info.LineupPos);
  // Side B's pause starts after its enterStopTime: with a stop time of 1000 and a pause of 200 it
  // holds until 1200, where side A has just the 200.
  AIHeroMoveSvc::SetForceNoMoveTime(hero, onSideA ? pause : hero.enterStopTime + pause);

  const auto slot = BattleLinePosSvc::GetLinePos(battle, hero.initSide, info.LineupPos);
  // Without a configured place for this line-up position, the position in the hero's own record is
  // used.
  LinePos stop = slot.value_or(LinePos{info.PosX, info.PosZ});
  // The sides shift in opposite directions along Z. With a distance of 3, side A goes from -5 to
  // -2 and side B from 5 to 2.
  stop.PosZ += onSideA ? cfg.enterMapStopDistanceA : -cfg.enterMapStopDistanceB;
  // A side B creature placed by its own record keeps that exact spot, apart from the shift above,
  // and makes no draws.
  if (onSideA || slot) Scatter(battle, cfg, hero, stop);
  hero.enterMapStopPos = Vec3Ref(stop.IntFloatToFixedPos());
}

HeroInfo ToHeroInfo(const HangupBattleHeroOne& hero) {
  return {.Dbhero = {.SerialNum = hero.SerialNum,
                     .DescId = hero.DescId,
                     .Level = hero.Level,
                     .Star = hero.Star,
                     .PotentialSkinSign = hero.potentialSkinSign,
                     .SupportHero = hero.supportHero},
          .LineupPos = hero.LinePos,
          .SkinDescId = hero.SkinDescId};
}

}  // namespace

void InitBattle(BattleObj& battle) {
  BATTLE_TRACE(battle, "BattleInitSvc.InitBattle battle {0} mainland {1}", battle.BattleId(), battle.MainlandId());
  // FinishSetUp and other steps read the stage description without a check, so a battle without
  // one goes no further.
  if (!battle.mainlandDesc) {
    BattleLogExtension::Error(battle, "BattleInitSvc.InitBattle mainland {0} no MainlandDesc", battle.MainlandId());
    return;
  }

  // Comes first so that the script's data exists by the time its OnBattleInit hook runs.
  InitMainlandScript(battle);
  UpdateAllSideMilitaryAllInfo(battle);
  UpdateAllSideTreasureGemPropAtEnd(battle);

  InitCommander(battle);
  InitHero(battle);
  InitMonster(battle);
  // Follows the creation of the heroes, since side A's cards are made from the hero lists.
  if (battle.combatType == MainlandCombatType::TowerDefense) BattleTDSvc::InitTowerDefence(battle);

  InitDungeonInfo(battle);
  InitRandomNoMoveTime(battle);
  InitMainlandExt(battle);
  MainlandScriptSvc::OnBattleInit(battle);
  // Runs after the carry-over and the script's hook, so a creature that either of them leaves at 0
  // hit points is caught too.
  InitCheckHP(battle);

  BattleIOSvc::OnBattleInit(battle);
  BattleRelic::InitDungeonRelic(battle);
  BattleSpecialStatisticsSvc::OnBattleInit(battle);
  // Waits until the script and the relics have had their turn.
  AnnounceOpeningCreatures(battle);
  FinishSetUp(battle);
}

void InitMainlandScript(BattleObj& battle) {
  if (!battle.mainlandScript || !battle.mainlandScript->_CreateScriptData) return;
  battle.mainlandScriptData = battle.mainlandScript->_CreateScriptData();
}

void UpdateAllSideMilitaryAllInfo(BattleObj& battle) {
  BattleInfoAll& record = *battle.initBattleData;
  HeroMilitaryContinuePart::UpdateSideMilitaryAllInfo(record.HerosA, record.MilitaryAllA);
  HeroMilitaryContinuePart::UpdateSideMilitaryAllInfo(record.HerosB, record.MilitaryAllB);
}

// Fills each side's treasure record from its treasures and then from its military record, with the
// bonus mode for battles against players or against the stage.
void UpdateAllSideTreasureGemPropAtEnd(BattleObj& battle) {
  BattleInfoAll& record = *battle.initBattleData;
  const auto mode = battle.isPVP() ? kPvpBonuses : kPveBonuses;
  HeroTreasurePart::FillTreasureInfo(record.TreasureInfoA, mode);
  HeroTreasurePart::FillTreasureInfo(record.TreasureInfoB, mode);
  HeroMilitaryContinuePart::FillmilitaryInfo(record.TreasureInfoA, record.MilitaryAllA, mode);
  HeroMilitaryContinuePart::FillmilitaryInfo(record.TreasureInfoB, record.MilitaryAllB, mode);
  // Takes both sides at once, so it has to follow the fills of both.
  HeroTreasurePart::UpdateAllSideAddPropEnd(record.TreasureInfoA.GemPropAtEnd, record.TreasureInfoB.GemPropAtEnd);
}

void InitRandomNoMoveTime(BattleObj& battle) {
  if (battle.combatType != MainlandCombatType::Normal) return;
  BATTLE_TRACE(battle, "BattleInitSvc.InitRandomNoMoveTime mainland {0}", battle.MainlandId());

  const MainlandLinePosCfg& cfg = BattleLinePosSvc::GetMainlandLinePosCfg(battle);
  // Side A goes first; the order decides which creature gets which random draw.
  for (const auto hero : battle.herosA) InitEntry(battle, cfg, *hero);
  for (const auto hero : battle.herosB) InitEntry(battle, cfg, *hero);
}

// Neither the side nor the line position counts: the pause is 200 ms in every stage but the
// prologue, which has none.
int32_t GetRandTimeNoMoveTimeByLinePos(const BattleObj& battle, int32_t /*side*/, int32_t /*linePos*/) {
  return battle.MainlandId() == PrologueStageId ? 0 : kEntryPauseMs;
}

void InitMainlandExt(BattleObj& battle) {
  if (!battle.mainlandDesc) return;
  const MainlandDesc& stage = *battle.mainlandDesc;
  TypeIDValue32 condition = battle.initBattleData->AbTestMainlandWinCondition;
  // A condition in the battle's record replaces the stage's own; type 0 there means that none was
  // given.
  if (condition.Type == 0) condition = {stage.passConditionType, stage.passConditionParam, stage.passConditionParam2};
  if (condition.Type != kWinAtHpFloor) return;

  for (const auto hero : battle.creatures) {
    if (hero->DescId != condition.Id) continue;
    // The value is a per mille share of the creature's initial maximum: 300 of 50000 gives a floor
    // of 15000. Every creature with the matching description id gets a floor from its own maximum.
    hero->minHpWin = condition.Value * BattleHeroExt::GetInitHpMax(*hero) / PerMille;
    BATTLE_TRACE(battle, "BattleInitSvc.InitMainlandExt hero {0}-{1} minHpWin {2}", hero->objId, hero->DescId,
                 hero->minHpWin);
  }
}

void InitCheckHP(BattleObj& battle) {
  for (const auto hero : battle.creatures) {
    if (BattleHeroExt::GetHp(*hero) != 0) continue;
    BattleLogExtension::Error(battle, "BattleInitSvc.InitCheckHP hp is zero hero:{0} desc:{1}", hero->objId,
                              hero->DescId);
    // The two maxima are set along with the current value, so the creature ends up with 1 of 1.
    for (const auto id : {CSPropIDType::InitHpMax, CSPropIDType::HpMax, CSPropIDType::Hp}) {
      hero->prop.SetValue(id, 1, false);
    }
  }
}

void InitHurtTime(BattleObj& battle) {
  for (const auto hero : battle.creatures) InitHeroHurtTime(battle, *hero);
}

void InitHeroHurtTime(BattleObj& battle, BattleHero& hero) {
  if (!battle.initCompleted || hero.heroType == HeroType::MagicField) return;

  Ptr<BattleHero> nearest;
  int64_t nearestDistance = 0;
  for (const auto enemy : BattleHeroSvc::GetAliveEnemy(battle, hero)) {
    const int64_t distance = BattleMapSvc::GetDistanceSqr(hero, *enemy);
    // The first enemy is taken whatever its distance, and a later one must be strictly nearer, so
    // a tie goes to the earlier in the list. Squared distances order the enemies just as real ones
    // would.
    if (nearest && distance >= nearestDistance) continue;
    nearest = enemy;
    nearestDistance = distance;
  }
  // Without a living enemy nothing is entered.
  if (nearest) BattleHeroSvc::RecordNewHurtTime(battle, *nearest, hero);
}

std::optional<BattleInfoAll> GetHangupBattleInfoAll(const HangupBattleInfo& info) {
  const auto stage = MainlandDescMgr::Instance().GetConfig(info.mainlandId);
  if (!stage || MainlandType{stage->mainlandType} != MainlandType::Hangup) {
    TraceLog::Error("BattleInitSvc.GetHangupBattleInfoAll error {0}", info.mainlandId);
    return std::nullopt;
  }

  // The seed is a constant, so the same input gives the same record. Only side A's heroes are
  // filled in; side B's list stays empty.
  BattleInfoAll record{.Type = CSBattleType::Mainland,
                       .MainlandId = info.mainlandId,
                       .RandomSeed = kHangupSeed,
                       .MainlandProgress = info.mainlandProgress};
  for (const HangupBattleHeroOne& hero : info.lineHeroList) record.HerosA.List.push_back(ToHeroInfo(hero));
  return record;
}

}  // namespace Brask::BattleInitSvc
