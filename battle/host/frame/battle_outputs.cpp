/*
 * Turns things that happen in a battle into events for the view. Each function fills a small
 * record from the state it is given and hands it to `SendOutput`, which serializes it while
 * outputs are on; `NotifyOutput` then appends it to the runner's `_viewEvents`. Values are read at
 * the moment of the call, so a caller must change the state first and notify afterwards if the
 * view is to see the new value.
 */
#include "battle/host/frame/battle_outputs.h"

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/host/payload_text.h"
#include "battle/host/record/buff_outputs.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/record/io_type.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/runner_state.h"
#include "config/battle/prop_type_desc.h"
#include "core/base/arith.h"

namespace Brask::BattleObjExt {

void NotifyOutput(Ptr<const BattleObj> battle, BattleIOType ioType, Payload dataJson) {
  if (!battle) return;
  // The text is built only with the switch on, and before the payload is moved into the event
  // below.
  if (BattleSwitches::printViewLog) {
    BATTLE_TRACE(battle, "NotifyOutput AVE_JsonIO IOType : {0} DataJson {1}", ioType, PayloadAsText(dataJson));
  }
  // The battle is const here, but its runner is reached through a pointer, so the queue can still
  // grow.
  battle->_scriptBattle->_viewEvents.push_back({.IOType = ToInt(ioType), .DataJson = std::move(dataJson)});
}

void NotifyHurtOutput(const BattleObj& battle, const HurtDataOne& hurt) {
  SendOutput(battle, BattleIOType::HeroHurt, hurt);
}

// The hit points are looked up even while outputs are off, since the test for that sits inside
// `SendOutput`.
void SynHeroHpOutput(const BattleObj& battle, const BattleHero& hero) {
  SendOutput(battle, BattleIOType::SynHeroHpOutput,
             Brask::SynHeroHpOutput{.heroObjId = hero.objId,
                                    .newHp = BattleHeroExt::GetHp(hero),
                                    .maxHp = BattleHeroExt::GetHpMax(hero),
                                    .initMaxhp = BattleHeroExt::GetInitHpMax(hero)});
}

void NotifyDissolveHealChange(const BattleObj& battle, const DissolveHealOutput& change) {
  SendOutput(battle, BattleIOType::DissolveHealChange, change);
}

// Only the direction is sent, not the amount: a change of -250 gives `isRise` false and the tip
// type of the property.
void NotifyPropChangeOutput(const BattleObj& battle, uint32_t objId, CSPropIDType propId, int64_t change) {
  if (!OutputsOn() || change == 0) return;
  const auto tip = PropTipTypeDescMgr::Instance().GetConfig(ToInt(propId));
  if (!tip) return;
  SendOutput(battle, BattleIOType::HeroPropChangeOutput,
             HeroPropChangeOutput{.objId = objId, .changeList = {{.isRise = change > 0, .tipType = tip->TipType}}});
}

void NotifyHeroHideState(const BattleObj& battle, uint32_t objId, int32_t hideState) {
  SendOutput(battle, BattleIOType::HeroHideState, HeroHideStateOutput{.objId = objId, .hideState = hideState});
}

void NotifyHeroStopState(const BattleObj& battle, uint32_t objId, int32_t stopState) {
  SendOutput(battle, BattleIOType::HeroStopState, StopHeroOutput{.objId = objId, .stopState = stopState});
}

// While outputs are off `needNotify` stays set, so a change made meanwhile goes out with the first
// call after they are on.
void NotifyHeroHeadIcon(const BattleObj& battle, BattleHero& hero) {
  PropIconData& icons = hero.propIconData;
  if (!OutputsOn() || !icons.needNotify) return;
  icons.needNotify = false;

  // The list is the full set of icons, not a difference. With attack-up and defence-down buffs
  // present it holds AtkUp and DefDown; with all four lists empty an empty list is sent, which
  // tells the view that no icon is left.
  HeroPropIconOutput output{.objId = hero.objId};
  if (!icons.atkUpBuffList.empty()) output.iconList.push_back(ToInt(BuffPropIconType::AtkUp));
  if (!icons.defUpBuffList.empty()) output.iconList.push_back(ToInt(BuffPropIconType::DefUp));
  if (!icons.atkDownBuffList.empty()) output.iconList.push_back(ToInt(BuffPropIconType::AtkDown));
  if (!icons.defDownBuffList.empty()) output.iconList.push_back(ToInt(BuffPropIconType::DefDown));
  SendOutput(battle, BattleIOType::HeroPropIconList, output);
}

void NotifyASideCommanderEnergy(const BattleObj& battle, int32_t nowValue, int32_t maxValue, int32_t reason) {
  SendOutput(battle, BattleIOType::CommanderEnergyChange,
             CommanderEnergyOutput{.reason = reason, .nowValue = nowValue, .maxValue = maxValue});
}

void NotifyBattleStageEnd(const BattleObj& battle) {
  SendOutput(battle, BattleIOType::BattleStageEnd,
             BattleStageEndOutput{.nowStage = battle.nowStage, .maxStage = battle.maxStage});
}

void NotifyBattleStageInitFinish(const BattleObj& battle) {
  SendOutput(battle, BattleIOType::StageInitFinish,
             StageInitFinishOutput{.nowStage = battle.nowStage, .maxStage = battle.maxStage});
}

// The buff must have an owner, as its id is read without a test.
void NotifyBuffCd(const BattleObj& battle, const BattleBuff& buff) {
  if (!OutputsOn()) return;
  SendOutput(
      battle, BattleIOType::BuffCdInfoOutput,
      BuffCdInfoOutput{
          .heroObjId = buff.owner->objId, .descId = buff.DescId, .nowCd = buff.remainTime, .maxCd = buff.durationCfg});
}

void SendBattleTipNotify(const BattleObj& battle, int32_t type) {
  SendOutput(battle, BattleIOType::BattleTipNotifyOutput, BattleTipNotifyOutput{.type = type});
}

void NotifyCommonManualHeroList(const BattleObj& battle, const std::vector<uint32_t>& objIds) {
  // Tested here as well, to spare the copy of the id list into the record.
  if (!OutputsOn()) return;
  SendOutput(battle, BattleIOType::CommonManualHeroOutput, CommonManualHeroOutput{.objIdList = objIds});
}

}  // namespace Brask::BattleObjExt
