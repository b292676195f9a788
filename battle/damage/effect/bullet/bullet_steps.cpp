/*
 * Building blocks that lead from a spell and a direction to a flying bullet. An effect picks its
 * spell, finds the start with Muzzle or by its own means, wraps the destination as an EffectTarget
 * and hands both to Fire. Type, speed, create distance and create angle are read from the spell
 * object, so changes to them must be written before Muzzle and Fire run.
 */
#include "battle/damage/effect/bullet/bullet_steps.h"

#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/target_select.h"

namespace Brask::BulletSteps {

Ptr<BattleSpell> RequireSpell(const EffectContext& context, std::string_view format) {
  const auto spell = context.castParam.Spell();
  if (!spell) EffectLog::ErrorOne(format, context.caster);
  return spell;
}

Ptr<BattleSpell> FindBulletSpell(const BattleHero& hero, int32_t spellId) {
  const auto spell = BattleSpellSvc::GetHeroSpell(hero, spellId);
  return spell && spell->bulletType != SpellBulletType::None ? spell : nullptr;
}

void SetBulletFields(BattleSpell& spell, int32_t type, int32_t speed, int32_t createDis, int32_t createAngle) {
  spell.bulletType = SpellBulletType{type};
  spell.bulletSpeed = speed;
  spell.bulletCreateDis = createDis;
  spell.bulletCreateAngle = createAngle;
}

Shared<EffectTarget> HeroTarget(BattleHero& hero) {
  return TargetSelectSvc::BattleHeroToEffectTarget(&hero, EffectTargetType::None);
}

Shared<EffectTarget> PositionTarget(int32_t posX, int32_t posZ) {
  return MakeShared<EffectTarget>(EffectTargetType::None, nullptr, posX, posZ);
}

Shared<EffectTarget> PositionTarget(const Fixed64Vector3& pos) {
  // Targets hold whole thousandths, so finer digits are lost here, and so is the height.
  return PositionTarget(pos.x.AsThousandths(), pos.z.AsThousandths());
}

Fixed64Vector3 Turned(const Fixed64Vector3& direction, int32_t degrees) {
  // The helper turns the opposite way to the facing, hence the minus sign.
  return GameUtils::RotateAboutPoint2DDegrees(direction, Fixed64Vector3::zero, -degrees);
}

Fixed64Vector3 Muzzle(const BattleSpell& spell, const Fixed64Vector3& origin, const Fixed64Vector3& direction) {
  // The angle moves only the starting point. The destination is a separate argument of Fire, so
  // the flight is not turned by it.
  return EffectGeometry::Advance(origin, Turned(direction, spell.bulletCreateAngle), spell.bulletCreateDis);
}

Shared<BattleBulletObj> Fire(const EffectContext& context, BattleSpell& spell, const Fixed64Vector3& start,
                             const Shared<EffectTarget>& target, int32_t hitIndex, const BulletOptions& options) {
  return BattleSpellBulletControl::CreateBullet(context.battle, context.caster, spell.bulletType, spell.bulletSpeed,
                                                Vec3Ref(start), *target, spell, context.castParam, hitIndex, options);
}

}  // namespace Brask::BulletSteps
