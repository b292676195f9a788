// Throwing a creature at its friend, and flying the caster around its target.
#include <algorithm>

#include "battle/ai/move/position_search.h"
#include "battle/ai/move/skill_moves.h"
#include "battle/ai/select/target_select.h"
#include "battle/buff/rules/buff_creator.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/move/move_steps.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/shapes.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

using namespace EffectGeometry;
using namespace EffectLog;

namespace {

// Out along one arc and back along its mirror image. Angles are degrees from +x toward +z.
struct FlyByTwoBowObj : FlyAction {
  void OnTick() override { nowAngle += addAngle; }

  Fixed64Vector3 GetNowPos() override {
    const int32_t swept = nowAngle / 1000;
    if (swept > intervalAngle) return centerB + UnitAtAngle(swept + beginAngleB - intervalAngle) * radius;
    return centerA + UnitAtAngle(swept + beginAngleA) * radius;
  }

  Fixed64Vector3 centerA;
  Fixed64Vector3 centerB;
  int32_t beginAngleA = 0;
  int32_t beginAngleB = 0;
  Fixed64 radius;
  int32_t intervalAngle = 0;  // Of each arc.
  int32_t addAngle = 0;       // Thousandths of a degree for each frame.
  int32_t nowAngle = 0;       // Thousandths of a degree.
};

// Once around an ellipse, then at rest. Lengths are thousandths of a map unit.
struct FlyByOvalObj : FlyAction {
  void OnTick() override {
    ++nowFrame;
    angleAffset = (baseAffset + std::min(perFrameAddAngle * nowFrame / 1000, 360)) % 360;
  }

  Fixed64Vector3 GetNowPos() override {
    const int32_t t = ILMath::GetAngle(ILMath::Cos(angleAffset) * shortAxis, ILMath::Sin(angleAffset) * longAxis, 0, 0);
    const int32_t radius =
        BattleMapSvc::GetDistance(longAxis * ILMath::Cos(t) / 1000, shortAxis * ILMath::Sin(t) / 1000, 0, 0);
    return Shape::Along({centrePosX, 0, centrePosZ}, (angleAffset + rotateAngle) % 360, radius).ToFixed64();
  }

  int32_t centrePosX = 0;
  int32_t centrePosZ = 0;
  int32_t rotateAngle = 0;  // Of the long axis.
  int32_t nowFrame = 0;
  int32_t perFrameAddAngle = 0;  // Thousandths of a degree.
  int32_t baseAffset = 180;      // Both from the long axis.
  int32_t angleAffset = 0;
  int32_t longAxis = 0;  // Both are half axes.
  int32_t shortAxis = 0;
};

void Fly(const EffectContext& context, const Shared<FlyAction>& flight, int32_t frames) {
  AIHeroMoveSvc::StartFly(context.caster, context.caster, *context.castParam.spellObj, flight,
                          frames * BattleConst::LogicFrameMs);
}

}  // namespace

