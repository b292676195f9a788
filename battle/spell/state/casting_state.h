// What a creature keeps about its casts: the running one, its rotation, and what waits for later ones.
#pragma once

#include <string>

#include "battle/fwd.h"
#include "battle/spell/state/spell_enums.h"
#include "core/base/maybe.h"
#include "core/math/int_position.h"

namespace Brask {

// The running cast of one creature. Any buff event can end it, so read it again after each call. Times are
// milliseconds.
struct BattleSpellCastingInst {
  static constexpr int32_t NotTimed = -1;  // As `_nextStageLeftTime`, until the length of the stage is computed.

  explicit BattleSpellCastingInst(BattleHero& owner) : _owner(&owner) {}

  // Forgets the cast; the common cooldown and the bullets stay.
  void Clear() {
    _castingSpell = nullptr;
    _castParam = nullptr;
    _castStage = SpellCastStage::None;
    _selectHero = nullptr;
    _selectPosition.reset();
    _nextStageLeftTime = 0;
    _nextHitLeftTime = 0;
    _hittedCount = 0;
    _needHitCount = 0;
  }

  Ptr<BattleHero> _owner;
  Ptr<BattleSpell> _castingSpell;  // None while it is not casting.
  Shared<SpellCastParam> _castParam;
  SpellCastStage _castStage = SpellCastStage::None;
  Ptr<BattleHero> _selectHero;
  Maybe<Vector3IntFloat> _selectPosition;
  int32_t _nextStageLeftTime = 0;
  int32_t _nextHitLeftTime = 0;
  int32_t _hittedCount = 0;
  int32_t _needHitCount = 0;
  int32_t _spellCommonCD = 0;
  int32_t bulletNum = 0;  // Recorded by a buff for the effects that create bullets.
  std::vector<Shared<BattleBulletObj>> _bulletList;
};

struct SpellSequenceNode {
  int32_t internel = 0;  // Milliseconds to wait before the spell.
  int32_t spellId = 0;
};

struct ChangeStageNode {
  ChangeStageConditon changeCondition{};
  int32_t contidionParam = 0;
  int32_t tagetStage = 0;
  bool haveCondition = false;
};

// The staged rotation in which a monster casts its spells.
struct SpellCastSequence {
  int32_t sequenceId = 0;
  int32_t nowStage = 0;
  int32_t nowStep = 0;  // Spells started since the rotation last wrapped.
  int32_t lastCastSpellId = 0;
  int32_t nextCastSpellId = 0;  // Beside normal attacks, the only spell that the AI may cast.
  std::vector<SpellSequenceNode> sequenceNodes;
  std::vector<ChangeStageNode> changeStagesNodes;
};

// A bonus that waits for later casts.
struct NextSpellExtraObj {
  int32_t srcSpellId = 0;
  NextSpellPropType propType = NextSpellPropType::None;
  int32_t value = 0;          // Per mille.
  int32_t effectNum = 0;      // Uses left; unlimited when it starts at 0 or less.
  int32_t targetSpellId = 0;  // 0 is any spell.
  int32_t configCDFrame = 0;  // Frames between two uses.
  int32_t lastEffectFrame = 0;
};

// A buff that later casts give to the targets they choose.
struct ExtraBuffParam {
  int32_t srcBuffId = 0;
  int32_t effectTimes = 0;  // Uses left; 0 or less is unlimited.
  ExtraBuffTargetType targetType = ExtraBuffTargetType::None;
  int32_t buffId = 0;
  int32_t buffLevel = 0;
  int32_t buffLayer = 0;
  int32_t buffTime = 0;
};

// A cooldown cut that a buff grants while a condition holds.
struct CutSpellParam {
  int32_t effectSeq = 0;  // Its key.
  int32_t cutValue = 0;   // Per mille or milliseconds, by `funcType`.
  CutSpellFuncType funcType = CutSpellFuncType::Min;
  int32_t checkParam = 0;  // A spell id, or 0 for every spell.
  int32_t conditionType = 0;
  int32_t conParam1 = 0;
  int32_t conParam2 = 0;
};

// A critical rate that a buff adds to some spells while a condition holds.
struct SpellCriModify {
  std::string ToString() const;

  uint32_t buffObjId = 0;
  int32_t spellId = 0;  // A spell filter.
  int32_t criRateAdd = 0;
  int32_t condType = 0;
  int32_t condParam1 = 0;
  int32_t condParam2 = 0;
};

// A rule that adjusts a creature's spells. No battle rule installs one at present.
struct ISpellAdjustRuleData {
  virtual ~ISpellAdjustRuleData() = default;
  virtual SpellAdjustType Type() const = 0;
};

struct ReplaceNormalSpellByHitNum : ISpellAdjustRuleData {
  SpellAdjustType Type() const override { return SpellAdjustType::ReplaceNormalSpellByHitNum; }

  int32_t validRound = 0;
  int32_t currIdx = 0;
  int32_t slot = 0;
  bool keepOld = false;
  SpellList spellList;
};

}  // namespace Brask
