/*
 * Moves a creature to another side and cuts the ties that belong to the old one. DoEffectInner
 * picks the side and ChangeHeroSide does the work: it drops the attack target and cooperative
 * links, moves the hero between the side lists, then hands it to its new creator. A hero already
 * on that side keeps its ties.
 */
#include "battle/effect/battle_state/change_side.h"

#include "battle/hero/state/battle_hero.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/host_enums.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_effect_desc.h"
#include "core/containers/list.h"

namespace Brask {
namespace {

void ClearAttackTarget(BattleHero& hero) { hero.aiData._targetInView = nullptr; }

void ClearCooperativeAttack(BattleHero& hero) {
  const auto clear = [](BattleHero& partner) {
    partner.cooperativePartner = nullptr;
    partner.cooperativeAttackTarget = nullptr;
  };
  clear(hero);
  // Followers carry the shared target too; left alone, they would go on holding one picked for the
  // old side.
  for (const auto follower : hero.aiData._herosNeedSyncAttackTarget) clear(*follower);
}

Ptr<HeroList> ListOfSide(BattleObj& battle, int32_t side) {
  switch (side) {
    case BattleSide::SideA: return &battle.herosA;
    case BattleSide::SideB: return &battle.herosB;
    case BattleSide::AllEnemy: return &battle.pubEnemy;
    default: return nullptr;
  }
}

void NotifyBattleFightFideChange(const BattleObj& battle, const BattleHero& hero) {
  BattleObjExt::SendOutput(battle, BattleIOType::FightSideChangeOutput,
                           FightSideChangeOutput{hero.objId, hero.fightSide});
}

void SwapHeroSideGroup(BattleObj& battle, BattleHero& hero, int32_t newSide) {
  // The old list is found through fightSide, so the removal must come before that field is
  // overwritten.
  if (const auto list = ListOfSide(battle, hero.fightSide)) Remove(*list, &hero);
  if (const auto list = ListOfSide(battle, newSide)) list->push_back(&hero);
  hero.fightSide = newSide;
  NotifyBattleFightFideChange(battle, hero);
}

void ClearSummonInfo(BattleHero& hero, BattleHero& newCreator) {
  // A symbiont keeps its creator even on the new side.
  if (hero.symbiont || hero.creator == &newCreator) return;
  if (hero.creator) Remove(hero.creator->summons, &hero);
  hero.creator = &newCreator;
}

}  // namespace

void SpellEffectChangeHeroSide::ChangeHeroSide(BattleObj& battle, BattleHero& newCreator, BattleHero& hero,
                                               int32_t newSide) {
  if (hero.fightSide == newSide) return;
  ClearAttackTarget(hero);
  ClearCooperativeAttack(hero);
  SwapHeroSideGroup(battle, hero, newSide);
  ClearSummonInfo(hero, newCreator);
}

void SpellEffectChangeHeroSide::DoEffectInner(const EffectContext& context, BattleHero& target) const {
  // A param1 below 1 means the side the caster fights for now, not its initSide.
  const int32_t newSide = context.desc.param1 >= 1 ? context.desc.param1 : context.caster.fightSide;
  ChangeHeroSide(context.battle, context.caster, target, newSide);
}
BRASK_EFFECT(SpellEffectChangeHeroSide);

}  // namespace Brask
