/*
 * Collects the creatures an effect may reach and then strikes out those that do not qualify.
 * SelectP2P serves effects without an area and SelectArea those with one: each turns the target
 * type into candidates, and SelectArea then narrows them to the area around a centre. Both share
 * AppendNamed for types that name a single creature. The collecting functions append to the list
 * as it stands, while those that strike out work on all of it, whoever put the creatures there.
 */
#include "battle/spell/target/target_pool.h"

#include <algorithm>

#include "battle/ai/state/movement.h"
#include "battle/buff/effect/boss_space.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/living.h"
#include "battle/host/battle_log.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/area_select.h"
#include "battle/spell/target/shapes.h"
#include "battle/spell/target/target_list.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask::TargetSelectSvc {
namespace {

using BattleHeroSvc::AppendLiving;
using BattleHeroSvc::Living;

constexpr int32_t kHiddenFromAreasBuff = 152;

// Null is dropped here, so callers can pass on a creator, vehicle or target that may not exist.
void Append(HeroList& list, Ptr<BattleHero> hero) {
  if (hero) list.push_back(hero);
}

void Append(HeroList& list, const HeroList& heroes) { list.insert(list.end(), heroes.begin(), heroes.end()); }

template <class Predicate>
void AppendCreatures(const BattleObj& battle, HeroList& list, Predicate matches) {
  // Nothing here asks whether a creature is alive, so dead ones still in the battle's list can get
  // in until SelectAlive or SelectAliveP2P removes them.
  for (const auto creature : battle.creatures) {
    if (matches(*creature)) list.push_back(creature);
  }
}

Ptr<BattleHero> BuffOwnerOf(Ptr<const ISpellObj> spellObj) {
  // Whatever is not a buff gives null, as a missing object does, so the types about a buff's owner
  // add nobody for a spell.
  const auto buff = spellObj ? spellObj->asBuff() : nullptr;
  return buff ? buff->owner : nullptr;
}

Ptr<BattleHero> VehicleOf(Ptr<const BattleHero> rider) {
  return rider && rider->aiData._vehicleData ? rider->aiData._vehicleData->vehicle : nullptr;
}

// The types that name one creature, with an area or without. False for any other type.
bool AppendNamed(BattleObj& battle, const SpellCastParam& cast, EffectTargetType type, HeroList& list) {
  const auto& trigger = cast.effectTrigger;
  // True says that the type belongs here, not that anyone was added. A caster without a vehicle
  // still gives true for CasterVehicle, so SelectArea reports no error and SelectP2P does not turn
  // to the aimed targets.
  switch (type) {
    case EffectTargetType::Creator: Append(list, cast.caster->creator); return true;
    case EffectTargetType::Commander: Append(list, BattleHeroSvc::GetCommander(battle, *cast.caster)); return true;
    case EffectTargetType::CasterVehicle: Append(list, VehicleOf(cast.caster)); return true;
    case EffectTargetType::OwnerVehicle: Append(list, VehicleOf(BuffOwnerOf(cast.spellObj.get()))); return true;
    case EffectTargetType::EventActive: Append(list, trigger ? trigger->triggerCaster : nullptr); return true;
    case EffectTargetType::EventPassive: Append(list, trigger ? trigger->triggerTarget : nullptr); return true;
    default: return false;
  }
}

// False for a type that cannot have an area.
bool AppendAreaPool(BattleObj& battle, const SpellCastParam& cast, const NewSpellEffectDesc& desc, HeroList& list) {
  BattleHero& caster = *cast.caster;
  const int32_t descId = desc.targetCondParam1;
  const EffectTargetType type{desc.targetType};
  switch (type) {
    // A valid type with an empty pool, not an error.
    case EffectTargetType::None: break;
    case EffectTargetType::All: SelectAllSides(battle, list); break;
    case EffectTargetType::Enemy: AppendLiving(Living::Enemies, caster, list); break;
    case EffectTargetType::Friend: AppendLiving(Living::Friends, caster, list); break;
    case EffectTargetType::FriendExcludeSelf: AppendLiving(Living::OtherFriends, caster, list); break;
    case EffectTargetType::Self: list.push_back(&caster); break;
    case EffectTargetType::FriendDescId: SelectDescIdAndFriend(battle, caster, descId, list); break;
    case EffectTargetType::EnemyDescId: SelectDescIdAndEnemy(battle, caster, descId, list); break;
    case EffectTargetType::DescIdNotSelf: SelectDescIdNotSelf(battle, caster, descId, list); break;
    // Both take the same pool. They part in SkipsHeroTypeCheck, which exempts only SpecialSummon,
    // and only with an area.
    case EffectTargetType::Summon:
    case EffectTargetType::SpecialSummon: Append(list, caster.summons); break;
    case EffectTargetType::BuffOwnerEnemy: SelectBuffOwnerEnemy(cast.spellObj.get(), list); break;
    case EffectTargetType::BuffOwnerFollower: SelectBuffOwnerFollower(battle, cast.spellObj.get(), list); break;
    default: return AppendNamed(battle, cast, type, list);
  }
  return true;
}

Vector3IntFloat AreaCentre(const SpellCastParam& cast) {
  const auto spell = cast.Spell();
  // For such a spell the area lies where the target is now, even if it has moved since the cast
  // was aimed. Without a target, or when the cast has no spell, the aim point is used.
  const bool followsTarget = spell && spell->castPosType == SpellCastPosType::Target && cast.selectTarget;
  return followsTarget ? BattleHeroExt::GetPosition(*cast.selectTarget) : AimPoint(cast);
}

void AppendAimedAt(BattleObj& battle, const SpellCastParam& cast, HeroList& list) {
  const auto append = [&](Ptr<BattleHero> hero) {
    BATTLE_TRACE(battle, "TargetSelectSvc.SelectP2P target {0}", hero->objId);
    list.push_back(hero);
  };
  // The single chosen target is added without the stealth test below, and only when the list has
  // no entries. If there are entries and all of them fail, nobody is added in their place.
  if (!cast.attackTargetList || cast.attackTargetList->empty()) {
    if (cast.selectTarget) append(cast.selectTarget);
    return;
  }
  for (const auto& target : *cast.attackTargetList) {
    const auto hero = target->hero;
    if (!hero) continue;
    // A friend is taken even in stealth; others must be selectable for the caster.
    if (BattleHeroSvc::CheckIsFriend(*hero, *cast.caster) || HeroStateSvc::CanSelectedWithStealth(*hero, cast.caster)) {
      append(hero);
    }
  }
}

}  // namespace

