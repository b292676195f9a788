// The builder that battle tests share.
//
//   class ShieldTest : public BattleTest {};
//
//   TEST_F(ShieldTest, OldestShieldAbsorbsFirst) {
//     auto& knight = scene.Hero({.hp = 1000});
//     scene.Shield(knight, 30);
//     scene.Shield(knight, 100);
//
//     const auto hit = scene.Hurt(knight, 50);
//
//     EXPECT_THAT(ShieldsOf(knight), ElementsAre(80));
//     EXPECT_EQ(hit.chgHp, 0);
//   }
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/buff/state/battle_buff.h"
#include "battle/damage/state/damage_enums.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/record/io_type.h"
#include "battle/host/runner/script_battle.h"
#include "battle/host/script/script_base.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/effect_type.h"
#include "config/battle/battle_param_desc.h"
#include "config/world/mainland_desc.h"
#include "config/world/mainland_linepos_desc.h"
#include "config/world/mainland_spawn_desc.h"
#include "core/base/arith.h"
#include "core/record/serialize.h"
#include "tests/support/battle/battle_rows.h"
#include "tests/support/log_capture.h"

namespace Brask {

// A creature with exactly these properties, full hit points, no energy and no spell. It gets a table row of its own.
struct CreatureSpec {
  int64_t hp = 1000;
  int64_t atk = 100;
  int64_t def = 0;
  std::vector<std::pair<CSPropIDType, int64_t>> props{};  // Set last, with recalculation.

  // Thousandths of a map unit. The default is its slot, or else a free spot in its side's half. The map world rounds
  // down, so only multiples of 125 are sure to come back as given.
  std::optional<int32_t> x{};
  std::optional<int32_t> z{};
  std::optional<int32_t> facing{};  // Default: 0 on side A, else 180.
  int32_t slot = 0;

  int32_t side = 0;    // Default: A for a hero or commander, B for a monster, its creator's for a summon or field.
  int32_t descId = 0;  // Default: a fresh id. A row that exists is left as it is.
  int32_t level = 1;
  int32_t radius = 500;
  int32_t speed = 3000;
  int32_t energyType = 0;
  RaceType race = RaceType::Ren;
  ProfType profType = ProfType::None;
  HeroRangeType rangeType = HeroRangeType::Melee;
  bool isBoss = false;
  bool ai = false;  // Without it the creature neither walks nor casts of its own accord.
};

struct BuffSpec {
  Ptr<BattleHero> caster{};  // Default: the owner.
  int32_t layers = 1;
  int32_t duration = 0;  // Default: the row's.
  int32_t level = 1;     // Only where the buff is given by id.
};

struct HurtSpec {
  Ptr<BattleHero> caster{};       // Default: the scene's bystander.
  Shared<SpellCastParam> cast{};  // Default: a new cast of a plain spell that the caster does not list.
  SpellDamageType damageType = SpellDamageType::Physical;
  SpellLostHpType lostHpType = SpellLostHpType::Common;
  bool isCrit = false;
};

// One battle at a time, in a clean process that holds the sample rows. An error line that the test has not taken
// with `TakeErrors` fails it when the scene ends.
class Scene {
 public:
  Scene();
  ~Scene();

  // The battle. Unless `SetUp` has made one, the first use builds an empty, started one from `record` (whose heroes
  // are not created), under `script` unless the stage or record names another. The whole area is valid ground.
  BattleObj& battle();
  AIScriptBattle& runner();

  // Drops the current battle and builds one from `record` and the spawn row by the game's whole set-up. `Start` then
  // gives the opening passives and buffs.
  BattleObj& SetUp();
  void Start();

  // Creatures are filed into the battle, without an output.
  BattleHero& Hero(const CreatureSpec& spec = {});
  BattleHero& Monster(const CreatureSpec& spec = {});
  BattleHero& Commander(const CreatureSpec& spec = {});
  BattleHero& Summon(BattleHero& creator, const CreatureSpec& spec = {});
  BattleHero& MagicField(BattleHero& creator, const CreatureSpec& spec = {});
  // Hostile to everybody, on no map and in no list. It deals what no caster is named for.
  BattleHero& Bystander();
  void Place(BattleHero& hero, int32_t x, int32_t z);

  // Adds the rows (see `AddSpellRow` for their defaults) and teaches the spell.
  BattleSpell& Spell(BattleHero& hero, const SpellDesc& row = {}, const EffectRows& effects = {});

  // A cast that nothing has been done with, aimed at the target, for calling a rule directly. The first form uses a
  // plain spell that the caster does not list.
  Shared<SpellCastParam> CastParam(BattleHero& caster, Ptr<BattleHero> target = nullptr);
  Shared<SpellCastParam> CastParam(BattleHero& caster, ISpellObj& spellObj, Ptr<BattleHero> target = nullptr);

