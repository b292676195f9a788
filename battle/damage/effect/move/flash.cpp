// Effects that change a creature's place or facing within one frame.
#include <algorithm>

#include "battle/ai/move/position_search.h"
#include "battle/ai/move/skill_move_steps.h"
#include "battle/ai/move/walking.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/buff_enums.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/move/move_steps.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/living.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/area_select.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

using namespace EffectGeometry;
using namespace EffectLog;
using namespace MoveSteps;

namespace {

// `param1` of a flash.
enum class FlashMode : int32_t {
  TargetToRandom = 1,
  TargetToPosGroup = 2,
  CasterBesideTarget = 3,
  CasterToRandom = 4,
  TargetBackward = 5,
  CasterToBackLine = 6,
  TargetToSlotByLine = 7,
  CasterToOwnSlot = 8,
  CasterBackward = 9,
  TargetToSideBSlot = 10,
  TargetBeforeEnemies = 11,
};

// Decides which of the pair is moved. A mode missing here moves the target, so a new mode that
// moves the caster has to be added both here and in GetFlashPos.
bool MovesCaster(FlashMode mode) {
  return mode == FlashMode::CasterBesideTarget || mode == FlashMode::CasterToRandom ||
         mode == FlashMode::CasterToBackLine || mode == FlashMode::CasterToOwnSlot || mode == FlashMode::CasterBackward;
}

// The point is chosen after the begin events, which can move creatures.
template <class ChoosePos>
void Flash(const EffectContext& context, BattleHero& hero, ChoosePos choosePos) {
  AIBody::RecordSkillMove(hero, HeroActionType::Flash, context.caster, context.castParam.SpellId(),
                          context.castParam.SpellLevel());
  SpellBuffEvent::OnSkillMoveBegin(context.battle, hero, /*isFlash=*/true);
  BattleMapSvc::ForceSetPosition(hero, choosePos());
  // The end event follows the placing, so its handlers run once the creature has been put at the
  // chosen point.
  SpellBuffEvent::OnSkillMoveEnd(context.battle, hero);
}

// Both positions are read at the time of the call, so this has to run after a flash for the facing
// to fit the new place.
void TurnToward(BattleHero& hero, const BattleHero& target) {
  TurnTo(hero, FacingOf(Direction(hero, target)), Pos(target));
}

Fixed64Vector3 LinePoint(const BattleHero& caster, int32_t side, int32_t slot) {
  return BattleLinePosSvc::GetLinePos(*caster.Battle, side, slot, caster).IntFloatToFixedPos();
}

// Slot `param8`, shifted by `param2` in direction `param4`.
Fixed64Vector3 ShiftedLinePoint(const BattleHero& caster, int32_t side, const NewSpellEffectDesc& desc) {
  Fixed64Vector3 point = LinePoint(caster, side, desc.param8);
  // Zero keeps the bare slot point. Other values are thousandths, so 1500 shifts it by 1.5 map
  // units.
  if (desc.param2 != 0) {
    BattleLinePosSvc::OffsetZByPointToCenter(side, Fixed64::FromThousandths(desc.param2), point, desc.param4);
  }
  return point;
}

// It is the caster's body that must fit, even where the target is moved.
Vec3Ref Standable(const BattleHero& caster, const Fixed64Vector3& point) {
  // The facing given to the search points from the wanted place back toward where the caster
  // stands now.
  return StandableNear(caster, point, caster.ModelRadius, FacingOf(Pos(caster) - point));
}

// From a drawn angle and radius it spirals outward, and starts again inside.
Vec3Ref doRandomFlash(BattleObj& battle, const BattleHero& target, int32_t minRadius, int32_t maxRadius) {
  constexpr int32_t kTries = 100;
  constexpr int32_t kAngleStep = 30;
  constexpr int32_t kRadiusStep = 500;
  // The radius is drawn from this range, so equal or reversed bounds are logged and answered with
  // the target's present place before anything is drawn.
  if (minRadius >= maxRadius) {
    BattleLogExtension::Error(battle, "SpellEffectFlash.GetFlashPos error param {0} {1}", minRadius, maxRadius);
    return LivePos(target);
  }

  // Both draws come from the battle's shared generator, angle first. Swapping them, or adding a
  // draw, changes what later draws in the same battle return.
  int32_t angle = battle.Random.Next(360);
  int32_t radius = battle.Random.Next(minRadius, maxRadius);
  // Twelve steps of 30 degrees make one turn, so 100 tries cover a little over eight turns before
  // the search gives up and returns the target's present place.
  for (int32_t tries = 0; tries < kTries; ++tries) {
    const Fixed64Vector3 point = Advance(Pos(target), GameUtils::FacingToVec3(angle), radius);
    if (AIHeroMoveSvc::PosValidCanStand(battle, /*checkRadius=*/0, point)) return Vec3Ref(point);
    angle += kAngleStep;
    // The radius changes only when the angle passes 360. With bounds 1000 and 3000, an angle of
    // 350 and a radius of 2800, the next angle is 380, which wraps to 20; 2800 + 500 exceeds 3000,
    // so the radius drops by 2000 to 800 and then grows to 1300.
    if (angle <= 360) continue;
    angle -= 360;
    if (radius + kRadiusStep > maxRadius) radius -= maxRadius - minRadius;
    radius += kRadiusStep;
  }
  return LivePos(target);
}

// Squares are compared, which spares a root, and the 64-bit clearance keeps its product from
// overflowing. An enemy exactly at the clearance does not block the point, and with a clearance of
// 0 no enemy does.
bool CheckAroundNoEnemy(BattleHero& caster, int32_t x, int32_t z, int64_t clearance) {
  return !BattleHeroSvc::AnyLiving(BattleHeroSvc::Living::Enemies, caster, [&](const BattleHero& enemy) {
    return BattleMapSvc::GetDistanceSqr(x, z, enemy.posX, enemy.posZ) < clearance * clearance;
  });
}

// Takes the first point of the configured group that is clear of the caster's living enemies and
// has room for the caster's radius, although the target is the one placed there. The group is
// looked up by the caster's initial side. If no point passes, the target's present place is
// returned.
Vec3Ref doXYFlash(BattleObj& battle, BattleHero& caster, const BattleHero& target, const NewSpellEffectDesc& desc) {
  const int32_t groupId = desc.param2;
  const int32_t clearance = desc.param4;
  const auto group = MainlandPosGroupDescMgr::Instance().GetConfig(groupId, caster.initSide);
  if (!group) {
    BattleLogExtension::Error(battle, "SpellEffectFlash.GetFlashPos can not get posGroup  {0} ", groupId);
    return LivePos(target);
  }

  // Bounded by the length of posX alone, while posZ is read at the same index, so posZ needs at
  // least as many entries as are used here. A `param3` of 0 or less tries no point.
  const int32_t count = std::min(desc.param3, Count(group->posX));
  for (int32_t number = 1; number <= count; ++number) {
    const int32_t x = group->posX[number - 1];
    // Points fan out to alternating sides in z, each pair half a clearance farther. With a
    // clearance of 600 the shifts for numbers 1 to 5 are 0, +300, -300, +600 and -600.
    const int32_t z = group->posZ[number - 1] + (clearance / 2) * (number / 2) * (number % 2 == 1 ? -1 : 1);
    const Fixed64Vector3 point = GameUtils::IntFloatToFixedPos(x, z);
    if (CheckAroundNoEnemy(caster, x, z, clearance) &&
        AIHeroMoveSvc::PosValidCanStand(battle, caster.ModelRadius, point)) {
      return Vec3Ref(point);
    }
  }
  return LivePos(target);
}

// On a magic field the caster lands at the field's own rounded position. For other targets a valid
// place around the target is searched, starting from the facing of caster toward target.
Vec3Ref doFlashOnRound(BattleHero& caster, BattleHero& target) {
  if (target.heroType == HeroType::MagicField) return Vec3Ref(RoundedPos(target));
  return AIHeroMoveSvc::CalcValidPosAroundTarget(caster, target, FacingOf(Pos(target) - Pos(caster)));
}

// Pushes the target straight away from the caster, measured from the target's own place. Radii of
// 300 and 500 give 300 + 500 + 200 = 1000, one map unit. If that point is off the map, the target
// stays where it is.
Vec3Ref doFlashOnBehind(const BattleHero& caster, const BattleHero& target) {
  constexpr int32_t kGap = 200;
  const int32_t distance = caster.ModelRadius + target.ModelRadius + kGap;
  const Fixed64Vector3 point = Advance(Pos(target), Direction(caster, target), distance);
  return IsOnMap(*caster.Battle, point) ? Vec3Ref(point) : LivePos(target);
}

// Most of the way from the middle of the back line to the middle line.
Vec3Ref doFlashOnBackMost(const BattleHero& caster) {
  constexpr int32_t kBackSlot = 8;
  constexpr int32_t kMiddleSlot = 5;
  constexpr int32_t kTowardEnemy = 1;
  constexpr Fixed64 kShare = Fixed64::FromDouble(0.7);
  Fixed64Vector3 point = LinePoint(caster, caster.initSide, kBackSlot);
  const Fixed64 lineGap = Fixed64::Abs(point.z - LinePoint(caster, caster.initSide, kMiddleSlot).z);
  if (lineGap != 0) BattleLinePosSvc::OffsetZByPointToCenter(caster.initSide, kShare * lineGap, point, kTowardEnemy);
  return Standable(caster, point);
}

// Reads decimal digits from the right: for 258 and digit 5 it sees 8, then 5, and succeeds. A
// number of 0 has no digits here, so a `param6` of 0 admits no slot, not even slot 0.
bool HasDigit(int32_t number, int32_t digit) {
  for (; number > 0; number /= 10) {
    if (number % 10 == digit) return true;
  }
  return false;
}

// The digits of `param6` are the slots from which a caster may use it.
Vec3Ref DoFlashToConfigPointWithInitArea(const BattleHero& caster, const NewSpellEffectDesc& desc) {
  if (desc.param7 == 1 || !HasDigit(desc.param6, BattleHeroExt::GetLinepos(caster))) return LivePos(caster);
  const Fixed64Vector3 point = ShiftedLinePoint(caster, caster.initSide, desc);
  // With a non-zero `param3` the configured point is used exactly, with no search for standing
  // room.
  const bool avoidsBodies = desc.param3 == 0;
  return avoidsBodies ? Standable(caster, point) : Vec3Ref(point);
}

// Sets no condition on the caster's slot, unlike DoFlashToConfigPointWithInitArea, and always goes
// through the search for standing room.
Vec3Ref DoFlashToFirendLinePos(const BattleHero& caster, const NewSpellEffectDesc& desc) {
  return Standable(caster, ShiftedLinePoint(caster, caster.initSide, desc));
}

// Always side B's, whichever side casts it.
Vec3Ref DoFlashToEnemyLinePos(const BattleHero& caster, const NewSpellEffectDesc& desc) {
  return Standable(caster, ShiftedLinePoint(caster, BattleSide::SideB, desc));
}

// Away from the target. This one distance is in whole map units.
Vec3Ref CalcPos(const BattleHero& caster, const BattleHero& target, int32_t mapUnits) {
  if (mapUnits == 0) return LivePos(caster);
  for (int32_t thirds = 0; thirds < 3; ++thirds) {
    // Tries the full way, then shorter ones: 9 gives 9, 6 and 3 units. The third is a whole
    // division, so 10 gives 10, 7 and 4, while 2 gives 2 three times. A negative distance leads
    // toward the target.
    const Fixed64Vector3 point = Pos(caster) - Direction(caster, target) * (mapUnits - thirds * (mapUnits / 3));
    if (IsOnMap(*caster.Battle, point)) return Vec3Ref(point);
  }
  return LivePos(caster);
}

Vec3Ref DoFlashToEnemyFacePos(const BattleHero& caster, BattleHero& target) {
  const HeroList enemies = BattleHeroSvc::GetAliveEnemy(*target.Battle, target);
  // Besides giving a fallback place on the target's own side, this return keeps the list below
  // non-empty, which dereferencing the result of min_element requires.
  if (enemies.empty()) return Vec3Ref(LinePoint(caster, target.fightSide, /*slot=*/1));

  // The sign lets one comparison serve both sides. For a side A target, enemies at z 3000 and 5000
  // give 3000 as foremost, and with a radius of 400 the place is 3000 - 800 = 2200. For side B,
  // -3000 and -5000 give -3000 and then -2200.
  const int32_t ahead = target.fightSide == BattleSide::SideA ? 1 : -1;
  const BattleHero& foremost = **std::min_element(enemies.begin(), enemies.end(),
                                                  [&](auto a, auto b) { return a->posZ * ahead < b->posZ * ahead; });
  const int32_t z = foremost.posZ - ahead * 2 * foremost.ModelRadius;
  return Standable(caster, GameUtils::IntFloatToFixedPos(foremost.posX, z));
}

// Runs inside Flash, after the begin events. The point is meant for whichever creature MovesCaster
// picks, so the two functions have to agree on every mode.
Vec3Ref GetFlashPos(BattleObj& battle, BattleHero& caster, BattleHero& target, const NewSpellEffectDesc& desc) {
  switch (FlashMode{desc.param1}) {
    case FlashMode::TargetToRandom:
    case FlashMode::CasterToRandom: return doRandomFlash(battle, target, desc.param2, desc.param3);
    case FlashMode::TargetToPosGroup: return doXYFlash(battle, caster, target, desc);
    case FlashMode::CasterBesideTarget: return doFlashOnRound(caster, target);
    case FlashMode::TargetBackward: return doFlashOnBehind(caster, target);
    case FlashMode::CasterToBackLine: return doFlashOnBackMost(caster);
    case FlashMode::TargetToSlotByLine: return DoFlashToConfigPointWithInitArea(caster, desc);
    case FlashMode::CasterToOwnSlot: return DoFlashToFirendLinePos(caster, desc);
    case FlashMode::CasterBackward: return CalcPos(caster, target, desc.param2);
    case FlashMode::TargetToSideBSlot: return DoFlashToEnemyLinePos(caster, desc);
    case FlashMode::TargetBeforeEnemies: return DoFlashToEnemyFacePos(caster, target);
    default:
      // MovesCaster is false for an unknown mode, so the target is set to its own present place;
      // the begin and end events still fire.
      BattleLogExtension::Error(battle, "SpellEffectFlash.GetFlashPos can not get pos  {0} ", desc.param1);
      return LivePos(target);
  }
}

}  // namespace

