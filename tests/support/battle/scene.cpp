/*
 * Builds battles small enough for a test to control, and drives them through the battle's own
 * rules for casting, hurting, healing and dying. A scene first resets the process and adds the
 * sample rows; a test may then change rows, record or grid until the first use builds the battle.
 * That battle is either empty, to be filled creature by creature, or made by the runner's full
 * set-up. Everything belonging to one battle is held in one state object, which is replaced as a
 * whole. Helpers at the end read outputs, shields and buffs back, and count or steer the random
 * draws.
 */
#include "tests/support/battle/scene.h"

#include <map>

#include "battle/buff/rules/buff_creator.h"
#include "battle/damage/hurt_records.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/death.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/hero/rules/hurt/hurt.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/hero_entry.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/runner/battle_layout.h"
#include "battle/host/script/script_mgr.h"
#include "battle/host/setup/creation_steps.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/spell/book/spell_init.h"
#include "battle/spell/cast/cast_start.h"
#include "battle/world/grid/grid_builder.h"
#include "battle/world/map/game_app.h"
#include "core/base/error.h"
#include "core/math/game_utils.h"

namespace Brask {
namespace {

// How many draws RigNextDraw skips before it gives up.
constexpr int32_t kDrawPeriod = 10'000;
constexpr uint32_t kBystanderObjId = 999'999;
// About eleven and a half days of battle time, far beyond what a test runs.
constexpr int32_t kNever = 1'000'000'000;  // Milliseconds.

// The order matters: the reset would wipe rows and switches set before it. The Scene constructor
// looks up the sample rows right after this, so they must exist by the time it returns.
BattleInfoAll ResetToSample() {
  ResetBattleProcess();
  AddSampleRows();
  ScriptMgr::Instance().Init();
  BattleSwitches::_logLevel = BattleConst::LLDebug;
  return FiveAgainstFive();
}

// Rows of eight, far enough apart not to push one another.
LinePos FreeSpot(int32_t side, int32_t ordinal) {
  // Ordinal 9 on side A gives x = 1500 * (1 + 1) = 3000 and a depth of 1500, so (3000, 13500); on
  // side B it is (3000, 24500). Rows grow away from the middle of the area, and x stays between
  // 1500 and 12000. Sides other than A and B start at 19000.
  constexpr int32_t kStep = 1500;
  const int32_t x = kStep * (1 + ordinal % 8);
  const int32_t depth = kStep * (ordinal / 8);
  if (side == BattleSide::SideA) return {x, 15000 - depth};
  return {x, (side == BattleSide::SideB ? 23000 : 19000) + depth};
}

// A row that is already there is left alone, so a spec can name a row the test has prepared.
// Otherwise a copy of the sample row takes over the creature's race, profession and energy type,
// so that row and creature agree. Everything but a hero goes into the monster table.
void AddRowFor(const BattleHero& hero) {
  if (hero.heroType == HeroType::Hero) {
    if (HeroDescMgr::Instance().GetConfig(hero.DescId)) return;
    HeroDesc& row = AddHeroRow(hero.DescId);
    row.race = ToInt(hero.race);
    row.profType = ToInt(hero.profType);
    row.energyType = hero.EnergyType;
  } else if (!MonsterBaseDescMgr::Instance().GetConfig(hero.DescId)) {
    MonsterBaseDesc& row = AddMonsterRow(hero.DescId);
    row.heroType = ToInt(hero.heroType);
    row.race = ToInt(hero.race);
    row.profType = ToInt(hero.profType);
    row.energyType = hero.EnergyType;
  }
}

void SetProperties(BattleHero& hero, const CreatureSpec& spec) {
  const BattleParamDesc& params = *hero.Battle->battleParam;
  HeroProp& prop = hero.prop;
  prop.SetValue(CSPropIDType::BaseHpMax, spec.hp, true);
  prop.SetValue(CSPropIDType::BaseAtk, spec.atk, true);
  prop.SetValue(CSPropIDType::BaseDef, spec.def, true);
  prop.SetValue(CSPropIDType::BaseSpeed, spec.speed, true);
  prop.SetValue(CSPropIDType::DmgConvRate, PerMille, false);
  prop.SetValue(CSPropIDType::EnergyMax, params.energyMax, false);
  prop.SetValue(CSPropIDType::AngerMax, params.angerMax, false);
  prop.SetValue(CSPropIDType::InitHpMax, spec.hp, false);
  prop.SetValue(CSPropIDType::Hp, spec.hp, false);
  // The spec's own properties come after the defaults, so they win where both name the same one.
  // The start values below are read last in order to include them.
  for (const auto& [id, value] : spec.props) prop.SetValue(id, value, true);
  hero.startPropAtk = prop.GetValue(CSPropIDType::Atk);
  hero.startPropDef = prop.GetValue(CSPropIDType::Def);
  hero.startPropHpMax = prop.GetValue(CSPropIDType::HpMax);
}

// Without a body, and in no list.
BattleHero& NewCreature(BattleObj& battle, HeroType type, int32_t side, const CreatureSpec& spec) {
  BattleHero& hero = battle.NewHero();
  // A spec without a row id gets a fresh one, and AddRowFor then creates the row to go with it.
  hero.DescId = spec.descId != 0 ? spec.descId : FreshRowId();
  hero.RelatedHeroDescId = type == HeroType::Hero ? hero.DescId : 0;
  hero.NewHeroInfo() = {.Dbhero = {.DescId = hero.DescId, .Level = spec.level, .Star = 1}, .LineupPos = spec.slot};
  hero.heroType = type;
  hero.initSide = hero.fightSide = side;
  hero.level = spec.level;
  hero.ModelRadius = spec.radius;
  hero.EnergyType = spec.energyType;
  hero.race = spec.race;
  hero.profType = spec.profType;
  hero.rangeType = spec.rangeType;
  hero.isBoss = spec.isBoss;
  hero.noBlock = type == HeroType::Commander || type == HeroType::MagicField;
  hero.noEnergy = type == HeroType::Commander;
  hero.aiData._action = HeroActionType::Idle;
  // Without AI both countdowns start so high that the creature doesn't choose a target or spell by
  // itself during a test.
  if (!spec.ai) hero.aiData._selectTargetTimeLeft = hero.aiData._tryCalcSelectSpellTimeLeft = kNever;
  // Has to follow the assignments above, because the new row copies its values from the creature.
  AddRowFor(hero);
  SetProperties(hero, spec);
  return hero;
}

// The runner's steps, without the line-up and the set-up.
BattleObj& StartEmptyBattle(AIScriptBattle& runner, const Scene& scene) {
  constexpr int32_t kVisionCellLength = 80;
  GameApp& game = *runner._game;
  game.InitRandomSeed(scene.record.RandomSeed);
  game._gridMap = GridBuilder::ReadFromData(game, scene.gridFile);
  game.InitMapTileGrid(kVisionCellLength);

  runner._battle = MakeShared<BattleObj>(scene.record);
  BattleObj& battle = *runner._battle;
  runner._initBattleInfo = battle.initBattleData;
  runner._battleForClientModeOnly = &battle;
  runner._startBattle = true;
  battle._scriptBattle = &runner;
  battle._game = &game;
  BattleLayout::InitCombatType(battle);
  const int32_t width = battle.lineposDesc->battleAreaX;
  const int32_t length = battle.lineposDesc->battleAreaZ;
  // The corners run from (0, length) by way of (width, length) and (width, 0) to the origin. For
  // the sample area that is (0, 38000), (13750, 38000), (13750, 0), (0, 0).
  battle.polygonVertex =
      MakeShared<ILMath::Quadrilateral>(ILMath::Quadrilateral{{{0, length}, {width, length}, {width, 0}, {0, 0}}});
  // The scene's script only fills a gap; a script the battle already has is kept. The battle then
  // points into the scene, so it must not outlive it.
  if (!battle.mainlandScript) battle.mainlandScript = &scene.script;
  battle.initCompleted = true;
  return battle;
}

// Target and aim are left for the callers to fill in. The caster's position is taken now, so move
// the caster before making the cast, not after.
Shared<SpellCastParam> NewCast(BattleHero& caster, ISpellObj& spellObj) {
  auto cast = MakeShared<SpellCastParam>(*caster.Battle);
  cast->caster = &caster;
  cast->spellObj = Share(spellObj);
  cast->casterPosOnStart = BattleHeroExt::GetPosition(caster);
  return cast;
}

}  // namespace

// What lives and dies with one battle. Replacing it drops the runner, the bystander, the taken
// spots and the draw count together, so nothing of an old battle leaks into the next.
struct Scene::State {
  explicit State(const Scene& scene) : countedUpTo(scene.record.RandomSeed) {
    // Positions cached for an earlier battle must not hide what a test has changed in the line-up
    // row.
    BattleLinePosSvc::ResetLinePosCache();
    runner.SetGridMapFileContent(Sample::GridName, scene.gridFile);
    runner.StartNewGameIL();
  }

