/*
 * Keeps a single boss space in the battle's `booSpace` and answers who may be targeted across its
 * border. A run of the buff effect writes the record from its row, and the end of the buff clears
 * only the open flag. The static queries read that record without testing the flag, so their
 * answers matter only while the space is open.
 */
#include "battle/buff/effect/boss_space.h"

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

constexpr int32_t kFriendsMayCross = 1;

enum class BorderRule : int32_t { SameSide = 0, EitherInside = 1 };

}  // namespace

bool BuffEffectBossSpace::IsCanSelect(const BattleHero& hero, const BattleHero& target, int32_t level) {
  return level == kFriendsMayCross && BattleHeroSvc::CheckIsFriend(hero, target);
}

bool BuffEffectBossSpace::IsValidTargetHeroSpecialType(Ptr<const ISpellObj> spellObj, BattleHero& target,
                                                       BattleHero& caster) {
  if (!spellObj) return true;
  const BossSpace& space = caster.Battle->booSpace;
  // The enum can hold any integer, so a type other than 0 and 1 reaches the default and restricts
  // nothing.
  switch (BorderRule{space.type}) {
    case BorderRule::SameSide: {
      const auto buff = spellObj->asBuff();
      // A buff is measured from where its owner stands, a spell from its caster. The exception for
      // friends below uses the caster in both cases.
      BattleHero& reference = buff ? *buff->owner : caster;
      return BattleMapSvc::IsInBossSpace(reference) == BattleMapSvc::IsInBossSpace(target) ||
             IsCanSelect(caster, target, space.limitLevel);
    }
    // Refuses only a pair that stands wholly outside.
    case BorderRule::EitherInside: return BattleMapSvc::IsInBossSpace(target) || BattleMapSvc::IsInBossSpace(caster);
    default: return true;
  }
}

Fixed64Vector3 BuffEffectBossSpace::ToBossSpacePos(BattleHero& hero, const Fixed64Vector3& pos) {
  constexpr int32_t kStep = 500;
  const Fixed64Vector3 start = *hero.MapActor->WorldPos();
  const Fixed64Vector3 direction = (pos - start).Normalized();
  const int32_t distance =
      BattleMapSvc::GetDistance(hero.posX, hero.posZ, pos.x.AsThousandths(), pos.z.AsThousandths());
  // Walks back from `pos` in steps of 500, so the first hit is the farthest. With a distance of
  // 1800 it tests 1300, 800 and 300; with 500 or less it tests nothing and falls through to the
  // error.
  for (int32_t length = distance - kStep; length > 0; length -= kStep) {
    const Fixed64Vector3 point = start + direction * length / 1000;
    if (BattleMapSvc::IsInBossSpace(*hero.Battle, hero.ModelRadius, point)) return point;
  }
  BattleLogExtension::Error(hero.Battle, "BuffEffectBossSpace.ToBossSpacePos find pos fail {0} {1}", hero.objId,
                            hero.DescId);
  return start.OnlyXZ();
}

void BuffEffectBossSpace::DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const {
  const NewSpellEffectDesc& desc = context.desc;
  // The assignment replaces the whole record, so nothing of an earlier space survives. One
  // parameter serves as both radius and length.
  context.battle.booSpace = {.bOpen = true,
                             .buffId = desc.param5,
                             .centerX = desc.param1,
                             .centerZ = desc.param2,
                             .radius = desc.param3,
                             .length = desc.param3,
                             .areaType = desc.param6,
                             .width = desc.param7,
                             .limitLevel = desc.param4,
                             .type = desc.param8};
}

void BuffEffectBossSpace::RemoveEffectInner(const BuffEffectContext& context) const {
  context.battle.booSpace.bOpen = false;
  BATTLE_TRACE(context.battle, "BuffEffectBossSpace.RemoveEffectInner buff {0} closes the space", context.buff.DescId);
}

BRASK_EFFECT(BuffEffectBossSpace);

}  // namespace Brask
