/*
 * Plays side A's manual spells by sending inputs through the driver, as a player would.
 * CastReadySpell walks the heroes in list order, IsReady filters them, AimOf finds a target and
 * Cast sends the inputs. At most one hero gets its turn in a call, so the others wait for later
 * frames.
 */
#include "apps/driver/manual_player.h"

#include "apps/driver/battle_driver.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_cooldown.h"
#include "battle/spell/state/battle_spell.h"

namespace Brask {
namespace {

// The battle's own check is not asked, because it can draw random numbers.
bool IsReady(BattleHero& hero, BattleSpell& spell) {
  // All conditions must hold together. Energy equal to the cost is enough.
  return hero.heroType == HeroType::Hero && !BattleHeroExt::IsDead(hero) &&
         hero.aiData._action == HeroActionType::Attacking && hero.aiData._skillMoveTimeLeft <= 0 &&
         hero.spellCastingInst._castingSpell != &spell &&
         BattleHeroExt::GetProp(hero, CSPropIDType::Energy) >= spell.CostEnergy &&
         !BattleSpellCDSvc::SpellIsInCD(hero, spell) && HeroStateSvc::CanCastSpellAction(hero, &spell);
}

// A spell not meant for enemies is aimed at the caster. Otherwise the result is null when the
// enemy is absent, dead or not nearer than maxDist: at a distance of exactly maxDist it is out of
// reach.
Ptr<BattleHero> AimOf(BattleHero& hero, const BattleSpell& spell) {
  if (spell.castTargetType != SpellCastTargetType::Enemy) return &hero;
  const auto enemy = hero.aiData._targetInView;
  const bool inReach =
      enemy && !BattleHeroExt::IsDead(*enemy) && BattleMapSvc::GetDistance(hero, *enemy) < spell.maxDist;
  return inReach ? enemy : nullptr;
}

void Cast(BattleDriver& driver, const BattleHero& hero, const BattleSpell& spell, const BattleHero& aim) {
  // Depends on the enum's order: AnyPosition and all values above it aim at a place, and then the
  // target's id is 0.
  const bool atGround = spell.castPosType >= SpellCastPosType::AnyPosition;
  const CastSpellTarget target{.heroId = atGround ? 0 : aim.objId, .posX = aim.posX, .posZ = aim.posZ};
  driver.Send(BattleIOType::HeroCastSpellSelectTest,
              HeroCastSpellSelectTestInput{hero.objId, spell.DescId, spell.Level, target});
  // The pause is the sign that the test was accepted; without it no cast is sent.
  if (!driver.IsPaused()) return;
  driver.Send(BattleIOType::HeroCastSpell, HeroCastSpellInput{hero.objId, spell.DescId, spell.Level, target});
}

}  // namespace

void CastReadySpell(BattleDriver& driver) {
  for (const auto hero : driver.battle().herosA) {
    const auto spell = hero->manualActiveSpell;
    if (!spell || !IsReady(*hero, *spell)) continue;
    // A ready hero without a target does not end the search; the next one is tried.
    if (const auto aim = AimOf(*hero, *spell)) return Cast(driver, *hero, *spell, *aim);
  }
}

}  // namespace Brask
