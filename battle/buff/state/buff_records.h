// What buffs keep on a creature or on the battle: links, immunities, icons and ways back from death.
#pragma once

#include <array>
#include <map>

#include "battle/buff/state/buff_enums.h"
#include "battle/fwd.h"

namespace Brask {

// Ties a buff to two creatures; it ends when either dies.
struct BuffLinkData {
  Ptr<BattleHero> attacker;
  Ptr<BattleHero> owner;
  int32_t buffID = 0;
  bool needRemove = false;
};

// Immunity counters by buff tag. Slot 0 is unused.
struct HeroImmuneState {
  std::array<int32_t, static_cast<size_t>(BuffType2::Max)> value{};
};

// A protection from lethal hits.
struct ImmuneDeadlyHit {
  int32_t count = 0;  // Uses left.
  int32_t buffId = 0;
  int32_t sort = 0;       // The lowest is used first.
  int32_t immuneNow = 0;  // 1: the hit costs nothing; otherwise it leaves 1 hit point.
  int32_t isShow = 0;
};

// An immunity to one type of effect.
struct EffectImmuneEx {
  int32_t count = 0;  // Uses left; -1 is unlimited.
  uint32_t buffObjId = 0;
  EffectType effectType{};
  int32_t effectTypeParam = 0;   // For added buffs, 1: refuse by id; 2: refuse by tag.
  int32_t effectTypeParam2 = 0;  // That id or tag.
  int32_t isShow = 0;
  int32_t buffId = 0;  // Entries are found by it.
  int32_t param = 0;   // The chance that it works, per mille.
};

// A conditional immunity with a chance that can drift from check to check. Rates are per mille.
struct CondInfo {
  void CleanCondArg() { paramArg1 = 0; }

  ImmuneStateType type = ImmuneStateType::None;
  int32_t CondId = 0;
  int32_t Param1 = 0;
  int32_t Param2 = 0;
  int32_t Param3 = 0;
  int32_t TriggerRate = 0;        // 0 or less works without a draw.
  int32_t ExtraRate = 0;          // The drift so far.
  int32_t DynamicConfigRate = 0;  // The step of the drift.
  int32_t paramArg1 = 0;          // A bonus for the current check only.
};

// The buffs behind a creature's head icons: buff object id to the mask of that buff's property slots.
struct PropIconData {
  bool needNotify = false;
  std::map<uint32_t, uint32_t> atkUpBuffList;
  std::map<uint32_t, uint32_t> defUpBuffList;
  std::map<uint32_t, uint32_t> atkDownBuffList;
  std::map<uint32_t, uint32_t> defDownBuffList;
};

// A creature's revival. Times are milliseconds.
struct RevivingInfo {
  int32_t _revivingCount = 0;  // Revivals left; -1 after a failed condition.
  int32_t _revivingInitTime = 0;
  int32_t buffId = 0;
  int32_t buffLevel = 0;
  int32_t _revivingSustainTime = 0;  // Left of the current revival.
  int32_t _changeEnergy = 0;
  int32_t _revivingCondMoment = 0;  // The condition is checked: below 0 never, 1 once, otherwise every frame.
  int32_t _revivingCondInitMoment = 0;
  int32_t _revivingCondId = 0;
  int32_t _revivingCondParam1 = 0;
  int32_t _revivingCondParam2 = 0;
  int32_t _configLateHidView = 0;
  int32_t _lateHidView = 0;    // Left until the creature is hidden.
  int32_t _needChangePos = 0;  // The time left at which it moves onto a summon; -1 once it has.
  int32_t _needChangePosTime = 0;
};

// A creature's near-death state. Times are milliseconds.
struct MoribundInfo {
  int32_t filterParam1 = 0;
  int32_t filterType = 0;  // The target filter of its AI while near death.
  int32_t buffId = 0;
  int32_t canRevivalCount = 0;  // Comebacks left; -1 once the side has fallen.
  int32_t moribundSustainTime = 0;
  int32_t initTimeConfig = 0;
  int32_t inMoriAddBuff = 0;
  int32_t inMoriAddBuffTime = 0;
  int32_t inMoriAddBuffLayer = 0;  // Passed as the buff's level.
  Shared<SpellCastParam> spellCastParam;
};

// The kill tag of an attacker: the two parameters of its check, and the buff that set it.
struct KillTagParams {
  int32_t param1 = 0;
  int32_t param2 = 0;
  Shared<BattleBuff> buffInfo;
};

}  // namespace Brask
