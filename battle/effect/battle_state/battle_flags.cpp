// Effects on the battle as a whole and on its sides.
#include <algorithm>

#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/rules/side_function_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/battle_records.h"
#include "battle/host/state/host_enums.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

// Creates a side function of the type in param1 for the target's side.
// SpellEffectAddSideFunctionRecordValue later addresses it by that same pair of side and type to
// add to its record.
class SpellEffectAddSideFunction : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const SideFunctionType type{desc.param1};
    BATTLE_TRACE(context.battle, "SpellEffectAddSideFunction.DoEffectInner caster {0}-{1} target {2}-{3} funcType {4}",
                 context.caster.objId, context.caster.DescId, target.objId, target.DescId, desc.param1);
    // The side is initSide, so a target that ChangeHeroSide has moved still brings the function to
    // the side it started on.
    const auto function = BattleSideFunctionSvc::CreateSideFunction(context.battle, target.initSide, type);
    // Other types are created as well but take none of the settings below, so their rows need only
    // param1.
    if (type != SideFunctionType::TreasureZPHJ) return;

    function->level = context.castParam.SpellLevel();
    function->param2 = desc.param2;
    function->param3 = desc.param3;
    function->param4 = desc.param4;
    function->maxRecordValue = desc.param5;
  }
};
BRASK_EFFECT(SpellEffectAddSideFunction);

class SpellEffectAddSideFunctionRecordValue : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    // The amount is param2. The result is read by the trace alone, so the change is complete once
    // this call returns.
    const int32_t total = BattleSideFunctionSvc::AddFuncRecordValue(context.battle, target.initSide,
                                                                    SideFunctionType{desc.param1}, desc.param2);
    BATTLE_TRACE(context.battle,
                 "SpellEffectAddSideFunctionRecordValue.DoEffectInner target {0}-{1} funcType {2} add {3} now {4}",
                 target.objId, target.DescId, desc.param1, desc.param2, total);
  }
};
BRASK_EFFECT(SpellEffectAddSideFunctionRecordValue);

// Wins only where the stage's win condition asks for it.
class SpellEffectWinBattle : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    BATTLE_TRACE(context.battle, "SSpellEffecWinBattle.DoEffectInner caster {0}-{1} ", context.caster.objId,
                 context.caster.DescId);
    // Only a flag is raised; this method ends nothing itself, and setting it twice is the same as
    // setting it once.
    context.battle.effectWin = true;
  }
};
BRASK_EFFECT(SpellEffectWinBattle);

// Moves the battle on by one stage and reports it. SpellEffectSetDeadArea picks its line by this
// stage, so a dead area added afterwards uses the entry of the new stage.
class SpellEffectSceneStageChange : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    BattleObj& battle = context.battle;
    const bool advances = context.desc.param1 == 1;
    const int32_t lastStage = context.desc.param2;
    const int32_t oldStage = battle.sceneStage;
    // A param2 above 0 caps the stage: with a last stage of 3, stage 2 becomes min(3, 3) = 3 and
    // stage 3 stays at min(4, 3) = 3. With param2 at 0 there is no cap, so 3 becomes 4.
    if (advances) battle.sceneStage = lastStage > 0 ? std::min(oldStage + 1, lastStage) : oldStage + 1;
    BATTLE_TRACE(battle, "SpellEffectSceneStageChange.DoEffectInner caster {0}-{1} stage {2}-{3}", context.caster.objId,
                 context.caster.DescId, oldStage, battle.sceneStage);
    // Covers both a row that does not advance and a stage held by the cap; neither sends an
    // output.
    if (battle.sceneStage == oldStage) return;
    BattleObjExt::SendOutput(battle, BattleIOType::SceneStageChangeOutput, SceneStageChangeOutput{battle.sceneStage});
  }
};
BRASK_EFFECT(SpellEffectSceneStageChange);

// Records that the hidden bonus on offer has been won.
class SpellEffectSetPaintedEggSuccess : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    const int32_t eggId = context.desc.param1;
    // A row without an id is skipped in silence, while a wrong id below is logged. An offer of 0
    // can therefore never match.
    if (eggId <= 0) return;
    const int32_t onOffer = context.battle.initBattleData->PaintedEggId;
    if (eggId != onOffer) {
      BattleLogExtension::Error(context.battle, "SpellEffectSetPaintedEggSuccess error eggid {0} {1}", eggId, onOffer);
      return;
    }
    context.battle.battleStats->SuccessEggId = eggId;
  }
};
BRASK_EFFECT(SpellEffectSetPaintedEggSuccess);

class SpellEffectBattleTipNotify : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    // The tip concerns the whole battle, so the target is ignored and param1 alone is passed on.
    BattleObjExt::SendBattleTipNotify(context.battle, context.desc.param1);
  }
};
BRASK_EFFECT(SpellEffectBattleTipNotify);

}  // namespace Brask
