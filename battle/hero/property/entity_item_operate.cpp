/*
 * Reads and writes the attributes of stored heroes, equipment and commanders by code, so that
 * callers need not know which field or list lies behind one. Plain numbers are set or increased
 * through one shared helper, while slots and property lists are addressed by an id that counts
 * from 1. Star talent, potential and continue levels are packed eight to a word, and the three
 * families share the same packing helpers. Apart from a log entry for some equipment codes,
 * unknown codes and ids read as 0 and are ignored on writing.
 */
#include "battle/hero/property/entity_item_operate.h"

#include <algorithm>

#include "battle/hero/property/attribute_codes.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/record/side_progression.h"
#include "core/base/arith.h"
#include "core/log/trace_log.h"

namespace Brask::EntityItemOperate {
namespace {

using Words = std::vector<int32_t>;

constexpr int32_t kLevelBits = 4;
// Four bits hold 0 to 15; the value also serves as the mask for one level.
constexpr int32_t kMaxLevel = (1 << kLevelBits) - 1;
constexpr int32_t kLevelsPerWord = 8;
// Ids 29 to 32 would still fit into a fourth word, but ReadAllLevels stops here.
constexpr int32_t kLastReportedId = 28;

constexpr int32_t kInitialEquipSlots = 4;
// ChangeSlot can thus add two slots to the four that InitDBHeroAttr creates.
constexpr int32_t kMaxEquipSlots = 6;
constexpr int32_t kMaxMainProps = 4;
constexpr int32_t kMaxRandomProps = 8;
constexpr int32_t kCommanderSlots = 16;

// The mask accepts a position in the word as well as a running `id - 1`. For id 10, 9 & 7 = 1,
// which gives a shift of 4 bits.
int32_t ShiftOf(int32_t slot) { return (slot & (kLevelsPerWord - 1)) * kLevelBits; }

// Two words hold the ids 1 to 16: (16 - 1) / 8 = 1 is a valid word, while id 17 gives 2 and is
// refused. Ids below 1 are refused before the division.
bool HoldsId(const Words& words, int32_t id) { return id >= 1 && (id - 1) / kLevelsPerWord < Count(words); }

// An id without a word reads as 0, just like a stored level of 0.
int32_t ReadLevel(const Words& words, int32_t id) {
  return HoldsId(words, id) ? GetStarTalentLevel(words[(id - 1) / kLevelsPerWord], id - 1) : 0;
}

// Levels outside 0 to 15 are refused because SetStarTalentLevel does not mask them, and they would
// spill into neighbouring levels. The words are never extended, so an id beyond them is dropped.
void WriteLevel(Words& words, int32_t id, int32_t level) {
  if (level < 0 || level > kMaxLevel || !HoldsId(words, id)) return;
  int32_t& word = words[(id - 1) / kLevelsPerWord];
  word = SetStarTalentLevel(word, id - 1, level);
}

// Levels of 0 are left out, so an id missing from the result has no level.
std::vector<IDValue32> ReadAllLevels(const Words& words) {
  std::vector<IDValue32> levels;
  for (int32_t id = 1; id <= kLastReportedId; ++id) {
    if (const int32_t level = ReadLevel(words, id); level >= 1) levels.push_back({id, level});
  }
  return levels;
}

// With `isCover` the value replaces the old one; otherwise it is added, and a negative value
// lowers the field.
void Change(int32_t& field, int32_t value, bool isCover) { field = isCover ? value : field + value; }

int32_t EntryAt(const std::vector<int32_t>& list, int32_t index) {
  return index >= 1 && index <= Count(list) ? list[index - 1] : 0;
}

// The list grows with zeros up to the id, but the id cannot push it past `maxCount`. With a
// maximum of 4, id 3 on an empty list gives {0, 0, value}; id 6 gives four zeros and its value is
// dropped. An id below 1 changes nothing.
void SetEntry(std::vector<int32_t>& list, IDValue32 entry, int32_t maxCount) {
  list.resize(std::max(Count(list), std::min(entry.Id, maxCount)));
  if (entry.Id >= 1 && entry.Id <= Count(list)) list[entry.Id - 1] = entry.Value;
}

int32_t SlotValue(const std::vector<IDValue32>& slots, int32_t id) {
  const auto slot = std::find_if(slots.begin(), slots.end(), [&](const IDValue32& entry) { return entry.Id == id; });
  return slot == slots.end() ? 0 : slot->Value;
}

// Every slot with the id is changed, should it occur twice. A missing one is appended with the
// given value whether or not `isCover` is set, unless six slots exist.
void ChangeSlot(std::vector<IDValue32>& slots, IDValue32 change, bool isCover) {
  bool found = false;
  for (IDValue32& slot : slots) {
    if (slot.Id != change.Id) continue;
    Change(slot.Value, change.Value, isCover);
    found = true;
  }
  if (!found && Count(slots) < kMaxEquipSlots) slots.push_back(change);
}

// The fields that can be both set and increased; null for any other code.
int32_t DBHero::*CountingField(DBHeroItem item) {
  // Both GetDBHeroValue and SetDBHeroValue ask here first, so a field added here becomes readable
  // and writable at once.
  switch (item) {
    case DBHeroItem::Level: return &DBHero::Level;
    case DBHeroItem::Star: return &DBHero::Star;
    case DBHeroItem::Exp: return &DBHero::Exp;
    case DBHeroItem::HeroTalent: return &DBHero::HeroTalent;
    case DBHeroItem::TalentSteps: return &DBHero::TalentSteps;
    case DBHeroItem::IsJoinBattle: return &DBHero::IsJoinBattle;
    case DBHeroItem::Artifact: return &DBHero::ArtifactSerialNum;
    case DBHeroItem::SuperEvolve: return &DBHero::SuperEvolve;
    case DBHeroItem::SuperEvolveLevel: return &DBHero::SuperEvolveLevel;
    case DBHeroItem::EquipmentIndex: return &DBHero::EquipmentIndex;
    case DBHeroItem::WakeUpLevel: return &DBHero::WakeUpLevel;
    case DBHeroItem::SssPlusSign: return &DBHero::SssPlusSign;
    case DBHeroItem::SwithAwakeSpell: return &DBHero::SwithAwakeSpell;
    case DBHeroItem::PotentialSkinSign: return &DBHero::PotentialSkinSign;
    case DBHeroItem::SupportHero: return &DBHero::SupportHero;
    default: return nullptr;
  }
}

// None, Max and values beyond them return without a log entry.
void ReportFieldless(EquipmentAttr attr) {
  if (attr <= EquipmentAttr::None || attr >= EquipmentAttr::Max) return;
  TraceLog::Error("SetEquipmentAttrValue error type {0}", ToInt(attr));
}

}  // namespace

// Creates the slots 1 to 4 with the value 0. Equipment1 and Equipment2 are left as they are.
void InitDBHeroAttr(DBHero& hero) {
  hero.Equipment.clear();
  for (int32_t slot = 1; slot <= kInitialEquipSlots; ++slot) hero.Equipment.push_back({slot, 0});
}

int32_t GetDBHeroValue(const DBHero& hero, DBHeroItem heroEnum, int32_t index) {
  if (const auto field = CountingField(heroEnum)) return hero.*field;

  // The codes answered here are not in CountingField. Slots and packed levels use `index`, and the
  // rest ignore it.
  switch (heroEnum) {
    case DBHeroItem::Equipment: return SlotValue(hero.Equipment, index);
    case DBHeroItem::Equipment1: return SlotValue(hero.Equipment1, index);
    case DBHeroItem::Equipment2: return SlotValue(hero.Equipment2, index);
    case DBHeroItem::StarTalentLevel: return GetStarTalentLevel(hero, index);
    case DBHeroItem::PotentialLevel: return GetPotentialLevel(hero, index);
    case DBHeroItem::ContinueLevel: return GetMilitaryContinueLevel(hero, index);
    case DBHeroItem::IconLevel: return hero.RaceIconLevel;
    case DBHeroItem::WeaponId: return hero.WeaponId;
    case DBHeroItem::WeaponLevel: return hero.WeaponLevel;
    case DBHeroItem::TopState: return hero.IsTop;
    case DBHeroItem::SssPlusTime: return static_cast<int32_t>(hero.SssPlusTime);
    case DBHeroItem::SwithAwakeEngineType: return hero.SwithAwakeEngineType;
    case DBHeroItem::AwakeSubrace: return hero.AwakeSubrace;
    case DBHeroItem::MilitaryUpLevel: return hero.MilitaryUpLevel;
    case DBHeroItem::ContinueSign: return hero.ContinueSign;
    case DBHeroItem::ContinueSpell: return hero.ContinueSpell;
    default: return 0;
  }
}

void SetDBHeroValue(DBHero& hero, DBHeroItem heroEnum, int32_t value, bool isCover, IDValue32 IdValue) {
  if (const auto field = CountingField(heroEnum)) return Change(hero.*field, value, isCover);

  switch (heroEnum) {
    // Replaced even when the caller asks for an increase.
    case DBHeroItem::AwakeSubrace: return Change(hero.AwakeSubrace, value, /*isCover=*/true);
    // The slot codes take both slot and amount from `IdValue` and ignore `value`.
    case DBHeroItem::Equipment: return ChangeSlot(hero.Equipment, IdValue, isCover);
    case DBHeroItem::Equipment1: return ChangeSlot(hero.Equipment1, IdValue, isCover);
    case DBHeroItem::Equipment2: return ChangeSlot(hero.Equipment2, IdValue, isCover);
    default: return;
  }
}

int32_t GetEquipmentAttrValue(const DBEquipment& equipment, EquipmentAttr equipmentEnum, int32_t index) {
  switch (equipmentEnum) {
    case EquipmentAttr::Level: return equipment.Level;
    case EquipmentAttr::Exp: return equipment.Exp;
    case EquipmentAttr::OwnerHeroSerialNum: return equipment.OwnerHero;
    case EquipmentAttr::State: return equipment.State;
    case EquipmentAttr::HeroEquipIndex: return equipment.HeroEquipIndex;
    case EquipmentAttr::MainProp: return EntryAt(equipment.MainPropIndex, index);
    case EquipmentAttr::RandomProp: return EntryAt(equipment.RandPropIndex, index);
    default: ReportFieldless(equipmentEnum); return 0;
  }
}

void SetEquipmentAttrValue(DBEquipment& equipment, EquipmentAttr equipmentEnum, int32_t value, bool isCover,
                           IDValue32 IdValue) {
  switch (equipmentEnum) {
    case EquipmentAttr::Level: return Change(equipment.Level, value, isCover);
    case EquipmentAttr::Exp: return Change(equipment.Exp, value, isCover);
    case EquipmentAttr::OwnerHeroSerialNum: return Change(equipment.OwnerHero, value, isCover);
    case EquipmentAttr::State: return Change(equipment.State, value, isCover);
    // The lists take position and value from `IdValue`. They always overwrite, so `value` and
    // `isCover` have no effect.
    case EquipmentAttr::MainProp: return SetEntry(equipment.MainPropIndex, IdValue, kMaxMainProps);
    case EquipmentAttr::RandomProp: return SetEntry(equipment.RandPropIndex, IdValue, kMaxRandomProps);
    default: return ReportFieldless(equipmentEnum);
  }
}

// Fills both lists with 16 zeros, the positions 1 to 16 for GetCommanderAttrValue.
void InitCommanderAttr(DBCommander& commander) {
  commander.Slots.assign(kCommanderSlots, 0);
  commander.RefineSlots.assign(kCommanderSlots, 0);
}

int32_t GetCommanderAttrValue(const DBCommander& commander, CommanderAttr commanderEnum, int32_t index) {
  switch (commanderEnum) {
    case CommanderAttr::Level: return commander.Level;
    case CommanderAttr::Exp: return commander.Exp;
    case CommanderAttr::Lock: return commander.IsLock;
    case CommanderAttr::Star: return commander.StarLv;
    case CommanderAttr::HeroSlot: return EntryAt(commander.Slots, index);
    case CommanderAttr::Refine: return EntryAt(commander.RefineSlots, index);
    default: return 0;
  }
}

// Ids count from 1 in the functions that take a hero; the overloads that take a packed word count
// from 0.
int32_t GetStarTalentLevel(const DBHero& hero, int32_t id) { return ReadLevel(hero.StarTalentByteArray, id); }
int32_t GetPotentialLevel(const DBHero& hero, int32_t id) { return ReadLevel(hero.PotentialByteArray, id); }
int32_t GetMilitaryContinueLevel(const DBHero& hero, int32_t id) { return ReadLevel(hero.ContinueByteArray, id); }

void SetStarTalentLevel(DBHero& hero, int32_t id, int32_t lv) { WriteLevel(hero.StarTalentByteArray, id, lv); }
void SetPotentialLevel(DBHero& hero, int32_t id, int32_t lv) { WriteLevel(hero.PotentialByteArray, id, lv); }
void SetMilitaryContinueLevel(DBHero& hero, int32_t id, int32_t lv) { WriteLevel(hero.ContinueByteArray, id, lv); }

std::vector<IDValue32> GetAllStarTalentLevel(const DBHero& hero) { return ReadAllLevels(hero.StarTalentByteArray); }
std::vector<IDValue32> GetAllPotentialLevel(const DBHero& hero) { return ReadAllLevels(hero.PotentialByteArray); }
std::vector<IDValue32> GetAllMilitaryContinueLevel(const DBHero& hero) { return ReadAllLevels(hero.ContinueByteArray); }

// With num 0x52, idx 0 gives 2 and idx 1 gives 5. The mask also strips the sign bits that the
// shift brings in when the top level is 8 or more.
int32_t GetStarTalentLevel(int32_t num, int32_t idx) { return (num >> ShiftOf(idx)) & kMaxLevel; }

// Clears the old four bits before putting in the new ones: 0x52 with idx 1 and lv 7 becomes 0x72.
// The caller must keep `lv` within 0 to 15.
int32_t SetStarTalentLevel(int32_t num, int32_t idx, int32_t lv) {
  return (num & ~(kMaxLevel << ShiftOf(idx))) | (lv << ShiftOf(idx));
}

// Splits an id from 1 upwards into its word and the position there: id 10 gives row 1 and idx 1,
// which suit the overloads on a packed word.
void GetStarTalentByteIndex(int32_t id, int32_t& row, int32_t& idx) {
  row = (id - 1) / kLevelsPerWord;
  idx = (id - 1) % kLevelsPerWord;
}

}  // namespace Brask::EntityItemOperate
