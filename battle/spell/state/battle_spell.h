// A spell that one creature owns.
#pragma once

#include <array>

#include "battle/fwd.h"
#include "battle/spell/state/spell_obj.h"

namespace Brask {

struct SpellHurtTarget {
  int32_t times = 0;
  Ptr<BattleHero> hero;
};

// Whom one cast has hurt, and how often.
struct OneSeqSpellHurtInfo {
  explicit OneSeqSpellHurtInfo(int32_t seq) : castSeq(seq) {}

  int32_t castSeq;
  std::map<uint32_t, SpellHurtTarget> heroHurtTimesMap;  // By object id.
};

// Made by `BattleHero::NewSpell` and filled from its row, whose columns effects and buffs may then change here.
// Times are milliseconds at normal speed, distances thousandths of a map unit and rates per mille.
struct BattleSpell : ISpellObj {
  struct ReplaceCond {
    SpellReplaceCondType Type = SpellReplaceCondType::None;
    int32_t Param1 = 0;
    int32_t Param2 = 0;
  };

  // Extra damage while a condition holds.
  struct DmgRevise {
    int32_t condType = 0;
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t dmgRate = 0;
  };

  BattleSpell() : ISpellObj(SpellObjType::Spell) { Layer = 1; }

  // Also restores hit intervals that an effect changed. Called when a cast ends.
  void Clear() override;

  // Fills `everyHitInterval`; the row's one `hitInterval`, when above 0, holds for every hit.
  void LoadHitIntervals(const SpellDesc& desc) { FillHitIntervals(everyHitInterval, desc); }
  static void FillHitIntervals(std::array<int32_t, 4>& interval, const SpellDesc& desc);

  SpellCategory category = SpellCategory::None;
  int32_t priority = 0;  // The smaller is tried first.
  int32_t showSpellId = 0;
  int32_t fatherSpell = 0;
  SpellShowType spellShowType = SpellShowType::Normal;
  int32_t AddEnergy = 0;

  // When it may be cast.
  int32_t cdConfig = 0;
  int32_t cd = 0;
  int32_t CastCount = 0;
  int32_t CastMaxCount = 0;  // Limits aid heroes only.
  int32_t isDisplacement = 0;
  int32_t isInstant = 0;
  int32_t isDown = 0;
  int32_t forbiddenOtherBattle = 0;
  int32_t castCond = 0;
  int32_t castCondParam1 = 0;
  int32_t castCondParam2 = 0;
  int32_t castCondMulti = 0;
  int32_t castCondAI = 0;
  int32_t castCondAIParam1 = 0;
  int32_t castCondAIParam2 = 0;
  int32_t castCondMultiAI = 0;
  bool beReplace = false;
  int32_t replaceSpellId = 0;
  int32_t replaceSpellLv = 0;
  std::vector<ReplaceCond> replaceSpellCond;

  // Aiming.
  int32_t minDist = 0;
  int32_t maxDist = 0;
  int32_t maxDistOffset = 0;  // Added by buffs.
  int32_t castIgnoreInputPos = 0;
  SpellCastOrientation castOrientation = SpellCastOrientation::None;
  SpellCastTargetType castTargetType = SpellCastTargetType::None;
  int32_t castTargetAddDistance = 0;
  SpellCastPosType castPosType = SpellCastPosType::Target;
  int32_t targetLinePos = 0;
  TargetFliterType targetFilter{};
  int32_t targetFilterParam1 = 0;
  int32_t targetCond = 0;
  int32_t targetCondParam1 = 0;
  int32_t targetCondParam2 = 0;
  int32_t changeAITarget = 0;
  bool isCanSelectMoribund = false;
  int32_t selectTargetSeparately = 0;
  Shared<NewSpellEffectDesc> attackTargetDesc;      // The rule for the attack targets, as an effect row.
  Shared<NewSpellEffectDesc> testEffectTargetDesc;  // The rule for the target preview; may be none.

  // The stages of a cast.
  int32_t freezeOtherTime = 0;
  int32_t prepareTime = 0;
  int32_t attackTime = 0;
  int32_t hitTime = 0;
  int32_t hitCount = 0;
  std::array<int32_t, 4> everyHitInterval{};  // The time after each hit.
  bool hitIntervalNeedClean = false;
  bool noInterrupt = false;
  bool interruptBeDamage = false;
  std::vector<SpellInterruptEvent> interruptEvent;
  bool selectTargetDeadEndSpell = false;
  bool deadEffect = false;
  int32_t castAddBuff = 0;
  int32_t castAddBuffLv = 0;
  int32_t castAddBuffTime = 0;

  // Bullets.
  int32_t hasBulletEffect = 0;
  SpellBulletType bulletType = SpellBulletType::None;
  int32_t bulletSpeed = 0;  // Per second.
  int32_t bulletCreateDis = 0;
  int32_t bulletCreateAngle = 0;  // Degrees.
  bool hitDeadCanCreateBullet = false;

  // Damage.
  int32_t canDodge = 0;
  int32_t targetLossHpIncDmgRate = 0;
  int32_t defConvDmgRate = 0;
  int32_t magicDefConvDmgRate = 0;
  std::vector<DmgRevise> dmgRevises;

  // The current and recent casts.
  int32_t nowSeq = 0;
  HeroList totalEffectTargets;
  std::vector<Shared<OneSeqSpellHurtInfo>> hurtHeroInfo;  // Newest first.

  // Statistics.
  int32_t statThisCastSeq = 0;
  int32_t statCastTimes = 0;
  int32_t statTotoalEffectTargets = 0;
  int64_t statTotoalDamage = 0;
  std::vector<int32_t> statThisCastTargetsList;
};

}  // namespace Brask
