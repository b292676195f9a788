// A creature of the battle.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>

#include "battle/ai/state/ai_data.h"
#include "battle/buff/state/buff_records.h"
#include "battle/damage/state/damage_influence.h"
#include "battle/damage/state/damage_records.h"
#include "battle/fwd.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/hero/state/hero_prop.h"
#include "battle/hero/state/hero_records.h"
#include "battle/host/state/battle_records.h"
#include "battle/spell/state/casting_state.h"
#include "core/containers/slot_map.h"

namespace Brask {

// A hero, monster, summon, magic field, base, commander, body unit or aid hero, told apart by `heroType`. Made by
// `BattleObj::NewHero`; the dead stay readable. Its properties are read and written through `BattleHeroExt`.
// Times are milliseconds, lengths thousandths of a map unit, angles degrees and rates per mille.
struct BattleHero {
  explicit BattleHero(BattleObj& battle);
  ~BattleHero();
  BattleHero(const BattleHero&) = delete;
  BattleHero& operator=(const BattleHero&) = delete;

  // An empty spell, in no list yet. It lives as long as the creature, even after it is removed from the lists.
  BattleSpell& NewSpell();

  // Makes `heroInfo` an empty record of its own, for a creature that the set-up record does not list.
  HeroInfo& NewHeroInfo();

  // Kept in the hero record.
  int32_t star() const;
  void SetStar(int32_t star);

  // 0 outside a battle between players.
  int64_t PVPAddDmgRate() const;
  int64_t PVPReductionDmgRate() const;

  // Lists it among the battle's dead, once; the first reason stays.
  void SetDead(HeroDieReason reason);

  // A living defender that is replaced dies.
  void SetDefend(Ptr<BattleHero> defender);
  Ptr<BattleHero> GetDefend() const { return defend && !defend->isDead ? defend : nullptr; }

  // It may not move while it waits.
  void SetWaitingReady();
  void WaitingEnd();

  // Hit points that change outside a hurt record reach the view at the next `ModifySynHp`.
  void MakeHpDirty() { makeHpDirty = true; }
  void ModifySynHp();

  // A snapshot of property values by id; empty when there is none. Setting an empty one is an error.
  const std::vector<int64_t>& GetPropCache() const { return _propCache; }
  void SetPropCache(std::span<const int64_t> values);
  void ClearPropCache() { _propCache.clear(); }

  // Bring a dead creature back, near death or reviving. The caller takes it off the battle's dead list.
  bool CheckMoribundDead();
  bool CheckRevivingDead();

  // True when no friend can fight on; the near-death states of its friends are then ended for good.
  bool CheckThisHeroFriendAlive();

  // Whether a friend is reviving. The flags remember the answer for each side.
  bool CheckHasRevivingHero(bool& revivingA, bool& revivingB) const;

  // Identity.
  Ptr<BattleObj> Battle;
  uint32_t objId = 0;
  int32_t DescId = 0;
  int32_t RelatedHeroDescId = 0;  // The hero that it stands for.
  std::string name;
  Ptr<HeroInfo> heroInfo;  // An entry of the battle's own record, or from `NewHeroInfo`. Body units have none.
  HeroType heroType = HeroType::Hero;
  HeroSpecialType specialType = HeroSpecialType::None;
  int32_t initSide = BattleSide::None;
  int32_t fightSide = BattleSide::None;  // The side that it fights for now.
  int32_t level = 0;
  bool isBoss = false;
  int32_t colabType = 0;
  RaceType race{};
  std::vector<RaceType> subraceList;
  ProfProp profProp{};
  ProfType profType{};
  HeroRangeType rangeType{};
  SpeciesType speciesType{};
  int32_t featureConfigId = 0;
  int32_t propConfigId = 0;
  TDHeroData tdHero;

  // Body and place. Position and facing are copies, taken from the map actor.
  Ptr<AIMapActor> MapActor;
  int32_t posX = 0;
  int32_t posZ = 0;
  int32_t facing = 0;
  int32_t initFacing = 0;
  int32_t ModelRadius = 500;
  int32_t ModelHeight = 1000;
  bool noBlock = false;
  bool stopCharge = false;  // It stops charges that touch it.
  int32_t TransientPhysicalCollision = 0;
  Ptr<BattleHero> beTakeSource;  // The charger that carries it.
  int32_t beTakeCD = 0;          // Until another charger may take it.

