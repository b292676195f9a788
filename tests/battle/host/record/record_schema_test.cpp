// The form of every record as its peers read it: members in wire-tag order, each with its type, and "opt" where the
// member may be absent, which is written differently from empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/base/format.h"
#include "core/record/record_type.h"
#include "tests/battle/host/record/all_records.h"

namespace Brask {
namespace {

// One row of the expected form, written out by hand so that a change to a record's field list
// shows up as a mismatch instead of being taken over silently. Rows are looked up by record name,
// so their order in the table is free. Each record has exactly one row: a second row for the same
// record no longer finds it and ends the test. Both views point at string literals, which live as
// long as the program, so the table can be constexpr and owns nothing.
struct Schema {
  // Must be spelled exactly as the record is in BRASK_BATTLE_RECORDS, upper and lower case
  // included, because the name it is compared with is made from that token. "HeroLeaveOutPut" and
  // "AddSpellOutPut" are therefore written with their capital P.
  std::string_view record;
  // Compared as a whole with the text from MembersOf, so spaces, case and separators count, and
  // there is no "; " after the last member. A record without members has an empty text, as
  // GetBattleFullOpInput does. Long texts are adjacent literals that the language joins, which is
  // why each part but the last ends in a space. Only the order of the tags is written down, not
  // their numbers.
  std::string_view members;  // "name type; name type; ...", in tag order.
};

// clang-format off
constexpr Schema kSchemas[] = {
    {"BattleInfoAll",
     "Type CSBattleType; BattleId uint64; MainlandId int32; MainlandLevel int32; RoleA BattleRoleInfo; "
     "RoleB BattleRoleInfo; HerosA BattleSideInfo; HerosB BattleSideInfo; "
     "DungeonInfo BattleDungeonInfo; IsGMCommand int32; RandomSeed int32; LayerId int32; "
     "FirstDescID int32; DampingInfo list of IDValue32; BuffIdsA list of int32; BuffIdsB list of int32; "
     "IsTest int32; PaintedEggId int32; TreasureInfoA TreasureInfo; TreasureInfoB TreasureInfo; "
     "BattleVersion int64; UidIsGm int32; CommanderInfoA CommanderInfo; CommanderInfoB CommanderInfo; "
     "MainlandScene int32; EnterTime int64; BossUseRewardTimes int32; ProvingGroundBlessLevel int32; "
     "MainlandProgress int32; CanSkipBattle int32; AbTestFlag int32; BuffLayer list of int32; "
     "CurBossHP int64; ProfessionTreeInfoA ProfessionTreeInfo; ProfessionTreeInfoB ProfessionTreeInfo; "
     "HuntInfo BattleHuntInfo; BreakpointTime int32; AbTestMainlandSpawn int32; AbTestLinePosId int32; "
     "AbTestInitEngine int32; AbTestBuffAddSign int32; AbTestBuffAdds list of int32; "
     "HonorInfoA BattleHonorInfo; HonorInfoB BattleHonorInfo; AbTestMainlandAlwaysWin int32; "
     "AbTestMainlandWinCondition TypeIDValue32; InitHerosAddPropA list of IDValue32; "
     "InitHerosAddPropB list of IDValue32; OftenScoreAdd int32; InitHerosAddSpellA list of IDValue32; "
     "InitHerosAddSpellB list of IDValue32; MonsterDynLevel int32; BuffIdsLayerA list of int32; "
     "BuffIdsLayerB list of int32; CommanderTreeInfoA CommanderTree; CommanderTreeInfoB CommanderTree; "
     "UseItems list of IDValue32; WakeupAllA DBWakeUpForAllInfo; WakeupAllB DBWakeUpForAllInfo; "
     "CrisisContractScoreAdd int32; ArenaInfo BattleInfoArena; MilitaryAllA DBMilitaryUpForAllInfo; "
     "MilitaryAllB DBMilitaryUpForAllInfo"},
    {"BattleRoleInfo",
     "RoleBase DBRoleBase; GameServerId uint32; IconFrameId int32; RealmId int32"},
    {"DBRoleBase",
     "Uid int64; Nick opt string; Gender int32; Icon opt string; Exp int32; Level int32; "
     "VipLevel int32; Chip int64; Diamond int64; LastLoginTime int64; CreateTime int64; "
     "OnlineTime int64; VipExp int32; Lang opt string; HeroExpPool int32; RoleCreateComplete int32; "
     "Power int64; UnionId int64; ShowRealmId int32"},
    {"BattleSideInfo",
     "List list of HeroInfo; LineupPosMode int32; AssistList list of HeroInfo"},
    {"HeroInfo",
     "Dbhero DBHero; Equipment list of DBEquipment; LineupPos int32; PosX int32; PosZ int32; "
     "Param int64; Artifact BattleArtifact; SignPos int32; SkinDescId int32; Wave int32"},
    {"DBHero",
     "SerialNum int32; DescId int32; Level int32; Star int32; Exp int32; HeroTalent int32; "
     "TalentSteps int32; IsJoinBattle int32; Equipment list of IDValue32; EquipmentSuit list of int32; "
     "HeroPower int64; RaceIconLevel int32; WeaponId int32; WeaponLevel int32; PowerChangeSeq int32; "
     "ArtifactSerialNum int32; TempWeaponLevel int32; StarTalentByteArray list of int32; "
     "SuperEvolve int32; SuperEvolveLevel int32; InfoShowCount int32; IsTop int32; "
     "Equipment1 list of IDValue32; EquipmentSuit1 list of int32; Equipment2 list of IDValue32; "
     "EquipmentSuit2 list of int32; EquipmentIndex int32; EquipmentBlackSuit list of int32; "
     "EquipmentBlackSuit1 list of int32; EquipmentBlackSuit2 list of int32; WakeUpLevel int32; "
     "SssPlusSign int32; PotentialByteArray list of int32; SwithAwakeSpell int32; SssPlusTime int64; "
     "PotentialSkinSign int32; SwithAwakeEngineType int32; SupportHero int32; AwakeSubrace int32; "
     "MilitaryUpLevel int32; ContinueSign int32; ContinueByteArray list of int32; ContinueSpell int32"},
    {"DBEquipment",
     "SerialNum int32; DescId int32; Level int32; Exp int32; OwnerHero int32; "
     "MainPropIndex list of int32; RandPropIndex list of int32; State int32; HeroEquipIndex int32; "
     "EquipPropStat int32"},
    {"BattleArtifact",
     "ArtifactDescId int32; ArtifactLevel int32"},
    {"IDValue32",
     "Id int32; Value int32"},
    {"TypeIDValue32",
     "Type int32; Id int32; Value int32"},
    {"BattleDungeonInfo",
     "Employees list of BattleEmployee; DungeonHeroInfo list of DungeonHeroOne; "
     "Relics list of RelicInfo; PropId list of int32; Diffculty int32; DungeonEventId int32; "
     "EnemyInfo DungeonEnemyInfo; EnemyRelics list of RelicInfo; ChessEventId int32; "
     "CampaignMapId int32; BattleSignCount int32; BattleScriptDungeon int32; HeroAddSide int32; "
     "HeroAddDescId int32; HeroAddLinePos int32; TimeLimit int32; SpecialHeroHp int32"},
    {"BattleEmployee",
     "SerialNum int32; LineupPos int32; DescId int32; FeatureId int32; TalentCode int32; Id int32; "
     "PropId int32"},
    {"DungeonHeroOne",
     "SerialNum int64; Type int32; Hp int32; Energy int32; MaxHpSubRate int32; DescId int32"},
    {"RelicInfo",
     "RelicId int32; RelicLevel int32; RelicClass int32; RelicWinNum int32; OwnerHero int32"},
    {"DungeonEnemyInfo",
     "EventId int32; Enemys list of DungeonEnemyOne; RoomId int32; AllHp int64; AllInitHp int64; "
     "LastAllHp int64"},
    {"DungeonEnemyOne",
     "LineupPos int32; Hp int64; Energy int64; HpInHundred int64"},
    {"TreasureInfo",
     "PropData TreasurePropData; LineupTreasure TreasureLineUpData; "
     "GemPropAtEnd TreasureGemPropAtEndInfo"},
    {"TreasurePropData",
     "PropList list of IDValue32; TreasureEvolution list of DBTreasureSlot"},
    {"DBTreasureSlot",
     "Id int32; Star int32; Level int32; SkillLevel int32; EvolutionLv int32; GemId list of int32"},
    {"TreasureLineUpData",
     "TreasureList list of DBTreasureSlot"},
    {"TreasureGemPropAtEndInfo",
     "SpecialBuff list of TreasureGemPropAtEndOne; BuffIds list of int32"},
    {"TreasureGemPropAtEndOne",
     "PropId int32; AddForSelf IDValue32; DecForEnemy IDValue32; AddForSelfSummon IDValue32; "
     "DecForEnemySummon IDValue32"},
    {"CommanderInfo",
     "Commander DBCommander"},
    {"DBCommander",
     "SerialNum int32; DescId int32; Level int32; Exp int32; Slots list of int32; IsLock int32; "
     "StarLv int32; RefineTimes int32; RefineSlots list of int32"},
    {"ProfessionTreeInfo",
     "ProfessionTreeList list of ProfessionTreeNode"},
    {"ProfessionTreeNode",
     "NodeId int32; Level int32"},
    {"BattleHuntInfo",
     "LoopIndex int32; RoundId int32; MaxBossDamage int64"},
    {"BattleHonorInfo",
     "HonorWallIds list of int32; HonorWallLevel int32"},
    {"CommanderTree",
     "CommanderId int32; Active int32; NodeList list of CommanderTreeNode"},
    {"CommanderTreeNode",
     "NodeId int32; Level int32"},
    {"DBWakeUpForAllInfo",
     "WakeupForAll list of DBWakeUpForAllOne"},
    {"DBWakeUpForAllOne",
     "SerialNum int32; DescId int32; IsActive int32; Wakeup list of int32"},
    {"BattleInfoArena",
     "SeasonNum int32; Day int32; Type ArenaType"},
    {"DBMilitaryUpForAllInfo",
     "MilitaryForAll list of DBMilitaryUpForAllOne"},
    {"DBMilitaryUpForAllOne",
     "SerialNum int32; DescId int32; IsActive int32; Military list of int32; AstorHero list of int32"},
    {"SetAutoFightInput",
     "bAuto bool; autoHeroList list of uint32"},
    {"HeroCastSpellInput",
     "casterId uint32; spellId int32; spellLv int32; target CastSpellTarget"},
    {"CastSpellTarget",
     "heroId uint32; posX int32; posZ int32"},
    {"HeroCastSpellSelectTestInput",
     "casterId uint32; spellId int32; spellLv int32; target CastSpellTarget"},
    {"ResumePauseBattleInput",
     "casterId uint32; pauseFrame int32"},
    {"GmCmdInput",
     "cmdstr opt string"},
    {"TDHeroOutInput",
     "heroObjId int32; posX int32; posZ int32; checkOnly int32"},
    {"GetHeroPropInput",
     "heroId uint32; propId list of int32"},
    {"CancelCastSpellInput",
     "casterObjId uint32"},
    {"AddSpellInput",
     "objId int32; spellId int32; level int32"},
    {"EndingMovieFinishInput", ""},
    {"GetBattleFullOpInput", ""},
    {"CSBattleJsonInput",
     "Frame int32; Type int32; Params list of int32"},
    {"BattleInitOutput",
     "battleId uint64"},
    {"HeroEnterOutput",
     "heros list of EnterHeroInfo"},
    {"EnterHeroInfo",
     "serialNum int32; objId uint32; descId int32; level int32; star int32; name opt string; "
     "heroType int32; side int32; hp int64; maxHp int64; energy int64; maxEnergy int64; posX int32; "
     "posZ int32; facing int32; creatorObjId uint32; radius int32; linePos int32; enterType int32; "
     "skinDescId int32; wave int32; energyType int32; anger int64; maxAnger int64; "
     "potentialSkinSign int32; SupportHero int32; militarySpellCount int32"},
    {"HeroLeaveOutPut",
     "Reason int32; heros list of LeaveHeroInfo"},
    {"LeaveHeroInfo",
     "objId uint32; descId int32; side int32"},
    {"HeroDieOutput",
     "heroObjId uint32; heroDescID int32; killMonCount int32; canRevive int32; dieReason HeroDieReason"},
    {"CommanderEnterOutput",
     "objId uint32; descId int32; side int32"},
    {"HurtDataOne",
     "type int32; casterId uint32; targetId uint32; attackId uint32; hitIdx int32; effectPosX int32; "
     "effectPosZ int32; spellId int32; spellLv int32; hurtSeq int32; chgHp int64; newHp int64; "
     "maxHp int64; initMaxhp int64; grepHp int64; chgShield int64; newShield int64; hurtType int32; "
     "isCrit int32; specialState int32; damage int64; damageType int32; lostHpType int32; "
     "isBlock int32; blockSubRate int32; overflowHeal int64; isDot int32; statDmg int64; "
     "dmgTipDype int32; castSpellSeq int32; isImmuneInvalid int32; effectShow int32; isBackHit bool; "
     "hurtIsSoulLink bool; beSpecialImmune bool; srcCategoryParam int32"},
    {"SynHeroHpOutput",
     "heroObjId uint32; newHp int64; maxHp int64; initMaxhp int64"},
    {"HeroEnergyChangeOutput",
     "heroObjId uint32; energyChg int64; oldEnergy int64; newEnergy int64; maxEnergy int64; "
     "showChg int64; reason int32; energyType int32"},
    {"RageChangeOutput",
     "heroObjId uint32; rageType int32; rageChg int64; oldRage int64; newRage int64; maxRage int64"},
    {"CommanderEnergyOutput",
     "reason int32; nowValue int32; maxValue int32"},
    {"DissolveHealOutput",
     "objId uint32; spellId int32; chgValue int64; nowValue int64; maxValue int64"},
    {"AddStateOutput",
     "heroObjId uint32; stateId int32"},
    {"RemoveStateOutput",
     "heroObjId uint32; stateId int32"},
    {"HeroStartMoveOutput",
     "heroObjId uint32; targetPosX int32; targetPosZ int32"},
    {"HeroStopMoveOutput",
     "heroObjId uint32"},
    {"ActorPosSync",
     "logicFrame int32; logicTimeMs int32; actorPosList list of OneActorPos"},
    {"OneActorPos",
     "actorObjId uint32; posX int32; posZ int32; facing int32; moveSpeed int32; action int32; "
     "actionParam int32; updateSpeedModifyRate int32; canCastManualSpell int32; posY int32"},
    {"HeroPropChangeOutput",
     "objId uint32; changeList list of PropChangeType"},
    {"PropChangeType",
     "isRise bool; tipType int32"},
    {"HeroHideStateOutput",
     "objId uint32; hideState int32"},
    {"StopHeroOutput",
     "objId uint32; stopState int32"},
    {"HeroPropIconOutput",
     "objId uint32; iconList list of int32"},
    {"HeroPropStateOutput",
     "heroObjId uint32; propId int32; value int64"},
    {"FightSideChangeOutput",
     "ObjectId uint32; FightSide int32"},
    {"GlobalSignOutput",
     "signs list of IDValue32"},
    {"SubDelayEnterTimeOutput",
     "subTime int32"},
    {"BattleStageEndOutput",
     "nowStage int32; maxStage int32"},
    {"StageInitFinishOutput",
     "nowStage int32; maxStage int32"},
    {"SceneStageChangeOutput",
     "stage int32"},
    {"BattleTipNotifyOutput",
     "type int32"},
    {"CommonManualHeroOutput",
     "objIdList list of uint32"},
    {"SetAutoFightOutput",
     "bAuto bool; autoHeroList list of uint32"},
    {"SuperSpellFreezeOtherResumeOutput",
     "dummy int32"},
    {"SuperSpellTimeFreezeOutput",
     "heroObjId uint32; spellId int32"},
    {"SuperSpellTimeResumeOutput",
     "heroObjId uint32; spellId int32"},
    {"TDWaveStartOutput",
     "waveIndex int32"},
    {"TDWaveEndOutput",
     "waveIndex int32; waitTime int32; rewardList list of int32"},
    {"TDHeroCardInfo",
     "cardList list of TDHeroCardOne"},
    {"TDHeroCardOne",
     "objId uint32; descId int32; hp int64; hpMax int64; cost int32"},
    {"GetHeroPropOutput",
     "heroId uint32; level int32; propList list of IDValue64IL"},
    {"IDValue64IL",
     "id int64; value int64"},
    {"GetPlayerBattleHerosOutput",
     "heros list of int32"},
    {"ILRuntimeInitFinishOutput",
     "useTimeMs int32"},
    {"HeroDebugInfoOutput",
     "heroList list of HeroDebugInfoOne"},
    {"HeroDebugInfoOne",
     "heroObjId uint32; descId int32; posX int32; posZ int32; currentHp int64; maxHp int64; side int32; "
     "energy int64; level int32; shieldValue int64; anger int64; atk int64; phyDef int64; "
     "magicDef int64; loseHpMax int64; spellInfo list of HeroSpellDebugInfo; "
     "buffs list of HeroBuffDebugInfo; signs list of HeroSignDebugInfo; "
     "props list of HeroPropDebugInfo"},
    {"HeroSpellDebugInfo",
     "spellId int32; cd int32; level int32; category int32; name opt string"},
    {"HeroBuffDebugInfo",
     "spellId int32; buffIdx int32; layer int32; level int32; remainTime int32; name opt string"},
    {"HeroSignDebugInfo",
     "signType int32; creatorId uint32; signId int32; count int32; remainTime int32"},
    {"HeroPropDebugInfo",
     "propId int32; propValue int64"},
    {"CalcHeroPropInput",
     "seq int32; heroInfo HeroInfo; institute list of IDValue32; uid int64; "
     "treasurePropData TreasurePropData; blessLevel int32; professionTreeInfo ProfessionTreeInfo; "
     "side int32; opType int32; param int64; honorIds list of int32; honorLevel int32; "
     "wakeupAllInfo DBWakeUpForAllInfo; militaryAllInfo DBMilitaryUpForAllInfo"},
    {"CalcHeroPropOutput",
     "seq int32; serialNum int32; descId int32; power int64; heroProp list of IDValue64IL; "
     "heroSpell list of IDValue32IL; baseHeroProp list of IDValue64IL; uid int64; side int32; "
     "opType int32; param int64"},
    {"IDValue32IL",
     "id int32; value int32"},
    {"CalcHeroPropSomeSysInput",
     "seq int32; heroInfo HeroInfo; institute list of IDValue32; uid int64; "
     "treasurePropData TreasurePropData; blessLevel int32; system int32; "
     "professionTreeInfo ProfessionTreeInfo; honorIds list of int32; honorLevel int32; "
     "wakeupAllInfo DBWakeUpForAllInfo; militaryAllInfo DBMilitaryUpForAllInfo"},
    {"CalcHeroPropSomeSysOutput",
     "seq int32; serialNum int32; descId int32; heroProp list of IDValue64IL; system int32"},
    {"CalcTeamPowerInput",
     "seq int32; type int32; heroInfos list of HeroInfo; institute list of IDValue32; uid int64; "
     "treasureInfo TreasureInfo; commanderInfo CommanderInfo; blessLevel int32; "
     "hundredTower HundredTowerInput; professionTreeInfo ProfessionTreeInfo; honorIds list of int32; "
     "honorLevel int32; commanderTreeInfo CommanderTree; wakeupAllInfo DBWakeUpForAllInfo; "
     "arenaInfo BattleInfoArena; astHeroInfos list of HeroInfo; militaryAllInfo DBMilitaryUpForAllInfo"},
    {"HundredTowerInput",
     "isHT int32; buff list of IDValue32"},
    {"CalcTeamPowerOutput",
     "seq int32; type int32; addPropId int32; power int64; heroprops list of CalcTeamPowerHeroOne; "
     "hundredTower list of HundredTowerInfo"},
    {"CalcTeamPowerHeroOne",
     "serialNum int32; descId int32; props list of IDValue32"},
    {"HundredTowerInfo",
     "heroDescId int32; buff TypeIDValue32"},
    {"CalcTeamUpPropInput",
     "seq int32; type int32; heroInfos list of HeroInfo; institute list of IDValue32; uid int64; "
     "treasureInfo TreasureInfo; commanderInfo CommanderInfo; blessLevel int32; "
     "professionTreeInfo ProfessionTreeInfo; honorIds list of int32; honorLevel int32; "
     "commanderTreeInfo CommanderTree; wakeupAllInfo DBWakeUpForAllInfo; arenaInfo BattleInfoArena; "
     "astHeroInfos list of HeroInfo; militaryAllInfo DBMilitaryUpForAllInfo"},
    {"CalcTeamUpPropOutput",
     "seq int32; type int32; heroInfos list of CalPropUpHeroInfo"},
    {"CalPropUpHeroInfo",
     "heroDescId int32; upPropInfo list of CalPropUpPropOne"},
    {"CalPropUpPropOne",
     "propId int32; baseValue int64; treasureUp int64; commanderUp int64; finalValue int64"},
    {"CalcEquipPowerInput",
     "seq int32; equipment DBEquipment"},
    {"CalcEquipPowerOutput",
     "seq int32; power int32"},
    {"GetHeroSpellInput",
     "heroInfo HeroInfo"},
    {"GetHeroSpellOutput",
     "spell list of IDValue32"},
    {"CsBattleSimulatorReq",
     "Heros list of BattleSimulatorHero; SimulatorInfo BattleSimulatorOne; BuffIdsA list of int32; "
     "BuffIdsB list of int32; IsPVE int32; MainlandId int32; PlayerInfoA SimulatorPlayerInfo; "
     "PlayerInfoB SimulatorPlayerInfo; MainlandScene int32"},
    {"SimulatorPlayerInfo",
     "CommmanderId int32; CommmanderLevel int32; TreasureList list of DBTreasureSlot; "
     "ProfessionTreeLevel int32; HonorWallIds list of int32; HonorWallLevel int32; "
     "CommanderProfessionTreeLevel int32"},
    {"BattleSimulatorHero",
     "SerialNum int32; DescID int32; Star int32; Level int32; ExclusiveLevel int32; "
     "StarTalentStage int32; EquipmentList list of DBEquipment; SuperEvolve int32; "
     "SuperEvolveLevel int32; AwakenLevel int32; SwitchEngineType int32; MilitaryLevel int32; "
     "HeroType int32"},
    {"BattleSimulatorOne",
     "HeroLineupA list of IDValue32; HeroLineupB list of IDValue32"},
    {"HangupBattleInfo",
     "mainlandId int32; mainlandProgress int32; lineHeroList list of HangupBattleHeroOne"},
    {"HangupBattleHeroOne",
     "SerialNum int32; DescId int32; Level int32; Star int32; LinePos int32; SkinDescId int32; "
     "potentialSkinSign int32; supportHero int32"},
    {"BattleEndOutput",
     "battleStats BattleStatistics; briefStatistics BattleBriefStatistics; "
     "battleInput list of CSBattleJsonInput"},
    {"BattleStatistics",
     "Result int32; KillMonsterNum int32; TotalDamageHp int64; TotalMonsterHp int64; "
     "FinishCondition int32; NoWaitHeroDeath int32; HerosInfo list of OneFightInfo; "
     "LogicFightTime int32; IsAutoFight int32; DungeonEventId int32; IsGMCommand int32; "
     "TotalFrame int32; ChessEventId int32; SpecialList list of IDValue64Up; CampaignMapId int32; "
     "DungeonTaskFailed int32; DungeonHeroSide int32; DungeonHeroDescId int32; "
     "DungeonHeroLinepos int32; DungeonSpecialHeroHp int32; SuccessEggId int32; TotalCpuTime int64; "
     "TotalDamageBossHp int64; TotalBossHp int64; RealInputCount int32; CurBossHp int64; "
     "TotalStarState int32; KillScore int64; BattleVersion int32; StaticBattleVersion int32; "
     "InitBossHp int64; FinalBossHp int64; BattleMainlandScore BattleMainlandScore; "
     "TotalSummonHurt int64; KnockDownCount int32; TotalSummonCount int32; "
     "SkillHurts list of BattleSkillHurt; EnergySkillHits list of BattleEnergySkillHits; "
     "SkillMoveStatistic list of IDValue32Up; RealHurtTimes int32; HealCount int32; "
     "TotalBossHitCount int32"},
    {"BattleBriefStatistics",
     "BattleId uint64; BattleVersion int64; MainlandId int32; Result int32; "
     "Attacker BattleRoleBriefInfo; Defender BattleRoleBriefInfo; TotalDamageHp int64; "
     "TotalDamageBossHp int64; TotalFrame int32; BattleMainlandScore BattleMainlandScore"},
    {"BattleRoleBriefInfo",
     "Uid int64; Nick opt string; Icon opt string; Level int32; IconFrameId int32; TeamPower int64; "
     "HeroList list of BattleHeroBriefInfo; Commnander BattleCommanderBriefInfo; "
     "Treasure BattleTreasureBriefInfo; RealmName opt string; RealmId int32"},
    {"BattleHeroBriefInfo",
     "DescId int32; Star int32; Level int32; RaceIconLevel int32; IsDead int32; Damage int64; "
     "Cure int64; Hurt int64; Power int64; SerialNum int32; HeroType int32; SuperEvolve int32; "
     "SuperEvolveLevel int32; SkinDescId int32; WakeUpLevel int32; SssPlusSign int32; "
     "PotentialSkinSign int32; SupportHero int32; MilitaryUpLevel int32"},
    {"BattleCommanderBriefInfo",
     "DescId int32; Level int32"},
    {"BattleTreasureBriefInfo",
     "TreasureList list of int32; IdLevel list of IDValue32"},
    {"BattleMainlandScore",
     "TotalDamageHp int64; KillMonsterNum int32; MainlandScore int64; MainlandAddScore int64; "
     "FinalLevelScore int32; FinalLevelMaxScore int64"},
    {"OneFightInfo",
     "Hero FightHero; Shield int64; Damage int64; Cure int64; Hurt int64; "
     "SpellStat list of FightHeroSpell; Power int64; KillInfo list of KillOneInfo; MaxDamage int64; "
     "Wave int32"},
    {"FightHero",
     "SerialNum int64; DescID int64; ObjId int64; CurrHp int64; MaxHp int64; Level int32; Star int32; "
     "Side int32; MaxEnergy int64; CurrEnergy int64; LineupPos int32; HeroType int32; InitHpMax int64; "
     "RaceIconLevel int32; WeaponLevel int32; ManualCastCount int32; SignPos int32; SuperEvolve int32; "
     "SuperEvolveLevel int32; SkinDescId int32; WakeUpLevel int32; SssPlusSign int32; "
     "PotentialSkinSign int32; SupportHero int32; AwakeSubrace int32; MilitaryUpLevel int32"},
    {"FightHeroSpell",
     "SpellId int32; SpellLv int32; CastCount int32; TotalEffectTarget int64; TotalDamage int64"},
    {"KillOneInfo",
     "KillEnemy int32; KillObjID int32; NowFrame int32; IsCommon int32"},
    {"BattleSkillHurt",
     "SkillType int32; DmgTypeHurts list of BattleSkillDmgTypeHurt; "
     "BackDmgTypeHurts list of BattleSkillDmgTypeHurt"},
    {"BattleSkillDmgTypeHurt",
     "DamageType int32; TotalHurt int64"},
    {"BattleEnergySkillHits",
     "SkillType int32; HitState list of BattleEnergySkillHitCount"},
    {"BattleEnergySkillHitCount",
     "HitNum int32; HitCount int32"},
    {"IDValue32Up",
     "Id int32; Value int32"},
    {"IDValue64Up",
     "Id int64; Value int64"},
    {"BattleGetStatisticsOutput",
     "attackHeroList list of BattleHeroBriefInfo"},
    {"BattleBreakpointOutput",
     "currentFrame int32; battleInput list of CSBattleJsonInput; battleId uint64; mainlandID int32"},
    {"BattleReplayInfo",
     "inputs list of CSBattleJsonInput; inputBegin int32"},
    {"CSBattleReplay",
     "RecordTime int64; BattleVersion int64; BattleInfoAll BattleInfoAll; "
     "BriefStats BattleBriefStatistics; BattleInput list of CSBattleJsonInput; RealmName opt string; "
     "ReadLocalFullInput int32"},
    {"GetBattleFullOpOutput",
     "battleId uint64; uid int64; index int32; totalCount int32; battleInput list of CSBattleJsonInput"},
    {"CSBattleFullOpInfo",
     "BattleId uint64; Uid int64; Index int32; TotalCount int32; BattleInput list of CSBattleJsonInput"},
    {"CSCheckFailBattleInfo",
     "BattleId uint64; FinishReq CSMainlandFinishReq; FullInput list of CSBattleFullOpInfo"},
    {"CSMainlandFinishReq",
     "MainlandID int32; BattleID uint64; RandomSeed int32; BattleStats BattleStatistics; "
     "BattleInput list of CSBattleJsonInput; BattleCheckRet int32; IsSkip int32; PlatformType int32; "
     "AppVersion int64; BriefStats BattleBriefStatistics; NeedResetIL int32; MainlandScene int32; "
     "AutoChallenge AutoChallengeType; EnterTime int64; BossUseRewardTimes int32; "
     "HeroA list of TypeIDValue32; CommanderId int32; TreasureList list of int32; "
     "BattleInfo BattleInfoAll; TotalCharge int32; PassMainlineId int32; CreateRoleTime int64; "
     "BossId int32; UseItems list of IDValue32; CommanderTreeInfo CommanderTree; "
     "BuffList list of int32; AssistHeroListA list of TypeIDValue32"},
    {"CSMainlandDropOne",
     "MainlandID int32; PassedNum int32; LastUpdateTime int32; IsGen int32; DropNum int32; "
     "DropDataOnes list of DropDataOneFromDropMaster"},
    {"DropDataOneFromDropMaster",
     "MasterDescID int32; MasterObjID int32; DropData DropDataOne"},
    {"DropDataOne",
     "Type int32; ID int32; Count int32; Param int32; FromType DropFromType; ExCount int32"},
    {"ILMainlandDrop",
     "Count int32; CommDrop list of TypeIDValue32; BossWorthLevel int32; BossDrop TypeIDValue32"},
    {"TreasureDrop",
     "Index int32; Num int32; Drops list of DropDataOne"},
    {"DBHeroAtlasData",
     "OneGroupList list of OneHeroAtlasGroup"},
    {"OneHeroAtlasGroup",
     "GroupId int32; Lv int32; CurMaxGridNum int32; HeroSerialNum list of int32; "
     "HeroAtlasIndex list of IDValue32"},
    {"AddBuffOutput",
     "type int32; targetId uint32; hitIdx int32; attackId uint32; effectFlag int32; effectPosX int32; "
     "effectPosZ int32; buffId int32; buffLevel int32; buffObjId uint32; buffAddShowId int32; "
     "addLayer int32; buffLayer int32; remainTime int32; casterId uint32; castSpellSeq int32; "
     "buffType int32"},
    {"RemoveBuffOutput",
     "type int32; targetId uint32; hitIdx int32; attackId uint32; effectFlag int32; effectPosX int32; "
     "effectPosZ int32; buffId int32; buffObjId uint32; buffAddShowId int32; removeSpellId int32; "
     "removeSpellShowId int32; removeLayer int32; buffLayer int32; spellStage int32; removeEvent int32; "
     "casterId uint32"},
    {"BuffCdInfoOutput",
     "heroObjId uint32; descId int32; nowCd int32; maxCd int32"},
    {"BuffInfoOne",
     "buffObjId uint32; descId int32; level int32; remaint32ime int32; layer int32"},
    {"ChangeSpellRuneOutput",
     "heroObjId uint32; runeId int32; newValue int32"},
    {"SpellPrepareOutput",
     "heroObjId uint32; spellId int32; spellLv int32; spellCastSeq int32; maxDist int32; "
     "target SelectSpellTarget"},
    {"SpellAttackOutput",
     "heroObjId uint32; spellId int32; spellLv int32; spellCastSeq int32; "
     "targetList list of SelectSpellTarget; spellShowType int32"},
    {"SpellHitOutput",
     "heroObjId uint32; spellId int32; spellLv int32; spellCastSeq int32; hitIndex int32; "
     "targetList list of SelectSpellTarget"},
    {"SelectSpellTarget",
     "selectTargetId uint32; selectPosX int32; selectPosZ int32"},
    {"SpellBulletCreateOutput",
     "heroObjId uint32; spellId int32; spellLv int32; spellCastSeq int32; bulletType int32; "
     "bulletSpeed int32; bulletList list of BulletInfo"},
    {"BulletInfo",
     "bulletObjId uint32; flyTime int32; posX int32; posZ int32; facing int32; "
     "target SelectSpellTarget; posY int32; rotationX int32; rotationZ int32"},
    {"SpellBulletDestroyOutput",
     "bulletObjId uint32; casterObjId uint32; spellId int32; spellLv int32; posX int32; posZ int32"},
    {"SpellInterruptOutput",
     "heroObjId uint32; spellId int32; spellLv int32; spellCastSeq int32; attackerId uint32; "
     "reason int32"},
    {"SpellJumpOutput",
     "heroObjId uint32; spellId int32; spellLv int32; jumpPosX int32; jumpPosZ int32; jumpTime int32; "
     "casterObjId uint32"},
    {"SpellChargeEndOutput",
     "heroObjId uint32; spellId int32; spellLv int32; endType int32"},
    {"SpellEndOutput",
     "heroObjId uint32; spellId int32; spellLv int32"},
    {"SpellCDInfoOutput",
     "heroObjId uint32; spellId int32; spellLv int32; cd int32"},
    {"SpellCommonCDInfoOutput",
     "heroObjId uint32; cd int32"},
    {"CastSpellResultOutput",
     "ret int32; caster uint32; spell int32; spellLv int32"},
    {"CastSpellSelectTestResultOutput",
     "ret int32; caster uint32; spell int32; spellLv int32; effectTargets list of uint32; "
     "selectTargetPosX int32; selectTargetPosZ int32; bulleNum int32"},
    {"AddSpellOutPut",
     "heroObjId uint32; one SpellInfoOne"},
    {"SpellInfoOne",
     "spellId int32; spellLevel int32; cd int32; costEnergy int32; castState int32; minDist int32; "
     "maxDist int32; targetType int32; areaType int32; areaParam1 int32; areaParam2 int32; "
     "spellRangeType int32; showSpellId int32; categoryParam int32"},
    {"SpellEffectAreaInfoOutput",
     "heroObjId uint32; spellId int32; maxDist int32; areaType int32; areaParam1 int32; "
     "areaParam2 int32; areaParam3 int32; areaPosX int32; areaPosZ int32; areaDir int32"},
};
// clang-format on

// Names of the types that members can have. An enumeration has a type of its own, apart from its integer.
std::map<const ValueType*, std::string> TypeNames() {
  // The key is the address of the type description, so this relies on TypeOf giving the same
  // object for a type on each call, and different objects for different types. That is what tells
  // ArenaType from int32, which a comparison by kind could not be sure to do. An enumeration that
  // a member uses has to be added here by hand. Without an entry it comes out of NameOf as
  // "unknown", and the record that holds it no longer matches its row.
  std::map<const ValueType*, std::string> names = {{&TypeOf<bool>(), "bool"},
                                                   {&TypeOf<int32_t>(), "int32"},
                                                   {&TypeOf<uint32_t>(), "uint32"},
                                                   {&TypeOf<int64_t>(), "int64"},
                                                   {&TypeOf<uint64_t>(), "uint64"},
                                                   {&TypeOf<std::string>(), "string"},
                                                   {&TypeOf<CSBattleType>(), "CSBattleType"},
                                                   {&TypeOf<ArenaType>(), "ArenaType"},
                                                   {&TypeOf<AutoChallengeType>(), "AutoChallengeType"},
                                                   {&TypeOf<DropFromType>(), "DropFromType"},
                                                   {&TypeOf<HeroDieReason>(), "HeroDieReason"}};
// Turns one record into one insertion: for IDValue32 it becomes
// names.emplace(&TypeOf<IDValue32>(), "IDValue32"); with the text taken from the token itself. The
// semicolon belongs to the macro because the list puts nothing but spaces between its entries.
// emplace leaves an existing key alone, so a record named twice in the list would still have one
// entry.
#define BRASK_NAME(Record) names.emplace(&TypeOf<Record>(), #Record);
  // Adds the records to the scalars and enumerations above, so a member that is itself a record
  // can be named too. Records of the same shape keep names of their own: IDValue32 and IDValue32Up
  // both read "Id int32; Value int32", yet exchanging one for the other inside a list changes the
  // text of the record that holds it. A record absent from the list gets no name here, and a row
  // for it would find nothing to compare with.
  BRASK_BATTLE_RECORDS(BRASK_NAME)
#undef BRASK_NAME
  return names;
}

// Gives the text for one member's type. Types with an entry in the map are answered directly;
// lists and nullable values have none, so they are built by calling this again for what they hold.
// The recursion stops at a named type. A nested record is thus given by name and not spelled out:
// RoleA of BattleInfoAll reads "BattleRoleInfo", and the members of BattleRoleInfo are compared
// under its own row.
std::string NameOf(const std::map<const ValueType*, std::string>& names, const ValueType& type) {
  // The lookup comes before the switch because the kind alone says too little: it would not tell
  // one record from another, nor give an enumeration its name. Only types without an entry go on
  // to the switch. The result is copied out of the map, so the caller may keep it after the map is
  // gone.
  if (const auto found = names.find(&type); found != names.end()) return found->second;
  switch (type.kind) {
    // A shared element that is null is left out of the list, so the list reads as one of plain elements.
    case ValueKind::List:
      // Takes off one Nullable layer from the element before naming it. A list of plain HeroInfo
      // and a list of nullable HeroInfo both give "list of HeroInfo", where naming the element
      // directly would give "list of opt HeroInfo" for the second. The consequence is that this
      // test does not notice a change between the two. A list within a list would go through here
      // again and read "list of list of ...".
      return "list of " +
             NameOf(names, type.element->kind == ValueKind::Nullable ? *type.element->element : *type.element);
    // Reached for a nullable value that is a member itself, since a list removes the layer from
    // its elements first. Nick of DBRoleBase takes this path: the nullable type has no entry, its
    // element is the text type, and the result is "opt string". Making such a member plain, or a
    // plain one nullable, changes the text and so fails the comparison for its record.
    case ValueKind::Nullable: return "opt " + NameOf(names, *type.element);
    // Covers a type that has no entry in the map and is neither a list nor nullable, such as an
    // enumeration or record that was not added to TypeNames. No row in the table contains
    // "unknown", so the gap shows as a mismatch with the member's name beside it, and the other
    // members are still described.
    default: return "unknown";
  }
}

// Writes a record's field list in the same notation as the table, going one level deep and leaving
// the types to NameOf. For HundredTowerInfo the first field gives "heroDescId int32", the second
// adds "; " and "buff TypeIDValue32", and the result is "heroDescId int32; buff TypeIDValue32". It
// reads only the type description, so no object of the record is needed.
std::string MembersOf(const std::map<const ValueType*, std::string>& names, const ValueType& record) {
  // Starts empty and stays so for a record without fields, which is what the empty rows of
  // EndingMovieFinishInput and GetBattleFullOpInput expect.
  std::string members;
  // Keeps the order of the field list and does not sort, because that order is part of what is
  // checked. Exchanging posX and posZ in CastSpellTarget would give "heroId uint32; posZ int32;
  // posX int32", which differs from the row although the set of members is the same.
  for (const Field& field : record.fields) {
    // Puts the separator in front of each member but the first, using the text built so far as the
    // sign that one came before. This works because an added member contributes at least the space
    // of the format, so the text is no longer empty after the first pass. With three members there
    // are two separators and none at the end, as in the table.
    if (!members.empty()) members += "; ";
    // The name is used as the field list gives it, so its case counts: IDValue32 has "Id" and
    // "Value" where IDValue32IL has "id" and "value", and their rows differ in just that. Odd
    // spellings such as "Diffculty" or "remaint32ime" are part of the expected text as well.
    // Correcting one in the field list means changing its row in the same step.
    members += Format("{0} {1}", field.name, NameOf(names, *field.type));
  }
  return members;
}

// Compares the table with the record list in both directions. Each row takes its record out of a
// map of all listed records once the two have been compared, so a row without a record stops the
// search, and a record without a row is what remains at the end. To add a record, put it in
// BRASK_BATTLE_RECORDS and add a row here. To change a member, change its row too, bearing in mind
// that peers read the old form.
TEST(RecordSchemaTest, EveryRecordHasItsMembersInTagOrderWithTheirTypes) {
  // Has to stay alive, and unchanged, for the whole test, since the map declared next holds views
  // into the strings stored here. Being declared first, it is also destroyed last.
  const auto names = TypeNames();
  // The same records turned round, from name to type, because the rows know only names while the
  // first map is ordered by address. It doubles as the list of records still waiting for a row.
  // Ordering by name also makes the failures at the end come out in a steady order, which
  // addresses would not promise from one run to the next.
  std::map<std::string_view, const ValueType*> records;
  // Binding by reference matters: `name` is then the string inside the map's own node. With a
  // copy, the views stored below would point at a string that ends with each pass of the loop.
  for (const auto& [type, name] : names) {
    // Leaves out the scalars and enumerations, which are in the map only to name members. They
    // have no rows, so letting "int32" or "ArenaType" through would report each of them as a
    // record without a schema.
    if (type->kind == ValueKind::Record) records.emplace(name, type);
  }

  // Goes through the rows and not the records, so that a row whose record was renamed or taken out
  // of the list is noticed as well. The order of the rows does not affect the outcome, as each is
  // found by name.
  for (const Schema& schema : kSchemas) {
    // Adds the record's name to failures raised in this pass. The comparison below prints only two
    // member texts, and records such as AddStateOutput and RemoveStateOutput have the same text,
    // so the name is needed to tell which one is meant. The trace ends with the pass and does not
    // reach the loop after it.
    SCOPED_TRACE(schema.record);
    // Views compare by their characters, so the literal from the table finds the key that points
    // into `names`, although the two are different pieces of memory.
    const auto found = records.find(schema.record);
    // ASSERT and not EXPECT, because the iterator is dereferenced next and the end iterator must
    // not be. A failure leaves the test at once: later rows are not compared and the search for
    // records without a row is not run. It happens for a name that is not in the list, and also
    // for a second row of the same record, whose entry the first row has already erased.
    ASSERT_NE(found, records.end());
    // EXPECT lets the loop go on, so one run shows all the mismatches that a change to a shared
    // field list causes. An added, removed, renamed, moved or retyped member each alters the text.
    // The left side is what the code has now and the right side is what the table expects.
    EXPECT_EQ(MembersOf(names, *found->second), schema.members);
    // Marks the record as covered. It has to come after the comparison, since erasing makes
    // `found` invalid. Only the entry with its view goes away: the name in `names` and the type
    // description stay. The entry is erased even when the texts differ, so such a record is not
    // reported a second time as having no row.
    records.erase(found);
  }
  // What is left was in the record list but had no row, for example a record that was just added
  // to BRASK_BATTLE_RECORDS. If 2 of the listed records have no row, 2 entries remain and each
  // gives a failure of its own, because ADD_FAILURE does not end the test. When each record has
  // its row the map is empty and the loop does nothing.
  for (const auto& [name, type] : records) ADD_FAILURE() << name << " has no schema";
}

}  // namespace
}  // namespace Brask
