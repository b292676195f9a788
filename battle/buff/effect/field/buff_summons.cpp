// Buff effects that put creatures into the battle, or hide one inside another.
#include <algorithm>

#include "battle/ai/state/movement.h"
#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/effect/summon/summon.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/death.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/effect_type.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/monster_group_desc.h"
#include "config/battle/spell_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/containers/list.h"
#include "core/math/game_utils.h"

namespace Brask {

// Each run adds a summon of the buff's caster that rides along with the owner. `argList` holds their object ids.
class BuffEffectSummonFollower : public BuffEffectBase {
 public:
  // The steps depend on one another: HasRoom drops the dead ids, the new id goes into `argList`,
  // EnterVehicle gives the follower its ride data, and only then can FlushJHZEOffset place the
  // whole rank.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const int32_t xOffset = desc.param2;
    const int32_t zOffset = desc.param3;
    const int32_t followerBuffId = desc.param4;
    const bool formsRank = desc.param6 == 1;
    const bool buffFromCaster = desc.param8 == 1;
    BattleHero& owner = *buff.owner;
    if (!HasRoom(context)) return;
    const auto follower = CreateFollower(context, GameUtils::IntFloatToFixedPos(xOffset, zOffset));
    if (!follower) return;

    args.argList.push_back(follower->objId);
    EnterVehicle(*follower, owner, xOffset, zOffset, Guards(desc), /*activeDefendCD=*/desc.param9);
    if (formsRank) {
      if (follower->normalSpell) RaiseLevel(*follower->normalSpell, buff.Level);
      FlushJHZEOffset(battle, args, xOffset);
    }
    if (followerBuffId > 0) {
      SpellEffectAddBuff::AddBuff(battle, buffFromCaster ? *buff.caster : owner, *follower, followerBuffId,
                                  /*buffLevel=*/1, /*addLayer=*/1, /*duration=*/0, &castParam, /*hitIdx=*/1);
    }
    BATTLE_TRACE(battle, "BuffEffectSummonFollower.DoEffectInner buff {0} hero {1}-{2} follower {3}-{4}", buff.DescId,
                 owner.objId, owner.DescId, follower->objId, follower->DescId);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    const auto& [battle, buff, args, desc] = context;
    if (Guards(desc)) return;
    // Newest first. `argList` may still name followers that have died since the last run, because
    // only HasRoom clears them out; LivingFollower returns null for those.
    for (int32_t i = Count(args.argList) - 1; i >= 0; --i) {
      const auto follower = LivingFollower(battle, At(args.argList, i));
      if (!follower) continue;
      BattleHeroSvc::RemoveHero(*follower, HeroDieReason::SKillRemove);
      BATTLE_TRACE(battle, "BuffEffectSummonFollower.RemoveEffectInner buff {0} removes follower {1}-{2}", buff.DescId,
                   follower->objId, follower->DescId);
    }
  }

 private:
  // Guards take lethal hits for the owner, and outlast the buff.
  static bool Guards(const NewSpellEffectDesc& desc) { return desc.param7 == 1; }

  // `argList` holds 64-bit values while heroes are looked up by a 32-bit id, hence the cast. A
  // dead creature counts as not found, and HasRoom, the removal and the rank all rely on that.
  static Ptr<BattleHero> LivingFollower(const BattleObj& battle, int64_t objId) {
    return BattleHeroSvc::GetHeroByObjID(battle, static_cast<uint32_t>(objId), /*needAlive=*/true);
  }

  // Forgets the dead followers first.
  static bool HasRoom(const BuffEffectContext& context) {
    std::vector<int64_t>& followers = context.args.argList;
    // `followers` refers to the buff's own list, so this erases for good. With a limit of 3 and
    // three ids of which one is dead, two remain and there is room again.
    std::erase_if(followers, [&](int64_t objId) { return !LivingFollower(context.battle, objId); });
    // A param5 of zero or below still allows one follower.
    const int32_t limit = std::max(context.desc.param5, 1);
    if (Count(followers) < limit) return true;
    BATTLE_TRACE(context.battle,
                 "BuffEffectSummonFollower.DoEffectInner buff {0} hero {1}-{2} has {3} of {4} followers",
                 context.buff.DescId, context.buff.owner->objId, context.buff.owner->DescId, Count(followers), limit);
    return false;
  }

