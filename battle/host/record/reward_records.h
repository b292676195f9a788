// Drops and the hero atlas. The scripts and the server exchange them, and the battle reads none.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/host/record/id_value.h"
#include "core/record/fields.h"
#include "core/record/named_enum.h"

namespace Brask {

// The bonus that a drop is owed to.
BRASK_ENUM(DropFromType, None = 0, Vip = 1, Institute = 2, OpenActivity = 3, BossRecommend = 4, PassGrade1 = 5,
           PassGrade2 = 6, PassGrade3 = 7);

// One dropped item.
struct DropDataOne {
  int32_t Type = 0;
  int32_t ID = 0;
  int32_t Count = 0;
  int32_t Param = 0;
  DropFromType FromType = DropFromType::None;
  int32_t ExCount = 0;

  BRASK_FIELDS(Type, ID, Count, Param, FromType, ExCount)
};

// A drop and the creature that leaves it.
struct DropDataOneFromDropMaster {
  int32_t MasterDescID = 0;
  int32_t MasterObjID = 0;
  DropDataOne DropData{};

  BRASK_FIELDS(MasterDescID, MasterObjID, DropData)
};

// The drops of one stage.
struct CSMainlandDropOne {
  int32_t MainlandID = 0;
  int32_t PassedNum = 0;
  int32_t LastUpdateTime = 0;
  int32_t IsGen = 0;
  int32_t DropNum = 0;
  std::vector<DropDataOneFromDropMaster> DropDataOnes{};

  BRASK_FIELDS(MainlandID, PassedNum, LastUpdateTime, IsGen, DropNum, DropDataOnes)
};

// A stage's common and boss drops.
struct ILMainlandDrop {
  int32_t Count = 0;
  std::vector<TypeIDValue32> CommDrop{};
  int32_t BossWorthLevel = 0;
  TypeIDValue32 BossDrop{};

  BRASK_FIELDS(Count, CommDrop, BossWorthLevel, BossDrop)
};

// The drops of one treasure.
struct TreasureDrop {
  int32_t Index = 0;
  int32_t Num = 0;
  std::vector<DropDataOne> Drops{};

  BRASK_FIELDS(Index, Num, Drops)
};

// One group of the hero atlas.
struct OneHeroAtlasGroup {
  int32_t GroupId = 0;
  int32_t Lv = 0;
  int32_t CurMaxGridNum = 0;
  std::vector<int32_t> HeroSerialNum{};
  std::vector<IDValue32> HeroAtlasIndex{};

  BRASK_FIELDS(GroupId, Lv, CurMaxGridNum, HeroSerialNum, HeroAtlasIndex)
};

// A player's hero atlas.
struct DBHeroAtlasData {
  std::vector<OneHeroAtlasGroup> OneGroupList{};

  BRASK_FIELDS(OneGroupList)
};

}  // namespace Brask
