// The summon effect, and the steps that every way of summoning shares.
#pragma once

#include "battle/spell/effect/effect.h"

namespace Brask {

struct MainlandPosGroupDesc;
struct MonsterBaseDesc;

// A place for a summon, in thousandths of a map unit.
struct SummomPosObj {
  int32_t x = 0;
  int32_t z = 0;
  int32_t r = 0;  // Its facing, when `setRatation` is set.
  bool setRatation = false;
};

class SpellEffectSummon : public SpellEffectBase {
 public:
  static std::vector<SummomPosObj> GetPosListByDesc(BattleHero& caster, Ptr<const MainlandPosGroupDesc> posG,
                                                    int32_t modelRadius, int32_t count);

  // None on failure.
  static Ptr<BattleHero> CreateMonster(BattleObj& battle, BattleHero& caster, int32_t side, const MonsterBaseDesc& desc,
                                       int32_t featureId, int32_t propId, int32_t posX, int32_t posZ, int32_t rotation);
};

}  // namespace Brask
