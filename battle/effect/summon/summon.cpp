/*
 * Creates a batch of monsters for a caster, from an order that a spell effect fills out of its
 * parameters. DoEffect builds the order, DoSummon applies the cap and asks GetPosListByDesc for
 * places, and CreateMonster makes each creature and brings it into battle. The caster's `summons`
 * list is the shared state: the living entries in it count against the cap, and DeleteSummon picks
 * from it whom to remove. Room is therefore made before anything new is created.
 */
#include "battle/effect/summon/summon.h"

#include <algorithm>

#include "battle/effect/summon/summon_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/death.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/vocabulary.h"
#include "battle/host/setup/monster_creation.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

using namespace SummonSteps;

void SpellEffectSummon::DoSummon(BattleObj& battle, BattleHero& caster, const SummonOrder& order) {
  BATTLE_TRACE(battle, "SpellEffectSummon.DoSummon caster {0}-{1} pos {2} {3} count {4}", caster.objId, caster.DescId,
               order.posX, order.posZ, order.count);
  const auto monster = MonsterBaseDescMgr::Instance().GetConfig(order.monsterId);
  if (order.count <= 0 || !monster) {
    BattleLogExtension::Error(battle, "SpellEffectSummon.DoSummon invalid monster descId {0} count {1}",
                              order.monsterId, order.count);
    return;
  }

  // Two ways to respect the cap. With a cap of 3, 2 alive and 2 ordered, `remainOld` keeps the old
  // ones and makes 1; otherwise one old summon is removed and both are made. With `remainOld` the
  // count can fall to zero or below, and then the loop further down does nothing.
  int32_t count = order.count;
  if (order.maxCount > 0 && order.remainOld) {
    count = std::min(order.maxCount - Count(LivingSummons(caster, order.monsterId)), count);
  } else if (order.maxCount > 0) {
    DeleteSummon(battle, caster, order.monsterId, count, order.maxCount);
  }

  // The group is looked up by the caster's own side, even if the order names another side for the
  // monsters.
  const auto group = order.posGroupId >= 1
                         ? MainlandPosGroupDescMgr::Instance().GetConfig(order.posGroupId, caster.initSide)
                         : nullptr;
  const SummonPosList places = GetPosListByDesc(caster, group, monster->modelRadius, count);
  for (int32_t i = 0; i < count; ++i) {
    // When there are fewer places than monsters, the rest stand at the position in the order.
    // Surplus places are ignored.
    const SummomPosObj place = i < Count(places) ? places[i] : SummomPosObj(order.posX, order.posZ);
    CreateMonster(battle, caster, order.side, *monster, order.featureId, order.propId, place.x, place.z,
                  FacingAt(place, caster));
  }
}

// Makes room for `summonNum` newcomers under a total of `totalNum`. With 2 to come, 2 alive and a
// total of 3, the surplus is 1; zero or less removes nobody. The inheriting summons use it as
// well.
void SpellEffectSummon::DeleteSummon(BattleObj& battle, BattleHero& creator, int32_t descId, int32_t summonNum,
                                     int32_t totalNum) {
  int32_t surplus = summonNum + Count(LivingSummons(creator, descId)) - totalNum;
  // Goes from the front of the list, so the entries that stand first are the first to leave.
  for (int32_t i = 0; i < Count(creator.summons) && surplus > 0; ++i) {
    BattleHero& summon = *creator.summons[i];
    // The list can hold other monsters and dead ones. They were not counted in the surplus, so
    // they must not use it up.
    if (summon.DescId != descId || BattleHeroExt::IsDead(summon)) continue;
    BATTLE_TRACE(battle, "SpellEffectSummon.DeleteSummon creator {0}-{1} remove {2}-{3}", creator.objId, creator.DescId,
                 summon.objId, summon.DescId);
    BattleHeroSvc::RemoveHero(summon, HeroDieReason::SKillRemove);
    --surplus;
  }
}

// Returns null after logging when the creation fails; DoSummon ignores the result and goes on with
// the next monster.
Ptr<BattleHero> SpellEffectSummon::CreateMonster(BattleObj& battle, BattleHero& caster, int32_t side,
                                                 const MonsterBaseDesc& monsterDesc, int32_t featureId, int32_t propId,
                                                 int32_t posX, int32_t posZ, int32_t rotation) {
  const MonsterOrder order{.monsterId = monsterDesc.monsterBaseId,
                           .featureId = featureId,
                           .propId = propId == CastersPropId ? caster.propConfigId : propId,
                           .side = side,
                           .posX = posX,
                           .posZ = posZ,
                           .facing = rotation,
                           .caster = &caster};
  const auto summon = BattleInitSvc::CreateMonster(battle, order);
  if (!summon) {
    BattleLogExtension::Error(battle, "SpellEffectSummon.CreateMonster create monster fail");
    return nullptr;
  }
  // The summon is tied to its caster before it enters, so that its creator is known from its first
  // moment in battle.
  Link(*summon, caster);
  Enter(battle, *summon);
  BATTLE_TRACE(battle, "SpellEffectSummon.CreateMonster succ, hero {0}-{1} pos {2} {3}", summon->objId, summon->DescId,
               posX, posZ);
  return summon;
}

// Fills only the common part of an order. The position group and `remainOld` keep their defaults
// unless the caller sets them, as DoEffect does.
SummonOrder SpellEffectSummon::OrderOf(const EffectContext& context, int32_t posX, int32_t posZ) {
  const NewSpellEffectDesc& desc = context.desc;
  return {.monsterId = desc.param1,
          .count = desc.param2,
          .featureId = desc.param3,
          .propId = desc.param4,
          .maxCount = desc.param6,
          .side = context.caster.initSide,
          .posX = posX,
          .posZ = posZ};
}

// Only the target's position is used; the monsters still belong to the caster and its side.
void SpellEffectSummon::DoEffect(const EffectContext& context, BattleHero& target) const {
  DoEffect(context, target.posX, target.posZ);
}

void SpellEffectSummon::DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const {
  SummonOrder order = OrderOf(context, posX, posZ);
  order.posGroupId = context.desc.param5;
  order.remainOld = context.desc.param7 == 1;
  DoSummon(context.battle, context.caster, order);
}
BRASK_EFFECT(SpellEffectSummon);

}  // namespace Brask