// Moves one of the pair in a single step and then turns creatures. The turn chosen by `param5`
// comes first; the fixed turn of the caster for TargetBeforeEnemies comes last and so has the
// final word.
class SpellEffectFlash : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const FlashMode mode{context.desc.param1};
    const Turn turn{context.desc.param5};
    BattleHero& moved = MovesCaster(mode) ? caster : target;
    TracePair("SpellEffectFlash.DoEffectInner caster {0}-{1} target {2}-{3}", caster, moved);

    Flash(context, moved, [&] { return GetFlashPos(context.battle, caster, target, context.desc); });

    if (turn == Turn::CasterToTarget) TurnToward(caster, target);
    // Without a target in view the moved creature keeps its facing.
    if (turn == Turn::ToAiTarget && moved.aiData._targetInView) AIBody::Face(moved, *moved.aiData._targetInView);
    if (mode == FlashMode::TargetBeforeEnemies) {
      // The side is the target's, not the caster's: the caster is turned along z the way the
      // target's side advances.
      const bool sideA = target.fightSide == BattleSide::SideA;
      TurnTo(caster, FacingOf(sideA ? Fixed64Vector3::forward : Fixed64Vector3::back), Pos(target));
    }
  }

 private:
  // These are the numbers of `param5`, counted from 0, so reordering them changes what existing
  // configurations do.
  enum class Turn : int32_t { None, ToAiTarget, CasterToTarget };
};
BRASK_EFFECT(SpellEffectFlash);

