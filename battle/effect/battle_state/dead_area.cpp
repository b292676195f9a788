/*
 * Adds deadly areas to the battle and judges whether a creature dies in one. DoEffectInner turns a
 * row into a DeadArea at the end of battle.deadAreas, and earlier areas stay in place.
 * CheckNeedDie tests one hero against one area and only answers, without killing.
 */
#include "battle/effect/battle_state/dead_area.h"

#include <optional>

#include "battle/ai/state/ai_data.h"
#include "battle/ai/state/ai_enums.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/vocabulary.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/battle_records.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

constexpr int32_t kLineAcrossTheMap = 1;

// The position group holds one line for each scene stage. Its last entry is never reached.
std::optional<int32_t> LineOfStage(const BattleObj& battle, int32_t groupId, int32_t side) {
  const auto group = MainlandPosGroupDescMgr::Instance().GetConfig(groupId, side);
  // Stages count from 1: with four entries, stage 2 reads index 1, while stage 4 is logged and
  // gives no line.
  if (group && battle.sceneStage < Count(group->posZ)) return At(group->posZ, battle.sceneStage - 1);
  BattleLogExtension::Error(battle, "SpellEffectSetDeadArea.DoEffectInner {0} {1} sceneStage {2}", groupId, side,
                            battle.sceneStage);
  return std::nullopt;
}

}  // namespace

bool SpellEffectSetDeadArea::CheckNeedDie(const BattleHero& hero, const DeadArea& area) {
  const BattleHeroAIData& ai = hero.aiData;
  // Creatures that jump, fly or have vehicle data are spared before the area is looked at.
  if (ai._action == HeroActionType::Jump || ai._action == HeroActionType::Fly || ai._vehicleData) return false;
  // Strictly below: with the line at 500, a posZ of 499 dies and 500 lives.
  return area.deadAreaType == kLineAcrossTheMap && hero.posZ < area.areaParam1;
}

void SpellEffectSetDeadArea::DoEffectInner(const EffectContext& context, BattleHero&) const {
  const NewSpellEffectDesc& desc = context.desc;
  const int32_t areaType = desc.param2;
  // Other area types take param3 as it stands, so only a failed line lookup leaves z empty.
  const auto z =
      areaType == kLineAcrossTheMap ? LineOfStage(context.battle, desc.param3, context.caster.initSide) : desc.param3;
  if (!z) return;

  context.battle.deadAreas.push_back({HeroDieReason{desc.param1}, areaType, *z});
  BATTLE_TRACE(context.battle, "SpellEffectSetDeadArea.DoEffectInner castet {0}-{1} DeadArea {2} {3} {4}",
               context.caster.objId, context.caster.DescId, desc.param1, areaType, *z);
}
BRASK_EFFECT(SpellEffectSetDeadArea);

}  // namespace Brask
