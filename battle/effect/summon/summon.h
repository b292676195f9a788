// The summon effect, and the rules for creating, placing and capping summons that other effects use as well.
#pragma once

#include "battle/effect/summon/summon_steps.h"
#include "battle/spell/effect/effect.h"

namespace Brask {

struct MainlandPosGroupDesc;
struct MonsterBaseDesc;

// What to summon. Positions are thousandths of a map unit.
struct SummonOrder {
  int32_t monsterId = 0;
  int32_t count = 0;
  int32_t featureId = 0;
  int32_t propId = 0;
  int32_t posGroupId = 0;  // Summons that the group has no place for go to `posX`, `posZ`.
  int32_t maxCount = 0;    // When above 0, a cap on the caster's living summons of this monster.
  int32_t side = 0;
  int32_t posX = 0;
  int32_t posZ = 0;
  bool remainOld = false;  // At the cap, create fewer instead of removing the oldest.
};

class SpellEffectSummon : public SpellEffectBase {
 public:
  static constexpr int32_t CastersPropId = -1;  // As a `propId`.

  static void DoSummon(BattleObj& battle, BattleHero& caster, const SummonOrder& order);

  // Removes the oldest living summons of a monster, so that `summonNum` new ones fit under `totalNum`.
  static void DeleteSummon(BattleObj& battle, BattleHero& creator, int32_t descId, int32_t summonNum, int32_t totalNum);

  // Empty without a group or a count. Only the sector rules keep to `count`; the others give all points of the row.
  static SummonPosList GetPosListByDesc(BattleHero& caster, Ptr<const MainlandPosGroupDesc> posG, int32_t modelRadius,
                                        int32_t count);

  // Creates, links and enters one summon; none on failure.
  static Ptr<BattleHero> CreateMonster(BattleObj& battle, BattleHero& caster, int32_t side,
                                       const MonsterBaseDesc& monsterDesc, int32_t featureId, int32_t propId,
                                       int32_t posX, int32_t posZ, int32_t rotation);

  void DoEffect(const EffectContext& context, BattleHero& target) const override;
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override;

 protected:
  // The monster, count, rows and cap of the effect row, on the caster's side and without a position group.
  static SummonOrder OrderOf(const EffectContext& context, int32_t posX, int32_t posZ);
};

}  // namespace Brask
