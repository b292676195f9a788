// What summons and phantoms are made from.
#pragma once

#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// A spell that a summon gets at the level of one of its creator's spells.
struct SummonSpellMapDesc {
  int32_t descId = 0;  // The summon's monster base id.
  int32_t spellId = 0;
  int32_t creatorSpellId = 0;

  BRASK_ROW(SummonSpellMapDesc, descId, spellId, creatorSpellId)
};

using SummonSpellMapDescMgr = KeyedTable<SummonSpellMapDesc, &SummonSpellMapDesc::descId, &SummonSpellMapDesc::spellId>;

// The monster that stands for a hero's phantom of one level.
struct HeroPhantomDesc {
  int32_t level = 0;
  int32_t heroDescId = 0;
  int32_t monsterId = 0;
  int32_t featureId = 0;

  BRASK_ROW(HeroPhantomDesc, level, heroDescId, monsterId, featureId)
};

using HeroPhantomDescMgr = KeyedTable<HeroPhantomDesc, &HeroPhantomDesc::level, &HeroPhantomDesc::heroDescId>;

}  // namespace Brask
