// Buff effects that change what a creature is: the side that it fights for, and its size.
#include <algorithm>

#include "battle/ai/select/target_select.h"
#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "battle/world/map/ai_map_actor.h"
#include "battle/world/map/ai_map_svc.h"
#include "battle/world/map/game_app.h"
#include "config/battle/spell_buff_step_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

// The owner fights for another side while the buff lasts. `arg1` holds the side that this row has set.
class BuffEffectChgHeroSide : public BuffEffectBase {
 public:
  // Keeps only the enemies on `pointSide` and lets the target selection choose among them. It is
  // called once the hero's side has changed, when its former allies can turn up among its enemies.
  static Ptr<BattleHero> GetPointSideAITarget(BattleHero& hero, int32_t pointSide) {
    HeroList enemies = BattleHeroSvc::GetAliveEnemy(*hero.Battle, hero);
    std::erase_if(enemies, [&](Ptr<BattleHero> enemy) { return enemy->fightSide != pointSide; });
    return AIHeroTargetSelect::BestSelectable(hero, enemies);
  }

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    // A positive `param1` names the side outright; otherwise the owner joins the side that the
    // caster fights for at this moment.
    const int32_t newSide = desc.param1 > 0 ? desc.param1 : buff.caster->fightSide;
    const bool turnsOnAllies = desc.param2 > 0;
    BattleHero& owner = *buff.owner;
    if (buff.execCount > 0 || newSide == owner.fightSide) return;
    // An owner that is already away from its initial side is refused. This lets removal restore
    // `initSide` without keeping a stack of earlier sides.
    if (owner.fightSide != owner.initSide) {
      BattleLogExtension::Error(battle, "BuffEffectChgHeroSide.DoEffectInner change fail");
      return;
    }

    args.arg1 = newSide;
    owner.fightSide = newSide;
    // The target was picked for the old side and may now be an ally. The followers that share the
    // owner's target are released for the same reason, or they would go on helping a creature that
    // has changed sides.
    owner.aiData._targetInView = nullptr;
    for (const Ptr<BattleHero> follower : owner.aiData._herosNeedSyncAttackTarget) {
      follower->cooperativePartner = nullptr;
      follower->cooperativeAttackTarget = nullptr;
    }
    if (turnsOnAllies) owner.aiData._targetInView = GetPointSideAITarget(owner, owner.initSide);
    // The initial side serves as the old one, since the check above lets only an owner still on it
    // get this far.
    ReportSide(context, owner.initSide);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    BattleHero& owner = *context.buff.owner;
    const int32_t oldSide = owner.fightSide;
    // Restores the side only while the one that this row set is still in force. A refused run left
    // `arg1` unset, so it normally matches nothing here. The output goes out in either case.
    if (context.args.arg1 == oldSide) {
      owner.fightSide = owner.initSide;
      owner.aiData._targetInView = nullptr;
    }
    ReportSide(context, oldSide);
  }

 private:
  static void ReportSide(const BuffEffectContext& context, int32_t oldSide) {
    const BattleHero& owner = *context.buff.owner;
    BattleObjExt::SendOutput(context.battle, BattleIOType::FightSideChangeOutput,
                             FightSideChangeOutput{.ObjectId = owner.objId, .FightSide = owner.fightSide});
    BATTLE_TRACE(context.battle, "BuffEffectChgHeroSide hero {0}-{1} buff {2} side {3} to {4}", owner.objId,
                 owner.DescId, context.buff.DescId, oldSide, owner.fightSide);
  }
};
BRASK_EFFECT(BuffEffectChgHeroSide);

// Keeps the buff's layers at the owner's band of hit points. Each change multiplies the current size, for good.
class BuffEffectChangeBody : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const auto& [battle, buff, args, desc] = context;
    const int32_t bandWidth = desc.param1;
    if (bandWidth == 0) return;
    BattleHero& owner = *buff.owner;
    const auto band = BandAtOrBelow(buff.DescId, Div(BattleHeroExt::GetHpRate(owner), bandWidth));
    // Equal layers mean that the band was already applied. Going on would multiply the size a
    // second time.
    if (!band || band->layer == buff.Layer) return;

    Resize(owner, band->value);
    // From 4 layers, a band of 6 adds 2. A band of 1 gives -3 and removes 3, while a band of 0
    // gives -4, which is cut to 3 so that one layer stays.
    const int32_t gained = band->layer - buff.Layer;
    if (gained > 0) {
      SpellEffectAddBuff::AddBuff(battle, *buff.caster, owner, buff.DescId, buff.Level, gained, /*duration=*/0,
                                  &castParam, hitIdx);
      return;
    }
    // A buff that is down to one layer asks for 0 here, which means all of them.
    SpellBuffSvc::RemoveBuff(battle, owner, buff.DescId, std::min(-gained, buff.Layer - 1),
                             BuffRemoveEvent::SpellRemove, castParam.SpellId(), /*spellStage=*/1);
  }

  void RemoveEffectInner(const BuffEffectContext&) const override {}

 private:
  // Bands without a row fall through to the next lower one: a hit point rate of 600 with width 250
  // starts at band 2, then tries 1 and 0. Below that nothing is tried, so a buff without rows ends
  // with null.
  static Ptr<const SpellBuffLayerSpecialValueDesc> BandAtOrBelow(int32_t buffId, int32_t band) {
    for (;; --band) {
      const auto row = SpellBuffLayerSpecialValueDescMgr::Instance().GetConfig(buffId, band);
      if (row || band < 1) return row;
    }
  }

  // Works on the current size, so steps compound: a radius of 500 at rate 1200 becomes 600, and
  // 720 after another such step.
  static void Resize(BattleHero& hero, int32_t rate) {
    hero.ModelRadius = hero.ModelRadius * rate / PerMille;
    hero.ModelHeight = hero.ModelHeight * rate / PerMille;

    AIMapActor& actor = *hero.MapActor;
    const bool bodiless = hero.heroType == HeroType::Commander || hero.heroType == HeroType::MagicField;
    // The map unit cannot be resized in place here; it is destroyed and created again. The radius
    // is set first, because the creating call is not passed one.
    actor._radius = Fixed64::FromThousandths(hero.ModelRadius);
    actor.RemoveAndDestroy();
    actor.CreateSteerableUnit(hero.Battle->_game->UsePhysicsAndPathFinding() && !bodiless, actor.WorldPos(),
                              hero.facing);
    BattleHeroExt::SyncPosFacingFromAIMapActor(hero);
    // The new unit is entered at the actor's position once more, after the hero has been brought
    // in line with it.
    const Vec3Ref position = actor.WorldPos();
    AIMapSvc::ChangePosition(actor, *position);
  }
};
BRASK_EFFECT(BuffEffectChangeBody);

// The view changes the scene when it is told of the buff; the battle itself is not affected.
class BuffEffectChangeScene : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext&, SpellCastParam&, int32_t) const override {}
  void RemoveEffectInner(const BuffEffectContext&) const override {}
};
BRASK_EFFECT(BuffEffectChangeScene);

}  // namespace Brask
