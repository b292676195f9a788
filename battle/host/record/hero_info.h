// A hero as the server stores it, with what it wears and where it stands.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/host/record/id_value.h"
#include "core/record/fields.h"

namespace Brask {

// The stored progression of one hero.
struct DBHero {
  int32_t SerialNum = 0;  // Unique among the player's heroes.
  int32_t DescId = 0;
  int32_t Level = 0;
  int32_t Star = 0;
  int32_t Exp = 0;
  int32_t HeroTalent = 0;
  int32_t TalentSteps = 0;
  int32_t IsJoinBattle = 0;
  std::vector<IDValue32> Equipment{};    // Slot id and value.
  std::vector<int32_t> EquipmentSuit{};  // Active suit ids.
  int64_t HeroPower = 0;
  int32_t RaceIconLevel = 0;
  int32_t WeaponId = 0;  // The exclusive weapon, an artifact row.
  int32_t WeaponLevel = 0;
  int32_t PowerChangeSeq = 0;
  int32_t ArtifactSerialNum = 0;
  int32_t TempWeaponLevel = 0;
  std::vector<int32_t> StarTalentByteArray{};  // 4 bits a talent, ids 1 to 28.
  int32_t SuperEvolve = 0;
  int32_t SuperEvolveLevel = 0;
  int32_t InfoShowCount = 0;
  int32_t IsTop = 0;
  std::vector<IDValue32> Equipment1{};
  std::vector<int32_t> EquipmentSuit1{};
  std::vector<IDValue32> Equipment2{};
  std::vector<int32_t> EquipmentSuit2{};
  int32_t EquipmentIndex = 0;  // The equipment set in use.
  std::vector<int32_t> EquipmentBlackSuit{};
  std::vector<int32_t> EquipmentBlackSuit1{};
  std::vector<int32_t> EquipmentBlackSuit2{};
  int32_t WakeUpLevel = 0;
  int32_t SssPlusSign = 0;
  std::vector<int32_t> PotentialByteArray{};  // 4 bits a potential, ids 1 to 28.
  int32_t SwithAwakeSpell = 0;                // 1: potentials use their replacement effects.
  int64_t SssPlusTime = 0;
  int32_t PotentialSkinSign = 0;
  int32_t SwithAwakeEngineType = 0;  // 1: the energy type follows the replacement effects.
  int32_t SupportHero = 0;
  int32_t AwakeSubrace = 0;
  int32_t MilitaryUpLevel = 0;
  int32_t ContinueSign = 0;
  std::vector<int32_t> ContinueByteArray{};  // 4 bits a rank skill, ids 1 to 28.
  int32_t ContinueSpell = 0;

  BRASK_FIELDS(SerialNum, DescId, Level, Star, Exp, HeroTalent, TalentSteps, IsJoinBattle, Equipment, EquipmentSuit,
               HeroPower, RaceIconLevel, WeaponId, WeaponLevel, PowerChangeSeq, ArtifactSerialNum, TempWeaponLevel,
               StarTalentByteArray, SuperEvolve, SuperEvolveLevel, InfoShowCount, IsTop, Equipment1, EquipmentSuit1,
               Equipment2, EquipmentSuit2, EquipmentIndex, EquipmentBlackSuit, EquipmentBlackSuit1, EquipmentBlackSuit2,
               WakeUpLevel, SssPlusSign, PotentialByteArray, SwithAwakeSpell, SssPlusTime, PotentialSkinSign,
               SwithAwakeEngineType, SupportHero, AwakeSubrace, MilitaryUpLevel, ContinueSign, ContinueByteArray,
               ContinueSpell)
};

// One stored piece of equipment.
struct DBEquipment {
  int32_t SerialNum = 0;
  int32_t DescId = 0;
  int32_t Level = 0;
  int32_t Exp = 0;
  int32_t OwnerHero = 0;                 // A serial number.
  std::vector<int32_t> MainPropIndex{};  // Into the piece's random property group, at most 4.
  std::vector<int32_t> RandPropIndex{};  // Into the same group, at most 8.
  int32_t State = 0;
  int32_t HeroEquipIndex = 0;
  int32_t EquipPropStat = 0;

  BRASK_FIELDS(SerialNum, DescId, Level, Exp, OwnerHero, MainPropIndex, RandPropIndex, State, HeroEquipIndex,
               EquipPropStat)
};

// The artifact that a hero carries.
struct BattleArtifact {
  int32_t ArtifactDescId = 0;
  int32_t ArtifactLevel = 0;

  BRASK_FIELDS(ArtifactDescId, ArtifactLevel)
};

// One creature of a line-up.
struct HeroInfo {
  DBHero Dbhero{};
  std::vector<DBEquipment> Equipment{};
  int32_t LineupPos = 0;  // 0: not placed by slot.
  int32_t PosX = 0;       // Thousandths of a map unit.
  int32_t PosZ = 0;
  int64_t Param = 0;
  BattleArtifact Artifact{};
  int32_t SignPos = 0;     // Place in a monster group, used when LineupPos is 0.
  int32_t SkinDescId = 0;  // Below 1: no skin.
  int32_t Wave = 0;

  BRASK_FIELDS(Dbhero, Equipment, LineupPos, PosX, PosZ, Param, Artifact, SignPos, SkinDescId, Wave)
};

}  // namespace Brask
