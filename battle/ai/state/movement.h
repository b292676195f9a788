// The movements that effects and buffs describe and the AI carries out. Integer lengths are thousandths of a map
// unit, times milliseconds.
#pragma once

#include "battle/ai/state/ai_enums.h"
#include "battle/fwd.h"
#include "core/base/shareable.h"
#include "core/containers/slot_map.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

// An order to walk to a fixed point.
struct MoveToPosParam {
  ArrivePosAction arriveAction = ArrivePosAction::None;
  bool needReturnIdle = false;  // Drop the order and go idle.
  int32_t posX = 0;
  int32_t posZ = 0;
  int32_t checkRadius = 0;  // This near counts as arrived.
};

// Held by a creature while it rides along with another.
struct VehicleData {
  VehicleData(BattleHero& ridden, bool defends) : vehicle(&ridden), isDefend(defends) {}

  Ptr<BattleHero> vehicle;
  Fixed64Vector3 offsetVec;  // In the vehicle's own frame.
  bool isDefend;             // The rider takes lethal hits for the vehicle.
  int32_t activeDefendCD = 0;
  int32_t activeDefendCDConfig = 0;
};

// A candidate direction with the key by which it is ranked.
struct Vector3Value {
  Fixed64Vector3 Vector3;
  int64_t Value = 0;
};

// The creatures that a charge carries along.
struct ChargeTakeInfo {
  SlotSet<Ptr<BattleHero>> TakeHero;  // Its order decides where they are released.
  int32_t takeNum = 0;                // The most at once.
  int32_t CanTakeSign = 0;            // Marks those that a capturing charge takes.
  bool CanChargeProcessTake = false;
  int32_t AccActiveTake = 0;     // The chance per mille; 0 is always.
  bool IsUnlimitedTake = false;  // It may take in later frames too.
  int32_t takeSeq = 0;           // Takes so far.
  int32_t RadiusType = 0;        // 4: met in a rectangle ahead, not in a circle.
  bool releasing = false;        // Keeps an event of the release from starting it again.
};

// A running charge.
struct ChargeInfo : Shareable {
  bool Carries() const { return chargeType == ChargeType::Take || chargeType == ChargeType::CaptureTake; }

  ChargeType chargeType{};
  Shared<SpellCastParam> castParam;  // For the buffs given on the way.
  int32_t effectRadius = 0;
  int32_t buffId = 0;  // Given once to each creature met.
  int32_t buffLevel = 0;
  int32_t speed = 0;  // Map units per second.
  int32_t time = 0;   // When above 0, it decides the speed.
  int32_t param = 0;  // A distance whose use depends on the type.
  bool ignoreBlock = false;
  bool targetCorrection = false;    // A normal end lands exactly on the destination.
  Shared<ChargeTakeInfo> TakeInfo;  // Only the carrying types have one.
};

// A creature's settings for its jumps.
struct JumpInfo {
  void Clean() { endJumpTransientPhysics = 0; }

  int32_t endJumpTransientPhysics = 0;  // How long physics keeps the position after landing.
  bool OnJumpEvent = true;              // Its jumps raise the events of a beginning skill movement.
};

// The path of a scripted flight.
class FlyAction {
 public:
  virtual ~FlyAction() = default;

  // Advances by one logic frame.
  virtual void OnTick() = 0;
  virtual Fixed64Vector3 GetNowPos() = 0;
};

// A forced move that puts the creature on each point itself.
class ForceMoveAction {
 public:
  virtual ~ForceMoveAction() = default;

  virtual void DoFrameAction(BattleHero& hero) = 0;
  virtual bool IsFinished() const = 0;
};

}  // namespace Brask
