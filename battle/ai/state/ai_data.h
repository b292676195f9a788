// The AI state of a creature.
#pragma once

#include "battle/ai/state/ai_enums.h"
#include "battle/fwd.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/vec3_ref.h"

namespace Brask {

// Times are milliseconds, and integer lengths thousandths of a map unit.
struct BattleHeroAIData {
  explicit BattleHeroAIData(BattleHero& owner) : _owner(&owner) {}

  Ptr<BattleHero> _owner;

  // `BattleHeroExt::SetAIAction` runs the rule for leaving an action; a direct write does not.
  HeroActionType _action = HeroActionType::EnterMap;
  int32_t _destoryOnOwnerDie = 0;  // 1: dies with its creator.
  Shared<VehicleData> _vehicleData;

  // Targets.
  Ptr<BattleHero> _targetInView;
  Ptr<BattleHero> _nearestEnemyTarget;
  uint32_t _lastAiTargetObjId = 0;
  HeroList _herosNeedSyncAttackTarget;  // They follow its target.
  int32_t _selectTargetTimeLeft = 0;
  int32_t _tryCalcSelectSpellTimeLeft = 0;

  // Walking.
  bool _moving = false;
  Shared<MoveToPosParam> _destination;
  Vec3Ref _targetMovePos;              // Of skill movements too. It can be some creature's live position.
  Fixed64Vector3 _targetInViewOldPos;  // Where the target stood when the walk was planned.
  int64_t _lastStartMoveTargetPosTime = 0;
  int32_t _forceNoMoveTimeLeft = 0;
  int32_t _moveTargetRecalcTimeLeft = 0;

  // The running or latest skill movement.
  HeroActionType _thisSkillMoveType = HeroActionType::EnterMap;
  uint32_t _skillMoveCasterObjid = 0;
  int32_t _skillMoveSpellId = 0;
  int32_t _skillMoveSpellLv = 0;
  int32_t _skillMoveStartFrame = 0;
  int32_t _skillMoveTimeLeft = 0;
  int32_t _skillForceMoveTimeLeft = 0;
  Fixed64Vector3 _skillMoveVelocity;
  int32_t _skillMoveSpeed = 0;  // Map units per second.
  bool _skillMoveEndChangeFacing = false;
  Shared<ChargeInfo> _chargeInfo;
  HeroList _chargetEffectedTargets;  // Already met by the running charge.
  Shared<Brask::JumpInfo> JumpInfo;
  Shared<FlyAction> _flyActionInfo;
  Shared<ForceMoveAction> _forceMoveInfo;

  // Magic fields.
  MagicFieldMoveType _magicFieldMoveType = MagicFieldMoveType::None;
  MagicFieldDestroyEvent _magicFieldDestroyEvent = MagicFieldDestroyEvent::None;
  int32_t _magicFieldDestroyEventParam1 = 0;
  int32_t _moveDirType = 0;  // The phase of a back-and-forth move, or the angle of a circling one.
  int32_t _moveRoundRadius = 0;
  int32_t _newmoveRoundRadius = 0;  // The radius that it drifts toward.
  int32_t _moveRoundSpeed = 0;      // Thousandths of a degree per step.
  int32_t _moveRoundRadiusCheckTimeLeft = 0;
};

}  // namespace Brask
