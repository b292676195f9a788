/*
 * Writes stored records of heroes, equipment and commanders through item codes and checks what the
 * fields hold afterwards. A setter takes a flag that tells replacing from adding, and a pair of
 * position and value for list fields; a getter takes the position alone and answers 0 where
 * nothing is found. The tests work on the fixture's stored hero, or on a piece and a commander of
 * their own.
 */
#include <set>

#include "battle/hero/property/attribute_codes.h"
#include "battle/hero/property/entity_item_operate.h"
#include "tests/battle/hero/property/property_test.h"

namespace Brask {
namespace {

using namespace EntityItemOperate;

class StoredAttributesTest : public PropertyTest {};

TEST_F(StoredAttributesTest, LevelsArePackedEightToAWord) {
  // Ids start at 1 and take four bits each, so four words hold ids up to 32 and levels up to 15.
  // 33 and 16 are just past these bounds and change nothing.
  stored.StarTalentByteArray.resize(4);
  for (const auto& [id, level] : Pairs{{1, 15}, {1, 2}, {8, 12}, {9, 3}, {28, 1}, {29, 4}}) {
    SetStarTalentLevel(stored, id, level);
  }
  for (const auto& [id, level] : Pairs{{0, 1}, {-3, 1}, {33, 1}, {5, 16}, {5, -1}})
    SetStarTalentLevel(stored, id, level);

  // Id 8 fills the top four bits of the first word with 12, 0xC, which makes the word negative,
  // hence the cast. Ids 28 and 29 are places 4 and 5 of the last word: 1 << 12 and 4 << 16 make
  // 0x41000.
  EXPECT_EQ(stored.StarTalentByteArray, (Ids{static_cast<int32_t>(0xC0000002), 3, 0, 0x41000}));
  // The full list ends at id 28, so 29 has to be asked for by itself.
  EXPECT_EQ(PairsOf(GetAllStarTalentLevel(stored)), (Pairs{{1, 2}, {8, 12}, {9, 3}, {28, 1}}));
  EXPECT_EQ(GetDBHeroValue(stored, DBHeroItem::StarTalentLevel, 29), 4);
  for (const int32_t id : {0, -7, 33}) EXPECT_EQ(GetStarTalentLevel(stored, id), 0);
  EXPECT_TRUE(GetAllPotentialLevel(stored).empty());
}

TEST_F(StoredAttributesTest, HeroFieldsAreCoveredIncreasedOrReadOnly) {
  stored.AwakeSubrace = 4;
  stored.WeaponId = 9;
  for (const auto item : {DBHeroItem::Star, DBHeroItem::AwakeSubrace, DBHeroItem::WeaponId, DBHeroItem::Max}) {
    // Without the flag the star goes from 1 to 1 + 8 = 9, the subrace is replaced and the weapon
    // ignores the write. With the flag, below, the level becomes 30, not 31.
    SetDBHeroValue(stored, item, 8, false);
  }
  SetDBHeroValue(stored, DBHeroItem::Level, 30, true);

  EXPECT_EQ((Ids{stored.Star, stored.AwakeSubrace, stored.WeaponId, stored.Level}), (Ids{9, 8, 9, 30}));
  EXPECT_EQ(GetDBHeroValue(stored, DBHeroItem::Star), 9);
  EXPECT_EQ(GetDBHeroValue(stored, DBHeroItem::Max), 0);
}

TEST_F(StoredAttributesTest, EachHeroCodeReadsAndMayIncreaseItsOwnField) {
  const std::pair<DBHeroItem, int32_t DBHero::*> fields[] = {
      {DBHeroItem::Level, &DBHero::Level},
      {DBHeroItem::Star, &DBHero::Star},
      {DBHeroItem::Exp, &DBHero::Exp},
      {DBHeroItem::HeroTalent, &DBHero::HeroTalent},
      {DBHeroItem::TalentSteps, &DBHero::TalentSteps},
      {DBHeroItem::IsJoinBattle, &DBHero::IsJoinBattle},
      {DBHeroItem::Artifact, &DBHero::ArtifactSerialNum},
      {DBHeroItem::IconLevel, &DBHero::RaceIconLevel},
      {DBHeroItem::WeaponId, &DBHero::WeaponId},
      {DBHeroItem::WeaponLevel, &DBHero::WeaponLevel},
      {DBHeroItem::SuperEvolve, &DBHero::SuperEvolve},
      {DBHeroItem::SuperEvolveLevel, &DBHero::SuperEvolveLevel},
      {DBHeroItem::TopState, &DBHero::IsTop},
      {DBHeroItem::EquipmentIndex, &DBHero::EquipmentIndex},
      {DBHeroItem::WakeUpLevel, &DBHero::WakeUpLevel},
      {DBHeroItem::SssPlusSign, &DBHero::SssPlusSign},
      {DBHeroItem::SwithAwakeSpell, &DBHero::SwithAwakeSpell},
      {DBHeroItem::PotentialSkinSign, &DBHero::PotentialSkinSign},
      {DBHeroItem::SwithAwakeEngineType, &DBHero::SwithAwakeEngineType},
      {DBHeroItem::SupportHero, &DBHero::SupportHero},
      {DBHeroItem::AwakeSubrace, &DBHero::AwakeSubrace},
      {DBHeroItem::MilitaryUpLevel, &DBHero::MilitaryUpLevel},
      {DBHeroItem::ContinueSign, &DBHero::ContinueSign},
      {DBHeroItem::ContinueSpell, &DBHero::ContinueSpell},
  };
  int32_t value = 100;
  // A different number in each field, from 101 on, makes a code that reads another code's field
  // fail.
  for (const auto& [item, field] : fields) stored.*field = ++value;
  // The getter returns the low 32 bits of the time, so 5 comes back without the 7 above them.
  stored.SssPlusTime = (int64_t{7} << 32) + 5;
  // Slot 2 occurs twice, and the first entry answers.
  stored.Equipment = {{2, 30}, {3, 40}, {2, 50}};
  // The low four bits belong to id 1 and the high ones to id 2, which reads 9.
  stored.ContinueByteArray = {0x90};

  for (const auto& [item, field] : fields) EXPECT_EQ(GetDBHeroValue(stored, item), stored.*field) << ToString(item);
  EXPECT_EQ(GetDBHeroValue(stored, DBHeroItem::SssPlusTime), 5);
  EXPECT_EQ(GetDBHeroValue(stored, DBHeroItem::Equipment, 2), 30);
  EXPECT_EQ(GetDBHeroValue(stored, DBHeroItem::Equipment1, 2), 0);
  EXPECT_EQ(GetDBHeroValue(stored, DBHeroItem::ContinueLevel, 2), 9);
  for (const auto item : {DBHeroItem::SpellLv, DBHeroItem::RenownLv, DBHeroItem::EquipmentSuit, DBHeroItem::Max}) {
    EXPECT_EQ(GetDBHeroValue(stored, item), 0) << ToString(item);
  }

  // Weapons, icons, ranks and the rest of the read-only fields keep their value; the awakened subraces are replaced.
  const std::set<DBHeroItem> increased{DBHeroItem::Level,
                                       DBHeroItem::Star,
                                       DBHeroItem::Exp,
                                       DBHeroItem::HeroTalent,
                                       DBHeroItem::TalentSteps,
                                       DBHeroItem::IsJoinBattle,
                                       DBHeroItem::Artifact,
                                       DBHeroItem::SuperEvolve,
                                       DBHeroItem::SuperEvolveLevel,
                                       DBHeroItem::EquipmentIndex,
                                       DBHeroItem::WakeUpLevel,
                                       DBHeroItem::SssPlusSign,
                                       DBHeroItem::SwithAwakeSpell,
                                       DBHeroItem::PotentialSkinSign,
                                       DBHeroItem::SupportHero};
  // Adding 1000 takes the star from 102 to 1102 and leaves the weapon id at 109, whereas the
  // subrace becomes 1000.
  for (const auto& [item, field] : fields) {
    const int32_t before = stored.*field;
    SetDBHeroValue(stored, item, 1000, false);
    const int32_t expected = item == DBHeroItem::AwakeSubrace ? 1000 : before + (increased.contains(item) ? 1000 : 0);
    EXPECT_EQ(stored.*field, expected) << ToString(item);
  }
}

TEST_F(StoredAttributesTest, EquipmentSlotsGrowToSix) {
  InitDBHeroAttr(stored);
  // Each call adds the 10 of its pair, so slot 2 gets 20 from two calls. Slot 7 is past the last
  // and leaves no entry.
  for (const int32_t slot : {2, 2, 5, 6, 7}) SetDBHeroValue(stored, DBHeroItem::Equipment, 0, false, {slot, 10});

  EXPECT_EQ(PairsOf(stored.Equipment), (Pairs{{1, 0}, {2, 20}, {3, 0}, {4, 0}, {5, 10}, {6, 10}}));
  EXPECT_EQ(GetDBHeroValue(stored, DBHeroItem::Equipment, 2), 20);
}

TEST_F(StoredAttributesTest, ListsOfEquipmentAndCommandersAreBounded) {
  DBEquipment piece;
  // Positions count from 1, and a write past the end pads with zeros: position 3 makes three
  // entries.
  SetEquipmentAttrValue(piece, EquipmentAttr::MainProp, 0, true, {3, 17});
  EXPECT_EQ(piece.MainPropIndex, (Ids{0, 0, 17}));
  SetEquipmentAttrValue(piece, EquipmentAttr::MainProp, 0, true, {9, 1});
  SetEquipmentAttrValue(piece, EquipmentAttr::MainProp, 0, true, {-1, 1});
  // Neither 9 nor -1 got its value written, though the list is now padded to four entries.
  EXPECT_EQ(piece.MainPropIndex, (Ids{0, 0, 17, 0}));
  EXPECT_EQ(GetEquipmentAttrValue(piece, EquipmentAttr::MainProp, 3), 17);
  EXPECT_EQ(GetEquipmentAttrValue(piece, EquipmentAttr::MainProp, 5), 0);

  GetEquipmentAttrValue(piece, EquipmentAttr::StarLv);
  GetEquipmentAttrValue(piece, EquipmentAttr::Max);
  SetEquipmentAttrValue(piece, EquipmentAttr::HeroEquipIndex, 1, true);
  EXPECT_EQ(scene.TakeErrors(), (Lines{"SetEquipmentAttrValue error type 3", "SetEquipmentAttrValue error type 16"}));

  DBCommander commander;
  InitCommanderAttr(commander);
  // The initialised list has 16 slots, so the last one answers to position 16.
  commander.Slots.back() = 5;
  EXPECT_EQ(GetCommanderAttrValue(commander, CommanderAttr::HeroSlot, 16), 5);
  EXPECT_EQ(GetCommanderAttrValue(commander, CommanderAttr::HeroSlot, 17), 0);
}

}  // namespace
}  // namespace Brask