  // Entering and leaving.
  EnterBattleType enterBattleType{};
  Vec3Ref enterMapStopPos;
  int32_t enterStopTime = 0;
  int32_t enterRandomNormalCd = 0;  // The bound of the cooldown drawn for its first attack.
  bool skipEnter = false;
  bool WaitingReady = false;
  bool isLeave = false;
  Shared<LeaveBattleData> leaveBattleData;

  // Relatives.
  Ptr<BattleHero> creator;
  HeroList summons;
  Ptr<BattleHero> symbiont;  // It may cast the manual spell for this creature.
  Ptr<BattleHero> defend;
  bool isTransformSummon = false;
  Ptr<BattleHero> originalHero;  // The enemy that it was transformed from.
  bool isBodyHero = false;
  int32_t BigBodySummonUnit = 0;  // Itself and its body units.
  HeroList Body;

  // Properties and counted states.
  HeroProp prop;
  std::vector<int64_t> _propCache;
  int64_t startPropAtk = 0;
  int64_t startPropDef = 0;
  int64_t startPropHpMax = 0;
  std::map<CSPropIDType, int64_t> HeroCannotHasPropMap;  // Blocked properties, with the amount held back.
  std::vector<Shared<HeroPropChgData>> heroPropChgList;
  PropIconData propIconData;
  bool makeHpDirty = false;
  HeroState state;
  int32_t lastAddStunTimeMs = 0;

  // Life and death.
  bool isDead = false;  // `BattleHeroExt::IsDead` also counts a creature without hit points.
  HeroDieReason dieReason = HeroDieReason::None;
  bool alreadyTriggerDieEvent = false;  // The frame has handled its death.
  bool reviving = false;
  Shared<Brask::RevivingInfo> RevivingInfo;
  Shared<MoribundInfo> MoribundInfos;
  bool isTriggeredDieEvent = false;  // It has been near death under the current `MoribundInfos`.
  bool isHaveSurvieTime = false;
  int32_t survieTime = 0;
  int64_t minHpWin = 0;  // When above 0, no hit takes it below this.

  // Energy and anger.
  int32_t EnergyType = 0;  // 0: energy; 1: anger.
  bool noEnergy = false;
  int32_t AddAngerCD = 0;
  int64_t hurtAddEnergyTotal = 0;  // Hit points lost and not yet turned into energy.
  int64_t specialEnergyCd = 0;

  // Speed. The two logic times are thousandths of a millisecond.
  int64_t updateLogicTime = 0;
  int64_t OneFrameAddTime = 0;
  int32_t showAtkSpeedModifyRate = 0;
  int32_t AtkSpeedModifyRate = 0;
  int32_t NormalSpeedModifyRate = 0;
  int32_t CastSpeedModifyRate = 0;
  int32_t NormalSpeed = 1000;
  int32_t CastSpeed = 1000;

  // AI, and the targets that buffs impose on it.
  BattleHeroAIData aiData;
  bool samePriorityRandSpell = false;
  Ptr<BattleHero> forceAttackTarget;
  bool forceAttackOnlyNormalSpell = false;
  uint32_t forceAttackBuffObjId = 0;
  Ptr<BattleHero> lockAttackTarget;
  Ptr<BattleHero> cooperativePartner;
  Ptr<BattleHero> cooperativeAttackTarget;
  SlotMap<uint32_t, int32_t> hurtTimeMap;  // By attacker, the logic time of its latest normal hit.
  int32_t hurtCd = 0;                      // While it runs, no new attacker is entered there.

  // Spells.
  std::map<int32_t, Ptr<BattleSpell>> allSpellMap;
  SpellList spellList;  // By priority, then id.
  SpellList passiveSpellList;
  Ptr<BattleSpell> normalSpell;
  Ptr<BattleSpell> manualActiveSpell;
  HeroSpellExt spellExt;
  SpellRuneInfo spellRuneInfo;
  Shared<SpellCastSequence> spellCastSequence;
  Shared<ISpellAdjustRuleData> spellAdjustRuleData;

