// What travels with a cast through targeting, effects, damage and buffs. These objects are changed through their
// aliases, so they are shared and never copied. Integer positions are thousandths of a map unit.
#pragma once

#include <utility>

#include "battle/fwd.h"
#include "battle/spell/state/spell_enums.h"
#include "battle/spell/state/spell_obj.h"
#include "core/base/maybe.h"
#include "core/base/shareable.h"
#include "core/containers/slot_map.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/int_position.h"

namespace Brask {

// Life steal that a cast adds while a condition holds.
struct TransCondAddProp {
  int32_t conditionType = 0;
  int32_t condParam1 = 0;
  int32_t condParam2 = 0;
  int64_t value = 0;
};

// A buff that each creature hurt by a cast gets once.
struct TransExtraBuff {
  int32_t buffId = 0;
  int32_t buffLevel = 0;
  int32_t buffLayer = 0;
  int32_t buffTime = 0;
  std::vector<uint32_t> addHeroes;  // Those that have had it.
};

// What a cast carries into every hit and heal; its bullets, sub-casts and buffs share it. Rates are per mille.
struct SpellTransParam : Shareable {
  Ptr<BattleSpell> srcSpell;
  int64_t extraDamageAddRate = 0;
  int64_t extraCriRate = 0;
  int64_t extraCriPower = 0;
  int64_t extraSteal = 0;
  int64_t extraIgnoreDefRate = 0;
  int64_t recordRate = 0;  // Left by one effect for a later one.
  int64_t extraBaseRate = 0;
  int64_t extraHealAddRate = 0;
  int32_t gemInfluencedRate = 0;
  std::vector<TransCondAddProp> condAddSteal;
  std::vector<Shared<TransExtraBuff>> extraBuffInfo;
};

// One target of an effect row: a creature, or only a position.
struct EffectTarget : Shareable {
  EffectTarget() = default;
  EffectTarget(EffectTargetType type, Ptr<BattleHero> target, int32_t x, int32_t z)
      : targetType(type), hero(target), posX(x), posZ(z) {}

  EffectTargetType targetType = EffectTargetType::None;
  Ptr<BattleHero> hero;
  int32_t posX = 0;
  int32_t posZ = 0;
};

// The target that the AI chose for a spell.
struct SpellSelectCastTarget {
  Ptr<BattleHero> hero;
  int32_t posX = 0;
  int32_t posZ = 0;
};

// The context of an event. One trigger goes to every listener, and may be changed between them.
struct EffectTrigger : Shareable {
  // Leaves `triggerSpecialEffectTag` alone.
  void SetTriggerSpellObj(const ISpellObj& spellObj);

  // 0 without the creature.
  uint32_t TriggerCasterId() const;
  uint32_t TriggerTargetId() const;

  Ptr<BattleHero> triggerCaster;  // Who caused the event.
  Ptr<BattleHero> triggerTarget;  // Whom it happened to.
  Fixed64Vector3 triggerTargetPos;

  // The cast behind the event.
  Shared<SpellCastParam> triggerSpellCastParam;
  Ptr<BattleHero> triggerCastTarget;
  int32_t triggerSpellCastSeq = 0;
  int32_t triggerHitIdx = 0;
  CastParamSpecialType triggerSpecialType = CastParamSpecialType::None;
  int32_t triggerSpellId = 0;
  int32_t triggerSpellLevel = 0;
  SpellObjType triggerSpellType = SpellObjType::Null;
  SpellRangeType triggerSpellRangeType{};
  SpellTag triggerSpellTag = SpellTag::None;
  SpecialEffectTag triggerSpecialEffectTag = SpecialEffectTag::None;

  // For a hurt: the damage type, the damage, and the damage revised by the block rate.
  int32_t eventType = 0;
  int64_t eventValue = 0;
  int64_t eventValue2 = 0;
  int32_t extraParam1 = 0;
  int32_t extraParam2 = 0;
  int32_t buffLayer = 0;
  bool hurtBeSpecialImmune = false;
  bool notTriggerEvent = false;  // What runs under it raises no further events of the kind.
  bool isDeathTrigger = false;
};

// One cast, or something applied like one: a buff's activation, a bullet's hit, a triggered sub-cast.
struct SpellCastParam : Shareable {
  explicit SpellCastParam(int32_t castSeq) : CastSeq(castSeq) {}
  explicit SpellCastParam(BattleObj& battle);  // Draws the battle's next sequence number.

