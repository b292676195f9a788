/*
 * Creates the body units of a large creature and counts them for callers that measure a list of
 * targets. The battle makes each unit as a creature of its own, and the owner's `Body` keeps a
 * pointer to it. The `isBodyHero` mark set here is what the counting relies on.
 */
#include "battle/hero/hero_body_manager.h"

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/setup/hero_map_actor.h"
#include "battle/host/state/battle_obj.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask::HeroBodyManager {
namespace {

BattleHero& MakeBodyUnit(BattleObj& battle, BattleHero& own) {
  BattleHero& unit = battle.NewHero();
  unit.heroType = HeroType::Body;
  unit.DescId = BodyUnitDescId;
  BattleInitSvc::InitHeroMapActor(unit, Vec3Ref(BattleHeroExt::GetPosition(own).ToFixed64()), 0);
  // The id comes from the map actor, so this has to follow InitHeroMapActor.
  unit.objId = unit.MapActor->ObjId();
  HeroStateSvc::AddState(unit, HeroStateID::OnlyImmuneDamage);
  unit.isBodyHero = true;
  unit.creator = &own;
  unit.initSide = own.initSide;
  return unit;
}

}  // namespace

bool IsBigBodySummon(const BattleHero& hero) {
  return hero.heroType == HeroType::Summon && hero.specialType == HeroSpecialType::BigBodySummon;
}

void AddBodyUnit(BattleObj& battle, BattleHero& own, int32_t bodyCount) {
  if (!own.Body.empty() || own.DescId == BodyUnitDescId) return;

  // A count of 0 or less adds none, and a later call may then still add some.
  for (int32_t i = 0; i < bodyCount; ++i) own.Body.push_back(&MakeBodyUnit(battle, own));
  BATTLE_TRACE(battle, "BattleInitSvc.AddBodyUnit【INFO】：BodyOwn Creator BodyUnit Suc! Owner:{0}, BodyCount:{1}",
               own.DescId, Count(own.Body));
}

int32_t FilterHeroListBodyCount(const HeroList& heroList) {
  int32_t count = 0;
  for (const auto hero : heroList) {
    // An owner with three units beside a plain creature gives 3; units listed themselves add
    // nothing.
    if (!hero->isBodyHero) count += Count(hero->Body);
  }
  return count;
}

int32_t FilterHeroListBodyCount(const HeroList& heroList, const NewSpellEffectDesc& desc) {
  return desc.CountLargeSummoner < 1 ? 0 : FilterHeroListBodyCount(heroList);
}

}  // namespace Brask::HeroBodyManager