void SelectP2P(BattleObj& battle, SpellCastParam& castParam, const NewSpellEffectDesc& desc, HeroList& list) {
  const auto buff = castParam.Buff();
  const EffectTargetType type{desc.targetType};
  switch (type) {
    case EffectTargetType::Self:
      // For an effect that does not come from a spell, Self means the targets aimed at and not the
      // caster. SkipsHeroTypeCheck has to draw the same line.
      if (!castParam.Spell()) return AppendAimedAt(battle, castParam, list);
      BATTLE_TRACE(battle, "TargetSelectSvc.SelectP2P caster {0} select self", castParam.CasterId());
      return Append(list, castParam.caster);
    case EffectTargetType::BuffOwner: return Append(list, buff ? buff->owner : nullptr);
    case EffectTargetType::BuffOwnerAi: return Append(list, buff ? buff->owner->aiData._targetInView : nullptr);
    case EffectTargetType::BuffAttacker: return Append(list, buff ? buff->attacker : nullptr);
    case EffectTargetType::BuffCaster:
      if (!buff) return;
      BATTLE_TRACE(battle, "TargetSelectSvc.SelectP2P BuffCaster {0}", buff->caster->objId);
      return Append(list, buff->caster);
    case EffectTargetType::Creator:
      // AppendNamed would add the same creature; this case stands apart to leave a trace when
      // there is none.
      if (castParam.caster->creator) return Append(list, castParam.caster->creator);
      BATTLE_TRACE(battle, "TargetSelectSvc.SelectP2P castParam.caster.creator is null {0}", castParam.SpellId());
      return;
    default:
      // Types whose pool exists only for areas, such as Enemy, end here too and take the targets
      // aimed at.
      if (!AppendNamed(battle, castParam, type, list)) AppendAimedAt(battle, castParam, list);
  }
}

