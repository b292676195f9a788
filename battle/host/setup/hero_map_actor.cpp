/*
 * Ties a creature to its actor in the map world. Creation copies the hero's identity into a new
 * actor, gives it a steerable unit and then syncs the hero from it; leaving removes the actor, and
 * returning builds a unit on the same `MapActor`.
 */
#include "battle/host/setup/hero_map_actor.h"

#include "battle/hero/battle_hero_ext.h"
#include "battle/host/state/battle_obj.h"
#include "battle/world/map/ai_map_actor.h"
#include "battle/world/map/ai_map_svc.h"
#include "battle/world/map/game_app.h"
#include "core/base/arith.h"

namespace Brask::BattleInitSvc {

// The descriptor id, name, type, side, radius and `noBlock` must be set on the hero before this
// call, since the actor takes them here.
void InitHeroMapActor(BattleHero& hero, Vec3Ref position, Fixed64 facing) {
  GameApp& game = *hero.Battle->_game;
  AIMapActor& actor = game.CreateMapActor(ToInt(hero.heroType));
  hero.MapActor = &actor;
  actor._descId = hero.DescId;
  actor._name = hero.name;
  actor._side = hero.initSide;
  actor._radius = Fixed64::FromThousandths(hero.ModelRadius);
  actor._noBlock = hero.noBlock;

  const bool bodiless =
      hero.heroType == HeroType::MagicField || hero.heroType == HeroType::Commander || hero.heroType == HeroType::Body;
  actor.CreateSteerableUnit(game.UsePhysicsAndPathFinding() && !bodiless, position, facing);
  BattleHeroExt::SyncPosFacingFromAIMapActor(hero);
  const Vec3Ref worldPos = actor.WorldPos();
  AIMapSvc::ChangePosition(actor, *worldPos);
}

void OnHeroLeaveBattle(BattleHero& hero) { hero.MapActor->RemoveAndDestroy(); }

void OnHeroReturnBattle(BattleHero& hero) {
  // Unlike at their creation, commanders and body units get physics here.
  const bool usePhysics = hero.Battle->_game->UsePhysicsAndPathFinding() && hero.heroType != HeroType::MagicField;
  // The place comes from the actor, but the facing from the hero.
  hero.MapActor->CreateSteerableUnit(usePhysics, hero.MapActor->WorldPos(), hero.facing);
  BattleHeroExt::SyncPosFacingFromAIMapActor(hero);
}

}  // namespace Brask::BattleInitSvc
