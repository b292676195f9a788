#include "battle/host/state/battle_obj.h"

#include "battle/buff/state/battle_buff.h"
#include "battle/damage/state/bullet.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/replay_inputs.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/script/script_mgr.h"
#include "battle/host/state/battle_switches.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/battle_param_desc.h"
#include "config/table/table_lease.h"
#include "config/world/mainland_desc.h"
#include "config/world/mainland_linepos_desc.h"
#include "config/world/mainland_rule_desc.h"

namespace Brask {
namespace {

BattleHero& MakeDmgCalcNpc(BattleObj& battle) {
  BattleHero& npc = battle.NewHero();
  npc.objId = CommDefine::DmgCalcNpcObjID;
  npc.DescId = static_cast<int32_t>(CommDefine::DmgCalcNpcObjID);
  npc.NewHeroInfo().Dbhero.DescId = npc.DescId;
  return npc;
}

// Purged buffs and destroyed bullets have broken theirs already.
void BreakCycles(BattleHero& hero) {
  for (const auto& buff : hero.buffList) buff->BreakCycles();
  for (const auto& bullet : hero.spellCastingInst._bulletList) bullet->BreakCycles();
}

}  // namespace

// Members are initialised in the order of their declaration, so `initBattleData` must stay
// declared ahead of the honour pointers, `breakpointTime` and `randomSeed`, which read it, and
// `randomSeed` ahead of `Random`.
BattleObj::BattleObj(BattleInfoAll record)
    : initBattleData(MakeShared<BattleInfoAll>(std::move(record))),
      honorInfoA(&initBattleData->HonorInfoA),
      honorInfoB(&initBattleData->HonorInfoB),
      breakpointTime(initBattleData->BreakpointTime),
      randomSeed(initBattleData->RandomSeed),
      Random(randomSeed),
      battleStats(MakeShared<BattleStatistics>()),
      briefStatistics(MakeShared<BattleBriefStatistics>()),
      battleMainlandScore(MakeShared<BattleMainlandScore>()),
      tableLease_(std::make_unique<TableLease>()) {
  dmgCalcNpc = &MakeDmgCalcNpc(*this);
  BindRows();
  sideDataMap.try_emplace(BattleSide::SideA);
  sideDataMap.try_emplace(BattleSide::SideB);

  battleStats->IsGMCommand = initBattleData->IsGMCommand;
  battleStats->BattleVersion = battleParam->version;
  battleStats->StaticBattleVersion = battleVersion;
}

BattleObj::~BattleObj() {
  // Cleared only if it still names this battle; a newer battle may already have taken its place.
  if (BattleSwitches::_battleForClientModeOnly == this) BattleSwitches::_battleForClientModeOnly = nullptr;
  for (const auto& hero : ownedHeroes_) BreakCycles(*hero);
  for (const auto& cast : chainedCasts_) cast->customParam1 = nullptr;
}

void BattleObj::BindRows() {
  const BattleInfoAll& record = *initBattleData;
  battleParam = &BattleParamDescMgr::Instance().FirstRow();
  mainlandDesc = &MainlandDescMgr::Instance().Require(record.MainlandId);
  propRuleDesc = MainlandPropRuleDescMgr::Instance().GetConfig(mainlandDesc->propRuleId);

  const int32_t dungeonScriptId = record.DungeonInfo.BattleScriptDungeon;
  // A script id above 0 in the record wins over the campaign row: 4 selects Dungeon, while 0 falls
  // back to the row's `scriptId`.
  mainlandScriptId = MainlandScriptID{dungeonScriptId > 0 ? dungeonScriptId : mainlandDesc->scriptId};
  mainlandScript = ScriptMgr::Instance().GetMainlandScript(mainlandScriptId);

  const int32_t linePosId = record.AbTestLinePosId != 0 ? record.AbTestLinePosId : mainlandDesc->linePosId;
  lineposDesc = MainlandLineposDescMgr::Instance().GetConfig(linePosId);
}

// Each creature has its own allocation, so references to it stay valid when the vector grows.
BattleHero& BattleObj::NewHero() { return *ownedHeroes_.emplace_back(std::make_unique<BattleHero>(*this)); }

uint64_t BattleObj::BattleId() const { return initBattleData->BattleId; }

int32_t BattleObj::MainlandId() const { return initBattleData->MainlandId; }

int64_t BattleObj::LogUid() const { return initBattleData->RoleA.RoleBase.Uid; }

bool BattleObj::isPVP() const { return initBattleData->Type == CSBattleType::Arena; }

void BattleObj::ChainCast(SpellCastParam& cast, SpellCastParam& next) {
  // Held only by this list and by the first trigger of its own chain, a cast can never run again.
  constexpr long kOwnHolders = 2;
  std::erase_if(chainedCasts_, [&](const Shared<SpellCastParam>& chained) {
    // `cast` is spared because it is about to get a new link. A count of 3 means that somebody
    // else still holds the cast, so it stays.
    if (chained == &cast || chained.shared().use_count() > kOwnHolders) return false;
    chained->customParam1 = nullptr;
    return true;
  });

  // A cast that already has a link was listed when it got it; listing it again would add a holder
  // and keep its count above the limit.
  if (!cast.customParam1) chainedCasts_.push_back(Share(cast));
  cast.customParam1 = Share(next);
}

}  // namespace Brask