void SelectArea(BattleObj& battle, SpellCastParam& castParam, const NewSpellEffectDesc& desc, HeroList& list) {
  if (!AppendAreaPool(battle, castParam, desc, list)) {
    BattleLogExtension::Error(battle,
                              "TargetSelectSvc.SelectArea battle {0} caster {1} spell {2} invalid effecttarget {3}",
                              battle.BattleId(), castParam.CasterId(), castParam.SpellId(), desc.targetType);
    return;
  }
  const Vector3IntFloat centre = AreaCentre(castParam);
  BATTLE_TRACE(battle, "TargetSelectSvc.SelectArea x {0} z {1}", centre.x, centre.z);
  // Runs before the area step, so that GetTargetByArea is not handed hidden creatures. It also
  // strikes out hidden ones that were in the list before this call.
  SelectByBuff(list);
  GetTargetByArea(battle, castParam, centre, desc, list);
}

bool SkipsHeroTypeCheck(const SpellCastParam& castParam, const NewSpellEffectDesc& desc) {
  const bool hasArea = EffectAreaType{desc.areaType} != EffectAreaType::P2P;
  switch (EffectTargetType{desc.targetType}) {
    // With neither an area nor a spell, SelectP2P has put in the aimed targets and not the caster,
    // so the check must still run.
    case EffectTargetType::Self: return hasArea || castParam.Spell();
    case EffectTargetType::BuffOwner:
    case EffectTargetType::Commander: return true;
    // Without an area SelectP2P fills these types with the targets aimed at, so the exemption
    // holds only with one.
    case EffectTargetType::FriendDescId:
    case EffectTargetType::EnemyDescId:
    case EffectTargetType::DescIdNotSelf:
    case EffectTargetType::SpecialSummon:
    case EffectTargetType::BuffOwnerFollower: return hasArea;
    default: return false;
  }
}

void SelectAllSides(const BattleObj& battle, HeroList& list) {
  Append(list, battle.herosA);
  Append(list, battle.herosB);
  Append(list, battle.pubEnemy);
}

void SelectDescId(const BattleObj& battle, int32_t descId, HeroList& list) {
  AppendCreatures(battle, list, [&](const BattleHero& hero) { return hero.DescId == descId; });
}

void SelectDescIdNotSelf(const BattleObj& battle, const BattleHero& caster, int32_t descId, HeroList& list) {
  AppendCreatures(battle, list,
                  [&](const BattleHero& hero) { return hero.DescId == descId && hero.objId != caster.objId; });
}

void SelectDescIdAndFriend(const BattleObj& battle, const BattleHero& caster, int32_t descId, HeroList& list) {
  AppendCreatures(battle, list, [&](const BattleHero& hero) {
    return hero.DescId == descId && BattleHeroSvc::CheckIsFriend(hero, caster);
  });
}

void SelectDescIdAndEnemy(const BattleObj& battle, const BattleHero& caster, int32_t descId, HeroList& list) {
  AppendCreatures(battle, list, [&](const BattleHero& hero) {
    return hero.DescId == descId && !BattleHeroSvc::CheckIsFriend(hero, caster);
  });
}

void GetNearPointHero(const BattleHero& target, int32_t descId, int32_t radius, HeroList& list) {
  // No test leaves out the target itself, so a caller that must not count it has to see to that.
  const Shape::Circle around{BattleHeroExt::GetPosition(target), radius};
  AppendCreatures(*target.Battle, list, [&](const BattleHero& hero) { return hero.DescId == descId && around(hero); });
}

