/*
 * Turns battle events into timestamped console lines and keeps the heroes' scene objects in step
 * with them. ProcessJsonIO picks a handler by event code, Decode builds the record that the
 * handler takes, and most handlers only print. Entering, dying and position events also change the
 * scene through TestBattleGOMgr, the registry they share. A hero must therefore have entered
 * before a position event can move its object, and after its death such events pass it by.
 */
#include "tools/battle_test/event_display.h"

#include <string>
#include <vector>

#include "battle/host/record/buff_outputs.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/record/statistics_records.h"
#include "core/base/error.h"
#include "core/base/format.h"
#include "core/record/serialize.h"
#include "core/time/date_time.h"
#include "core/time/time_util.h"
#include "tools/battle_test/game_scene_root.h"
#include "tools/scene_kit.h"

namespace Brask {
namespace {

float FromThousandths(int32_t value) { return static_cast<float>(value) / 1000; }

// The battle's plane maps to x and z with the height at zero: 4750 and 12200 become (4.75, 0,
// 12.2).
Engine::Vec3 OnGround(int32_t posX, int32_t posZ) { return {FromThousandths(posX), 0, FromThousandths(posZ)}; }

void Show(std::string_view format, const auto&... args) { JsonIOEventProcessMgr::LogEvent(Format(format, args...)); }

// The two parts are joined without a space, so a critical hit of type 1 gives "critheal". A type
// outside 0 to 2 adds no word, and a plain hit of such a type gives an empty string.
std::string HurtWord(const HurtDataOne& hurt) {
  static const std::vector<std::string> kWordOfHurtType{"damage", "heal", "life steal"};
  const bool known = hurt.hurtType >= 0 && hurt.hurtType < Count(kWordOfHurtType);
  return (hurt.isCrit == 1 ? "crit" : "") + (known ? kWordOfHurtType[hurt.hurtType] : "");
}

void HeroEnter(const EnterHeroInfo& hero) {
  // Dereferenced without a check: the scene drains its events in the root's own OnUpdate, after
  // OnStart has made that root the instance.
  const GameSceneRoot& root = *GameSceneRoot::Instance();
  const Engine::SceneObject& mold = *(hero.side == 1 ? root.moldSide1 : root.moldSide2);
  Engine::SceneObject& object =
      SceneKit::Spawn(mold, OnGround(hero.posX, hero.posZ), SceneKit::Yaw(static_cast<float>(hero.facing)));
  // The scale is the diameter, which suits a mold one unit wide: a radius of 500 gives 0.5 * 2 =
  // 1.
  object.transform().SetLocalScale(Engine::Vec3(FromThousandths(hero.radius) * 2));
  TestBattleGOMgr::Instance().AddUnit(hero.objId, object);
  // The line prints the position in the host's thousandths, not in the scene units used above.
  Show("hero {0} desc {1} name {2} side {3} enter map on pos ({4} {5})", hero.objId, hero.descId, hero.name, hero.side,
       hero.posX, hero.posZ);
}

void ProcessTimeFreezeOut(const SuperSpellTimeFreezeOutput& out) {
  Show("SuperSpellTimeFreezeOutput hero {0} spell {1}", out.heroObjId, out.spellId);
}

void ProcessTimeResumeOut(const SuperSpellTimeResumeOutput& out) {
  Show("SuperSpellTimeResumeOutput hero {0} spell {1}", out.heroObjId, out.spellId);
}

void ProcessStopAutoFightOut(const SetAutoFightOutput& out) { Show("SetAutoFightOutput {0}", out.bAuto); }

void ProcessHurt(const HurtDataOne& out) {
  // A critical hit of type 0 reads, for example, "hero 1 spell 5 critdamage target 2 30 hp new hp
  // 70".
  Show("hero {0} spell {1} {2} target {3} {4} hp new hp {5}", out.attackId, out.spellId, HurtWord(out), out.targetId,
       out.damage, out.newHp);
}

void ProcessEnergyChg(const HeroEnergyChangeOutput& out) {
  Show("hero {0} energy change {1} old {2} new {3} max {4}", out.heroObjId, out.energyChg, out.oldEnergy, out.newEnergy,
       out.maxEnergy);
}

void ProcessHeroDie(const HeroDieOutput& out) {
  // Once the entry is gone, GetUnit finds nothing for this id, so a late position event for the
  // hero is skipped. A hero without an object still gets its line.
  TestBattleGOMgr::Instance().DestroyUnit(out.heroObjId);
  Show("hero {0} die", out.heroObjId);
}

// Heroes are placed one by one in list order, and an error from AddUnit ends the loop, so those
// after it get no object.
void ProcessHeroEnter(const HeroEnterOutput& out) {
  for (const EnterHeroInfo& hero : out.heros) HeroEnter(hero);
}

void ProcessBattleEnd(const BattleEndOutput& out) { Show("battle end, result {0}", out.battleStats.Result); }

void ProcessAddBuff(const AddBuffOutput& out) {
  Show("hero {0} add buff to target {1} buffObjid {2} desc {3} layer {4} remainTime {5}", out.attackId, out.targetId,
       out.buffObjId, out.buffId, out.buffLayer, out.remainTime);
}

void ProcessRemoveBuff(const RemoveBuffOutput& out) {
  // Here "hero" is the one that loses the buff, while the line for an added buff begins with
  // attackId and names the target separately.
  Show("hero {0} remove buff {1} desc {2}, removeEvent {3}", out.targetId, out.buffObjId, out.buffId, out.removeEvent);
}

// Prints one line per bullet, so a record with several bullets repeats the hero and the spell, and
// an empty list prints nothing.
void ProcessBulletCreate(const SpellBulletCreateOutput& out) {
  for (const BulletInfo& bullet : out.bulletList) {
    Show("hero {0} spell {1} create bullet objId {2} fly to target {3}", out.heroObjId, out.spellId, bullet.bulletObjId,
         bullet.target.selectTargetId);
  }
}

void ProcessBulletDestroy(const SpellBulletDestroyOutput& out) {
  Show("bullet {0} spell {1} caster {2} be destroy", out.bulletObjId, out.spellId, out.casterObjId);
}

void ProcessPrepare(const SpellPrepareOutput& out) {
  Show("hero {0} spell {1}  seq {2} start prepare cast target {3} on pos x {4} z {5}", out.heroObjId, out.spellId,
       out.spellCastSeq, out.target.selectTargetId, out.target.selectPosX, out.target.selectPosZ);
}

void ProcessAttack(const SpellAttackOutput& out) {
  for (const SelectSpellTarget& target : out.targetList) {
    Show("hero {0} spell {1} start attack target {2}", out.heroObjId, out.spellId, target.selectTargetId);
  }
}

// The hit index belongs to the whole record, so the lines of one hit share it and differ only in
// their target. Without targets nothing is printed.
void ProcessHit(const SpellHitOutput& out) {
  for (const SelectSpellTarget& target : out.targetList) {
    Show("hero {0} spell {1} hitindex {2} hitted target {3}", out.heroObjId, out.spellId, out.hitIndex,
         target.selectTargetId);
  }
}

void ProcessInterrupt(const SpellInterruptOutput& out) {
  Show("hero {0} spell {1} , attacker {2}, be interrupted, reason {3}", out.heroObjId, out.spellId, out.attackerId,
       out.reason);
}

void ProcessJump(const SpellJumpOutput& out) {
  Show("hero {0} spell {1} ,start jump to pos {2} {3} time {4}", out.heroObjId, out.spellId, out.jumpPosX, out.jumpPosZ,
       out.jumpTime);
}

void ProcessSpellCDInfo(const SpellCDInfoOutput& out) {
  Show("hero {0} spell {1} cd {2}", out.heroObjId, out.spellId, out.cd);
}

void ProcessCommonCD(const SpellCommonCDInfoOutput& out) { Show("hero {0} common cd {1}", out.heroObjId, out.cd); }

void ProcessStartMove(const HeroStartMoveOutput& out) {
  Show("hero {0} start move to x {1} z {2}", out.heroObjId, out.targetPosX, out.targetPosZ);
}

void ProcessStopMove(const HeroStopMoveOutput& out) { Show("hero {0} stop move", out.heroObjId); }

// Moves objects and prints nothing.
void ProcessActorPosSync(const ActorPosSync& out) { PosSyncEventProcessor::ProcessEventActorPosSync(out); }

// The record type is deduced from the handler's parameter, so a case in ProcessJsonIO names only
// the handler and cannot pair it with a different record. A handler gets a mere reference and
// should copy what it needs later.
template <class Record>
void Decode(const Payload& payload, void (*handler)(const Record&)) {
  handler(SerializeObj::NoIL_DeSerialize<Record>(payload));
}

}  // namespace

void JsonIOEventProcessMgr::ProcessJsonIO(int32_t ioType, const Payload& dataJson) {
  // The conversion also accepts numbers that have no enumerator, and these reach the default case.
  // A new event needs a handler that takes its record by const reference, and a case here.
  switch (BattleIOType{ioType}) {
    case BattleIOType::SuperSpellTimeFreeze: return Decode(dataJson, ProcessTimeFreezeOut);
    case BattleIOType::SuperSpellTimeResume: return Decode(dataJson, ProcessTimeResumeOut);
    case BattleIOType::SetAutoFightOut: return Decode(dataJson, ProcessStopAutoFightOut);
    case BattleIOType::HeroHurt: return Decode(dataJson, ProcessHurt);
    case BattleIOType::HeroEnergyChange: return Decode(dataJson, ProcessEnergyChg);
    case BattleIOType::HeroDie: return Decode(dataJson, ProcessHeroDie);
    case BattleIOType::HeroEnter: return Decode(dataJson, ProcessHeroEnter);
    case BattleIOType::BattleEnd: return Decode(dataJson, ProcessBattleEnd);
    case BattleIOType::AddBuff: return Decode(dataJson, ProcessAddBuff);
    case BattleIOType::RemoveBuff: return Decode(dataJson, ProcessRemoveBuff);
    case BattleIOType::SpellBulletCreate: return Decode(dataJson, ProcessBulletCreate);
    case BattleIOType::SpellBulletDestroy: return Decode(dataJson, ProcessBulletDestroy);
    case BattleIOType::SpellPrepare: return Decode(dataJson, ProcessPrepare);
    case BattleIOType::SpellAttack: return Decode(dataJson, ProcessAttack);
    case BattleIOType::SpellHit: return Decode(dataJson, ProcessHit);
    case BattleIOType::SpellInterrupt: return Decode(dataJson, ProcessInterrupt);
    case BattleIOType::SpellJump: return Decode(dataJson, ProcessJump);
    case BattleIOType::SpellCDInfo: return Decode(dataJson, ProcessSpellCDInfo);
    case BattleIOType::SpellCommonCDInfo: return Decode(dataJson, ProcessCommonCD);
    case BattleIOType::StartMove: return Decode(dataJson, ProcessStartMove);
    case BattleIOType::StopMove: return Decode(dataJson, ProcessStopMove);
    case BattleIOType::ActorPosSync: return Decode(dataJson, ProcessActorPosSync);
    default: return;
  }
}

void JsonIOEventProcessMgr::LogEvent(std::string_view text) {
  const DateTime now = DateTime::FromUnixMs(TimeUtil::GetNowSysMs());
  // The text is an argument and not part of the format, so braces in a hero's name stay as they
  // are. At 9:05:07 and 42 ms the line begins with "[09:05:07.042]".
  Engine::LogInfo(Format("[{0:D2}:{1:D2}:{2:D2}.{3:D3}] {4}", now.hour, now.minute, now.second, now.millisecond, text));
}

void PosSyncEventProcessor::ProcessEventActorPosSync(const ActorPosSync& sync) {
  for (const OneActorPos& actor : sync.actorPosList) SyncOneActorPos(actor);
}

void PosSyncEventProcessor::SyncOneActorPos(const OneActorPos& actor) {
  const auto object = TestBattleGOMgr::Instance().GetUnit(actor.actorObjId);
  // Actors with no object are normal here, such as a hero that ProcessHeroDie has removed.
  if (!object) return;
  object->transform().SetPosition(OnGround(actor.posX, actor.posZ));
  // Unlike the position, the facing is not divided by 1000. HeroEnter treats it the same way, so a
  // hero does not turn on its first sync.
  object->transform().SetRotation(SceneKit::Yaw(static_cast<float>(actor.facing)));
}

void TestBattleGOMgr::AddUnit(uint32_t unitId, Engine::SceneObject& object) {
  // Add refuses a known id. For events that arrive through ProcessPass, the exception ends in the
  // guard around the single event, which logs it.
  if (!_goMap.Add(unitId, object)) throw ArgumentError(Format("Duplicate key: unit {0} has an object already", unitId));
}

// Null covers two cases: an id without an entry, and an entry whose object no longer exists.
Ptr<Engine::SceneObject> TestBattleGOMgr::GetUnit(uint32_t unitId) const {
  const auto entry = _goMap.Find(unitId);
  return entry ? entry->ptr() : nullptr;
}

void TestBattleGOMgr::DestroyUnit(uint32_t unitId) {
  const auto object = GetUnit(unitId);
  if (!object) return;
  // The object was looked up beforehand, because after this line the map can no longer supply it
  // to Destroy.
  _goMap.Remove(unitId);
  Engine::Destroy(object);
}

void TestBattleGOMgr::DestroyAll() {
  for (const auto& entry : _goMap) DestroyUnit(entry.first);
}

}  // namespace Brask
