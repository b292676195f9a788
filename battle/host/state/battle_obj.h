// The whole state of one battle.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "battle/buff/state/battle_spaces.h"
#include "battle/fwd.h"
#include "battle/host/state/battle_const.h"
#include "battle/host/state/battle_records.h"
#include "battle/host/state/host_enums.h"
#include "core/containers/slot_map.h"
#include "core/math/il_math.h"
#include "core/random/srandom.h"

namespace Brask {

struct BattleBriefStatistics;
struct BattleHonorInfo;
struct BattleMainlandScore;
struct BattleStatistics;
struct CSBattleJsonInput;

class TableLease;
struct BattleParamDesc;
struct DungeonRelicEffectDesc;
struct MainlandDesc;
struct MainlandLineposDesc;
struct MainlandPropRuleDesc;

// Built by the runner from a set-up record, filled by the set-up and stepped by the logic frame, all on the logic
// thread. It owns every creature, dead or alive, until it is destroyed. Times are milliseconds.
struct BattleObj {
  static constexpr int32_t battleVersion = 23080811;

  // Takes the record for itself, because the set-up rewrites slots, positions and levels in it. Throws when the
  // battle parameters or the record's campaign row are missing.
  explicit BattleObj(BattleInfoAll record);
  ~BattleObj();
  BattleObj(const BattleObj&) = delete;
  BattleObj& operator=(const BattleObj&) = delete;

  // A creature with the defaults, in no list until `BattleControl::HeroEnterMap` files it.
  BattleHero& NewHero();

  int32_t GenCastSpellSeq() { return ++castSpellSeq; }
  uint64_t BattleId() const;
  int32_t MainlandId() const;
  int64_t LogUid() const;
  bool isPVP() const;

  // Makes `next` the `customParam1` of `cast`. The trigger of `next` leads back to `cast`, so the battle watches
  // the pair and lets it go once nothing else holds `cast`.
  void ChainCast(SpellCastParam& cast, SpellCastParam& next);

  // Set by the runner.
  Ptr<BattleRunnerState> _scriptBattle;
  Ptr<GameApp> _game;
  bool _skipBattle = false;
  bool _testHeroOnly = false;
  bool _isReplay = false;
  MainlandCombatType combatType = MainlandCombatType::Normal;
  int32_t createdTime = 0;  // Application time in seconds.
  int32_t mainlandLineposDescId = 0;
  bool enableTeamAddProp = false;
  std::string gridMapName;
  Shared<ILMath::Quadrilateral> polygonVertex;  // The battle area, in thousandths of a map unit.

  // The record and the rows that the battle was built from.
  Shared<BattleInfoAll> initBattleData;
  std::vector<Shared<HeroInfo>> summonedHeroInfos;  // Of the heroes that effects add to those of the record.
  Ptr<const BattleHonorInfo> honorInfoA;
  Ptr<const BattleHonorInfo> honorInfoB;
  Ptr<const BattleParamDesc> battleParam;
  Ptr<const MainlandDesc> mainlandDesc;
  Ptr<const MainlandPropRuleDesc> propRuleDesc;              // May be none.
  Ptr<const MainlandLineposDesc> lineposDesc;                // May be none.
  std::vector<Ptr<const DungeonRelicEffectDesc>> relicList;  // Only the relics that listen to events.
  int32_t GemBuff = 2500;                                    // Given to summons touched by treasure gems.
  int32_t breakpointTime = 0;                                // Frames between breakpoint outputs.
  int64_t logicTimeOneFrame1000 = BattleConst::LogicFrameMs * 1000;

  int32_t randomSeed = 0;
  SRandom Random;  // The only source of chance.

  // Progress.
  bool initCompleted = false;
  bool initError = false;
  bool needDestroy = false;  // Finished, skipped or failed.
  BattleResultType finishType = BattleResultType::None;
  bool effectWin = false;
  int32_t _showFrame = 0;                                      // Stands still while a super spell freezes the others.
  int32_t _playerHeroCastSuperSpellFreezeOtherResumeTime = 0;  // Logic time; 0 is no freeze.
  int32_t castSpellSeq = 0;
  int32_t maxStage = 1;
  int32_t nowStage = 1;
  int32_t finishStage = 0;
  int32_t sceneStage = 1;