  // Starts a cast without the checks. An instant spell runs at once; any other needs frames.
  Shared<SpellCastParam> Cast(BattleHero& caster, BattleSpell& spell, BattleHero& target);
  Shared<SpellCastParam> CastAt(BattleHero& caster, BattleSpell& spell, int32_t x, int32_t z);

  // Casts a new instant spell made of these effects.
  Shared<SpellCastParam> Apply(BattleHero& caster, BattleHero& target, const EffectRows& effects);

  // Adds the rows (see `AddBuffRow` for their defaults) and gives the buff; none when it is refused.
  Shared<BattleBuff> Buff(BattleHero& owner, const SpellBuffDesc& row, const EffectRows& effects = {},
                          const BuffSpec& spec = {});
  // Gives a buff whose rows exist, or gives one again.
  Shared<BattleBuff> AddBuff(BattleHero& owner, int32_t buffId, const BuffSpec& spec = {});
  // A shield buff of its own id with that many points for each layer.
  Shared<BattleBuff> Shield(BattleHero& owner, int64_t points, const BuffSpec& spec = {});

  // Send an amount through the rules that follow the formulas, emit the record as an effect would, and give it.
  HurtDataOne Hurt(BattleHero& target, int64_t damage, const HurtSpec& spec = {});
  HurtDataOne Heal(BattleHero& target, int64_t amount, const HurtSpec& spec = {});
  // A death by the death rules; the next frame takes the creature out of the lists.
  void Kill(BattleHero& target, Ptr<BattleHero> killer = nullptr);

  // Whole frames, map world included. None runs while the battle is paused, finished or not yet started.
  void Frames(int32_t count = 1);
  // Ends pauses as a client would. False when the battle is still running after `maxFrames`.
  bool RunToEnd(int32_t maxFrames = 3000);

  // What has been emitted since the start or `ClearOutputs`. The codes leave out each frame's ActorPosSync.
  std::vector<BattleIOType> OutputCodes();
  template <class Record>
  std::vector<Record> Outputs(BattleIOType code) {
    std::vector<Record> records;
    for (const Payload& payload : Payloads(code)) records.push_back(SerializeObj::DeSerialize<Record>(payload));
    return records;
  }
  std::vector<HurtDataOne> Hurts();
  void ClearOutputs();

  // The draws from the battle's generator since the battle was built or this was last called, up to 9,999.
  int32_t TakeDraws();
  // Moves the generator on until its next `Next(bound)` gives `value`. The skipped draws are not counted.
  void RigNextDraw(int32_t bound, int32_t value);

  // The error lines since the last call.
  std::vector<std::string> TakeErrors();

  // The battle's log level starts at Debug; with `BattleSwitches::_logLevel = 0` this holds trace lines too.
  LogCapture log;

  // To be changed before the battle is built. The rows are the tables' own.
  BattleInfoAll record;
  BattleParamDesc& params;
  MainlandDesc& stage;
  MainlandLineposDesc& lineUp;
  MainlandSpawnDesc& spawn;
  std::vector<uint8_t> gridFile;

  // Its only hook keeps the empty battle from ever finishing: clear `_GetBattleFinishType` for the normal rules.
  ScriptMainlandBase script;

 private:
  struct State;

  BattleHero& Create(HeroType type, int32_t defaultSide, const CreatureSpec& spec, Ptr<BattleHero> creator);
  Shared<SpellCastParam> CastOf(const HurtSpec& spec, BattleHero& target);
  std::vector<Payload> Payloads(BattleIOType code);

  std::unique_ptr<State> state_;
};

// The base of battle fixtures.
class BattleTest : public testing::Test {
 protected:
  Scene scene;
};

// A row for an effect that needs only its parameters: Effect(EffectType::Damage, {0, 0, 1000}).
NewSpellEffectDesc Effect(EffectType type, const std::vector<int32_t>& params = {});

inline int64_t HpOf(const BattleHero& hero) { return BattleHeroExt::GetHp(hero); }
inline int64_t PropOf(const BattleHero& hero, CSPropIDType id) { return BattleHeroExt::GetProp(hero, id); }
inline std::pair<int32_t, int32_t> PosOf(const BattleHero& hero) { return {hero.posX, hero.posZ}; }

// Of the live buffs, oldest first: the points left in each shield, and the row ids.
std::vector<int64_t> ShieldsOf(const BattleHero& hero);
std::vector<int32_t> BuffsOf(const BattleHero& hero);

std::vector<uint32_t> IdsOf(const HeroList& heroes);

}  // namespace Brask
