// What the modules share, and the choice between them.
#include <algorithm>
#include <map>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/battle_param_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "config/world/mainland_rule_desc.h"
#include "core/base/arith.h"

namespace Brask {
namespace {

// Lies outside `EnergyEnum`, so it cannot be mistaken for a real bar.
constexpr int32_t kNoModuleType = -1;

// What the extra energy of an effect row is counted from.
enum class ExtraEnergyRule { BuffLayers = 1, TargetsHurt = 2, CasterSpellHit = 3, LayersJustAdded = 4 };

// How a row of start energy names its receivers.
enum class StartEnergyKey { DescId = 1, Color = 2 };

// The creatures, summons aside, that the latest cast of the triggering spell has hurt; -1 without a record.
int32_t CountTriggerVictims(const SpellCastParam& castParam) {
  // Each link from the trigger to its cast, spell and damage record may be absent, and any gap
  // ends in -1. That keeps "no record" apart from a record with 0 victims.
  const auto trigger = castParam.effectTrigger;
  const auto spell = trigger && trigger->triggerSpellCastParam ? trigger->triggerSpellCastParam->SrcSpell() : nullptr;
  const auto record = spell ? BattleSpellSvc::GetSpellDmgTargetBySeq(*spell, spell->nowSeq) : nullptr;
  if (!record) return -1;

  int32_t count = 0;
  // The map is keyed by object id, so a creature hurt several times by the cast counts once.
  for (const auto& [objId, victim] : record->heroHurtTimesMap) {
    if (victim.hero->heroType != HeroType::Summon) ++count;
  }
  return count;
}

int32_t EnergyOfNewLayers(const BattleHero& target, int32_t buffId, int32_t perLayer) {
  const auto buff = SpellBuffSvc::GetBuff(target, buffId);
  // Only layers gained count: 3 new layers at 10 each give 30, while a missing buff or lost layers
  // give 0.
  if (!buff || buff->ChangeLayer < 1) return 0;

  const int32_t energy = buff->ChangeLayer * perLayer;
  BATTLE_TRACE(target.Battle,
               "[INFO] EnergyModify.GetExEnergy : changeEnergy "
               "->BuffId:{0},BuffNowLayer:{1},BuffChangeLayer:{2},ChangeEnergy:{3},OneLayerChange:{4}",
               buffId, buff->Layer, buff->ChangeLayer, energy, perLayer);
  return energy;
}

int32_t UncappedExEnergy(const BattleHero& caster, const BattleHero& target, const SpellCastParam& castParam,
                         const NewSpellEffectDesc& desc) {
  // `param5` is the energy per unit under every rule, while the meaning of `param4` changes with
  // the rule: a buff id, a number of unpaid targets or a step size.
  const int32_t perUnit = desc.param5;
  switch (ExtraEnergyRule{desc.param3}) {
    case ExtraEnergyRule::BuffLayers: return perUnit * SpellBuffSvc::GetBuffLayer(target, desc.param4);
    case ExtraEnergyRule::TargetsHurt: {
      const int32_t count = CountTriggerVictims(castParam);
      const int32_t unpaid = desc.param4;
      // The first `unpaid` victims give nothing: 5 victims with 2 unpaid at 10 each give 30. The
      // test for 0 keeps the -1 of a missing record from passing when `unpaid` is negative.
      return count >= 0 && count > unpaid ? (count - unpaid) * perUnit : 0;
    }
    case ExtraEnergyRule::CasterSpellHit: {
      const auto spellHit = static_cast<int32_t>(BattleHeroExt::GetProp(caster, CSPropIDType::SpellHit));
      const int32_t step = desc.param4;
      // Energy is paid per step: a spell hit of 200 with a step of 100 at 5 each gives 10.
      // Requiring a step of at least 1 also prevents a division by zero.
      return spellHit >= 1 && step >= 1 ? Div(spellHit, step) * perUnit : 0;
    }
    case ExtraEnergyRule::LayersJustAdded: return EnergyOfNewLayers(target, desc.param4, perUnit);
    // With an unknown rule the row is left with its fixed amount alone.
    default: return 0;
  }
}

HeroList StartEnergyReceivers(const BattleObj& battle, StartEnergyKey key, int32_t id) {
  switch (key) {
    case StartEnergyKey::DescId: return BattleHeroSvc::GetHeroByDescId(battle, id);
    // Color finds receivers on side A only, whereas the search by `DescId` is given no side.
    case StartEnergyKey::Color: return BattleHeroSvc::GetHeroByColorType(battle, BattleSide::SideA, HeroColorType{id});
    default: return {};
  }
}

void GiveStartEnergy(const BattleObj& battle, const MainlandEnergyDesc& row) {
  for (const auto& grant : row.initEnergy) {
    // Entries without a valid id or an amount are skipped; a negative amount goes on as a loss.
    if (grant.id <= 0 || grant.value == 0) continue;
    for (const auto hero : StartEnergyReceivers(battle, StartEnergyKey{row.type}, grant.id)) {
      // Each receiver's own module takes the grant, so one row can fill energy for some creatures
      // and anger for others, under the limits of each module.
      EnergyManager::GetClassByEnumType(*hero).AddEnergy(*hero, grant.value, ChgEnergyReason::EnergyCfg);
    }
  }
}

}  // namespace

// These defaults change nothing, which lets callers use the fallback module from
// `GetClassByEnumType` without testing for it. `AngerModify` also inherits the empty cast and kill
// handlers.
int64_t EnergyBaseClass::AddEnergy(BattleHero&, int64_t, ChgEnergyReason) const { return 0; }
bool EnergyBaseClass::CheckChangeEnergy(const BattleHero&) const { return false; }
void EnergyBaseClass::CleanEnergyByHero(BattleHero&) const {}
int64_t EnergyBaseClass::GetEnergyMaxByType(const BattleHero&) const { return 0; }
int32_t EnergyBaseClass::GetModuleType() const { return kNoModuleType; }
CSPropIDType EnergyBaseClass::GetCsPropIDTypeByModule() const { return CSPropIDType::None; }
void EnergyBaseClass::OnCastSpell(BattleHero&, const BattleSpell&) const {}
void EnergyBaseClass::OnHurt(BattleHero&, const SpellCastParam&, const HurtDataOne&) const {}
void EnergyBaseClass::OnKillEnemy(BattleHero&, const BattleHero&) const {}

int64_t EnergyBaseClass::DoEffectStrategy(const NewSpellEffectDesc&, const BattleHero&, const BattleHero&,
                                          const SpellCastParam&) const {
  return 0;
}

// The property id comes from the virtual call, so this shared code reads the right bar for each
// module.
int64_t EnergyBaseClass::GetEnergyByDefaultType(const BattleHero& hero) const {
  return GetEnergy(hero, GetCsPropIDTypeByModule());
}

int64_t EnergyBaseClass::GetEnergy(const BattleHero& hero, CSPropIDType propId) {
  return BattleHeroExt::GetPropNoCheck(hero, propId);
}

int32_t EnergyBaseClass::GetExEnergy(const BattleHero& caster, const BattleHero& target,
                                     const SpellCastParam& castParam, const NewSpellEffectDesc& desc) {
  const int32_t energy = UncappedExEnergy(caster, target, castParam, desc);
  const int32_t cap = desc.param6;
  // The cap limits only the extra part, not the row's fixed amount: 80 with a cap of 50 gives 50,
  // and a cap of 0 or less means no limit.
  return cap > 0 ? std::min(energy, cap) : energy;
}

void EnergyBaseClass::AddCommanderEnergy(BattleObj& battle, int32_t spellObjId, const BattleHero& caster, int32_t value,
                                         CommanderEnergyChangeReason reason) {
  // Sides count from 1 and slots from 0. A side without a slot is logged and ignored.
  const int32_t slot = caster.initSide - 1;
  if (slot < 0 || slot >= Count(battle.CommanderEnergy)) {
    BattleLogExtension::Error(battle, "BattleEnergySvc.AddCommanderEnergy error side {0}", caster.initSide);
    return;
  }

  const int32_t max = battle.battleParam->energyMax;
  const int32_t old = At(battle.CommanderEnergy, slot);
  const int32_t energy = std::min(max, old + value);
  At(battle.CommanderEnergy, slot) = energy;
  // Only side A's commander energy is reported; the other side's is stored silently.
  if (caster.initSide == BattleSide::SideA)
    BattleObjExt::NotifyASideCommanderEnergy(battle, energy, max, ToInt(reason));
  BATTLE_TRACE(battle, "BattleEnergySvc.AddCommanderEnergy {0} spell {1} old {2} new {3}", caster.objId, spellObjId,
               old, energy);
}

EnergyBaseClass::BarChange EnergyBaseClass::MoveBar(BattleHero& hero, int64_t change, ChgEnergyReason reason) const {
  const int64_t old = GetEnergyByDefaultType(hero);
  const int64_t max = GetEnergyMaxByType(hero);
  // A loss stops at 0 and a gain at the maximum: 80 of 100 plus 50 ends at 100, a real change of
  // 20, and 80 minus 100 ends at 0, a real change of -80. A change of 0 or more also brings a bar
  // that stood above its maximum down to it.
  const int64_t value = change < 0 ? std::max<int64_t>(old + change, 0) : std::min(max, old + change);
  const BarChange bar{.requested = change, .oldValue = old, .newValue = value, .maxValue = max, .reason = reason};
  // Stores the new value before the view is told. The output goes out even if the bar did not
  // move, so a gain on a full bar can still be shown.
  CheckRealChg(hero, GetCsPropIDTypeByModule(), bar);
  SendClientToBuild(hero, bar);
  return bar;
}

void EnergyBaseClass::CheckRealChg(BattleHero& hero, CSPropIDType propId, const BarChange& change) {
  if (change.Real() == 0) return;
  BattleHeroExt::SetProp(hero, propId, change.newValue);
  BATTLE_TRACE(hero.Battle, "EnergyBaseClass.cs battle {0} hero {1} value {2} old {3} new {4} max {5} reason {6}",
               hero.Battle->BattleId(), hero.objId, change.Real(), change.oldValue, change.newValue, change.maxValue,
               change.reason);
}

void EnergyBaseClass::SendClientToBuild(BattleHero& hero, const BarChange& change) const {
  if (!OutputsOn()) return;
  // `energyChg` is what the bar really moved, while `showChg` is what was asked for: 20 and 50
  // when a gain of 50 meets a bar at 80 of 100.
  const HeroEnergyChangeOutput output{.heroObjId = hero.objId,
                                      .energyChg = change.Real(),
                                      .oldEnergy = change.oldValue,
                                      .newEnergy = change.newValue,
                                      .maxEnergy = change.maxValue,
                                      .showChg = change.requested,
                                      .reason = ToInt(change.reason),
                                      .energyType = GetModuleType()};
  BattleObjExt::SendOutput(*hero.Battle, BattleIOType::HeroEnergyChange, output);
}

namespace EnergyManager {
namespace {

// One shared module for each kind of bar, made once.
const std::map<EnergyEnum, Ptr<const EnergyBaseClass>>& Instances() {
  // Battles can share these objects because the modules hold no data; being static, they also
  // outlive the map that points to them.
  static const EnergyModify energy;
  static const AngerModify anger;
  static const std::map<EnergyEnum, Ptr<const EnergyBaseClass>> instances{{EnergyEnum::Anger, &anger},
                                                                          {EnergyEnum::Energy, &energy}};
  return instances;
}

}  // namespace
}  // namespace EnergyManager

const EnergyBaseClass& EnergyManager::GetClassByEnumType(const BattleHero& hero) {
  // Returned for an unknown type, so the reference is valid for every creature and calls on it do
  // nothing.
  static const EnergyBaseClass none;

  // `GetEnum` casts the raw number unchecked, so a value outside the enum shows up only as a
  // failed lookup here.
  const auto module = Instances().find(GetEnum(hero.EnergyType));
  if (module != Instances().end()) return *module->second;
  BattleLogExtension::Error(nullptr, "EnergyManager.GetClassByEnumType unknown energy type {0} hero {1}",
                            hero.EnergyType, hero.DescId);
  return none;
}

void EnergyManager::StartBattle(BattleObj& battle) {
  const int32_t testGroup = battle.initBattleData->AbTestInitEngine;
  // A positive test group takes the place of the mainland id as the key of the rows.
  const auto rows = MainlandEnergyDescMgr::Instance().GetGroup(testGroup > 0 ? testGroup : battle.MainlandId());
  if (!rows) {
    // No rows for a plain mainland id is accepted silently; only a set test group leaves a trace.
    if (testGroup != 0) BATTLE_TRACE(nullptr, "BattleEnergySvc.StartBattle.MainlandEnergyDescMgr null,{0}", testGroup);
    return;
  }
  for (const auto row : *rows) GiveStartEnergy(battle, *row);
}

}  // namespace Brask