  // The offset is in the owner's own frame.
  static Ptr<BattleHero> CreateFollower(const BuffEffectContext& context, const Fixed64Vector3& offset) {
    constexpr int32_t kFeatureId = 1002;
    constexpr int32_t kPropId = 10001;
    const auto& [battle, buff, args, desc] = context;
    const auto monster = MonsterBaseDescMgr::Instance().GetConfig(desc.param1);
    if (!monster) {
      BattleLogExtension::Error(battle, "BuffEffectSummonFollower.DoEffectInner error monsterId {0}", desc.param1);
      return nullptr;
    }

    const BattleHero& owner = *buff.owner;
    // Turns the offset by minus the owner's facing: 90 gives 270, and 0 gives a full turn that
    // changes nothing. The pivot is the origin because the owner's position is added only
    // afterwards.
    const Fixed64Vector3 turned =
        GameUtils::RotateAboutPoint2DDegrees(offset, Fixed64Vector3::zero, 360 - owner.facing);
    const Vector3IntFloat place = GameUtils::FixedToIntFloat(*owner.MapActor->WorldPos() + turned);
    // The follower takes the caster's side, but it stands and faces by the owner.
    return SpellEffectSummon::CreateMonster(battle, *buff.caster, buff.caster->initSide, *monster, kFeatureId, kPropId,
                                            place.x, place.z, owner.facing);
  }

  static void EnterVehicle(BattleHero& follower, BattleHero& vehicle, int32_t xOffset, int32_t zOffset, bool isDefend,
                           int32_t activeDefendCD) {
    const auto ride = MakeShared<VehicleData>(vehicle, isDefend);
    ride->offsetVec = GameUtils::IntFloatToFixedPos(xOffset, zOffset);
    ride->activeDefendCDConfig = activeDefendCD;
    follower.aiData._vehicleData = ride;
    // A guard is linked both ways: it knows its vehicle through the ride data, and the vehicle
    // learns of the guard here. For other riders this method sets just the first link.
    if (isDefend) vehicle.SetDefend(&follower);
  }

  // Only the number changes: the spell keeps the columns and effects of the level that it was made at.
  static void RaiseLevel(BattleSpell& spell, int32_t wanted) {
    // Looks downwards for the highest level that has a row. With rows for 1 to 3 and a wanted
    // level of 5, it tries 5 and 4 and settles on 3. If nothing above 1 has a row, the spell stays
    // as it was.
    for (int32_t level = wanted; level > 1; --level) {
      if (!SpellDescMgr::Instance().GetConfig(spell.DescId, level)) continue;
      spell.Level = level;
      return;
    }
  }

  // Spreads the followers sideways around the owner, in turn to either side.
  static void FlushJHZEOffset(BattleObj& battle, const EffectArgs& args, int32_t xOffset) {
    // An even rank has no middle place, so everything shifts by half a step. With an xOffset of
    // 1000, three followers stand at 0, 1000 and -1000, and four at -500, 500, -1500 and 1500.
    // Since the shift depends on the count, each new follower means placing all of them again.
    const int32_t centering = Count(args.argList) % 2 == 0 ? xOffset / 2 : 0;
    int32_t place = 1;
    for (const int64_t objId : args.argList) {
      const auto follower = LivingFollower(battle, objId);
      if (!follower || !follower->aiData._vehicleData) {
        BattleLogExtension::Error(battle, "BuffEffectSummonFollower.FlushJHZEOffset error objId {0}", objId);
        // Skips without advancing `place`, so the followers after it close up instead of leaving a
        // gap.
        continue;
      }
      const int32_t x = (place % 2 == 0 ? xOffset : -xOffset) * (place / 2) - centering;
      follower->aiData._vehicleData->offsetVec.x = Fixed64::FromThousandths(x);
      ++place;
    }
  }
};
BRASK_EFFECT(BuffEffectSummonFollower);