// One slash of a series: the caster flashes to `param2` beyond the target and turns back to it.
class SpellEffectOmniSlash : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    TraceOne("SpellEffectOmniSlash.DoEffect caster {0}-{1}", caster);
    // The direction is taken while the caster still stands at its old place, so it passes through
    // the target to the far side. A `param2` of 1500 lands it 1.5 map units beyond.
    Flash(context, caster,
          [&] { return Vec3Ref(Advance(Pos(target), Direction(caster, target), context.desc.param2)); });
    TurnToward(caster, target);
  }

  // The spell `param5` opens the series on its own target. Without a victim, the buff that drives the series ends.
  HeroList SelectEffectTargetList(BattleObj& battle, SpellCastParam& castParam, BattleSpell& spell,
                                  const NewSpellEffectDesc& desc) const override {
    BattleHero& caster = *castParam.caster;
    const auto victim = desc.param5 == spell.DescId ? FirstAttacked(castParam) : DrawEnemy(battle, caster, desc.param4);
    if (victim) return {victim};

    if (const int32_t seriesBuffId = desc.param6; seriesBuffId > 0) {
      SpellBuffSvc::RemoveBuff(battle, caster, seriesBuffId, SpellBuffSvc::AllLayers, BuffRemoveEvent::System,
                               /*timeParam=*/0, /*spellStage=*/0);
    }
    return {};
  }

 private:
  // Entries without a hero are skipped. A missing list, or one with no hero in it, gives null,
  // which ends the series just as an empty circle does.
  static Ptr<BattleHero> FirstAttacked(const SpellCastParam& cast) {
    if (!cast.attackTargetList) return nullptr;
    for (const auto& attacked : *cast.attackTargetList) {
      if (attacked->hero) return attacked->hero;
    }
    return nullptr;
  }

  static Ptr<BattleHero> DrawEnemy(BattleObj& battle, BattleHero& caster, int32_t radius) {
    HeroList enemies = BattleHeroSvc::GetAliveEnemy(battle, caster);
    // Narrows the list in place, so the emptiness test and the draw below see only enemies within
    // the radius.
    TargetSelectSvc::SelectCircle(BattleHeroExt::GetPosition(caster), radius, enemies);
    if (enemies.empty()) {
      BATTLE_TRACE(battle, "SpellEffectOmniSlash.SelectEffectTargetList:【WRONG】-> not has alive enemy");
      BATTLE_TRACE(battle, "SpellEffectOmniSlash.SelectEffectTargetList:【WRONG】-> Random not has alive target");
      return nullptr;
    }
    // The upper bound is exclusive, so the index always fits the list. Nothing is drawn from the
    // battle's generator when there is no candidate.
    const int32_t index = battle.Random.Next(0, Count(enemies));
    return enemies[index];
  }
};
BRASK_EFFECT(SpellEffectOmniSlash);

// Turns the caster, never the target, and only if NeedTurnOnMoveAttack allows it. `param1` selects
// the facing by the order of Mode: 0 toward the target, 1 the initial facing.
class SpellEffectChangeFacing : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    TracePair("SpellEffectChangeFacing.DoEffectInner caster {0}-{1} target {2}-{3}", caster, target);
    if (!BattleHeroExt::NeedTurnOnMoveAttack(caster)) return;
    TurnTo(caster, NewFacing(Mode{context.desc.param1}, caster, target), Pos(target));
  }

 private:
  enum class Mode : int32_t { ToTarget, Initial };

  static Fixed64 NewFacing(Mode mode, const BattleHero& caster, const BattleHero& target) {
    switch (mode) {
      case Mode::ToTarget: return GameUtils::Vec3ToFacing(Direction(caster, target));
      case Mode::Initial: return caster.initFacing;
      // An unknown `param1` still turns the caster, to facing 0.
      default: return 0;
    }
  }
};
BRASK_EFFECT(SpellEffectChangeFacing);

}  // namespace Brask
