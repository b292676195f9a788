// The attributes of stored heroes, equipment and commanders, by code. A code, id or index that names nothing reads
// as 0 and is not written. Indexes count from 1.
#pragma once

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"

namespace Brask {

struct DBCommander;
struct DBEquipment;
struct DBHero;
enum class CommanderAttr : int32_t;
enum class DBHeroItem : int32_t;
enum class EquipmentAttr : int32_t;

namespace EntityItemOperate {

// Four empty equipment slots.
void InitDBHeroAttr(DBHero& hero);
int32_t GetDBHeroValue(const DBHero& hero, DBHeroItem heroEnum, int32_t index = 0);

// With `isCover` the value replaces the old one, otherwise it is added. Attributes that are lists take `IdValue`.
void SetDBHeroValue(DBHero& hero, DBHeroItem heroEnum, int32_t value, bool isCover, IDValue32 IdValue = {});

// A known code without a field logs an error.
int32_t GetEquipmentAttrValue(const DBEquipment& equipment, EquipmentAttr equipmentEnum, int32_t index = 0);
void SetEquipmentAttrValue(DBEquipment& equipment, EquipmentAttr equipmentEnum, int32_t value, bool isCover,
                           IDValue32 IdValue = {});

void InitCommanderAttr(DBCommander& commander);
int32_t GetCommanderAttrValue(const DBCommander& commander, CommanderAttr commanderEnum, int32_t index = 0);

// Levels of 0 to 15 are packed eight to a word, the lowest id in the lowest bits.
int32_t GetStarTalentLevel(const DBHero& hero, int32_t id);
int32_t GetPotentialLevel(const DBHero& hero, int32_t id);
int32_t GetMilitaryContinueLevel(const DBHero& hero, int32_t id);

// A level outside 0 to 15, or an id beyond the hero's list, is ignored.
void SetStarTalentLevel(DBHero& hero, int32_t id, int32_t lv);
void SetPotentialLevel(DBHero& hero, int32_t id, int32_t lv);
void SetMilitaryContinueLevel(DBHero& hero, int32_t id, int32_t lv);

// Id and level of each of the ids 1 to 28 that has a level, in ascending id.
std::vector<IDValue32> GetAllStarTalentLevel(const DBHero& hero);
std::vector<IDValue32> GetAllPotentialLevel(const DBHero& hero);
std::vector<IDValue32> GetAllMilitaryContinueLevel(const DBHero& hero);

// One word, whose slots count from 0. All three families are packed alike.
int32_t GetStarTalentLevel(int32_t num, int32_t idx);
int32_t SetStarTalentLevel(int32_t num, int32_t idx, int32_t lv);
void GetStarTalentByteIndex(int32_t id, int32_t& row, int32_t& idx);

inline int32_t GetPotentialLevel(int32_t num, int32_t idx) { return GetStarTalentLevel(num, idx); }
inline int32_t SetPotentialLevel(int32_t num, int32_t idx, int32_t lv) { return SetStarTalentLevel(num, idx, lv); }
inline void GetPotentialByteIndex(int32_t id, int32_t& row, int32_t& idx) { GetStarTalentByteIndex(id, row, idx); }

inline int32_t GetMilitaryContinueLevel(int32_t num, int32_t idx) { return GetStarTalentLevel(num, idx); }
inline int32_t SetMilitaryContinueLevel(int32_t num, int32_t idx, int32_t lv) {
  return SetStarTalentLevel(num, idx, lv);
}
inline void GetMilitaryContinueByteIndex(int32_t id, int32_t& row, int32_t& idx) {
  GetStarTalentByteIndex(id, row, idx);
}

}  // namespace EntityItemOperate
}  // namespace Brask
