// Short sample battles whose spell effects and buffs are rewritten at random over every registered effect type, with
// console commands thrown in. Each run puts the rows back as they were.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/driver/battle_driver.h"
#include "apps/files/files.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/input_records.h"
#include "battle/io/console/gm_switches.h"
#include "battle/spell/effect/effect_mgr.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/error.h"
#include "fuzz/fuzz_input.h"

using namespace Brask;

namespace {

// Start-up probes the type numbers from 0 up to this limit, which is itself left out.
constexpr int32_t kEffectTypes = 318;
constexpr int32_t kFrames = 300;

// Values that rules compare against: flags, small counts, per-mille rates, milliseconds and distances.
constexpr int32_t kValues[] = {0, 1, 2, 3, 5, 10, 50, 100, 300, 500, 1000, 1500, 3000, 5000, 10000, -1};

// Input bytes pick commands by position, so a change to the order or the count changes what a
// saved input does.
constexpr const char* kCommands[] = {
    "smash",      "nocd",          "longcd",         "safe",          "closedmgfloat",  "addmonster",
    "addatk",     "addEnergyRate", "addAngerOnHurt", "addprop",       "addbuff",        "delbuff",
    "addspell",   "testspell",     "showspellarea",  "printprop",     "KillAllMonster", "KillHero",
    "DeleteHero", "SetAutoFight",  "nextCastSpell",  "EnterNewStage",
};

// `row` points into the live table, and `original` is the copy that Restore writes back.
template <class Row>
struct KeptRow {
  Row* row;
  Row original;
};

// Walks the tree depth first; a node without an item only leads to its children. The cast checks
// nothing, so Row has to be the row type of the table that the node belongs to.
template <class Row>
void Collect(const RowNode& node, std::vector<KeptRow<Row>>& rows) {
  if (node.item) {
    auto* row = static_cast<Row*>(node.item->Item);
    rows.push_back({row, *row});
  }
  for (const RowNode& child : node.children) Collect(child, rows);
}

struct Chaos {
  std::unique_ptr<BattleDriver> driver;
  BattleInfoAll record;
  std::vector<int32_t> effectTypes;  // Those with an effect.
  std::vector<KeptRow<NewSpellEffectDesc>> effects;
  std::vector<KeptRow<SpellBuffDesc>> buffs;

  int32_t Value(Fuzz::FuzzInput& input) const { return kValues[input.Byte() % std::size(kValues)]; }
  // Gives 0, no buff, for a quarter of the byte values and whenever there are no buffs. Otherwise
  // the byte picks a row: 9 among 4 buffs takes index 1.
  int32_t BuffId(Fuzz::FuzzInput& input) const {
    const uint8_t pick = input.Byte();
    return buffs.empty() || pick % 4 == 0 ? 0 : buffs[pick % buffs.size()].original.id;
  }

  // Fields not set here, the id among them, keep their values. effectTypes must not be empty,
  // because its size is the divisor.
  void Rewrite(NewSpellEffectDesc& effect, Fuzz::FuzzInput& input) const {
    // Two bytes, since a single one could not reach every index of a list longer than 256.
    effect.effectType = effectTypes[input.Short() % effectTypes.size()];
    effect.targetType = input.Byte() % 30;
    effect.areaType = input.Byte() % 20;
    effect.areaParam1 = Value(input);
    effect.areaParam2 = Value(input);
    effect.targetFilter = input.Byte() % 72;
    effect.targetFilterParam1 = Value(input);
    effect.targetNumMax = input.Byte() % 6;
    // Three out of four byte values leave the condition at 0, and only the fourth uses up a second
    // byte.
    effect.targetCond = input.Byte() % 4 == 0 ? input.Byte() % 168 : 0;
    effect.targetCondParam1 = Value(input);
    for (int32_t* param : {&effect.param1, &effect.param2, &effect.param3, &effect.param4, &effect.param5,
                           &effect.param6, &effect.param7, &effect.param8}) {
      *param = Value(input);
    }
    effect.addBuff = BuffId(input);
    effect.addBuffLv = 1;
  }

