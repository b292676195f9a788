// Buff effects that take over their owner's walking.
#include <algorithm>

#include "battle/ai/body.h"
#include "battle/ai/move/position_search.h"
#include "battle/ai/state/movement.h"
#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/effect_trace.h"
#include "battle/host/record/hero_info.h"
#include "battle/spell/cast/spell_control.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_effect_desc.h"
#include "config/world/mainland_linepos_desc.h"
#include "core/containers/list.h"

namespace Brask {
namespace {

// Dropping the target in view leaves the walking order without a rival target. The order is a new
// object, so it starts with no arrival action and no request to return to idle.
void SendTo(BattleHero& hero, int32_t x, int32_t z, int32_t checkRadius) {
  hero.aiData._targetInView = nullptr;
  hero.aiData._destination =
      MakeShared<MoveToPosParam>(MoveToPosParam{.posX = x, .posZ = z, .checkRadius = checkRadius});
}

}  // namespace

// The owner runs away from the caster. `arg1` holds its speed rate from before the latest run.
class BuffEffectFear : public BuffEffectBase {
 public:
  // A refused fear leaves state, walk and speed as they were. Otherwise the owner's spell is
  // interrupted before the walking order is given.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const int32_t speedRate = desc.param1;
    const int32_t checkRadius = desc.param2;
    const int32_t distance = desc.param3;
    BattleHero& owner = *buff.owner;
    // The other immunities to control do not protect from fear.
    if (HeroStateSvc::IsInState(owner, HeroStateID::ImmuneBeControlled)) return;

    HeroStateSvc::AddState(owner, HeroStateID::Fear);
    BattleSpellControl::InterruptSpell(battle, owner, SpellInterruptEvent::SystemInterrup, buff.caster);
    BATTLE_TRACE(battle, "BuffEffectFear.DoEffectInner owner {0}-{1} buff {2} speed {3} checkRadius {4}", owner.objId,
                 owner.DescId, buff.DescId, speedRate, checkRadius);

    // Owner minus caster points away from the caster: with the owner at x 5 and the caster at x 2,
    // the difference is 3, toward greater x.
    const int32_t away = GameUtils::Vec3ToFacing(AIBody::Pos(owner) - AIBody::Pos(*buff.caster)).AsInt();
    const Vec3Ref point = AIHeroMoveSvc::CalcBehindTargetFister(battle, AIBody::LivePos(owner), away, distance);
    SendTo(owner, point->x.AsThousandths(), point->z.AsThousandths(), checkRadius);

    // Has to come before the write below. With a rate of 1000 and a `param1` of 1500, `arg1` keeps
    // 1000 for the removal; in the other order it would keep 1500.
    args.arg1 = BattleHeroExt::GetProp(owner, CSPropIDType::TotalRateSpeed);
    owner.prop.SetValueNoCheck(CSPropIDType::TotalRateSpeed, speedRate, /*recalcProp=*/true);
  }

  // Also runs after a refused fear, and then zeroes the speed rate; recorded battles depend on it.
  void RemoveEffectInner(const BuffEffectContext& context) const override {
    TraceBuffEffect(context, "BuffEffectFear.RemoveEffectInner");
    BattleHero& owner = *context.buff.owner;
    owner.prop.SetValue(CSPropIDType::TotalRateSpeed, context.args.arg1, /*recalcProp=*/true);
    HeroStateSvc::ClearState(owner, HeroStateID::Fear);
    // Drops whatever walking order is present, so the flight ends even if its point was not
    // reached.
    owner.aiData._destination = nullptr;
  }
};
BRASK_EFFECT(BuffEffectFear);

// The owner wanders across its starting place, or is held where it stands.
class BuffEffectRandomMove : public BuffEffectBase {
 public:
  // Each wandering run draws a new direction and replaces the order. Holding is an order to walk
  // to the present position, which counts as arrived within `kHoldRadius`.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    TraceBuffEffect(context, "BuffEffectRandomMove.DoEffectInner");
    BattleHero& owner = *context.buff.owner;
    const bool wanders = context.desc.param1 == 1;
    if (!wanders) return SendTo(owner, owner.posX, owner.posZ, kHoldRadius);

    const int32_t direction = DrawDirection(context.battle, context.args);
    // Measured from the starting place and not from the present position, so repeated runs do not
    // carry the owner farther and farther away.
    const auto start = GameUtils::IntFloatToFixedPos(owner.heroInfo->PosX, owner.heroInfo->PosZ);
    // The model radius is added because the order below accepts arrival that much short of the
    // point.
    const auto point = AIBody::OffsetPoint(start, direction, /*distance=*/context.desc.param2 + owner.ModelRadius);
    const MainlandLineposDesc& area = *context.battle.lineposDesc;
    SendTo(owner, KeepInside(point.x, area.battleAreaX), KeepInside(point.z, area.battleAreaZ), owner.ModelRadius);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    TraceBuffEffect(context, "BuffEffectRandomMove.RemoveEffectInner");
    // Only marks the order, which may already be gone, and leaves dropping it to the walking code.
    if (const auto& destination = context.buff.owner->aiData._destination) destination->needReturnIdle = true;
  }

 private:
  static constexpr int32_t kHoldRadius = 500;
  static constexpr int32_t kBorder = 500;

  // Roughly opposite the current direction, `arg1`, but not the one before it, `arg2`. In degrees.
  static int32_t DrawDirection(BattleObj& battle, EffectArgs& args) {
    constexpr int32_t kFullTurn = 360;
    constexpr int32_t kStep = 40;
    // Both are zero only before the first draw, which picks a multiple of 40 from 0 to 320. That
    // run takes two random numbers and later runs one; changing this would shift the battle's
    // later draws.
    if (args.arg1 == 0 && args.arg2 == 0) args.arg1 = battle.Random.Next(kFullTurn / kStep) * kStep;

    std::vector<int64_t> candidates;
    for (const int32_t turn : {120, 160, 200}) candidates.push_back((args.arg1 + turn) % kFullTurn);
    // From 80, a turn of 160 gives 240. The next candidates are 0, 40 and 80, and 80 is removed
    // because it came just before. The three always differ, so at least two remain to pick from.
    Remove(candidates, args.arg2);
    const int32_t pick = battle.Random.Next(Count(candidates));
    // The current direction moves to `arg2` as the pick takes its place in `arg1`.
    args.arg2 = std::exchange(args.arg1, candidates[pick]);
    return static_cast<int32_t>(args.arg1);
  }

  // For a length of 20000, 200 becomes 500 and 19800 becomes 19500. Each axis is limited
  // separately, so a point near the border can lie in another direction than the one drawn.
  static int32_t KeepInside(Fixed64 coordinate, int32_t areaLength) {
    return std::min(std::max(coordinate.AsThousandths(), kBorder), areaLength - kBorder);
  }
};
BRASK_EFFECT(BuffEffectRandomMove);

}  // namespace Brask
