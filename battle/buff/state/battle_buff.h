// A live buff on a creature.
#pragma once

#include <array>

#include "battle/buff/state/buff_enums.h"
#include "battle/fwd.h"
#include "battle/spell/state/spell_obj.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

// A timed, layered state whose effect rows run on events and intervals. An ended buff is inert but stays readable
// for whoever still holds it. Times are milliseconds and rates per mille.
struct BattleBuff : ISpellObj {
  static constexpr int32_t TagSlots = 3;
  static constexpr int32_t RemoveSlots = 2;
  static constexpr int32_t ActiveSlots = 10;
  static constexpr int32_t Endless = -1;  // As `remainTime`.

  BattleBuff() : ISpellObj(SpellObjType::Buff) {}

  void Clear() override;

  bool HasType2(BuffType2 tag) const;

  // Such a buff makes its owner's buffs tick in every logic frame.
  bool IsHighFreqTickBuff() const { return intervalConfig >= 1 && intervalConfig <= 80; }

  // `CastParam` leads back to this buff. Called when the buff is purged from its owner's lists.
  void BreakCycles() { CastParam = nullptr; }

  uint32_t objId = 0;
  Ptr<BattleHero> caster;    // Pays the costs; stacking may change it.
  Ptr<BattleHero> owner;     // Never changes.
  Ptr<BattleHero> attacker;  // Credited with its damage.
  BuffAttackIdType attackIdType = BuffAttackIdType::Caster;
  BuffType buffType{};
  std::array<BuffType2, TagSlots> buffType2{};
  int32_t notDispelling = 0;
  int32_t needNotifyView = 0;
  bool isLinkBuff = false;

  // The cast that created it.
  int32_t castSpellSeq = 0;  // Every activation runs under this number.
  Shared<SpellTransParam> TransParam;
  int64_t createEventParam = 0;
  uint32_t ReboundSrcHero = 0;  // The creature that it was transferred from.

  // Layers and lifetime.
  int32_t OldLayer = 0;     // Taken by the latest removal.
  int32_t ChangeLayer = 0;  // Added by the latest creation or stacking.
  int32_t MaxLayer = 0;
  bool needRemove = false;  // Ended: queries skip it until the tick purges it.
  int32_t durationCfg = 0;
  int32_t remainTime = 0;

  // Activation. Slot i activates effect row i, unless `totalActiveEvent` is set.
  int32_t notActive = 0;
  BuffEffectEvent totalActiveEvent = BuffEffectEvent::None;
  int32_t totalActiveParam1 = 0;
  int32_t totalActiveParam2 = 0;
  std::array<BuffEffectEvent, ActiveSlots> active_event{};
  std::array<int32_t, ActiveSlots> active_param1{};
  std::array<int32_t, ActiveSlots> active_param2{};
  bool activeOnBuffRemove = false;
  int32_t activeEventCdConfig = 0;
  int32_t activeEventCd = 0;
  BuffCastTargetType targetType = BuffCastTargetType::None;
  Fixed64Vector3 triggerTargetPos;
  int32_t activeCond = 0;
  int32_t activeCondParam1 = 0;
  int32_t activeCondParam2 = 0;
  int32_t intervalConfig = 0;
  int32_t intervalLeftTime = 0;
  bool doneCreateInterval = false;
  int32_t reduceCD = 0;   // Taken off every interval.
  int32_t execCount = 0;  // The highest run count of its rows.
  int32_t execLimit = 0;  // A limit when above 0.

  // Removal by events.
  std::array<BuffRemoveEvent, RemoveSlots> remove_event{};
  std::array<int32_t, RemoveSlots> remove_param1{};
  std::array<int32_t, RemoveSlots> remove_layer{};  // 0 is every layer.
  int32_t limitMinCount = 0;                        // Runs before events may remove it.
  int32_t removeTriggerSpellCd = 0;

  // The owner's totals when the buff was created or last refreshed.
  int64_t ownerLostHpOnBuffAdd = 0;
  int64_t ownerImmuneDamageOnBuffAdd = 0;
  int32_t ownerAttackedCountOnBuffAdd = 0;

  // Kept by its effects and by the damage rules.
  Shared<SpellCastParam> CastParam;         // For an effect that needs its cast again to undo.
  Shared<DamageCalcParam> casterPropCache;  // Only buffs of type Damage have one.
  int32_t shieldType = 0;
  int64_t shieldRemain = 0;
  int64_t shieldMax = 0;
  int64_t shieldLayerMax = 0;  // Shield points per layer.
  int64_t dissolveHealRemain = 0;
  int64_t dissolveHealMax = 0;
  int32_t convertDmgToShieldBuffId = 0;
  int32_t convertDmgToShieldRate = 0;
  int32_t causeDmgAddShieldBuffId = 0;
  int32_t causeDmgAddShieldRate = 0;
  int64_t criticalDamage = 0;
  int64_t totalBeHurtDamage = 0;
  Shared<HurtDataOne> YRDMNKHurtData;
  int64_t DamageDeviationPropValue = 0;
};

}  // namespace Brask