  // Creatures, each list in order of entry. Commanders and aid heroes are in none of the first three.
  HeroList creatures;
  SlotMap<uint32_t, Ptr<BattleHero>> creaturesMap;  // `creatures` by object id.
  HeroList allCreatures;                            // Never shrinks.
  HeroList herosA;                                  // By `initSide`, without commanders and magic fields.
  HeroList herosB;
  HeroList pubEnemy;
  HeroList magicFields;
  HeroList commanderList;
  HeroList aidHeroList;
  HeroList heroACardList;
  HeroList deadHeros;         // Dead, and waiting for the frame's death passes.
  HeroList RevivingHeroList;  // Newest first.
  SlotSet<uint32_t> DuelHero;
  std::vector<uint32_t> autoFightHeroes;
  int32_t topLevelA = 0;

  // Stands in for the caster of damage over time, loaded from the buff's snapshot. On no map and in no list.
  Ptr<BattleHero> dmgCalcNpc;

  // Target selection.
  HeroList filterProbes;             // Positions tried by the direction filter; object id 0 and no map actor.
  bool testingCastTargets = false;   // The test-cast filter is running.
  std::vector<HeroList> spareLists;  // Empty lists that keep their storage for `ScratchList`.

  // Sides.
  std::map<int32_t, SideInfo> sideDataMap;
  std::array<int32_t, 2> CommanderEnergy{};                       // By side - 1.
  SlotMap<int32_t, SlotMap<int32_t, int32_t>> sideGlobalSignMap;  // Side, sign id, count.
  bool bGlobalSignChange = false;

  // Buffs that reach beyond their owner.
  int32_t _stackOverFlowCallCounter = 0;  // Depth of nested buff events.
  int32_t buffActivationDepth = 0;        // Depth of nested activations; unlike the above, never reset.
  int32_t stealConversionDepth = 0;       // Depth of life steals that are being dealt as damage.
  bool buffChainRanAway = false;          // That depth reached its limit, and has not yet returned to 0.
  std::map<BuffEffectEvent, SlotSet<Ptr<BattleHero>>> listenEvent;
  std::vector<Shared<SoulChainData>> soulChains;
  std::vector<Shared<BuffLinkData>> buffLinkDatas;
  bool needUpdateLinkData = false;
  Shared<SpellCastParam> parasitismCastParam;  // Of the latest activation of any parasitism buff.

  // The ground.
  BossSpace booSpace;
  SlotMap<int32_t, Shared<SpecialSpaceData>> specialSpaceMap;  // By buff id.
  SlotMap<int32_t, Shared<SpecialLineData>> specialLineMap;    // By buff id.
  std::vector<DeadArea> deadAreas;

  // Waves and the campaign script.
  std::vector<Shared<MonsterGroupInfo>> monsterGroupInfos;  // The next group to enter is the last.
  int32_t monsterGroupCheckTime = 0;
  Shared<TDData> tdData;  // None outside tower defence.
  MainlandScriptID mainlandScriptId = MainlandScriptID::None;
  Ptr<const ScriptMainlandBase> mainlandScript;
  std::unique_ptr<IScriptData> mainlandScriptData;

  // What the battle reports. The three records always exist.
  Shared<BattleStatistics> battleStats;
  Shared<BattleBriefStatistics> briefStatistics;
  Shared<BattleMainlandScore> battleMainlandScore;
  std::map<uint32_t, Shared<OneFightInfo>> heroStatsMap;
  std::vector<CSBattleJsonInput> battleInput;  // Limited in length; goes to the server's check.
  std::vector<CSBattleJsonInput> battleFullInput;

 private:
  void BindRows();

  std::unique_ptr<TableLease> tableLease_;
  std::vector<std::unique_ptr<BattleHero>> ownedHeroes_;
  std::vector<Shared<SpellCastParam>> chainedCasts_;
};

}  // namespace Brask
