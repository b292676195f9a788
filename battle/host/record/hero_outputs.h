// Outputs about creatures: entering, leaving, bars, states and movement. Positions are in thousandths of a map unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/host/record/id_value.h"
#include "battle/host/record/vocabulary.h"
#include "core/record/fields.h"

namespace Brask {

// What the view needs to show a new creature.
struct EnterHeroInfo {
  int32_t serialNum = 0;
  uint32_t objId = 0;
  int32_t descId = 0;
  int32_t level = 0;
  int32_t star = 0;
  std::optional<std::string> name{};
  int32_t heroType = 0;
  int32_t side = 0;  // The initial side.
  int64_t hp = 0;
  int64_t maxHp = 0;
  int64_t energy = 0;
  int64_t maxEnergy = 0;
  int32_t posX = 0;
  int32_t posZ = 0;
  int32_t facing = 0;
  uint32_t creatorObjId = 0;  // 0: none.
  int32_t radius = 0;
  int32_t linePos = 0;
  int32_t enterType = 0;  // An EnterBattleType.
  int32_t skinDescId = 0;
  int32_t wave = 0;
  int32_t energyType = 0;
  int64_t anger = 0;
  int64_t maxAnger = 0;
  int32_t potentialSkinSign = 0;
  int32_t SupportHero = 0;
  int32_t militarySpellCount = 0;

  BRASK_FIELDS(serialNum, objId, descId, level, star, name, heroType, side, hp, maxHp, energy, maxEnergy, posX, posZ,
               facing, creatorObjId, radius, linePos, enterType, skinDescId, wave, energyType, anger, maxAnger,
               potentialSkinSign, SupportHero, militarySpellCount)
};

// Creatures entered the map.
struct HeroEnterOutput {
  std::vector<EnterHeroInfo> heros{};

  BRASK_FIELDS(heros)
};

// A creature that left.
struct LeaveHeroInfo {
  uint32_t objId = 0;
  int32_t descId = 0;
  int32_t side = 0;

  BRASK_FIELDS(objId, descId, side)
};

// Creatures left the map.
struct HeroLeaveOutPut {
  int32_t Reason = 0;
  std::vector<LeaveHeroInfo> heros{};

  BRASK_FIELDS(Reason, heros)
};

// A creature died.
struct HeroDieOutput {
  uint32_t heroObjId = 0;
  int32_t heroDescID = 0;
  int32_t killMonCount = 0;  // Monsters killed so far in the battle.
  int32_t canRevive = 0;
  HeroDieReason dieReason = HeroDieReason::None;

  BRASK_FIELDS(heroObjId, heroDescID, killMonCount, canRevive, dieReason)
};

// A commander entered.
struct CommanderEnterOutput {
  uint32_t objId = 0;
  int32_t descId = 0;
  int32_t side = 0;

  BRASK_FIELDS(objId, descId, side)
};

// The hit points of a creature.
struct SynHeroHpOutput {
  uint32_t heroObjId = 0;
  int64_t newHp = 0;
  int64_t maxHp = 0;
  int64_t initMaxhp = 0;

  BRASK_FIELDS(heroObjId, newHp, maxHp, initMaxhp)
};

// An energy or anger bar changed.
struct HeroEnergyChangeOutput {
  uint32_t heroObjId = 0;
  int64_t energyChg = 0;
  int64_t oldEnergy = 0;
  int64_t newEnergy = 0;
  int64_t maxEnergy = 0;
  int64_t showChg = 0;  // The change to show.
  int32_t reason = 0;   // A ChgEnergyReason.
  int32_t energyType = 0;

  BRASK_FIELDS(heroObjId, energyChg, oldEnergy, newEnergy, maxEnergy, showChg, reason, energyType)
};

// A creature's rage changed.
struct RageChangeOutput {
  uint32_t heroObjId = 0;
  int32_t rageType = 0;
  int64_t rageChg = 0;
  int64_t oldRage = 0;
  int64_t newRage = 0;
  int64_t maxRage = 0;

