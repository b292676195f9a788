// What a spell and a buff share, so that damage, healing, costs and targeting take both alike.
#pragma once

#include <list>
#include <map>

#include "battle/fwd.h"
#include "battle/host/record/vocabulary.h"
#include "battle/spell/state/spell_enums.h"
#include "core/base/shareable.h"

namespace Brask {

// What one effect row of one spell or buff remembers between its runs.
struct EffectArgs : Shareable {
  static constexpr int32_t ArgCount = 10;

  // `arg1` to `arg10` by position, counted from 0, for effects that keep one value for each parameter of their row.
  int64_t& Arg(int32_t position);

  int32_t index = 0;  // The row's effect number.
  int32_t effectType = 0;
  int32_t execCount = 0;  // Earlier runs.
  int64_t arg1 = 0;
  int64_t arg2 = 0;
  int64_t arg3 = 0;
  int64_t arg4 = 0;
  int64_t arg5 = 0;
  int64_t arg6 = 0;
  int64_t arg7 = 0;
  int64_t arg8 = 0;
  int64_t arg9 = 0;
  int64_t arg10 = 0;
  std::vector<int64_t> argList;

  // The last event that triggered the row; the same cast and target do not trigger it twice.
  int64_t TriggeredEventSeq = 0;
  int64_t TriggeredTargetObjId = 0;

  // One tick of damage over time, and the caster snapshot that it was computed from.
  int32_t damageCalcParamSeq = 0;
  int64_t dotDamage = 0;
  int32_t dotCount = 0;

  uint32_t ForceNextEffectTarget = 0;                  // An object id, or 0.
  std::map<uint32_t, std::list<uint32_t>> ArgListMap;  // By main unit, its parts already chosen, newest first.
};

// What a cast or an activation costs: two slots of a kind with two parameters, and energy.
struct IConsumeDesc {
  int32_t Cost1Type = 0;
  int32_t Cost1Param1 = 0;
  int32_t Cost1Param2 = 0;
  int32_t Cost2Type = 0;
  int32_t Cost2Param1 = 0;
  int32_t Cost2Param2 = 0;
  int32_t CostEnergy = 0;
};

// The base of `BattleSpell` and `BattleBuff`. Rates are per mille.
struct ISpellObj : IConsumeDesc, Shareable {
  virtual ~ISpellObj() = default;

  // None when it is of the other kind.
  Ptr<BattleSpell> asSpell();
  Ptr<const BattleSpell> asSpell() const;
  Ptr<BattleBuff> asBuff();
  Ptr<const BattleBuff> asBuff() const;

  int32_t SpellId() const { return DescId; }
  int32_t Index() const { return 0; }

  // The distinct creatures that the current cast has affected. Only spells count them.
  void AddEffectTarget(BattleHero& hero);
  int32_t GetTotalEffectTargetNum() const;

  // Appends the state of a row, without looking for an existing one.
  Shared<Brask::EffectArgs> NewEffectArgs(int32_t index, int32_t effectType);

  // Forgets what the effects and the damage rules have recorded.
  virtual void Clear();

  const SpellObjType Type;
  int32_t DescId = 0;
  int32_t Level = 0;
  int32_t Layer = 0;  // Always 1 for a spell.
  SpellRangeType RangeType{};
  SpellCategoryParam CategoryParam = SpellCategoryParam::None;
  SpellType spellType = SpellType::None;
  SpellTag spellTag = SpellTag::None;
  SpecialEffectTag specialEffectTag = SpecialEffectTag::None;
  int32_t specialEffectMaxDist = 0;
  bool IsDirectional = false;  // Never for a buff.
  bool CanLifeSteal = false;
  bool EffectRateIgnoreHit = false;
  int32_t LifeStealRate = 0;
  int32_t LifeStealRateOnCri = 0;  // Always 0 for a buff.
  int32_t ArmorDmgRate = 0;        // Always 0 for a buff.
  int32_t IgnoreDefRate = 0;
  int32_t CriRateAdd = 0;
  int32_t CriPowerAdd = 0;

  Shared<SpellEffectGroup> newSpellEffectDescGroup;
  std::vector<Shared<Brask::EffectArgs>> EffectArgs;  // An entry for each row that has run.
  int32_t DmgHealReviseRate = 0;
  int64_t TotalValidDamage = 0;
  int64_t afterDamage = 0;

 protected:
  explicit ISpellObj(SpellObjType type) : Type(type) {}
};

}  // namespace Brask