// Each run summons a monster group at one of a range of position groups; none repeats until all have had their turn.
class BuffEffectPosGroupLoopSummon : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const int32_t firstId = desc.param5;
    const int32_t lastId = desc.param6;
    const auto group = MonsterGroupDescMgr::Instance().GetConfig(desc.param1);
    if (!group) {
      BattleLogExtension::Error(battle, "BuffEffectPosGroupLoopSummon.DoEffectInner error monsterGroupId {0}",
                                desc.param1);
      return;
    }
    // Both ends belong to the range, which must hold at least two ids: equal ends are refused too.
    // This check and the one on the monster group come before the draw, so a bad row uses up no
    // random number.
    if (firstId >= lastId) {
      BattleLogExtension::Error(battle, "BuffEffectPosGroupLoopSummon.DoEffectInner error param buff {0}", buff.DescId);
      return;
    }

    const int32_t posGroupId = DrawPosGroup(context, firstId, lastId);
    const auto posGroup = MainlandPosGroupDescMgr::Instance().GetConfig(posGroupId, buff.caster->initSide);
    if (!posGroup) {
      BattleLogExtension::Error(battle, "BuffEffectPosGroupLoopSummon.DoEffectInner error posGroupId buff {0} {1}",
                                buff.DescId, posGroupId);
      return;
    }
    // Marked as used only once its row is found, so an id with no row for the caster's side stays
    // in the draw.
    args.argList.push_back(posGroupId);
    SummonGroup(context, *group, *posGroup);
  }

  // `argList` holds position group ids here, not object ids, and this effect leaves its monsters
  // in the battle when the buff ends.
  void RemoveEffectInner(const BuffEffectContext&) const override {}

 private:
  static int32_t DrawPosGroup(const BuffEffectContext& context, int32_t firstId, int32_t lastId) {
    const auto& [battle, buff, args, desc] = context;
    std::vector<int32_t> unused;
    // With a range of 11 to 14 where 11 and 13 are used, `unused` is 12 and 14, and one of the two
    // is drawn by index.
    for (int64_t id = firstId; id <= lastId; ++id) {
      if (!Contains(args.argList, id)) unused.push_back(static_cast<int32_t>(id));
    }
    if (!unused.empty()) return unused[battle.Random.Next(Count(unused))];

    BATTLE_DEBUG(battle, "BuffEffectPosGroupLoopSummon.DoEffectInner no can use groupId buff {0}", buff.DescId);
    // A new round starts with the whole range open, so its first id may equal the last one of the
    // round before. The upper bound of the draw is exclusive, hence the + 1.
    args.argList.clear();
    return battle.Random.Next(firstId, lastId + 1);
  }

  static void SummonGroup(const BuffEffectContext& context, const MonsterGroupDesc& group,
                          const MainlandPosGroupDesc& posGroup) {
    constexpr int32_t kClearance = 1500;
    const auto& [battle, buff, args, desc] = context;
    BattleHero& caster = *buff.caster;
    const int32_t count = std::min(group.num, desc.param2);
    const auto places = SpellEffectSummon::GetPosListByDesc(caster, &posGroup, kClearance, count);

    for (int32_t i = 0; i < std::min(count, Count(group.monsterId)); ++i) {
      const int32_t monsterId = group.monsterId[i];
      // An empty slot still uses up its index. With ids 101, 0 and 103, the last monster stands at
      // the third place, not the second.
      if (monsterId <= 0) continue;
      const auto monster = MonsterBaseDescMgr::Instance().GetConfig(monsterId);
      if (!monster) {
        BattleLogExtension::Error(battle, "BuffEffectPosGroupLoopSummon.DoEffectInner invalid monster descId {0}",
                                  monsterId);
        continue;
      }
      // There may be fewer places than monsters; those without one are not summoned. The check
      // follows the row lookup, so a bad id is logged even then.
      if (i >= Count(places)) continue;

      const SummomPosObj& place = places[i];
      const int32_t facing = SummonSteps::FacingAt(place, caster);
      SpellEffectSummon::CreateMonster(battle, caster, caster.initSide, *monster, /*featureId=*/desc.param3,
                                       /*propId=*/desc.param4, place.x, place.z, facing);
    }
  }
};
BRASK_EFFECT(BuffEffectPosGroupLoopSummon);

// Hides the buff's caster inside the owner, and brings it out with a flash. Each run counts the states once more,
// and the end takes them off only once.
class BuffEffectParasitism : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    BattleHero& parasite = *context.buff.caster;
    // Kept on the battle because RemoveEffectInner is handed no cast param, while the flash at the
    // end needs one.
    context.battle.parasitismCastParam = Share(castParam);
    HeroStateSvc::AddState(parasite, HeroStateID::HideShow);
    for (const HeroStateID state : kAbsence) HeroStateSvc::AddState(parasite, state);
    BattleHeroExt::AddProp(parasite, CSPropIDType::ForBitMove, 1);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    BattleHero& parasite = *context.buff.caster;
    for (const HeroStateID state : kAbsence) HeroStateSvc::SubState(parasite, state);
    BattleHeroExt::AddProp(parasite, CSPropIDType::ForBitMove, -1);
    FlashOut(context, parasite);
    HeroStateSvc::SubState(parasite, HeroStateID::HideShow);  // Last, so that the move is not seen.
  }

 private:
  // Shared by both methods so that the states added are also the ones taken off. HideShow stays
  // out of the list because it has to outlast the flash.
  static constexpr HeroStateID kAbsence[] = {HeroStateID::ImmuneDamage, HeroStateID::AllNotSelect,
                                             HeroStateID::SystemNoAction};

  // Runs under the battle's latest activation, which may be that of another buff.
  static void FlashOut(const BuffEffectContext& context, BattleHero& parasite) {
    const auto& [battle, buff, args, desc] = context;
    const auto cast = battle.parasitismCastParam;
    // RemoveEffectInner goes on after this return, so without a cast there is no flash, but
    // HideShow is still taken off.
    if (!cast) {
      BattleLogExtension::Error(
          battle, "BuffEffectParasitism.RemoveEffectInner:【ERROR】 -> SpellCastParam is null, buffId:{0}",
          buff.DescId);
      return;
    }
    // Passes on the first four columns only; the rest keep their defaults, whatever the buff's row
    // holds.
    const NewSpellEffectDesc flash{
        .param1 = desc.param1, .param2 = desc.param2, .param3 = desc.param3, .param4 = desc.param4};
    EffectMgr::GetEffect(ToInt(EffectType::Flash))->DoEffect({battle, parasite, *cast, 1, flash}, *buff.owner);
  }
};
BRASK_EFFECT(BuffEffectParasitism);

}  // namespace Brask