void SelectBuffOwnerEnemy(Ptr<const ISpellObj> spellObj, HeroList& list) {
  // Sides are judged from the buff's owner, who may stand against the one that cast the buff.
  if (const auto owner = BuffOwnerOf(spellObj)) AppendLiving(Living::Enemies, *owner, list);
}

void SelectBuffOwnerFollower(const BattleObj& battle, Ptr<const ISpellObj> spellObj, HeroList& list) {
  const auto owner = BuffOwnerOf(spellObj);
  if (!owner) return;
  AppendCreatures(battle, list, [&](const BattleHero& hero) {
    // The owner is the vehicle here, and those added are its riders.
    const auto vehicle = VehicleOf(&hero);
    return vehicle && vehicle->objId == owner->objId;
  });
}

void SelectAlive(BattleObj& battle, HeroList& list) {
  KeepIf(list, [&](const BattleHero& hero) {
    if (!BattleHeroExt::IsDead(hero)) return true;
    BATTLE_TRACE(battle, "TargetSelectSvc.SelectAlive target {0} removed", hero.objId);
    return false;
  });
}

void SelectAliveP2P(BattleObj& battle, const SpellCastParam& castParam, HeroList& list) {
  // An effect set off by a death may still reach the caster itself, dead or not. Other dead
  // creatures go even then, for instance a dead friend of the caster.
  const bool onDeath = castParam.effectTrigger && castParam.effectTrigger->isDeathTrigger;
  KeepIf(list, [&](const BattleHero& hero) {
    if (!BattleHeroExt::IsDead(hero) || (onDeath && hero.objId == castParam.CasterId())) return true;
    BATTLE_TRACE(battle, "TargetSelectSvc.SelectAliveP2P target {0} removed", hero.objId);
    return false;
  });
}

void SelectByHeroType(Ptr<const ISpellObj> spellObj, HeroList& list) {
  KeepIf(list, [&](const BattleHero& hero) { return IsValidTargetHeroType(spellObj, hero); });
}

void SelectCanSelected(const BattleObj& battle, BattleHero& caster, const BattleSpell& spell, HeroList& list) {
  KeepIf(list, [&](BattleHero& hero) {
    if (!HeroStateSvc::CanSelected(hero) || !HeroStateSvc::CanSelectedWithStealth(hero, &caster)) return false;
    // The special type counts only while the boss space is open; otherwise passing the two tests
    // above is enough.
    return !battle.booSpace.bOpen || BuffEffectBossSpace::IsValidTargetHeroSpecialType(&spell, hero, caster);
  });
}

void SelectDistance(const BattleHero& caster, const BattleSpell& spell, HeroList& list) {
  KeepIf(list, [&](const BattleHero& hero) {
    // The caster is in range of itself whatever TargetInSpellRange would say.
    return &hero == &caster || BattleSpellSvc::TargetInSpellRange(caster, hero, spell);
  });
}

void SelectByBuff(HeroList& list) {
  // An ended buff still hides its owner until it is purged.
  KeepIf(list, [](const BattleHero& hero) {
    return std::none_of(hero.buffList.begin(), hero.buffList.end(),
                        [](const auto& buff) { return buff->DescId == kHiddenFromAreasBuff; });
  });
}

bool IsValidTargetHeroType(Ptr<const ISpellObj> spellObj, const BattleHero& target) {
  // Comes before the owner's exemption: even the owner of the buff is refused once it has left or
  // is in AllNotSelect.
  if (target.isLeave || HeroStateSvc::IsInState(target, HeroStateID::AllNotSelect)) return false;
  // A buff may reach its owner whatever the owner's kind. A Shadow that holds the buff is valid,
  // while another Shadow is refused below.
  if (BuffOwnerOf(spellObj).get() == &target) return true;
  return target.specialType != HeroSpecialType::Shadow && target.heroType != HeroType::MagicField &&
         target.heroType != HeroType::Commander;
}

}  // namespace Brask::TargetSelectSvc
