/*
 * Ages one creature's buffs and timed property changes. `UpdateBuff` collects frame time in
 * `buffUpdateTimePass` and, when a tick is due, runs the buffs, the ride's defence cooldown, the
 * sweep of ended buffs and the property changes, in that order. A buff with `needRemove` set is
 * skipped by the pass and leaves the creature's lists only in the sweep, so the pass itself never
 * takes entries out by index.
 */
#include "battle/host/frame/buff_update.h"

#include <algorithm>
#include <utility>

#include "battle/ai/state/movement.h"
#include "battle/buff/rules/buff_activation.h"
#include "battle/buff/rules/buff_registry.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/state/battle_obj.h"
#include "core/containers/list.h"

namespace Brask::BattleSpellBuffUpdate {
namespace {

constexpr int32_t kTickMs = 100;
constexpr int32_t kFramesPerTick = 3;

// 33, 33 and 34, which add up to one tick.
int32_t FrameStepMs(const BattleObj& battle) {
  // Any three frames in a row hold just one number divisible by 3, so they add up to 100 wherever
  // the count starts: frames 4, 5 and 6 give 33 + 33 + 34.
  const bool longFrame = BattleObjExt::GetLogicFrame(battle) % kFramesPerTick == 0;
  return BattleConst::LogicFrameMs + (longFrame ? 1 : 0);
}

// An empty pointer counts as not ended, which lets the single-buff fields be tested without a
// check of their own.
bool HasEnded(const Shared<BattleBuff>& buff) { return buff && buff->needRemove; }

void PurgeEndedBuffs(BattleHero& hero) {
  for (int32_t i = Count(hero.buffList) - 1; i >= 0; --i) {
    if (!HasEnded(hero.buffList[i])) continue;
    // A copy, not a reference: it keeps the buff alive after its entry is removed on the next
    // line.
    const auto buff = hero.buffList[i];
    RemoveAt(hero.buffList, i);
    if (buff->IsHighFreqTickBuff()) Remove(hero.highFreqBuffList, buff);
    SpellBuffSvc::RemoveBuffDoBuffEventMap(hero, *buff);
    SpellBuffSvc::RemoveBuffDoRemoveEventMap(hero, *buff);
    buff->BreakCycles();
  }
  // These lists and fields hold references of their own, so they are swept by the same flag.
  std::erase_if(hero.shieldBuff, HasEnded);
  std::erase_if(hero.dissolveHealBuff, HasEnded);
  if (HasEnded(hero.TotalDmgBuff)) hero.TotalDmgBuff = nullptr;
  if (HasEnded(hero.DefendBuff)) hero.DefendBuff = nullptr;
  hero.needRemoveBuff = false;
}

void EndBuff(BattleHero& hero, BattleBuff& buff, BuffRemoveEvent reason) {
  SpellBuffSvc::RemoveBuffObj(*hero.Battle, hero, buff, SpellBuffSvc::AllLayers, reason, 0, 0);
}

void ExpirePropChanges(BattleHero& hero, HeroPropChgData& rule, int32_t elapsed) {
  const CSPropIDType propId{rule.targetPropId};
  for (int32_t i = Count(rule.chgPropList) - 1; i >= 0; --i) {
    HeroPropChgNode& node = *rule.chgPropList[i];
    node.remainTime -= elapsed;
    if (node.remainTime > 0) continue;

    // Undoes the change by adding its opposite: a node that gave +30 now adds -30. The value is
    // copied out before the node's entry is removed.
    const int64_t change = -node.targetPropChgVal;
    hero.prop.AddValue(propId, change, true);
    RemoveAt(rule.chgPropList, i);
    BATTLE_TRACE(
        hero.Battle, "BattleSpellBuffUpdate.UpdateHeroProp hero {0}-{1} prop {2} chg {3} new {4} chgPropList num {5}",
        hero.objId, hero.DescId, rule.targetPropId, change, hero.prop.GetValue(propId), Count(rule.chgPropList));
  }
}

}  // namespace

void UpdateBuff(BattleObj& battle, BattleHero& hero) {
  int32_t elapsed = FrameStepMs(battle);
  hero.buffUpdateTimePass += elapsed;

  // While a high-frequency buff ticks, the collected time keeps growing, and is applied a second time after it has
  // gone; recorded battles depend on it.
  if (hero.highFreqBuffList.empty()) {
    // Without a high-frequency buff two frames only collect time and the third runs the tick with
    // the full 100 ms. If such a buff has just gone after nine frames, the counter already holds
    // 300, and this frame applies 333 or 334 at once.
    if (hero.buffUpdateTimePass < kTickMs) return;
    elapsed = std::exchange(hero.buffUpdateTimePass, 0);
  }

  // The counter belongs to the battle, so it starts from 0 again for each creature's tick.
  battle._stackOverFlowCallCounter = 0;
  // Going backwards from the count at the start leaves out buffs that are appended during the
  // pass; they wait for the next tick.
  for (int32_t i = Count(hero.buffList) - 1; i >= 0; --i) {
    const auto buff = At(hero.buffList, i);
    if (!buff->needRemove) UpdateHeroBuff(hero, *buff, elapsed);
  }
  UpdateHeroDefendInfo(hero, elapsed);

  if (hero.needRemoveBuff) PurgeEndedBuffs(hero);
  if (std::exchange(hero.needRemoveAddOtherBuff, false)) std::erase_if(hero.addOthersBuff, HasEnded);
  UpdateHeroProp(hero, elapsed);
}

// Removal is checked before the interval, so a buff whose time ends in this tick does not fire its
// interval effect any more, even if that was due as well.
void UpdateHeroBuff(BattleHero& hero, BattleBuff& buff, int32_t elapsed) {
  UpdateBuffActiveEventCd(buff, elapsed);
  if (UpdateCheckBuffRemove(hero, buff, elapsed) || buff.intervalConfig < 1) return;

  // With an interval of 250, no `reduceCD` and ticks of 100, the time left goes 150, 50, -50; the
  // effect fires and 200 is left, so the next one comes after two ticks instead of three.
  buff.intervalLeftTime -= elapsed;
  if (buff.intervalLeftTime > 0) return;

  // The overshoot is carried, but a tick fires once however long it was.
  buff.intervalLeftTime += buff.intervalConfig - buff.reduceCD;
  // The timer of a dead owner's buff runs on, but the effect is left out.
  if (!BattleHeroExt::IsDead(hero)) SpellBuffSvc::ActiveBuffEffect(*hero.Battle, buff, BuffEffectEvent::Interval);
}

void UpdateBuffActiveEventCd(BattleBuff& buff, int32_t elapsed) {
  if (buff.activeEventCdConfig == 0 || buff.activeEventCd <= 0) return;
  buff.activeEventCd = std::max(buff.activeEventCd - elapsed, 0);
}

// Time is judged before runs, so a buff that has used up both ends once, with `DurationLimit` as
// the reason. An `execLimit` below 1 means no limit.
bool UpdateCheckBuffRemove(BattleHero& hero, BattleBuff& buff, int32_t elapsed) {
  if (buff.remainTime != BattleBuff::Endless) {
    buff.remainTime = std::max(buff.remainTime - elapsed, 0);
    if (buff.remainTime == 0) {
      EndBuff(hero, buff, BuffRemoveEvent::DurationLimit);
      return true;
    }
  }
  if (buff.execLimit < 1 || buff.execCount < buff.execLimit) return false;
  EndBuff(hero, buff, BuffRemoveEvent::ExecCountLimit);
  return true;
}

void UpdateHeroDefendInfo(BattleHero& hero, int32_t elapsed) {
  const auto& ride = hero.aiData._vehicleData;
  if (ride && ride->activeDefendCD > 0) ride->activeDefendCD = std::max(ride->activeDefendCD - elapsed, 0);
}

void UpdateHeroProp(BattleHero& hero, int32_t elapsed) {
  for (int32_t i = Count(hero.heroPropChgList) - 1; i >= 0; --i) {
    const auto rule = At(hero.heroPropChgList, i);
    ExpirePropChanges(hero, *rule, elapsed);
    // The buff shown for a rule goes once none of its timed changes is left. The rule itself stays
    // in the list, and a `showBuffId` below 1 means that it has no such buff.
    if (!rule->chgPropList.empty() || rule->showBuffId < 1) continue;
    SpellBuffSvc::RemoveBuff(*hero.Battle, hero, rule->showBuffId, SpellBuffSvc::AllLayers, BuffRemoveEvent::System, 0,
                             0);
  }
}

}  // namespace Brask::BattleSpellBuffUpdate