  AIScriptBattle runner;
  // Null until a test, or a hurt without a caster, first needs it.
  Ptr<BattleHero> bystander;
  std::map<int32_t, int32_t> spotsTaken;  // By side.
  // A copy of the generator as it stood when draws were last counted; TakeDraws steps it forward
  // to catch up with the battle.
  SRandom countedUpTo;
  // Draws that RigNextDraw found already made, kept for the next TakeDraws.
  int32_t drawsBeforeRigging = 0;
};

Scene::Scene()
    : record(ResetToSample()),
      params(const_cast<BattleParamDesc&>(BattleParamDescMgr::Instance().FirstRow())),
      stage(Edit(MainlandDescMgr::Instance().Require(Sample::Stage))),
      lineUp(Edit(MainlandLineposDescMgr::Instance().Require(Sample::LineUp))),
      spawn(Edit(MainlandSpawnDescMgr::Instance().Require(Sample::Stage))),
      gridFile(SampleGridFile()) {
  // The scene's script reports no result, so it doesn't end a battle by itself.
  script._GetBattleFinishType = [](BattleObj&) { return BattleResultType::None; };
}

// Error lines that a test expects must be fetched with TakeErrors before the scene ends, or the
// test fails here. The check doesn't stop the clean-up. The battle goes before the process is
// reset, while the tables it was built on are still filled.
Scene::~Scene() {
  EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "Unexpected error lines";
  state_.reset();
  ResetBattleProcess();
}

// The first call builds the empty battle, so changes to the record or the grid file count only
// before it. After SetUp the state exists already, and this returns the battle that the runner
// made.
BattleObj& Scene::battle() {
  if (state_) return *state_->runner._battle;
  state_ = std::make_unique<State>(*this);
  return StartEmptyBattle(state_->runner, *this);
}

AIScriptBattle& Scene::runner() {
  if (!state_) battle();
  return state_->runner;
}

// Takes the runner's full set-up with the record's line-up instead of an empty battle. An earlier
// battle is destroyed before the new one is started, so references to it or its creatures must not
// be used afterwards. The last call only fetches the new battle, since the state is already there.
BattleObj& Scene::SetUp() {
  state_.reset();
  state_ = std::make_unique<State>(*this);
  state_->runner.InitBattleObj(record);
  return battle();
}

void Scene::Start() { runner().OnStartBattle(); }

BattleHero& Scene::Create(HeroType type, int32_t defaultSide, const CreatureSpec& spec, Ptr<BattleHero> creator) {
  const int32_t side = spec.side != 0 ? spec.side : defaultSide;
  // The call to battle() also creates the state that the spot counter below needs, so it can't
  // move further down.
  BattleHero& hero = NewCreature(battle(), type, side, spec);
  const auto slot = BattleLinePosSvc::GetLinePos(battle(), side, spec.slot);
  // A slot of the line-up comes first; only a creature without one uses up a free spot of its
  // side. The spec can replace x and z separately: with only x given, z still comes from the slot
  // or spot.
  const LinePos spot = slot ? *slot : FreeSpot(side, state_->spotsTaken[side]++);
  hero.heroInfo->PosX = spec.x.value_or(spot.PosX);
  hero.heroInfo->PosZ = spec.z.value_or(spot.PosZ);
  hero.initFacing = spec.facing.value_or(BattleInitSvc::FacingOfSide(side));
  BattleInitSvc::PlaceOnMap(hero, hero.heroInfo->PosX, hero.heroInfo->PosZ, hero.initFacing);
  BattleInitSvc::SetWalkSpeed(hero);
  BattleLogicUpdate::UpdateAtkSpeedInfo(hero);

  // Creator and summon are linked before the creature enters the map, so whatever runs on entry
  // finds the link in place.
  hero.creator = creator;
  if (creator) creator->summons.push_back(&hero);
  BattleControl::HeroEnterMap(battle(), hero);
  return hero;
}

BattleHero& Scene::Hero(const CreatureSpec& spec) { return Create(HeroType::Hero, BattleSide::SideA, spec, nullptr); }

BattleHero& Scene::Monster(const CreatureSpec& spec) {
  return Create(HeroType::Monster, BattleSide::SideB, spec, nullptr);
}

BattleHero& Scene::Commander(const CreatureSpec& spec) {
  return Create(HeroType::Commander, BattleSide::SideA, spec, nullptr);
}

// Without a side in the spec, the summon joins the side its creator started on, even if the
// creator now fights for another.
BattleHero& Scene::Summon(BattleHero& creator, const CreatureSpec& spec) {
  return Create(HeroType::Summon, creator.initSide, spec, &creator);
}

BattleHero& Scene::MagicField(BattleHero& creator, const CreatureSpec& spec) {
  return Create(HeroType::MagicField, creator.initSide, spec, &creator);
}

// Stands in as the caster where a test names none. It is made once for each battle, has no place
// on the map and belongs to neither side A nor side B, so it doesn't get mixed up with the
// creatures under test.
BattleHero& Scene::Bystander() {
  BattleObj& current = battle();
  if (!state_->bystander) {
    state_->bystander = &NewCreature(current, HeroType::Hero, BattleSide::AllEnemy, {});
    state_->bystander->objId = kBystanderObjId;
  }
  return *state_->bystander;
}

void Scene::Place(BattleHero& hero, int32_t x, int32_t z) {
  BattleMapSvc::ForceSetPosition(hero, Vec3Ref(GameUtils::IntFloatToFixedPos(x, z)));
}

BattleSpell& Scene::Spell(BattleHero& hero, const SpellDesc& row, const EffectRows& effects) {
  // Id and level are read from the added row, not from the argument, where they may still be 0.
  const SpellDesc& added = AddSpellRow(row, effects);
  return *BattleSpellInitSvc::AddSpell(hero, added.id, added.level, true);
}

// Makes a bare spell by hand for actions that need a cast but no particular spell. Its effect
// group and target description are present but empty, so the cast brings no effects of its own.
Shared<SpellCastParam> Scene::CastParam(BattleHero& caster, Ptr<BattleHero> target) {
  const SpellDesc& row = AddSpellRow({.id = Sample::PlainSpell});
  BattleSpell& spell = caster.NewSpell();
  spell.DescId = row.id;
  spell.Level = row.level;
  spell.category = SpellCategory{row.category};
  spell.newSpellEffectDescGroup = MakeShared<SpellEffectGroup>();
  spell.attackTargetDesc = MakeShared<NewSpellEffectDesc>();
  return CastParam(caster, spell, target);
}

Shared<SpellCastParam> Scene::CastParam(BattleHero& caster, ISpellObj& spellObj, Ptr<BattleHero> target) {
  auto cast = NewCast(caster, spellObj);
  cast->selectTarget = target;
  // Without a target the cast aims at the caster's own position.
  cast->selectPosition = BattleHeroExt::GetPosition(target ? *target : caster);
  return cast;
}

Shared<SpellCastParam> Scene::Cast(BattleHero& caster, BattleSpell& spell, BattleHero& target) {
  auto cast = CastParam(caster, spell, &target);
  // Each action that a test starts is a chain of its own, so the counter begins at 0 and not at
  // what an earlier action left behind.
  battle()._stackOverFlowCallCounter = 0;
  BattleSpellSvc::CastSpell(battle(), *cast);
  return cast;
}

Shared<SpellCastParam> Scene::CastAt(BattleHero& caster, BattleSpell& spell, int32_t x, int32_t z) {
  auto cast = NewCast(caster, spell);
  cast->selectPosition = Vector3IntFloat(x, 0, z);
  battle()._stackOverFlowCallCounter = 0;
  BattleSpellSvc::CastSpell(battle(), *cast);
  return cast;
}

// Runs effects through a real cast of a new instant spell, so every call leaves one more spell
// with the caster. The wide target type lets the same helper serve friends and enemies.
Shared<SpellCastParam> Scene::Apply(BattleHero& caster, BattleHero& target, const EffectRows& effects) {
  return Cast(caster, Spell(caster, {.isInstant = 1, .castTargetType = ToInt(SpellCastTargetType::All)}, effects),
              target);
}

Shared<BattleBuff> Scene::Buff(BattleHero& owner, const SpellBuffDesc& row, const EffectRows& effects,
                               const BuffSpec& spec) {
  const SpellBuffDesc& added = AddBuffRow(row, effects);
  BuffSpec atLevel = spec;
  // The level must be the one the row was added with, so a level in the caller's spec is ignored
  // here. AddBuff, by contrast, uses the spec's level as it is.
  atLevel.level = added.level;
  return AddBuff(owner, added.id, atLevel);
}

// The row must exist already. With no caster in the spec, the owner casts the buff on itself.
Shared<BattleBuff> Scene::AddBuff(BattleHero& owner, int32_t buffId, const BuffSpec& spec) {
  BattleHero& caster = spec.caster ? *spec.caster : owner;
  const auto cast = CastParam(caster, &owner);
  battle()._stackOverFlowCallCounter = 0;
  return SpellBuffCreator::CreateBuff(battle(), caster, owner, buffId, spec.level, spec.layers, spec.duration,
                                      cast.get(), 1);
}

Shared<BattleBuff> Scene::Shield(BattleHero& owner, int64_t points, const BuffSpec& spec) {
  // Sized as a rate of its own layer count, the one source that no property has a say in.
  constexpr int32_t kFromBuffLayers = 10;
  // The id is needed before the row exists, because the shield effect names its own buff in its
  // last parameter.
  const int32_t id = FreshRowId();
  // Rounds up so that no point is lost when the rate is applied. With PerMille at 1000, 100 points
  // on 3 layers give (100000 + 2) / 3 = 33334, and three times that makes 100.002; a rate of 33333
  // would fall just short of 100. The layers must not be 0, and the rate has to fit 32 bits, which
  // allows about 2.1 million points a layer.
  const auto rate = static_cast<int32_t>((points * PerMille + spec.layers - 1) / spec.layers);
  return Buff(owner, {.id = id, .buffType = ToInt(BuffType::Shield), .layerMax = spec.layers},
              {Effect(EffectType::AddShield, {0, rate, 0, kFromBuffLayers, id})}, spec);
}

// Sets the damage directly instead of calculating it from attack and defence, then sends it down
// the normal path for a hurt. The result is a copy taken after OnHurt, so it shows the record as
// the rules left it. The caster comes from the cast, which may be one that the spec supplies.
HurtDataOne Scene::Hurt(BattleHero& target, int64_t damage, const HurtSpec& spec) {
  const auto cast = CastOf(spec, target);
  BattleHero& caster = *cast->caster;
  const auto hurt = BattleDamageCalc::CreateDamageData(caster, target, caster, cast->SpellId(), cast->SpellLevel(),
                                                       spec.damageType, spec.lostHpType);
  hurt->damage = damage;
  hurt->isCrit = spec.isCrit ? 1 : 0;
  BattleHeroSvc::OnHurt(battle(), caster, target, *cast, 1, *hurt);
  BattleObjExt::NotifyHurtOutput(battle(), *hurt);
  return *hurt;
}

HurtDataOne Scene::Heal(BattleHero& target, int64_t amount, const HurtSpec& spec) {
  const auto cast = CastOf(spec, target);
  BattleHero& caster = *cast->caster;
  const auto heal = BattleDamageCalc::CreateHealData(caster, target, caster, cast->SpellId(), cast->SpellLevel());
  // As with Hurt, the given amount replaces whatever the new record holds.
  heal->damage = amount;
  heal->isCrit = spec.isCrit ? 1 : 0;
  BattleHeroSvc::DealHeal(battle(), caster, target, *cast, 1, *heal);
  BattleObjExt::NotifyHurtOutput(battle(), *heal);
  return *heal;
}

void Scene::Kill(BattleHero& target, Ptr<BattleHero> killer) {
  const auto cast = CastOf({.caster = killer}, target);
  // Hit points go straight to 0 and the death rules run at once, without a hurt record. With no
  // killer given, the bystander gets the kill.
  target.prop.SetValue(CSPropIDType::Hp, 0, false);
  BattleHeroSvc::OnHeroDie(battle(), target, *cast->caster, cast.get(), 1);
}

// A cast in the spec wins, and the spec's caster is then ignored. Hurt, Heal and Kill all pass
// through here, which is why the counter is reset in this place.
Shared<SpellCastParam> Scene::CastOf(const HurtSpec& spec, BattleHero& target) {
  battle()._stackOverFlowCallCounter = 0;
  return spec.cast ? spec.cast : CastParam(spec.caster ? *spec.caster : Bystander(), &target);
}

void Scene::Frames(int32_t count) {
  int32_t framesRun = 0;
  for (int32_t i = 0; i < count; ++i) runner().UpdateOneFrame(framesRun);
}

bool Scene::RunToEnd(int32_t maxFrames) {
  for (int32_t i = 0; i < maxFrames && !BattleObjExt::IsBattleFinished(battle()); ++i) {
    // A battle may have been paused during the last frame; clearing the flag each time lets it run
    // on without a client to resume it.
    runner()._pauseBattle = false;
    Frames();
  }
  return BattleObjExt::IsBattleFinished(battle());
}

std::vector<BattleIOType> Scene::OutputCodes() {
  std::vector<BattleIOType> codes;
  // Position updates are left out so that they don't crowd the list; Payloads can still fetch
  // them. Reading doesn't empty the events, which is what ClearOutputs is for.
  for (const AVE_JsonIO& event : runner()._viewEvents) {
    if (event.IOType != ToInt(BattleIOType::ActorPosSync)) codes.push_back(BattleIOType{event.IOType});
  }
  return codes;
}

std::vector<Payload> Scene::Payloads(BattleIOType code) {
  std::vector<Payload> payloads;
  for (const AVE_JsonIO& event : runner()._viewEvents) {
    if (event.IOType == ToInt(code)) payloads.push_back(event.DataJson);
  }
  return payloads;
}

std::vector<HurtDataOne> Scene::Hurts() { return Outputs<HurtDataOne>(BattleIOType::HeroHurt); }

void Scene::ClearOutputs() { runner()._viewEvents.clear(); }

// Steps the old copy of the generator until it equals the battle's, and counts the steps. After
// three draws it returns 3 and, called again at once, 0. This relies on the battle's generator
// moving only forward, one step for each draw.
int32_t Scene::TakeDraws() {
  const SRandom now = battle().Random;
  int32_t draws = std::exchange(state_->drawsBeforeRigging, 0);
  for (; state_->countedUpTo != now; ++draws) state_->countedUpTo.Next();
  return draws;
}

void Scene::RigNextDraw(int32_t bound, int32_t value) {
  // Draws made so far are counted first and put aside, since the skipping below would otherwise be
  // mistaken for draws of the battle.
  const int32_t drawsSoFar = TakeDraws();
  state_->drawsBeforeRigging = drawsSoFar;
  SRandom& random = battle().Random;
  // Each try works on a copy, so the generator stops just before the wanted draw. If the coming
  // draws were 7, 2 and 5 and the value is 5, two are skipped. A value outside the bound ends in
  // the error.
  for (int32_t skipped = 0; SRandom(random).Next(bound) != value; ++skipped) {
    if (skipped == kDrawPeriod) throw ArgumentError("The generator never gives this value");
    random.Next();
  }
  // Counting resumes from here, which keeps the skipped draws out of the next count.
  state_->countedUpTo = random;
}

std::vector<std::string> Scene::TakeErrors() { return log.TakeErrors(); }

NewSpellEffectDesc Effect(EffectType type, const std::vector<int32_t>& params) {
  NewSpellEffectDesc row{.effectType = ToInt(type)};
  // Parameters fill the cells from param1 on, and cells beyond the list stay 0. Shield's list, for
  // example, puts its rate into param2 and the buff's id into param5. There is room for ten.
  const std::array cells = {&row.param1, &row.param2, &row.param3, &row.param4, &row.param5,
                            &row.param6, &row.param7, &row.param8, &row.param9, &row.param10};
  for (int32_t i = 0; i < Count(params); ++i) *At(cells, i) = params[i];
  return row;
}

std::vector<int64_t> ShieldsOf(const BattleHero& hero) {
  std::vector<int64_t> points;
  // A shield marked for removal can still be in the list, so it is passed over here.
  for (const auto& buff : hero.shieldBuff) {
    if (!buff->needRemove) points.push_back(buff->shieldRemain);
  }
  return points;
}

std::vector<int32_t> BuffsOf(const BattleHero& hero) {
  std::vector<int32_t> ids;
  // Ids come in list order, and one that several buffs share appears once for each of them.
  for (const auto& buff : hero.buffList) {
    if (!buff->needRemove) ids.push_back(buff->DescId);
  }
  return ids;
}

std::vector<uint32_t> IdsOf(const HeroList& heroes) {
  std::vector<uint32_t> ids;
  for (const auto hero : heroes) ids.push_back(hero->objId);
  return ids;
}

}  // namespace Brask