  void Rewrite(SpellBuffDesc& buff, Fuzz::FuzzInput& input) const {
    buff.relation = input.Byte() % 8;
    buff.layerMax = Value(input);
    buff.duration = Value(input);
    buff.interval = Value(input);
    buff.buffType = input.Byte() % 8;
    // Both arrays are indexed by the same slot, so active_param1 has to be at least as long as
    // active_event.
    for (size_t slot = 0; slot < buff.active_event.size(); ++slot) {
      buff.active_event[slot] = input.Byte() % 102;
      buff.active_param1[slot] = Value(input);
    }
    buff.remove_event[0] = input.Byte() % 8;
  }

  // Uses up the rest of the input, so it has to come after the row rewrites. The frame only grows,
  // which leaves the list in the order that the player callback relies on. Bytes 70, 1, 2, 4, 15
  // give "nocd 5 -1" at frame 6: 70 % 64, command 1, two words, then values 4 and 15.
  std::vector<std::pair<int32_t, std::string>> Commands(Fuzz::FuzzInput& input) const {
    std::vector<std::pair<int32_t, std::string>> commands;
    int32_t frame = 0;
    while (!input.empty()) {
      frame += input.Byte() % 64;
      std::string line = kCommands[input.Byte() % std::size(kCommands)];
      for (int32_t words = input.Byte() % 4; words > 0; --words) line += " " + std::to_string(Value(input));
      commands.emplace_back(frame, std::move(line));
    }
    return commands;
  }

  // The copies date from start-up, so a row that was rewritten twice in one run still gets its
  // first values back.
  void Restore() {
    for (auto& [row, original] : effects) *row = original;
    for (auto& [row, original] : buffs) *row = original;
  }
};

Chaos chaos;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLogs();
  // The driver comes first, because its constructor loads the tables that Collect walks below.
  chaos.driver = std::make_unique<BattleDriver>(BRASK_SAMPLE_FOLDER);
  chaos.record = Files::ReadRecord<BattleInfoAll>(BRASK_SAMPLE_FOLDER "/records/campaign.json");
  for (int32_t type = 0; type < kEffectTypes; ++type) {
    if (EffectMgr::GetEffect(type)) chaos.effectTypes.push_back(type);
  }
  Collect(TableInstance<NewSpellEffectDescMgr>().AllRows(), chaos.effects);
  Collect(TableInstance<SpellBuffDescMgr>().AllRows(), chaos.buffs);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::FuzzInput input(data, size);
  // The first byte says how many rows of each kind to rewrite; the rows after them keep their values.
  const uint8_t counts = input.Byte();
  // The low four bits count effects and the high four count buffs, up to 15 each: 0x23 rewrites 3
  // effects and 2 buffs. A row may be picked twice, and then the later rewrite stands.
  for (size_t i = 0; i < chaos.effects.size() && i < counts % 16u; ++i) {
    chaos.Rewrite(*chaos.effects[(i + input.Byte()) % chaos.effects.size()].row, input);
  }
  for (size_t i = 0; i < chaos.buffs.size() && i < counts / 16u; ++i) {
    chaos.Rewrite(*chaos.buffs[(i + input.Byte()) % chaos.buffs.size()].row, input);
  }
  const auto commands = chaos.Commands(input);

  size_t next = 0;
  PlayOptions options{.automatic = true, .maxFrames = kFrames};
  // Sends every command that has come due, so several may go out in one call. `next` lives outside
  // the callback and keeps the place between calls; commands due after the battle ends are never
  // sent.
  options.player = [&](BattleDriver& driver) {
    const int32_t frame = BattleObjExt::GetLogicFrame(driver.battle());
    for (; next < commands.size() && commands[next].first <= frame; ++next) {
      driver.Send(BattleIOType::GM, GmCmdInput{.cmdstr = commands[next].second});
    }
  };
  // Only Error counts as an expected end. Any other exception leaves this function and stops the
  // fuzzer, which reports the input.
  try {
    chaos.driver->Play(chaos.record, options);
  } catch (const Error&) {
    // Rows that contradict each other may fail the battle at the host's boundary; the process lives.
  }
  // Placed after the catch so that a failed battle is cleaned up too. Otherwise rows and console
  // switches would leak into the next run, and an input's result would depend on the inputs before
  // it.
  chaos.Restore();
  ILGmCmdSvc::Reset();
  return 0;
}