  // Casting.
  BattleSpellCastingInst spellCastingInst;
  int32_t spellCastingInstCleanSeq = 0;
  std::vector<Shared<BulletCreateParam>> delayCreateBullets;
  int32_t castSuperSpellFreezeOther = 0;  // The id of its spell that freezes the others, or 0.
  int32_t castSpellfreezeOtherTimeResumeTime = 0;
  uint32_t successTestTargetObjId = 0;
  EffectTargetList _manualSpellSelectTarget;
  Maybe<Vector3IntFloat> lastManualPos;
  uint32_t lastDmgSpellTarget = 0;
  uint32_t lastNormalSpellTarget = 0;

  // What waits for its later casts.
  std::vector<Shared<NextSpellExtraObj>> nextNorAtkAddProp;
  std::vector<Shared<NextSpellExtraObj>> nextSpellAddProp;
  std::map<SpellCategoryParam, std::vector<Shared<ExtraBuffParam>>> spellExtraBuffMap;
  std::map<uint32_t, Shared<DmgSpellCastDealInfo>> dmgSpellCastDealInfos;  // By buff object id.
  std::map<int64_t, CutSpellParam> cutSpellCdRateMap;
  std::map<int64_t, CutSpellParam> cutSpellCdTimeMap;

  // Buffs, in order of creation. Ended ones stay in every list until the tick purges them.
  BuffList buffList;
  BuffList highFreqBuffList;
  BuffList shieldBuff;
  BuffList dissolveHealBuff;
  BuffList addOthersBuff;  // Those that it has put on others.
  Shared<BattleBuff> TotalDmgBuff;
  Shared<BattleBuff> DefendBuff;
  std::map<BuffEffectEvent, BuffList> buffEventMap;
  std::map<BuffRemoveEvent, BuffList> removeBuffEventMap;
  bool needRemoveBuff = false;
  bool needRemoveAddOtherBuff = false;
  int32_t buffUpdateTimePass = 0;
  std::vector<Shared<BattleSign>> signList;
  std::vector<Shared<BattleGlobalSign>> globalSignList;

  // Immunities.
  HeroImmuneState immuneState;
  std::map<ImmuneStateType, SlotMap<int32_t, Shared<CondInfo>>> immuneCondInfos;  // The inner key is `CondId`.
  std::vector<Shared<ConditionImmuneDmgNode>> conditionImmuneDmgNodes;

  // Damage and heal rules that buffs install.
  BattleDamageInfluence dmgInfluence;
  std::vector<Shared<DmgTransParam>> dmgTransferList;
  std::vector<Shared<DmgBearParam>> dmgBearList;
  std::vector<Shared<LoseHpMaxData>> loseHpMaxDatas;
  std::vector<Shared<OneHurtMaxDmg>> hurtMaxDmgList;  // Both sorted by cap, lowest first.
  std::vector<Shared<OneHurtMaxDmg>> lostHpList;
  int32_t soulChainCount = 0;
  bool doDmgToShield = false;
  DelayDmgInfo delayDmgInfo;
  Shared<AbsorbDmgInfo> absorbDmgInfo;
  Shared<OverflowStealShield> overflowStealShield;
  Shared<OverflowHealShield> overflowHealShield;
  Shared<PandaHealChain> pandaHealChain;
  Shared<Brask::KillTagParams> KillTagParams;

  // Running totals and statistics.
  int32_t hurtSeq = 1;      // Of the next hurt record aimed at it.
  int64_t totalHurt = 0;    // Dealt.
  int64_t totalDamage = 0;  // Taken.
  int64_t totalImmuneDamage = 0;
  int64_t lostHp = 0;
  int64_t getEnergy = 0;
  int64_t getAnger = 0;
  int32_t attackedCount = 0;
  int32_t beNormalHurtCount = 0;
  SlotSet<uint32_t> beHurtHeros;   // Everyone who has hurt it.
  Shared<OneFightInfo> fightInfo;  // Summons, fields and body units have none.
  std::map<int32_t, std::vector<IDValue64IL>> statisticsDict;
  std::map<int32_t, std::vector<int32_t>> monsterKillScoreWaveBuff;

 private:
  std::vector<Shared<BattleSpell>> ownedSpells_;
  std::unique_ptr<HeroInfo> ownedInfo_;
};

}  // namespace Brask