// Throws the target at the friend of it that is farthest from the caster, and signs both.
class SpellEffectXXFThrow : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t signId = desc.param2;
    const int32_t durationMs = desc.param3;
    const int32_t buffId = desc.param4;
    TracePair("SpellEffectXXFThrow.DoEffectInner caster {0}-{1} target {2}-{3}", caster, target);
    const HeroList friends =
        AIHeroTargetSelect::HeroSelectNearHero(target, /*isEnemy=*/false, /*isAlive=*/true,
                                               /*isCanSelectMoribund=*/false, /*includeSelf=*/false);
    if (friends.empty()) {
      return ErrorPair("pellEffectXXFThrow.DoEffectInner caster {0}-{1} target {2}-{3} no friend", caster, target);
    }
    BattleHero& farthest = *Farthest(caster, friends);
    const Vec3Ref landing =
        AIHeroMoveSvc::CalcValidTargetPos(target, Pos(farthest), /*priorityForword=*/true, /*startRadius=*/0);

    BattleSignSvc::AddSign(target, SignCreateType::Caster, caster.objId, signId, durationMs, /*count=*/1);
    BattleSignSvc::AddSign(farthest, SignCreateType::Caster, caster.objId, signId, durationMs, /*count=*/1);
    const auto addBuff = [&](int32_t id) {
      SpellBuffCreator::CreateBuff(context.battle, caster, target, id, context.castParam.SpellLevel(), /*addLayer=*/1,
                                   durationMs, &context.castParam, context.hitIdx);
    };
    addBuff(buffId);
    if (desc.param5 > 0 && SpellBuffSvc::GetBuff(caster, desc.param5)) addBuff(desc.param6);

    MoveSteps::Jump(caster, context.castParam, target, landing, /*timeMs=*/desc.param1, {.showSpell = buffId});
    TracePair("SpellEffectXXFThrow.DoEffectInner caster {0}-{1} target {2}-{3} friHeo {4}-{5}", caster, target,
              farthest.objId, farthest.DescId);
  }

 private:
  static Ptr<BattleHero> Farthest(const BattleHero& from, const HeroList& heroes) {
    return *std::max_element(heroes.begin(), heroes.end(), [&](Ptr<BattleHero> a, Ptr<BattleHero> b) {
      return BattleMapSvc::GetDistanceSqr(from, *a) < BattleMapSvc::GetDistanceSqr(from, *b);
    });
  }
};
BRASK_EFFECT(SpellEffectXXFThrow);

// The caster flies to the target and back on two arcs. A least length is measured from the target.
class SpellEffectFlyByCircle : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t frames = desc.param1;
    if (frames <= 0) return;
    const int32_t arc = desc.param2 >= 1 && desc.param2 <= 180 ? desc.param2 : 180;
    const int32_t halfArc = arc / 2;
    const Fixed64 halfLength = Fixed64(std::max(Apart(caster, target), desc.param3)) / 2000;

    const int32_t angle = AngleTo(caster, target);
    const Fixed64Vector3 middle = Pos(target) - Direction(caster, target) * halfLength;
    const Fixed64Vector3 toCentre =
        UnitAtAngle(angle + 90) * (halfLength * ILMath::Cos(halfArc) / ILMath::Sin(halfArc));

    const auto flight = MakeShared<FlyByTwoBowObj>();
    flight->centerA = middle + toCentre;
    flight->centerB = middle - toCentre;
    flight->beginAngleA = angle - halfArc - 90;
    flight->beginAngleB = angle - halfArc + 90;
    flight->radius = halfLength * 1000 / ILMath::Sin(halfArc);
    flight->intervalAngle = arc;
    flight->addAngle = arc * 2000 / frames;
    Fly(context, flight, frames);
  }
};
BRASK_EFFECT(SpellEffectFlyByCircle);

// The same on an ellipse, with a least length measured from the caster. No effect type selects it.
class SpellEffectFlyByCircleA : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    constexpr int32_t kRestingFrames = 2;
    const BattleHero& caster = context.caster;
    const int32_t frames = context.desc.param1;
    const int32_t axisRatio = context.desc.param2;
    const int32_t leastLongAxis = context.desc.param3;
    if (frames <= kRestingFrames) return;

    const auto flight = MakeShared<FlyByOvalObj>();
    flight->rotateAngle = AngleTo(caster, target);
    flight->longAxis = Apart(caster, target) / 2;
    Vector3IntFloat centre{(caster.posX + target.posX) / 2, 0, (caster.posZ + target.posZ) / 2};
    if (flight->longAxis < leastLongAxis) {
      flight->longAxis = leastLongAxis;
      centre = Shape::Along(BattleHeroExt::GetPosition(caster), flight->rotateAngle, leastLongAxis);
    }
    flight->centrePosX = centre.x;
    flight->centrePosZ = centre.z;
    flight->shortAxis = axisRatio * flight->longAxis / PerMille;
    flight->perFrameAddAngle = 360000 / (frames - kRestingFrames);
    Fly(context, flight, frames);
  }
};
BRASK_EFFECT(SpellEffectFlyByCircleA);

}  // namespace Brask
