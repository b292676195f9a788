// Tags, keys and codes that the server and the scripts rely on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/host/record/battle_info.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/prop_id.h"
#include "battle/host/record/statistics_records.h"
#include "core/base/format.h"
#include "core/record/json_format.h"
#include "core/record/wire_format.h"

namespace Brask {
namespace {

using testing::ElementsAre;

// Each field opens with a key of tag * 8 + wire type, written as a varint with the low seven bits
// first. For example 0xD8, 0x02 is 88 + 2 * 128 = 344 = 43 * 8 + 0, and 0xF4, 0x03 is 116 + 3 *
// 128 = 500. A nested part is preceded by its size in bytes, so changing its content means
// changing the lengths around it too.
TEST(StoredFormTest, ASparseBattleRecordIsReadByItsTags) {
  // clang-format off
  const Bytes bytes = {
      0x08, 2,                                        // 1: Type
      0x18, 0xF4, 0x03,                               // 3: MainlandId
      0x3A, 9, 0x0A, 5, 0x0A, 3, 0xD8, 0x02, 6,       // 7: HerosA, a hero with tag 43 of its Dbhero
               0x0A, 0,                               //    and an empty hero
      0x58, 42,                                       // 11: RandomSeed
      0x7A, 2, 8, 9,                                  // 15: BuffIdsA
      0xFA, 0x03, 4, 0x0A, 2, 0x10, 5};               // 63: MilitaryAllB
  // clang-format on

  const auto info = BinSerialize::Deserialize<BattleInfoAll>(bytes);

  EXPECT_EQ(info.Type, CSBattleType::Arena);
  EXPECT_EQ(info.MainlandId, 500);
  ASSERT_EQ(info.HerosA.List.size(), 2u);
  EXPECT_EQ(info.HerosA.List[0].Dbhero.ContinueSpell, 6);
  EXPECT_EQ(info.RandomSeed, 42);
  EXPECT_THAT(info.BuffIdsA, ElementsAre(8, 9));
  EXPECT_EQ(At(info.MilitaryAllB.MilitaryForAll, 0).DescId, 5);
  // No byte carries RoleA, so the nickname stays without a value instead of becoming an empty
  // string.
  EXPECT_EQ(info.RoleA.RoleBase.Nick, std::nullopt);
}

// Diffculty, Enemys and Commnander are matched exactly as spelled here, so renaming a key would
// leave stored JSON unread.
TEST(StoredFormTest, JsonKeysKeepTheirSpelling) {
  const auto info = JsonSerialize::Deserialize<BattleInfoAll>(
      R"({"DungeonInfo":{"Diffculty":3,"EnemyInfo":{"Enemys":[{"Hp":250}]}}})");
  const auto brief = JsonSerialize::Deserialize<BattleBriefStatistics>(
      R"({"Attacker":{"Commnander":{"Level":4}},"BattleMainlandScore":{"MainlandScore":9}})");

  EXPECT_EQ(info.DungeonInfo.Diffculty, 3);
  EXPECT_EQ(At(info.DungeonInfo.EnemyInfo.Enemys, 0).Hp, 250);
  EXPECT_EQ(brief.Attacker.Commnander.Level, 4);
  EXPECT_EQ(brief.BattleMainlandScore.MainlandScore, 9);
}

TEST(StoredFormTest, StatisticsShowWhatACreatureCountedAfterItWasListed) {
  const auto fightInfo = MakeShared<OneFightInfo>();
  BattleEndOutput end;
  // The list shares the object with fightInfo instead of copying it, so the 77 written afterwards
  // still reaches the serialized bytes.
  end.battleStats.HerosInfo.push_back(fightInfo);
  fightInfo->Damage = 77;

  const auto received = BinSerialize::Deserialize<BattleEndOutput>(BinSerialize::Serialize(end));

  EXPECT_EQ(At(received.battleStats.HerosInfo, 0)->Damage, 77);
}

TEST(StoredFormTest, CodesPrintByNameAndGapsByNumber) {
  // The value 20 has no enumerator and falls back to its digits; giving it a name would change
  // this text.
  EXPECT_EQ(Format("{0} {1} {2} {3}", BattleIOType{1111}, CSPropIDType{124}, CSPropIDType{371}, CSPropIDType{20}),
            "ActorPosSync HpMax Max 20");
}

}  // namespace
}  // namespace Brask