  BRASK_FIELDS(heroObjId, rageType, rageChg, oldRage, newRage, maxRage)
};

// Side A's commander energy changed.
struct CommanderEnergyOutput {
  int32_t reason = 0;
  int32_t nowValue = 0;
  int32_t maxValue = 0;

  BRASK_FIELDS(reason, nowValue, maxValue)
};

// A dissolving heal's value changed.
struct DissolveHealOutput {
  uint32_t objId = 0;
  int32_t spellId = 0;
  int64_t chgValue = 0;
  int64_t nowValue = 0;
  int64_t maxValue = 0;

  BRASK_FIELDS(objId, spellId, chgValue, nowValue, maxValue)
};

// A counted state began.
struct AddStateOutput {
  uint32_t heroObjId = 0;
  int32_t stateId = 0;

  BRASK_FIELDS(heroObjId, stateId)
};

// A counted state ended.
struct RemoveStateOutput {
  uint32_t heroObjId = 0;
  int32_t stateId = 0;

  BRASK_FIELDS(heroObjId, stateId)
};

// A creature starts moving.
struct HeroStartMoveOutput {
  uint32_t heroObjId = 0;
  int32_t targetPosX = 0;
  int32_t targetPosZ = 0;

  BRASK_FIELDS(heroObjId, targetPosX, targetPosZ)
};

// A creature stops.
struct HeroStopMoveOutput {
  uint32_t heroObjId = 0;

  BRASK_FIELDS(heroObjId)
};

// Where a creature or a bullet is, and how to animate it.
struct OneActorPos {
  uint32_t actorObjId = 0;
  int32_t posX = 0;
  int32_t posZ = 0;
  int32_t facing = 0;
  int32_t moveSpeed = 0;
  int32_t action = 0;  // 1 for a bullet.
  int32_t actionParam = 0;
  int32_t updateSpeedModifyRate = 0;
  int32_t canCastManualSpell = 0;
  int32_t posY = 0;  // Bullets only.

  BRASK_FIELDS(actorObjId, posX, posZ, facing, moveSpeed, action, actionParam, updateSpeedModifyRate,
               canCastManualSpell, posY)
};

// The positions of all creatures and bullets in one frame.
struct ActorPosSync {
  int32_t logicFrame = 0;
  int32_t logicTimeMs = 0;
  std::vector<OneActorPos> actorPosList{};

  BRASK_FIELDS(logicFrame, logicTimeMs, actorPosList)
};

// The tip for one changed property.
struct PropChangeType {
  bool isRise = false;
  int32_t tipType = 0;

  BRASK_FIELDS(isRise, tipType)
};

// Properties rose or fell.
struct HeroPropChangeOutput {
  uint32_t objId = 0;
  std::vector<PropChangeType> changeList{};

  BRASK_FIELDS(objId, changeList)
};

// A creature was hidden or shown.
struct HeroHideStateOutput {
  uint32_t objId = 0;
  int32_t hideState = 0;

  BRASK_FIELDS(objId, hideState)
};

// A creature's stopped state changed.
struct StopHeroOutput {
  uint32_t objId = 0;
  int32_t stopState = 0;

  BRASK_FIELDS(objId, stopState)
};

// The icons above a creature's head.
struct HeroPropIconOutput {
  uint32_t objId = 0;
  std::vector<int32_t> iconList{};  // 1 attack up, 2 defence up, 11 attack down, 12 defence down.

  BRASK_FIELDS(objId, iconList)
};

// The value of a watched property.
struct HeroPropStateOutput {
  uint32_t heroObjId = 0;
  int32_t propId = 0;
  int64_t value = 0;

  BRASK_FIELDS(heroObjId, propId, value)
};

// A creature now fights for another side.
struct FightSideChangeOutput {
  uint32_t ObjectId = 0;
  int32_t FightSide = 0;

  BRASK_FIELDS(ObjectId, FightSide)
};

// Answers GetHeroPropInput.
struct GetHeroPropOutput {
  uint32_t heroId = 0;
  int32_t level = 0;
  std::vector<IDValue64IL> propList{};

  BRASK_FIELDS(heroId, level, propList)
};

}  // namespace Brask
