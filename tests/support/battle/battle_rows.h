// The least table rows, grid and record with which a battle runs, and the way back to a clean process.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/host/record/battle_info.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "config/hero/hero_desc.h"
#include "tests/support/config/table_rows.h"

namespace Brask {

// The ids of the default rows. Ids that the builder hands out start at 900001, so tests are free to use small ones.
namespace Sample {
inline constexpr int32_t Stage = 1;  // Its spawn row holds five monsters.
inline constexpr int32_t LineUp = 1;
inline constexpr int32_t Hero = 800001;     // 1000 hit points, attack 100, 3 map units a second, radius 500.
inline constexpr int32_t Monster = 800002;  // The same body.
inline constexpr int32_t Feature = 800003;  // Changes nothing.
inline constexpr int32_t Prop = 800004;     // 500 hit points, attack 50.
inline constexpr int32_t Attack = 800005;  // The normal attack of both: melee, 100 % of the attack, about one a second.
inline constexpr int32_t PlainSpell = 800006;  // Without effects.
inline constexpr int32_t MaxLevel = 100;       // A defence of 1000 for each level of the attacker halves a hit.
inline constexpr int32_t Seed = 12345;
inline constexpr char GridName[] = "sample.grid";
}  // namespace Sample

// Puts every table, cache, singleton and switch of the battle logic back, with the log files off. Whoever adds
// process-wide state resets it here.
void ResetBattleProcess();

// The rows of `Sample`, the battle's parameters, and the rows that commanders and magic fields take their properties
// from. The area is 13750 x 38000; slots are 2000 apart, around (6875, 15000) for side A and (6875, 23000) for side B.
void AddSampleRows();

// An open grid of half-unit cells that covers the area.
std::vector<uint8_t> SampleGridFile();

// A level-1 hero with one star, whose serial number is its position.
HeroInfo SampleHeroInfo(int32_t lineupPos, int32_t descId = Sample::Hero);

// Five sample heroes at positions 1 to 5 against the sample stage.
BattleInfoAll FiveAgainstFive();

// Copies of the sample rows under another id, to be changed through the result.
HeroDesc& AddHeroRow(int32_t id);
MonsterBaseDesc& AddMonsterRow(int32_t id);

// The effects of a spell or buff; id, level and effect numbers are filled in. A row with target type 0 acts on the
// target of the cast or activation.
using EffectRows = std::vector<NewSpellEffectDesc>;

// Members left at 0 become: a fresh id, level 1, an active spell aimed at an enemy, one hit, a range across the whole
// area. Undo any of these through the result.
SpellDesc& AddSpellRow(SpellDesc row, const EffectRows& effects = {});

// Members left at 0 become: a fresh id, level 1, no end, aimed at its owner. When the row names no activating event
// at all, every effect runs as the buff is created.
SpellBuffDesc& AddBuffRow(SpellBuffDesc row, const EffectRows& effects = {});

int32_t FreshRowId();

// The row that a manager found, for changing: Edit(HeroDescMgr::Instance().Require(Sample::Hero)).race = 2.
template <class Row>
Row& Edit(const Row& row) {
  return AddRow(Row(row));
}

}  // namespace Brask
