// The records through which buffs hand their rules to the damage and heal pipelines. Rates are per mille.
#pragma once

#include "battle/damage/state/damage_enums.h"
#include "battle/fwd.h"

namespace Brask {

// A snapshot of a caster's damage properties, from which damage over time is dealt.
struct DamageCalcParam {
  int32_t seq = 0;
  uint32_t heroObjId = 0;
  int32_t profProp = 0;
  int32_t profType = 0;
  int32_t level = 0;
  int64_t atk = 0;
  int64_t dmgRate = 0;
  int64_t criPower = 0;
  int64_t criRate = 0;
  int64_t dmgConvRate = 0;
  int64_t phyRateAdd = 0;
  int64_t magicRateAdd = 0;
};

// Saves a share of the hits taken and adds it to the damage dealt.
struct AbsorbDmgInfo {
  Shared<BattleBuff> absorbDmgToSaveBuff;
  int32_t absorbDmgToSaveRate = 0;
  int64_t absorbDmgValue = 0;
  int64_t absorbDmgMax = 0;   // A cap when above 0.
  int32_t absorbDmgType = 0;  // 0: added to every spell; 1: only to the spell `absorbDmgParam1`.
  int32_t absorbDmgParam1 = 0;
  int32_t conditionType = 0;
  int32_t conditionParam1 = 0;
  int32_t conditionParam2 = 0;
  bool immuneDmg = false;  // A hit that is saved does no damage.
};

// Raises the damage of some of a creature's spells.
struct IncSpellDmgObj {
  uint32_t buffObjId = 0;
  int32_t effectIndex = 0;
  int32_t spellId = 0;
  int32_t addRate = 0;
  int32_t extraType = 0;
  int32_t param1 = 0;
  int32_t param2 = 0;
  int32_t spellEffectLimitType = 0;
};

// Stops a number of hits.
struct DmgImmuneEx {
  int32_t count = 0;  // A negative count never runs out.
  uint32_t buffObjId = 0;
  DmgImmuneSpellType spellType = DmgImmuneSpellType::None;
  DmgImmuneLimitType limitType = DmgImmuneLimitType::None;
  DmgImmuneSpellDamageType spelldamageType = DmgImmuneSpellDamageType::None;
  int32_t param = 0;  // The share of maximum hit points for `limitType`.
  int32_t isShow = 0;
  int32_t buffId = 0;
};

// Stops hits that meet a condition, at a price or with a cooldown.
struct ConditionImmuneDmgNode {
  ConditionImmuneDmgType conditionType = ConditionImmuneDmgType::None;
  uint32_t objId = 0;  // Of its buff.
  int32_t buffDescId = 0;
  int64_t lastEffectTime = 0;  // Logic time in milliseconds; 0 is never.
  int32_t effectCd = 0;
  int32_t effectCountLimit = 0;  // A limit when above 0.
  int32_t hadEffectCount = 0;
  int32_t isShow = 0;
  int32_t param1 = 0;  // The energy spent.
  int32_t param2 = 0;  // The smallest hit stopped, as a share of maximum hit points.
};

// Moves a share of each hit to another creature.
struct DmgTransParam {
  uint32_t targetObjId = 0;
  uint32_t buffObjId = 0;
  int32_t spellId = 0;
  int32_t spellLevel = 0;
  int32_t transRate = 0;
  int32_t unDmgRate = 0;  // When above 0, the share that the owner still takes.
};

// Lets others bear a share of each large hit.
struct DmgBearParam {
  uint32_t targetObjId = 0;
  uint32_t buffObjId = 0;
  int32_t spellId = 0;
  int32_t spellLevel = 0;
  int32_t transRate = 0;
  int32_t takeDamageRate = 0;  // The smallest hit borne, as a share of initial maximum hit points.
  DmgBearType bearType = DmgBearType::CasterHelpOwner;
};

// One share of a hit that is being split.
struct HurtHeroDmgInfo {
  Ptr<BattleHero> hurtHero;
  Shared<HurtDataOne> hurtData;
  Shared<BattleBuff> buff;
};

// A cap on one hit, or on the hit points that one hit can take.
struct OneHurtMaxDmg {
  int64_t maxDmg = 0;
  uint32_t buffObjId = 0;
  HurtMaxDmgCheckType checkType = HurtMaxDmgCheckType::All;
  int32_t successShowBuffId = 0;
  int32_t checkTotalDmgType = 0;  // With its two parameters, the condition under which `totalDmg` grows.
  int32_t parm1 = 0;
  int32_t parm2 = 0;
  int64_t totalDmg = 0;
};

// Takes a share of the hits that meet a condition from the maximum hit points.
struct LoseHpMaxData {
  int32_t seq = 0;  // Its key.
  int32_t conditionType = 0;
  int32_t param1 = 0;
  int32_t param2 = 0;
  int32_t transRate = 0;
};

// Turns a healer's excess healing into a shield.
struct OverflowHealShield {
  int32_t transRate = 0;
  int32_t buffId = 0;
  int32_t shieldHeal = 0;     // When above 0, the cap as a share of initial maximum hit points.
  int32_t maxShieldType = 0;  // Whose those are. 0: the healer's; otherwise the healed creature's.
  int64_t maxSheild = 0;
  Shared<BattleBuff> srcBuff;
  Shared<BattleBuff> shieldBuff;  // The one added last.
};

// Turns excess life steal into a shield.
struct OverflowStealShield {
  int32_t transRate = 0;
  int32_t buffId = 0;
  int64_t maxSheild = 0;  // A cap when above 0.
  Shared<BattleBuff> srcBuff;
  Shared<BattleBuff> shieldBuff;
};

// Heals a friend with what an enemy loses. Both hold the same record.
struct PandaHealChain {
  Ptr<BattleHero> friendHero;
  Ptr<BattleHero> enemy;
  Ptr<BattleHero> caster;
  int32_t dmgToHealRate = 0;
  int32_t enemyDieHealFriendRate = 0;
  int32_t friendDeadlyHitHealRate = 0;
  int32_t effectBuffId = 0;
  int32_t effectBuffLevel = 0;
  int32_t showBuffId = 0;
  int64_t secHealLimit = 0;  // The most that it heals in a second; 0 is no limit.
  int64_t curSecStartMs = 0;
  int64_t curSecHealTotal = 0;
};

// Defers a share of each hit and spreads it over later ticks.
struct DelayDmgInfo {
  bool openType = false;
  uint32_t buffObjId = 0;
  int32_t buffId = 0;  // Hits of this buff and of `effectBuffId` are never deferred.
  int32_t effectBuffId = 0;
  int32_t maxCount = 0;  // Slots that a share is spread over.
  int32_t rate = 0;
  int32_t addEnergyType = 0;     // 0: the deferred share still gives energy.
  int32_t addAngerType = 0;      // 0: the ticks give no anger.
  int32_t removeType = 0;        // 0: a kill drops the pending slots.
  std::vector<int64_t> dmgList;  // The first is dealt next.
};

// Creatures of one side that share their damage.
struct SoulChainData {
  int32_t initSide = 0;
  int32_t buffId = 0;
  int32_t buffLevel = 0;
  HeroList heroList;
  int32_t dmgType = 0;  // 1: split after shields and limits; otherwise before the hit.
};

// What a buff does before each damage spell of its owner.
struct DmgSpellCastDealInfo {
  uint32_t buffObjId = 0;
  CastDealType dealType{};
  int32_t limitTimes = 0;  // Casts left; negative is unlimited.
  int32_t p1 = 0;
  int32_t p2 = 0;
  int32_t p3 = 0;
  int32_t p4 = 0;
  int32_t p5 = 0;
  int32_t p6 = 0;
};

}  // namespace Brask