  // Each of these is 0 or none without the object that it reads, except the level, which is then 1.
  uint32_t CasterId() const;
  Ptr<BattleHero> Attacker() const { return _attacker ? _attacker : caster; }
  uint32_t AttackerId() const;
  Ptr<BattleSpell> Spell() const { return spellObj ? spellObj->asSpell() : nullptr; }
  Ptr<BattleBuff> Buff() const { return spellObj ? spellObj->asBuff() : nullptr; }
  int32_t SpellId() const { return spellObj ? spellObj->DescId : 0; }
  int32_t SpellLevel() const { return spellObj ? spellObj->Level : 1; }
  Brask::SpellObjType SpellObjType() const { return spellObj ? spellObj->Type : Brask::SpellObjType::Null; }
  Brask::SpellRangeType SpellRangeType() const { return spellObj ? spellObj->RangeType : Brask::SpellRangeType{}; }
  Brask::SpellTag SpellTag() const { return spellObj ? spellObj->spellTag : Brask::SpellTag::None; }
  Brask::SpecialEffectTag SpecialEffectTag() const {
    return spellObj ? spellObj->specialEffectTag : Brask::SpecialEffectTag::None;
  }
  int32_t SpecialEffectMaxDist() const { return spellObj ? spellObj->specialEffectMaxDist : 0; }
  int32_t TriggerSpellId() const { return effectTrigger ? effectTrigger->triggerSpellId : 0; }
  int32_t TriggerSpellCastSeq() const { return effectTrigger ? effectTrigger->triggerSpellCastSeq : 0; }
  Ptr<BattleSpell> SrcSpell() const { return transParam ? transParam->srcSpell : nullptr; }
  int64_t ExtraDamageAddRate() const { return transParam ? transParam->extraDamageAddRate : 0; }
  int64_t ExtraCriRate() const { return transParam ? transParam->extraCriRate : 0; }
  int64_t ExtraCriPower() const { return transParam ? transParam->extraCriPower : 0; }
  int64_t ExtraSteal() const { return transParam ? transParam->extraSteal : 0; }
  int64_t ExtraBaseRate() const { return transParam ? transParam->extraBaseRate : 0; }
  int64_t ExtraIgnoreDefRate() const { return transParam ? transParam->extraIgnoreDefRate : 0; }
  int64_t ExtraHealAddRate() const { return transParam ? transParam->extraHealAddRate : 0; }

  void SetAttacker(Ptr<BattleHero> attacker) { _attacker = attacker; }

  // The count that a condition left for the effect after it. Reading it resets it to 0.
  int32_t ConditionParam() { return std::exchange(_conditionParam, 0); }
  void SetConditionParam(int32_t value) { _conditionParam = value; }

  int32_t CastSeq;  // Follow-up applications share their cast's number.
  Ptr<BattleHero> caster;
  Ptr<BattleHero> _attacker;  // None means the caster.
  Shared<ISpellObj> spellObj;
  Shared<SpellTransParam> transParam;
  Shared<EffectTrigger> effectTrigger;  // None for an ordinary cast.
  Shared<BattleBulletObj> bullet;       // The bullet that carries this application.
  bool isManualCast = false;            // From a player's command.
  bool isHeroCastManualSpell = false;   // Its prepare stage takes no time.
  CastParamSpecialType specialType = CastParamSpecialType::None;
  bool fiterHurtNoEvent = false;  // Its hurts stay out of the spell's per-cast records.

  // Aim.
  Ptr<BattleHero> selectTarget;
  Maybe<Vector3IntFloat> selectPosition;
  Maybe<Vector3IntFloat> casterPosOnStart;
  Shared<EffectTargetList> attackTargetList;  // None until the attack stage fixes it.

  // Left by one effect for later ones.
  SlotSet<uint32_t> BeSpecialImmune;  // Targets that stay immune for the rest of the cast.
  bool DamageIsCritical = false;
  bool DamageIsReal = false;
  Shared<SpellCastParam> customParam1;  // The latest cast of a chain; set through `BattleObj::ChainCast`.
  Ptr<BattleHero> newBuffAttacker;
  int32_t newBuffReviseRate = 0;
  int32_t effectTargetCount = 0;  // Of the row being applied.
  int32_t _conditionParam = 0;
};

}  // namespace Brask
