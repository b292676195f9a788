// The fixture of the target selection tests.
#pragma once

#include "battle/hero/rules/hero_state_svc.h"
#include "battle/spell/target/filter_type.h"
#include "battle/spell/target/target_select.h"
#include "tests/support/battle/scene.h"

namespace Brask {

class TargetTest : public BattleTest {
 protected:
  // A row that takes everybody in its pool.
  static NewSpellEffectDesc Row(EffectTargetType type, EffectAreaType area = EffectAreaType::SelectCamp) {
    return {.targetType = ToInt(type), .areaType = ToInt(area), .targetNumMax = 99};
  }

  // A creature's name is one letter, so that a list reads as a word.
  static BattleHero& Named(char letter, BattleHero& hero) {
    hero.name = letter;
    return hero;
  }
  static std::string Names(const HeroList& heroes) {
    std::string names;
    for (const auto hero : heroes) names += hero->name;
    return names;
  }

  // Offsets are from the caster.
  BattleHero& EnemyAt(char letter, int32_t dx, int32_t dz) {
    return Named(letter, scene.Monster({.x = kX + dx, .z = kZ + dz}));
  }

  std::string Select(SpellCastParam& cast, const NewSpellEffectDesc& row) {
    return Names(TargetSelectSvc::SelectEffectTargetInner(scene.battle(), cast, row));
  }

  static constexpr int32_t kX = 7000;
  static constexpr int32_t kZ = 15000;
  BattleHero& caster = Named('C', scene.Hero({.x = kX, .z = kZ, .slot = 5}));  // Faces +z.
};

}  // namespace Brask
