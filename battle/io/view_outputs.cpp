/*
 * Turns events of a running battle into output records and hands them to SendOutput under a
 * BattleIOType code. The On and Notify functions test OutputsOn first, so with outputs off they
 * skip the record, while the Make functions fill a record for whoever asks. Entering creatures
 * take the longest path: their initial maximum is fixed, an enter record goes out, then their
 * property states and spells, and last the rules hear AliveHeroChange. The first and last of these
 * steps are part of the battle itself and run whatever the switch says. Spell records come from
 * cast checks, which must leave the battle's random sequence as they found it.
 */
#include "battle/io/view_outputs.h"

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/state/buff_enums.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/property/part/military_continue_part.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/buff_outputs.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/cast/cast_checks.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask::BattleIOSvc {
namespace {

using BattleHeroExt::GetPropNoCheck;
using BattleObjExt::SendOutput;

// One tick is therefore 100 nanoseconds: 250000 ticks are sent as 25.
constexpr int64_t kCpuTicksPerMs = 10000;

// Kept apart from the sending because the property belongs to the battle's state: both enter
// functions call it before they look at the output switch.
void FixInitHpMax(BattleHero& hero) {
  BattleHeroExt::SetProp(hero, CSPropIDType::InitHpMax, BattleHeroExt::GetHpMax(hero));
}

// Puts the whole list in one output and fills each new entry in place. It does not test the
// switch, so callers must.
void SendEnter(BattleObj& battle, const HeroList& heroes) {
  HeroEnterOutput output;
  for (const auto hero : heroes) MakeEnterHeroInfo(*hero, output.heros.emplace_back());
  SendOutput(battle, BattleIOType::HeroEnter, output);
}

// Sends one output for each of the two rates that is above 0. A creature that enters with neither
// sends nothing here.
void SendPropStates(BattleObj& battle, BattleHero& hero) {
  for (const auto propId : {CSPropIDType::MeleeUndmgRate, CSPropIDType::RemoteUndmgRate}) {
    if (GetPropNoCheck(hero, propId) > 0) OnHeroPropStateOutput(battle, hero, propId);
  }
}

// The switch is tested before the record is made, since making it runs the cast checks. The battle
// is taken from the creature, which must already belong to one.
void SendSpell(BattleIOType code, BattleHero& hero, BattleSpell& spell) {
  if (!OutputsOn()) return;
  BattleObj& battle = *hero.Battle;
  SendOutput(battle, code, AddSpellOutPut{.heroObjId = hero.objId, .one = MakeSpellInfoOne(battle, &hero, spell)});
}

// The statistics are a parameter so that a skipped battle can pass empty ones. The brief
// statistics and the battle input come from the battle in both cases.
void SendEnd(BattleObj& battle, const BattleStatistics& stats) {
  SendOutput(battle, BattleIOType::BattleEnd,
             BattleEndOutput{
                 .battleStats = stats, .briefStatistics = *battle.briefStatistics, .battleInput = battle.battleInput});
}

// Decides whether a speed is reported for the creature. The order of the tests matters: the two
// special actions are settled before the creature type, and a magic field is judged by its action
// alone, so its MapActor is not touched here.
bool IsMoving(const BattleHero& hero) {
  const HeroActionType action = hero.aiData._action;
  // Counts as moving even at zero velocity.
  if (action == HeroActionType::Stealth) return true;
  if (action == HeroActionType::EnterMap) return hero.aiData._moving;
  if (hero.heroType == HeroType::MagicField) return action == HeroActionType::MoveToTargetPos;
  // The squared length is enough for a test against 0 and saves the root. The creature needs a
  // MapActor by this point.
  return hero.MapActor->Velocity().SqrMagnitude() > 0;
}

}  // namespace

void OnBattleInit(BattleObj& battle) {
  if (!OutputsOn()) return;
  SendOutput(battle, BattleIOType::BattleInit, BattleInitOutput{.battleId = battle.BattleId()});
}

void OnBattleEnd(BattleObj& battle) {
  if (!OutputsOn()) return;
  // Stored in the battle's own statistics before they are copied into the output, so the record
  // carries the figure. With outputs off the field is left as it was.
  battle.battleStats->TotalCpuTime = BattleSwitches::totalCpuTime / kCpuTicksPerMs;
  SendEnd(battle, *battle.battleStats);
}

void OnBattleSkip(BattleObj& battle) {
  if (OutputsOn()) SendEnd(battle, {});
}

void OnBattleWaveStart(BattleObj& battle) {
  if (!OutputsOn()) return;
  // The index counts from 0 and the view's number from 1, so index 0 is sent as wave 1. The end of
  // a wave uses the same shift, and the two must stay in step.
  SendOutput(battle, BattleIOType::TDWaveStart, TDWaveStartOutput{.waveIndex = battle.tdData->waveIndex + 1});
}

void OnBattleTDWaveEnd(BattleObj& battle, const std::vector<int32_t>& rewardList) {
  if (!OutputsOn()) return;
  const TDData& waves = *battle.tdData;
  SendOutput(battle, BattleIOType::TDWaveEnd,
             TDWaveEndOutput{
                 .waveIndex = waves.waveIndex + 1, .waitTime = waves.waveEndWaitTimeCfg, .rewardList = rewardList});
}

void OnSubDelayEnterTime(BattleObj& battle, int32_t subTime) {
  if (OutputsOn()) SendOutput(battle, BattleIOType::SubDelayEnterTime, SubDelayEnterTimeOutput{.subTime = subTime});
}

// Sends the full present list, not the difference. A sign whose count has fallen below 1 is left
// out, and when side B has no entry an empty list still goes out, which tells the view that
// nothing remains.
void OnGlobalSignChange(BattleObj& battle) {
  if (!OutputsOn()) return;
  GlobalSignOutput output;
  if (const auto signs = battle.sideGlobalSignMap.Find(BattleSide::SideB)) {
    for (const auto& [signId, count] : *signs) {
      if (count >= 1) output.signs.push_back({signId, count});
    }
  }
  SendOutput(battle, BattleIOType::GlobalSignOutput, output);
}

void OnHeroEnter(BattleObj& battle, const HeroList& heroes) {
  // An empty list also raises no AliveHeroChange.
  if (heroes.empty()) return;
  for (int32_t i = 0; i < Count(heroes); ++i) FixInitHpMax(*heroes[i]);
  if (OutputsOn()) {
    SendEnter(battle, heroes);
    // The cast checks behind the spell infos may run rules, so the list is walked by index.
    for (int32_t i = 0; i < Count(heroes); ++i) {
      SendPropStates(battle, *heroes[i]);
      NotifySpellInfoOnHeroEnter(*heroes[i]);
    }
  }
  // Raised once for the whole list, and after the enter records, so outputs that the listeners
  // cause come behind the creatures they may refer to.
  SpellBuffEvent::OnListenEvent(battle, BuffEffectEvent::AliveHeroChange);
}

// Does for one creature what OnHeroEnter does for a list, except that the spells go out before the
// property states. Swapping one function for the other changes the order of the outputs.
void OnHeroEnterOne(BattleObj& battle, BattleHero& hero) {
  FixInitHpMax(hero);
  if (OutputsOn()) {
    SendEnter(battle, {&hero});
    NotifySpellInfoOnHeroEnter(hero);
    SendPropStates(battle, hero);
  }
  SpellBuffEvent::OnListenEvent(battle, BuffEffectEvent::AliveHeroChange);
}

void OnCommanderEnter(BattleObj& battle, BattleHero& commander) {
  if (!OutputsOn()) return;
  SendOutput(battle, BattleIOType::CommanderEnter,
             CommanderEnterOutput{.objId = commander.objId, .descId = commander.DescId, .side = commander.initSide});
}

// The kill count is read from the statistics at this moment, so a kill counted after this call is
// not in the record. Whether the creature can revive is likewise its `reviving` flag as it stands
// now.
void OnHeroDie(BattleObj& battle, BattleHero& hero) {
  if (!OutputsOn()) return;
  SendOutput(battle, BattleIOType::HeroDie,
             HeroDieOutput{.heroObjId = hero.objId,
                           .heroDescID = hero.DescId,
                           .killMonCount = battle.battleStats->KillMonsterNum,
                           .canRevive = hero.reviving ? 1 : 0,
                           .dieReason = hero.dieReason});
}

void OnHeroLeave(BattleObj& battle, BattleHero& hero, int32_t reason) {
  // Traced before the switch is tested, so the trace does not depend on outputs being on.
  BATTLE_TRACE(battle, "BattleIOSvc.OnHeroLeave battle {0} hero {1} desc {2} reason {3}", battle.BattleId(), hero.objId,
               hero.DescId, reason);
  if (!OutputsOn()) return;
  LeaveHeroInfo info;
  MakeLeaveHeroInfo(hero, info);
  // The braces make a list of one, which selects the overload that sends.
  OnHeroLeave(battle, {info}, reason);
}

void OnHeroLeave(BattleObj& battle, const std::vector<LeaveHeroInfo>& heroes, int32_t reason) {
  if (OutputsOn()) SendOutput(battle, BattleIOType::HeroLeave, HeroLeaveOutPut{.Reason = reason, .heros = heroes});
}

// Coordinates go out as whole thousandths: an x of 1.5 is sent as 1500. The height is not sent.
void OnHeroStartMove(BattleObj& battle, BattleHero& hero, const Fixed64Vector3& targetPos) {
  if (!OutputsOn()) return;
  SendOutput(battle, BattleIOType::StartMove,
             HeroStartMoveOutput{.heroObjId = hero.objId,
                                 .targetPosX = targetPos.x.AsThousandths(),
                                 .targetPosZ = targetPos.z.AsThousandths()});
}

void OnHeroStopMove(BattleObj& battle, BattleHero& hero) {
  if (OutputsOn()) SendOutput(battle, BattleIOType::StopMove, HeroStopMoveOutput{.heroObjId = hero.objId});
}

// Carries the property's present value, not the change, so a repeated output does no harm to a
// reader that simply stores it.
void OnHeroPropStateOutput(BattleObj& battle, BattleHero& hero, CSPropIDType propId) {
  if (!OutputsOn()) return;
  SendOutput(
      battle, BattleIOType::HeroPropStateOutput,
      HeroPropStateOutput{.heroObjId = hero.objId, .propId = ToInt(propId), .value = hero.prop.GetValue(propId)});
}

void OnAddBuff(BattleObj& battle, const AddBuffOutput& output) {
  BATTLE_TRACE(battle, "BattleIOSvc.OnAddBuff battle {0} buff {1}", battle.BattleId(), output.buffId);
  if (OutputsOn()) SendOutput(battle, BattleIOType::AddBuff, output);
}

void OnRemoveBuff(BattleObj& battle, const RemoveBuffOutput& output) {
  BATTLE_TRACE(battle, "BattleIOSvc.OnRemoveBuff battle {0} buff {1}", battle.BattleId(), output.buffId);
  if (OutputsOn()) SendOutput(battle, BattleIOType::RemoveBuff, output);
}

void NotifySpellInfoOnHeroEnter(BattleHero& hero) {
  if (!OutputsOn()) return;
  for (const auto& [spellId, spell] : hero.allSpellMap) {
    // An active spell is always told. A spell of another category is told only when it has a show
    // id.
    if (spell->category == SpellCategory::Active || spell->showSpellId != 0) NotifyAddSpell(hero, *spell);
  }
}

void NotifyAddSpell(BattleHero& hero, BattleSpell& spell) { SendSpell(BattleIOType::AddSpellOutput, hero, spell); }

void NotifyReplaceManualSpell(BattleHero& hero, BattleSpell& spell) {
  if (spell.CategoryParam == SpellCategoryParam::Manual) SendSpell(BattleIOType::ReplaceManualSpellOutput, hero, spell);
}

// Reads both the live creature and its HeroInfo record, which must be set. Hit points, energy and
// anger are the values at the moment of the call, so a later change needs its own output.
void MakeEnterHeroInfo(BattleHero& hero, EnterHeroInfo& info) {
  const HeroInfo& record = *hero.heroInfo;
  info.serialNum = record.Dbhero.SerialNum;
  info.objId = hero.objId;
  info.descId = hero.DescId;
  info.level = hero.level;
  info.star = hero.star();
  info.name = hero.name;
  info.heroType = ToInt(hero.heroType);
  info.side = hero.initSide;
  info.hp = GetPropNoCheck(hero, CSPropIDType::Hp);
  info.maxHp = GetPropNoCheck(hero, CSPropIDType::HpMax);
  info.energy = GetPropNoCheck(hero, CSPropIDType::Energy);
  info.maxEnergy = GetPropNoCheck(hero, CSPropIDType::EnergyMax);
  info.posX = hero.posX;
  info.posZ = hero.posZ;
  info.facing = hero.facing;
  // 0 stands for a creature without a creator.
  info.creatorObjId = hero.creator ? hero.creator->objId : 0;
  info.radius = hero.ModelRadius;
  info.linePos = BattleHeroExt::GetLinepos(hero);
  info.enterType = ToInt(hero.enterBattleType);
  info.skinDescId = record.SkinDescId;
  info.wave = record.Wave;
  info.energyType = hero.EnergyType;
  info.anger = GetPropNoCheck(hero, CSPropIDType::Anger);
  info.maxAnger = GetPropNoCheck(hero, CSPropIDType::AngerMax);
  info.potentialSkinSign = record.Dbhero.PotentialSkinSign;
  info.SupportHero = record.Dbhero.SupportHero;
  info.militarySpellCount = HeroMilitaryContinuePart::GetHeroAllMilitarySpellCount(record.Dbhero);
}

void MakeLeaveHeroInfo(const BattleHero& hero, LeaveHeroInfo& info) {
  // Assigns a whole new record, so whatever `info` held before is gone, including fields not named
  // here.
  info = {.objId = hero.objId, .descId = hero.DescId, .side = hero.initSide};
}

void MakeHeroSyncPosInfo(BattleObj& battle, BattleHero& hero, OneActorPos& entry) {
  entry.actorObjId = hero.objId;
  entry.posX = hero.posX;
  entry.posZ = hero.posZ;
  entry.facing = hero.facing;
  // A creature at rest is sent with speed 0 even though its move speed property is higher. One in
  // stealth keeps its speed while standing still, because IsMoving says so.
  entry.moveSpeed = IsMoving(hero) ? BattleHeroExt::GetMoveSpeed(hero) : 0;
  entry.action = BattleHeroExt::GetViewAction(hero, entry.actionParam);
  entry.updateSpeedModifyRate = hero.showAtkSpeedModifyRate;
  // The check is made for side A only, and other creatures get 0.
  entry.canCastManualSpell =
      hero.initSide == BattleSide::SideA ? BattleSpellSvc::HeroCanCastSuperSpellForView(battle, hero) : 0;
}

// Fills the record from the spell first, then corrects two fields for the creature. Without a
// creature the cast state stays CastInvalid and the distance is the spell's own. The spell needs
// its attackTargetDesc in either case.
SpellInfoOne MakeSpellInfoOne(BattleObj& battle, Ptr<BattleHero> hero, BattleSpell& spell) {
  SpellInfoOne info{.spellId = spell.DescId,
                    .spellLevel = spell.Level,
                    .cd = spell.cd,
                    .costEnergy = spell.CostEnergy,
                    .castState = BattleSpellSvc::CastInvalid,
                    .minDist = spell.minDist,
                    .maxDist = spell.maxDist,
                    .targetType = ToInt(spell.castTargetType),
                    .areaType = spell.attackTargetDesc->areaType,
                    .areaParam1 = spell.attackTargetDesc->areaParam1,
                    .areaParam2 = spell.attackTargetDesc->areaParam2,
                    .spellRangeType = ToInt(spell.RangeType),
                    .showSpellId = spell.showSpellId,
                    .categoryParam = ToInt(spell.CategoryParam)};
  if (!hero) return info;

  // A cast condition may draw a number, and a battle must run the same with outputs off.
  const SRandom generator = battle.Random;
  info.castState = BattleSpellSvc::CheckHeroCanCastSpell(battle, *hero, spell, false);
  // Puts back the copy taken before the check. If the check drew two numbers, the next rule still
  // gets the first of them, just as it would with outputs off.
  battle.Random = generator;
  // Replaces the spell's own distance with the one that holds for this creature.
  info.maxDist = BattleSpellSvc::GetSpellMaxDist(*hero, spell, false);
  return info;
}

}  // namespace Brask::BattleIOSvc
