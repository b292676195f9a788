// Small records that a creature holds.
#pragma once

#include <array>

#include "battle/fwd.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/host/record/id_value.h"

namespace Brask {

struct IncSpellDmgObj;
struct SpellCriModify;

// The counters of the counted states, by id. Slot 0 is unused.
struct HeroState {
  std::array<int32_t, static_cast<size_t>(HeroStateID::Max)> value{};
};

// What buffs add to a creature's spells, and the protections that they give it.
struct HeroSpellExt {
  int32_t addRemoteSpellMaxDist = 0;
  int32_t addRemoteSpellMaxDistRate = 0;

  // Milliseconds added to the buffs that it casts, and to those that it receives.
  int32_t addPositiveBuffTime = 0;
  int32_t addNegativeBuffTime = 0;
  int32_t beAddPositiveBuffTime = 0;
  int32_t beAddNegativeBuffTime = 0;

  int32_t lightningChainSpellId = 0;
  int32_t lightningChainReviseDmgHealRate = 0;
  std::vector<Shared<SpellCriModify>> criModifyList;
  std::vector<Shared<IncSpellDmgObj>> IncSpellDmgList;
  std::vector<Shared<ImmuneDeadlyHit>> immuneDeadlyHits;
  std::vector<Shared<DmgImmuneEx>> dmgImmuneExList;
  std::vector<Shared<EffectImmuneEx>> effectImmuneList;
};

struct SpellRuneInfo {
  std::vector<IDValue32IL> spellRuneList;  // Rune id and count, in order of first use.
};

// What a conversion rule has added for one buff, and the milliseconds until it is taken back.
struct HeroPropChgNode {
  int32_t triggerBuffId = 0;
  int64_t targetPropChgVal = 0;
  int32_t remainTime = 0;
};

// A rule that turns changes of one property into timed changes of another.
struct HeroPropChgData {
  int32_t createSpellId = 0;
  int32_t srcPropId = 0;
  int32_t cond = 0;
  int32_t condParam1 = 0;
  int32_t condParam2 = 0;
  int32_t rule = 0;
  int32_t ruleParam1 = 0;
  int32_t ruleParam2 = 0;
  int32_t targetPropId = 0;
  int32_t showBuffId = 0;
  std::vector<Shared<HeroPropChgNode>> chgPropList;
};

// A creature with the keys by which it is ranked.
struct HeroValue2 {
  Ptr<BattleHero> hero;
  int32_t value = 0;
  int32_t value2 = 0;
};

}  // namespace Brask
