/*
 * Small steps shared by the creation code; PlaceOnMap has to run before SetWalkSpeed, which works
 * on the map actor that it sets up.
 */
#include "battle/host/setup/creation_steps.h"

#include "battle/hero/battle_hero_ext.h"
#include "battle/host/setup/hero_map_actor.h"
#include "battle/host/state/battle_obj.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/hero/hero_show_desc.h"
#include "core/math/game_utils.h"

namespace Brask::BattleInitSvc {

int32_t ScaledModelRadius(const BattleObj& battle, int32_t modelRadius) {
  // Multiplies first to keep the integer result: 500 becomes 2000 / 5 = 400.
  return battle.mainlandScriptId == MainlandScriptID::Hangup ? modelRadius * 4 / 5 : modelRadius;
}

void LoadModelHeight(BattleHero& hero) {
  if (const auto show = HeroShowDescMgr::Instance().GetConfig(hero.DescId)) hero.ModelHeight = show->logicHeight;
}

void PlaceOnMap(BattleHero& hero, int32_t posX, int32_t posZ, int32_t facing) {
  InitHeroMapActor(hero, Vec3Ref(GameUtils::IntFloatToFixedPos(posX, posZ)), facing);
  // The id comes from the actor, so the actor must exist first.
  hero.objId = hero.MapActor->ObjId();
}

void SetWalkSpeed(BattleHero& hero) { hero.MapActor->SetToWalk(BattleHeroExt::GetMoveSpeedFixed(hero)); }

}  // namespace Brask::BattleInitSvc
