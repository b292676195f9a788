/*
 * Decides whether a condition from the spell tables holds, by mapping its type and up to three
 * parameters to one test. The public entry points all lead to `CheckConditionInner`, either
 * directly or once per used slot of a configured set. Target and cast may be null, and the cases
 * that need them check for that before use. Some counting conditions also write their number into
 * the cast for the effect that follows, so the order in which a set is tested matters. An
 * unsupported type is logged and fails.
 */
#include "battle/spell/condition/spell_condition.h"

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/state/bullet.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/hero_body_manager.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_runes.h"
#include "battle/spell/condition/battle_conditions.h"
#include "battle/spell/condition/buff_conditions.h"
#include "battle/spell/condition/cast_conditions.h"
#include "battle/spell/condition/comparison.h"
#include "battle/spell/condition/condition_type.h"
#include "battle/spell/condition/hero_conditions.h"
#include "battle/spell/condition/position_conditions.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_target_condition.h"

namespace Brask::SpellConditionSvc {
namespace {

using BattleHeroExt::GetHpRate;
using BattleHeroExt::GetProp;
using SpellBuffSvc::CheckHaveBuffType2;
using SpellBuffSvc::CheckHaveGroupBuff;
using SpellBuffSvc::GetBuffLayer;

// The values are those of `overlayRelationship` in the configuration, so they must not be
// renumbered. A set with any other value fails.
enum class Overlay { AllOf = 0, AnyOf = 1 };

// Whether the fact is as the parameter wants it: above 0 true, 0 false. No fact suits a negative number.
constexpr bool CheckPresence(int32_t wanted, bool fact) { return fact ? wanted > 0 : wanted == 0; }

// Leaves the count for the effect that follows, whether or not the condition passes.
int32_t Recorded(Ptr<SpellCastParam> cast, int32_t count) {
  // Caster-only checks come without a cast; the count is then just returned.
  if (cast) cast->SetConditionParam(count);
  return count;
}

}  // namespace

// With neither target nor cast, `TargetHpRate` for instance fails for want of a target, while
// `TargetNotCastTarget` passes for want of a cast.
bool CheckCasterCondition(BattleObj& battle, BattleHero& caster, int32_t condType, int32_t param1, int32_t param2,
                          int32_t param3) {
  return CheckConditionInner(battle, caster, nullptr, condType, param1, param2, nullptr, param3);
}

bool CheckCasterTargetCondition(BattleObj& battle, BattleHero& caster, Ptr<BattleHero> target, int32_t condType,
                                int32_t param1, int32_t param2, Ptr<SpellCastParam> castParam, int32_t param3) {
  return CheckConditionInner(battle, caster, target, condType, param1, param2, castParam, param3);
}

bool CheckCasterMultiCondition(BattleObj& battle, BattleHero& caster, int32_t multiCondId) {
  return CheckCasterTargetMultiCondition(battle, caster, nullptr, multiCondId, nullptr);
}

// Tests the slots from last to first and stops at the first that settles the result. Slots before
// that one are not evaluated, so they record no count in the cast; where several record one, the
// lowest slot tested writes last and its count stays.
bool CheckCasterTargetMultiCondition(BattleObj& battle, BattleHero& caster, Ptr<BattleHero> target, int32_t multiCondId,
                                     Ptr<SpellCastParam> castParam) {
  const auto set = SpellEffectTargetConditionMgr::Instance().GetConfig(multiCondId);
  if (!set) return false;
  const Overlay overlay{set->overlayRelationship};
  // Keeps a set without a single used slot from passing as an `AllOf` in which nothing failed.
  bool anyTested = false;
  for (int32_t i = Count(set->targetCond) - 1; i >= 0; --i) {
    const auto& slot = set->targetCond[i];
    if (slot.Cond <= 0) continue;
    anyTested = true;
    const bool holds =
        CheckConditionInner(battle, caster, target, slot.Cond, slot.Param1, slot.Param2, castParam, slot.Param3);
    // A slot that holds settles `AnyOf` as true, and one that fails settles `AllOf` as false. With
    // `AllOf`, if slot 2 holds and slot 1 fails, the set fails and slot 0 is not tested.
    if (overlay == (holds ? Overlay::AnyOf : Overlay::AllOf)) return holds;
  }
  // Reached when no slot settled the result: under `AllOf` all tested slots held, under `AnyOf`
  // none did.
  return anyTested && overlay == Overlay::AllOf;
}

// The tables give the parameters their meaning, and it differs between conditions that look like twins.
bool CheckConditionInner(BattleObj& battle, BattleHero& caster, Ptr<BattleHero> target, int32_t condType, int32_t p1,
                         int32_t p2, Ptr<SpellCastParam> cast, int32_t p3) {
  // Without a cast these three are null, and the cases that depend on them test for it.
  const Ptr<ISpellObj> spellObj = cast ? cast->spellObj.get() : nullptr;
  const Ptr<BattleBuff> buff = cast ? cast->Buff() : nullptr;
  const Ptr<EffectTrigger> trigger = cast ? cast->effectTrigger.get() : nullptr;
  // Converted up front for all types, but meaningful only where the first parameter names a
  // property. `CasterTargetPropCmp` converts the second instead, because its first is the
  // relation.
  const CSPropIDType prop{p1};
  const auto isSpell = [&](int32_t descId) { return spellObj && spellObj->DescId == descId; };

  // Some conditions let a parameter choose between the two creatures.
  Ptr<BattleHero> hero;
  // Sets `hero` and reports whether there is one, so it must stay to the left of the `&&` that
  // guards `*hero`. Only choosing the target can fail. Which parameter chooses, and which value
  // means the target, varies from case to case.
  const auto chooseTarget = [&](bool chosen) { return static_cast<bool>(hero = chosen ? target : &caster); };

  using Type = SpellConditionType;
  switch (Type{condType}) {
    case Type::None: return true;

    // Identity and kind.
    case Type::TargetObjId: return target && CheckEqual(p1, target->objId, p2);
    // In the `CheckEqual` cases the first parameter says how to compare and the second is the
    // value to compare with. A missing target fails even when inequality is asked for.
    case Type::TargetDescId: return target && CheckEqual(p1, target->DescId, p2);
    case Type::CasterDescId: return CheckEqual(p1, caster.DescId, p2);
    case Type::TargetProf: return target && CheckEqual(p1, target->profProp, p2);
    case Type::TargetRangeType: return target && CheckEqual(p1, target->rangeType, p2);
    case Type::TargetHeroSide: return target && CheckEqual(p1, target->fightSide, p2);
    case Type::CasterSide: return CheckEqual(p1, caster.fightSide, p2);
    case Type::TargetHeroType: return target && CheckHeroType(*target, p1, p2);
    case Type::CasterHeroType: return CheckHeroType(caster, p1, p2);
    // 1 or more asks for this type, 0 or less for any other one.
    case Type::TargetProfType: return target && (target->profType == ProfType{p2}) == (p1 >= 1);
    case Type::CasterProfType: return (caster.profType == ProfType{p2}) == (p1 >= 1);
    case Type::TargetRace: return target && CheckRace(*target, p1, p2, p3 == 1);
    case Type::CasterRace: return CheckRace(caster, p1, p2, p3 == 1);
    // Reads the race directly instead of going through `CheckRace`, so neither time travellers nor
    // sub-races get special treatment. A race below 1 fails even when inequality is asked for.
    case Type::CasterOriginalRace: return p2 >= 1 && CheckEqual(p1, caster.race, p2);
    case Type::AllFriendRace: return CheckAllFriendRace(caster, p1, p2, p3 == 1);
    case Type::TargetIsBoss: return target && CheckFlag(p1, target->isBoss);
    case Type::CasterIsBoss: return CheckFlag(p1, caster.isBoss);
    case Type::TargetNotCaster: return target && target != &caster;
    // Passes without a cast, even if there is no target either. With a cast that has no selected
    // target, any target passes.
    case Type::TargetNotCastTarget: return !cast || (target && target != cast->selectTarget);
    // Here 1 chooses the caster and any other value the target, the reverse of `HeroIsLeaving`
    // below.
    case Type::IsBigBodySummon: return chooseTarget(p1 != 1) && HeroBodyManager::IsBigBodySummon(*hero) == (p2 == 1);
    case Type::CheckIsFriend: return target && BattleHeroSvc::CheckIsFriend(caster, *target) == (p1 == 0);
    case Type::TargetIsCreatorEnemy:
      // Above 0 the target must not be a friend of the caster's creator; otherwise it must be one.
      // Without a creator both modes fail.
      return target && caster.creator && BattleHeroSvc::CheckIsFriend(*target, *caster.creator) != (p1 > 0);
    // A second parameter of 1 asks for a type other than the first parameter; any other value asks
    // for that very type.
    case Type::ColabType: return target && (target->colabType != p1) == (p2 == 1);
    case Type::HeroIsLeaving: return chooseTarget(p1 == 1) && hero->isLeave == (p2 != 0);
    // 0 asks for an aid hero and other values for anything else, whereas in `HeroIsLeaving` 0 asks
    // for the negative.
    case Type::HeroIsAidHero: return chooseTarget(p1 == 1) && (hero->heroType == HeroType::AidHero) == (p2 == 0);
    case Type::CasterIsLive: return !caster.isDead;
    case Type::HeroCreatorIsRealDead: return target && CheckCreatorAliveOrReviving(*target);
    case Type::TargetNotSummonFromPVE:
      // A nonzero parameter asks for a summon outside PvP. With 0, everything else passes: any
      // non-summon, and a summon in PvP.
      return target && (target->heroType == HeroType::Summon && !battle.isPVP()) == (p1 != 0);
    case Type::SpecifiedDescIdGroup: return target && CheckInMonsterGroup(*target, p1, p2);
    case Type::NoGroupIdAnyFriend: return chooseTarget(p1 == 1) && CheckNoGroupIdAnyFriend(*hero, p2);

    // Properties, hit points and energy.
    case Type::CasterTargetPropCmp: return target && CheckPropCompare(caster, *target, p1, CSPropIDType{p2});
    case Type::TargetHpRate: return target && CheckTargetHpRate(*target, p1, p2);
    case Type::CasterHpRate: return CheckTargetHpRate(caster, p1, p2);
    case Type::CasterTargetHpRateCmp: return target && CheckHpCompare(caster, *target, p1, p2 == 1);
    // This and the next comparison are strict: with a limit of 100, a value of exactly 100 passes
    // neither.
    case Type::TargetPropMore: return target && GetProp(*target, prop) > p2;
    case Type::TargetPropLess: return target && GetProp(*target, prop) < p2;
    case Type::CasterPropMore: return GetProp(caster, prop) > p2;
    case Type::CasterPropLess: return GetProp(caster, prop) < p2;
    case Type::CreatorPropMore: return caster.creator && GetProp(*caster.creator, prop) > p2;
    // The owner is used without a test, so a buff that reaches this point must have one.
    case Type::BuffOwnerPropMore: return buff && GetProp(*buff->owner, prop) > p2;
    case Type::BuffOwnerPropLess: return buff && GetProp(*buff->owner, prop) < p2;
    case Type::CasterAtkRate: return CompareValue(p1, GetProp(caster, CSPropIDType::AtkSpeedRate), p2);
    case Type::CasterEnergy: return CompareValue(p1, GetProp(caster, CSPropIDType::Energy), p2);
    case Type::TargetEnergy: return target && CompareValue(p1, GetProp(*target, CSPropIDType::Energy), p2);
    case Type::TargetEnergyOrHpHasMax: return target && CheckEnergyOrHpIsFull(*target);
    case Type::OwmerLostHpRateDuration: return buff && CheckOwnerLostHpRate(*buff, p1, p2);
    case Type::CasterPropValuesTeamMax: return CheckPropIsTeamMax(caster, prop);
    case Type::TargetHasDefend: return target && static_cast<bool>(target->GetDefend()) == (p1 == 1);
    case Type::TargetFriendAllHasDefend: return target && CheckAllFriendsDefended(*target);

    // Buffs.
    case Type::TargetDebuffNum: return target && CompareValue(p1, SpellBuffSvc::GetDeBuffNum(*target), p2);
    case Type::CasterBuffId: return HasBuff(caster, p2) == (p1 != 0);
    case Type::TargetBuffId: return target && HasBuff(*target, p2) == (p1 != 0);
    // Two types share one test on the owner of the buff behind the cast. Without such a buff it
    // fails, even when the parameter asks for the absence of the other buff.
    case Type::OwnerBuffId:
    case Type::BuffOwnerHasOtherBuffId: return buff && HasBuff(*buff->owner, p2) == (p1 != 0);
    // The target must hold the buff without being the owner of the one behind the cast.
    case Type::OtherBuffOwners: return target && buff && HasBuff(*target, p1) && buff->owner != target;
    // The target is required even when the caster's buff alone would be enough.
    case Type::CasterBuff1OrTargetBuff2: return target && (HasBuff(caster, p1) || HasBuff(*target, p2));
    case Type::CasterBuff1AndTargetBuff2: return target && HasBuff(caster, p1) && HasBuff(*target, p2);
    case Type::CasterBuff1AndNotBuff2: return HasBuff(caster, p1) && !HasBuff(caster, p2);
    case Type::CasterBuff1AndTargetNoBuff2: return target && HasBuff(caster, p1) && !HasBuff(*target, p2);
    case Type::CasterBuffType2: return CheckHaveBuffType2(caster.buffList, BuffType2{p2}) == (p1 != 0);
    case Type::TargetBuffType2: return target && CheckHaveBuffType2(target->buffList, BuffType2{p2}) == (p1 != 0);
    case Type::CasterBuffType: return CheckBuffType(caster, p1, BuffType{p2});
    case Type::TargetBuffType: return target && CheckBuffType(*target, p1, BuffType{p2});
    case Type::TargetHasShieldBuff:
      // A first parameter of -1 fails here, whereas `TargetBuffId` treats it like 1.
      return target && CheckPresence(p1, SpellBuffSvc::CheckHaveBuffType(*target, BuffType::Shield));
    case Type::TargetBuffLayerGE: return target && GetBuffLayer(*target, p1) >= p2;
    // The exact opposite of `TargetBuffLayerGE` as long as there is a target; without one both
    // fail.
    case Type::TargetBuffLayerGeSmall: return target && GetBuffLayer(*target, p1) < p2;
    case Type::TargetBuffLayerNum: return target && GetBuffLayer(*target, p1) == p2;
    case Type::CasterBuffLayerGE: return GetBuffLayer(caster, p1) >= p2;
    // Includes equality: 3 layers against 3 pass both this and `CasterBuffLayerGE`.
    case Type::CasterBuffLayerLE: return GetBuffLayer(caster, p1) <= p2;
    case Type::CasterBuffLayerEq: return GetBuffLayer(caster, p1) == p2;
    case Type::CasterBuffLayerNotEq: return GetBuffLayer(caster, p1) != p2;
    // Records the count for the effect, which `BuffIdEnemyNumMore` does not. Both include
    // equality, so 3 enemies against 3 pass either.
    case Type::BuffIdEnemyNumLess: return Recorded(cast, CountEnemiesWithBuff(caster, p1)) <= p2;
    case Type::BuffIdEnemyNumMore: return CountEnemiesWithBuff(caster, p1) >= p2;
    case Type::CasterEnemyNotBuffGroup: return CheckNoEnemyHasGroupBuff(caster, p1, p2);
    case Type::CasterFriendNotBuffGroup: return CheckNoFriendHasGroupBuff(caster, p1, p2);
    // 1 chooses the caster here but the target in `HaveGroupAllBuff`, so the parameters cannot be
    // carried over from one to the other.
    case Type::HaveBuffGroupAnyone: return chooseTarget(p1 != 1) && CheckHaveGroupBuff(*hero, p2);
    case Type::TatgetNoBuffGroupAnyone: return target && !CheckHaveGroupBuff(*target, p1);
    case Type::CasterNoBuffGroupAnyone: return !CheckHaveGroupBuff(caster, p1);
    case Type::HaveGroupAllBuff: return chooseTarget(p1 == 1) && CheckHaveGroupAllBuff(*hero, p2);

    // Signs.
    case Type::TargetHasSign: return target && cast && CheckHeroSign(*target, *cast, p1, p2, /*wanted=*/true);
    // Asking for no sign still needs both target and cast, so this is not the plain negation of
    // `TargetHasSign`.
    case Type::TargetNoSign: return target && cast && CheckHeroSign(*target, *cast, p1, p2, /*wanted=*/false);
    case Type::CasterHasTargetSign:
      // This case and the next two differ in whose sign is looked for on the creature: here that
      // of the creator found through the cast, then that of the trigger's target, then the
      // caster's own.
      return cast &&
             CheckSignAtLeast(caster, BattleSignSvc::GetSignCreatorId(battle, *cast, SignCreateType::Target), p1, p2);
    case Type::CasterHasEventTargetSign: return trigger && CheckSignAtLeast(caster, trigger->TriggerTargetId(), p1, p2);
    case Type::TargetHasCasterSign: return target && CheckSignAtLeast(*target, caster.objId, p1, p2);
    case Type::TargetHasCasterSignLess: return target && CheckSignBelow(*target, caster.objId, p1, p2);
    // Looks the sign up by its id alone, with no creator given, and ignores the first parameter.
    case Type::CasterHasSign: return BattleSignSvc::GetSignBySignId(caster, p2) != nullptr;
    case Type::CasterNoSign: return BattleSignSvc::GetSignBySignId(caster, p2) == nullptr;

    // States.
    case Type::TargetBeControl: return target && HeroStateSvc::IsInControlState(*target) == (p1 >= 1);
    case Type::TargetInState: return target && CheckPresence(p1, HeroStateSvc::IsInState(*target, HeroStateID{p2}));
    case Type::TargetImmuneControl:
      return target && HeroStateSvc::ImmuneBeControlled(*target, /*checkSuper=*/true) == (p1 == 1);
    case Type::LatelyStun: return chooseTarget(p1 != 0) && CheckLatelyStun(*hero, p2);
    case Type::XXFThrowCondition: return target && CheckCanBeThrown(*target);

    // Spells and the cast.
    case Type::CastSpellId: return cast && CheckEqual(p1, cast->SpellId(), p2);
    case Type::CasterHasBuffAttack:
      return cast && cast->Spell() && HasBuff(caster, p1) && CheckSpellChoice(*cast->Spell(), p2);
    case Type::CasterActiveSpell: return KnowsSpell(caster, p1, p2);
    case Type::CasterNotActiveSpell: return !KnowsSpell(caster, p1, p2);
    case Type::CasterCreatorActiveSpell: return caster.creator && KnowsSpell(*caster.creator, p1, p2);
    case Type::TargetCastingSpell: return target && IsCasting(*target, p1);
    case Type::TaNotReboundCaActiveSpell:
      // The target must differ from the one selected for the cast, so a cast without a selection
      // fails.
      return target && cast && cast->selectTarget && target != cast->selectTarget && KnowsSpell(caster, p1, p2);
    case Type::TaNotReboundCaNotActiveSpell:
      // Only the spell test is negated. A missing target, cast or selection fails here as well, so
      // both cases can fail together.
      return target && cast && cast->selectTarget && target != cast->selectTarget && !KnowsSpell(caster, p1, p2);
    case Type::TargetReboundStartHero: return target && cast && CheckReboundTarget(*cast, *target, p1);
    // Without a bullet both modes fail.
    case Type::BulletFirstTarget: return cast && cast->bullet && cast->bullet->firstHitTarget == (p1 == 1);
    case Type::CastingSpellDmgHeroCount: return CheckCastingSpellDmgHeroCount(caster, p1, p2);
    case Type::BeHurtBySpellSeq: return target && cast && CheckBeHurtBySpellSeq(caster, *target, *cast, p1 == 1);
    case Type::PointSpellAndTargetDead: return isSpell(p1) && target && target->isDead;
    case Type::PointSpellAndCasterHpRateLow: return isSpell(p1) && GetHpRate(caster) <= p2;
    case Type::PointSpellAndCasterSpellHitMore: return isSpell(p1) && GetProp(caster, CSPropIDType::SpellHit) >= p2;
    // Any first parameter other than 1 fails before the spell is looked at.
    case Type::SpellType: return p1 == 1 && BattleSpellSvc::IsDamageSpell(spellObj);
    case Type::SpellTypeForCategoryParam: return spellObj && spellObj->CategoryParam == SpellCategoryParam{p1};
    // 0 asks for a critical hit and any other value for one that is not critical.
    case Type::CastParamSpellIsCri: return cast && cast->DamageIsCritical == (p1 == 0);
    case Type::CastParamSpellIsReal: return cast && cast->DamageIsReal;
    case Type::SpellObjIsManual:
      // A spell object can only have come from the cast, so `cast` needs no test of its own here.
      return spellObj && (BattleSpellSvc::IsManualSpell(spellObj) || BattleSpellSvc::IsManualSpell(cast->SrcSpell()));
    case Type::SpellObjRangeType: return spellObj && CheckSpellObjRangeType(*spellObj, p1);
    case Type::EventCasterNotBuffCaster: return buff && CheckEventCasterNotBuffCaster(*buff, trigger);
    case Type::TargetISAiTarget:
      return target &&
             (p1 == 1 ? buff && buff->owner->aiData._targetInView == target : caster.aiData._targetInView == target);
    case Type::ManualSpellSelectTargetNum: return CompareValue(p1, Count(caster._manualSpellSelectTarget), p2);
    case Type::CasterRuneAbove: return BattleSpellRuneSvc::GetRuneValue(caster, p1) >= p2;
    case Type::CasterRuneLess: return BattleSpellRuneSvc::GetRuneValue(caster, p1) < p2;

    // Areas and distances.
    case Type::NoFriendAround: return chooseTarget(p2 != 1) && CheckNoFriendAround(*hero, p1, p3 > 0);
    case Type::EnemyAroundGE: return CountEnemiesAround(caster, p1) >= p2;
    case Type::EnemyAroundLE: return CountEnemiesAround(caster, p1) <= p2;
    case Type::FriendAroundGE: return CountFriendsAround(caster, p1) >= p2;
    case Type::FriendAroundLE: return CountFriendsAround(caster, p1) <= p2;
    // The second parameter is a limit that still passes: with 2, up to two enemies may be near.
    case Type::BuffOwnerAroundNotHasEnemy: return buff && CountEnemiesAround(*buff->owner, p1) <= p2;
    case Type::BuffOwnerEnemyAroundGE:
      // The parameters shift compared with the case above: relation, radius, then the number to
      // compare with. The count is recorded even when the comparison fails.
      return buff && CompareValue(p1, Recorded(cast, CountEnemiesAround(*buff->owner, p2)), p3);
    case Type::TargetRadiusHasBuffFriend: return target && CheckRadiusHasBuffFriend(*target, p1, p2);
    case Type::TargetAroundHaveEnemy: return target && CheckTargetAroundHaveEnemy(caster, *target, p2) == (p1 == 1);
    case Type::InTargetAtkRange: return target && CheckInTargetAtkRange(caster, *target, p1 == 1);
    case Type::NormalSpellRangeHaveEnemy: return CheckFlag(p1, CheckNormalSpellRangeHaveEnemy(caster));
    case Type::CasterFacingNoAliveEnemy: return CheckCasterFacingNoAliveEnemy(caster, p1, p2);
    case Type::TargetInFrontOfCaster: return target && CheckTargetInFrontOfCaster(caster, *target, p1, p2);
    case Type::TargetInBackOfCaster: return target && CheckTargetInBackOfCaster(caster, *target, p1, p2);
    case Type::CasterWithTargetFacingOffsetAngle:
      // The target goes in untested, since the function itself rejects a null one.
      return CheckCasterWithTargetFacingOffsetAngle(&caster, target, p1, p2);
    case Type::TargetToCasterDist: return target && CheckDistance(&caster, *target, p1, p2);
    // A caster without a creator fails inside `CheckDistance`, whatever the relation.
    case Type::TargetToCasterCreatorDist: return target && CheckDistance(caster.creator, *target, p1, p2);
    case Type::DistTargetToHisAi: return target && CheckDistance(target->aiData._targetInView, *target, p1, p2);

    // Halves and lines.
    case Type::InSide: return chooseTarget(p2 != 0) && CheckInSide(*hero, p1 == 0);
    case Type::EnemyInHeroSideNum:
      // `CountEnemiesInOwnHalf` needs the line-up row, so it is tested first. In the `<=` case
      // below, a battle without one fails instead of passing with a count of 0.
      return chooseTarget(p2 != 0) && battle.lineposDesc && CountEnemiesInOwnHalf(*hero) >= p1;
    case Type::EnemyInHeroSideNumLimit:
      return chooseTarget(p2 != 0) && battle.lineposDesc && CountEnemiesInOwnHalf(*hero) <= p1;
    // Compares only within the target's own half and only for heroes, unlike
    // `CasterPropValuesTeamMax`, which uses a different test.
    case Type::TargetPropValuesTeamMax: return target && CheckPropIsMaxInOwnHalf(*target, prop);
    case Type::IsSameLine: return target && BattleLinePosSvc::IsSameLine(caster, *target) == (p1 == 1);
    case Type::IsPointLine: return CheckPointLine(caster, target, p1, p2, /*wanted=*/true);
    case Type::NotPointLine: return CheckPointLine(caster, target, p1, p2, /*wanted=*/false);
    case Type::SameLineHeroNum: return CompareValue(p1, CountOnSameLine(caster), p2);

    // Counts.
    case Type::OnlyTargetAlive: return CheckLastOfSide(caster);
    case Type::HeroEnemyCount:
      // Counts the enemies of the target, not of the caster, and records the number whatever the
      // comparison gives.
      return target && CompareValue(p1, Recorded(cast, CountEnemiesWithBodyUnits(*target)), p2);
    // The three cases from here take the whole battle and compare strictly, while the next two
    // take the caster's side and include equality. A count of 2 against 2 passes only the middle
    // one of the three, but both of the two.
    case Type::DescIdHeroCountLess: return CountLivingWithId(battle, p1) < p2;
    case Type::DescIdHeroCountEQ: return CountLivingWithId(battle, p1) == p2;
    case Type::DescIdHeroCountMore: return CountLivingWithId(battle, p1) > p2;
    case Type::XTargetNumGreater: return CountOnSideWithId(caster, p1) >= p2;
    case Type::XTargetNumLess: return CountOnSideWithId(caster, p1) <= p2;
    case Type::SummonCount: return CompareValue(p1, BattleHeroExt::GetSelfSummonCount(caster), p2);
    case Type::SummonId: return HasLivingSummon(caster, p2) == (p1 != 0);
    // The target is handed over as it is and may be null.
    case Type::SummonCheck: return CheckSummonCount(caster, target, p1, p2, p3);
    case Type::FriendSameJobNum: return CheckFriendSameJobNum(caster, p1, p2, p3);
    case Type::LineProfTypeHeroNumGE: return CheckLineProfTypeHeroNumGE(caster, p1, p2);

    // Chance and the battle.
    case Type::OddsDoubleByHpRate: return target && CheckOddsDoubleByHpRate(battle, *target, p1, p2);
    case Type::TriggerEgg: return CheckTriggerEgg(battle, p1, p2);
    // A first parameter of 0 or less means no restriction, so it passes both this condition and
    // its opposite below.
    case Type::InSpecifiedMainland: return p1 <= 0 || IsStageOfKind(battle, p1, p2);
    case Type::NotInSpecifiedMainland: return p1 <= 0 || !IsStageOfKind(battle, p1, p2);
    case Type::IsPVPMainLand: return CheckFlag(p1, !IsArenaRecord(battle));
    case Type::IsSpecificPlayMode: return IsSpecificPlayMode(battle, p1) == (p2 == 1);
    case Type::BattleTime: return CheckBattleTime(battle, p1, p2);
    case Type::IsHonorInfoA: return CheckFlag(p2, HasHonorWall(battle.honorInfoA, p1));
    // Both modes test that the wall is missing; recorded battles depend on it.
    case Type::IsHonorInfoB: return (p2 == 0 || p2 == 1) && !HasHonorWall(battle.honorInfoB, p1);

    default:
      // Failing here does not end a set: under `AnyOf` another slot can still make it pass, while
      // under `AllOf` the whole set fails.
      BattleLogExtension::Error(battle, "SpellConditionSvc.CheckCondition Not Support Cond {0}", Type{condType});
      return false;
  }
}

}  // namespace Brask::SpellConditionSvc
