/*
 * Maps the number of an effect type to the one shared object that carries out that effect. A
 * constant table pairs types with accessor functions, and the first lookup turns it into an array
 * indexed by type, so later lookups cost a range check and one read. The classes are named here
 * but not defined, which keeps this source independent of the files that implement them. Callers
 * get a pointer to a constant object and must be ready for null. After the array is built nothing
 * here changes, so battles can share it.
 */
#include "battle/spell/effect/effect_mgr.h"

#include <array>

#include "battle/spell/state/effect_type.h"
#include "core/base/arith.h"

namespace Brask {

// One row of the catalogue: a type number and the way to reach its object. To add an effect, give
// it an EffectType value below Max, define its class directly in namespace Brask, follow the class
// with BRASK_EFFECT in the same source file, and add a row here. The class name in the row must
// match the definition letter for letter, even where the spelling is odd. A misspelt name silently
// declares a new, empty-handed class, and the build then fails because nobody instantiated
// EffectInstance for it.
struct EffectEntry {
  // Becomes an array index in GetEffect, so it must lie from 0 up to but not including Max. The
  // enumerator and the class in a row do not have to share a name: AddBuffLevelByPoint leads to
  // SpellEffectAddBuffLevelBySpell, and StealTargetProp to BuffEffectStealPropNew, while StealProp
  // leads to BuffEffectStealProp. Look up the row to find the class behind a type instead of
  // searching for the enumerator's name.
  EffectType type;
  // Holds a function and not the object's address, because the effect classes are incomplete in
  // this file. Turning a pointer to a derived class into an IEffect pointer needs the definition
  // of that class, so the conversion happens inside EffectInstance, in the source file that has
  // it. The address of a function is a constant, which lets the whole table be constexpr and be
  // ready before any code runs.
  const IEffect& (*instance)();
};

// The catalogue. `class X` declares each effect in passing, which is why this is not in an unnamed namespace.
// clang-format off
static constexpr EffectEntry kEffects[] = {
    {EffectType::None, EffectInstance<class SpellEffectNone>},

    // Damage.
    {EffectType::Damage, EffectInstance<class SpellEffectDamage>},
    {EffectType::AbsDamage, EffectInstance<class SpellEffectAbsDamage>},
    {EffectType::AddExtraDmgByDef, EffectInstance<class SpellEffectAddExtraDmgByDef>},
    {EffectType::CreatorDmg, EffectInstance<class SpellEffectCreatorDmg>},
    {EffectType::DmgAddByDistance, EffectInstance<class SpellEffectDmgAddByDistance>},
    {EffectType::DmgAddByRuneNum, EffectInstance<class SpellEffectDmgAddByRuneNum>},
    {EffectType::DmgRateAddByBuffLayer, EffectInstance<class SpellEffectDmgRateAddByBuffLayer>},
    {EffectType::DmgRateAddByHitIdx, EffectInstance<class SpellEffectDmgRateAddByHitIdx>},
    {EffectType::DmgByBuffType2Layer, EffectInstance<class SpellEffectDmgByBuffType2Layer>},
    {EffectType::RandomDamage, EffectInstance<class SpellEffectRandomDamage>},
    {EffectType::DynamicRateDmg, EffectInstance<class SpellEffectDynamicRateDmg>},
    {EffectType::AddNextSpellDmg, EffectInstance<class SpellEffectAddNextSpellDmg>},
    {EffectType::AddNextSpellDynamicDmg, EffectInstance<class SpellEffectAddNextSpellDynamicDmg>},

    // Heals, hit points and shields.
    {EffectType::Heal, EffectInstance<class SpellEffectHeal>},
    {EffectType::AddShieldValue, EffectInstance<class SpellEffectAddShieldValue>},

    // Compound effects of single heroes.

    // Bullets, chains and flights.

    // Jumps, charges, forced moves and flashes.

    // Adding, removing and converting buffs.
    {EffectType::AddBuff, EffectInstance<class SpellEffectAddBuff>},
    {EffectType::AddBuffByCond, EffectInstance<class SpellEffectAddBuffByCond>},
    {EffectType::AddBuffByGroup, EffectInstance<class SpellEffectAddBuffByGroup>},
    {EffectType::AddBuffByTargetNum, EffectInstance<class SpellEffectAddBuffByTargetNum>},
    {EffectType::AddBuffByALayer, EffectInstance<class SpellEffectAddBuffByALayer>},
    {EffectType::RandomAddBuffManyLayer, EffectInstance<class SpellEffectRandomAddBuffManyLayer>},
    {EffectType::AiMaProAddBuff, EffectInstance<class SpellEffectAiMaProAddBuff>},
    {EffectType::AddBuffLevelByPoint, EffectInstance<class SpellEffectAddBuffLevelBySpell>},
    {EffectType::AddBuffToSelfByPoint, EffectInstance<class SpellEffectAddBuffToSelfBySpell>},
    {EffectType::DDYZ, EffectInstance<class SpellEffectDDYZAddBuff>},
    {EffectType::RemoveBuff, EffectInstance<class SpellEffectRemoveBuff>},
    {EffectType::DispelBuff, EffectInstance<class SpellEffectDispelBuff>},
    {EffectType::RemoveAddToOtherBuff, EffectInstance<class SpellEffectRemoveAddToOtherBuff>},
    {EffectType::RemoveBuff1ByBuff2Layer, EffectInstance<class SpellEffectRemoveBuff1ByBuff2Layer>},
    {EffectType::ConditionRemoveBuff, EffectInstance<class SpellEffectConditionRemoveBuff>},
    {EffectType::AddBuffDynamicLayer, EffectInstance<class SpellEffectAddBuffDynamicLayer>},
    {EffectType::AddBuffByZhenQiRate, EffectInstance<class SpellEffectAddBuffByZhenQiRate>},
    {EffectType::JNCalShowBuff, EffectInstance<class SpellEffectJNCalShowBuff>},
    {EffectType::AddBuffRemainTime, EffectInstance<class SpellEffectAddBuffRemainTime>},
    {EffectType::AddBuffTimeByCond, EffectInstance<class SpellEffectAddBuffTimeByCond>},
    {EffectType::AddBuffTimeByDist, EffectInstance<class SpellEffectAddBuffTimeByDist>},
    {EffectType::FlushBuffTime, EffectInstance<class SpellEffectFlushBuffTime>},
    {EffectType::ConvBuff, EffectInstance<class SpellEffectConvBuff>},
    {EffectType::BuffTrans, EffectInstance<class SpellEffectBuffTrans>},
    {EffectType::MRYMBuffTrans, EffectInstance<class SpellEffectMRYMBuffTrans>},
    {EffectType::CNZDListenBuff, EffectInstance<class SpellEffectCNZDListenBuff>},
    {EffectType::TJSGin, EffectInstance<class SpellEffectTJSGin>},
    {EffectType::TJSGout, EffectInstance<class SpellEffectTJSGout>},
    {EffectType::GravityScherm, EffectInstance<class SpellEffectGravityScherm>},
    {EffectType::CetaceanKingCreateBullet, EffectInstance<class SpellEffectCetaceanKingWaterPipe>},
    {EffectType::YTSWSuckEnergy, EffectInstance<class SpellEffectYTSWSuckEnergy>},

    // Summons.
    {EffectType::Summon, EffectInstance<class SpellEffectSummon>},
    {EffectType::SummonEnemy, EffectInstance<class SpellEffectSummonEnemy>},
    {EffectType::SummonOffset, EffectInstance<class SpellEffectSummonOffset>},
    {EffectType::SummonPubEnemy, EffectInstance<class SpellEffectSummonPubEnemy>},
    {EffectType::SummonToTarget, EffectInstance<class SpellEffectSummonToTarget>},
    {EffectType::SummonZpzMine, EffectInstance<class SpellEffectSummonZpzMine>},
    {EffectType::SummonPhantom, EffectInstance<class SpellEffectSummonPhantom>},
    {EffectType::SummonHero, EffectInstance<class SpellEffectSummonHero>},
    {EffectType::ChangeSurvieTime, EffectInstance<class SpellEffectChangeSurvieTime>},
    {EffectType::InheritPropSummon, EffectInstance<class SpellEffectInheritPropSummon>},
    {EffectType::FlushInheritProp, EffectInstance<class SpellEffectFlushInheritProp>},
    {EffectType::DNESummon, EffectInstance<class SpellEffetcDNESummon>},
    {EffectType::SummonSymbiont, EffectInstance<class SpellEffectSummonSymbiont>},
    {EffectType::TransformEnemyToSummon, EffectInstance<class SpellEffectTransformEnemyToSummon>},
    {EffectType::JTZSSplit, EffectInstance<class SpellEffectJTZSSplit>},
    {EffectType::JTZSSummmon, EffectInstance<class SpellEffectJTZSSummmon>},
    {EffectType::JTZSMix, EffectInstance<class SpellEffectJTZSMix>},

    // Magic fields and plumes.
    {EffectType::MagicField, EffectInstance<class SpellEffectMagicField>},
    {EffectType::NoMoveMagicField, EffectInstance<class SpellEffectNoMoveMagicField>},
    {EffectType::MagicFieldDDYZ, EffectInstance<class SpellEffectMagicFieldDDYZ>},
    {EffectType::FieldLastManualPos, EffectInstance<class SpellEffectFieldLastManualPos>},
    {EffectType::CreateMagicAnyWhereFromTargetPos, EffectInstance<class SpellEffectCreateMagicAnyWhereFromTargetPos>},
    {EffectType::MagicFieldJGFD, EffectInstance<class SpellEffectMagicFieldJGFD>},
    {EffectType::MoveMagicField, EffectInstance<class SpellEffectMoveMagicField>},
    {EffectType::RandomRadianMagicField, EffectInstance<class SpellEffectRandomRadianMagicField>},
    {EffectType::XYSectorSendPlume, EffectInstance<class SpellEffectXYSectorSendPlume>},
    {EffectType::XYTakeBackPlume, EffectInstance<class SpellEffectXYTakeBackPlume>},
    {EffectType::XYPlumeFrameLogic, EffectInstance<class SpellEffectXYPlumeFrameLogic>},

    // Spells and cooldowns.
    {EffectType::ReplaceManualSpell, EffectInstance<class SpellEffectReplaceManualSpell>},
    {EffectType::SetSpellCd, EffectInstance<class SpellEffectSetSpellCD>},
    {EffectType::CleanSpellCd, EffectInstance<class SpellEffectCleanSpellCd>},
    {EffectType::SpellEnterCd, EffectInstance<class SpellEffectSpellEnterCd>},
    {EffectType::RandomNormalSpellCD, EffectInstance<class SpellEffectRandomNormalSpellCD>},
    {EffectType::ChangeSpellHitTime, EffectInstance<class SpellEffectChangeSpellHitTimes>},
    {EffectType::ForceCastSpell, EffectInstance<class SpellEffectForceCastSpell>},
    {EffectType::CastSpellByCond, EffectInstance<class SpellEffectCastSpellByCond>},
    {EffectType::ConditionInterruptSpell, EffectInstance<class SpellEffectConditionInterruptSpell>},
    {EffectType::RandomThunder, EffectInstance<class SpellEffectRandomThunder>},
    {EffectType::ColourMudRule, EffectInstance<class SpellEffectColourMudRule>},

    // The state of the battle and of its sides.
    {EffectType::LeaveBattle, EffectInstance<class SpellEffectLeaveBattle>},
    {EffectType::DuelSpace, EffectInstance<class SpellEffectDuelSpace>},
    {EffectType::ForceChangeHeroSide, EffectInstance<class SpellEffectChangeHeroSide>},
    {EffectType::SetDeadArea, EffectInstance<class SpellEffectSetDeadArea>},
    {EffectType::AddSideFunction, EffectInstance<class SpellEffectAddSideFunction>},
    {EffectType::AddSideFunctionRecordValue, EffectInstance<class SpellEffectAddSideFunctionRecordValue>},
    {EffectType::WinBattle, EffectInstance<class SpellEffectWinBattle>},
    {EffectType::SceneStageChange, EffectInstance<class SpellEffectSceneStageChange>},
    {EffectType::SetPaintedEggSuccess, EffectInstance<class SpellEffectSetPaintedEggSuccess>},
    {EffectType::BattleTipNotify, EffectInstance<class SpellEffectBattleTipNotify>},
    {EffectType::RmHurtTimeForTarget, EffectInstance<class SpellEffectRemoveHurtTimeForTarget>},
    {EffectType::RemoveState, EffectInstance<class SpellEffectRemoveState>},
    {EffectType::UpdateProp, EffectInstance<class SpellEffectUpdateProp>},
    {EffectType::AddPropOutsideBattle, EffectInstance<class SpellEffectAddPropOutsideBattle>},
    {EffectType::LHJS, EffectInstance<class SpellEffectLHJS>},

    // Signs, runes, energy and rage.
    {EffectType::AddSign, EffectInstance<class SpellEffectAddSign>},
    {EffectType::ClearSign, EffectInstance<class SpellEffectClearSign>},
    {EffectType::AddGlobalSign, EffectInstance<class SpellEffectAddGlobalSign>},
    {EffectType::AddRune, EffectInstance<class SpellEffectAddRune>},
    {EffectType::AddRuneByLineRaceNum, EffectInstance<class SpellEffectAddRuneByLineRaceNum>},
    {EffectType::CleanRune, EffectInstance<class SpellEffectCleanRune>},
    {EffectType::ChangeEnergy, EffectInstance<class SpellEffectChangeEnergy>},
    {EffectType::ChangeEnergyByProp, EffectInstance<class SpellEffectChangeEnergyByProp>},
    {EffectType::StealTargetEnergy, EffectInstance<class SpellEffectStealEnergy>},
    {EffectType::BtzbFullEnergy, EffectInstance<class SpellEffectBtzbFullEnergy>},
    {EffectType::AddCommanderEnergy, EffectInstance<class SpellEffectAddCommanderEnergy>},
    {EffectType::AddZhenQi, EffectInstance<class SpellEffectAddZhenQi>},
    {EffectType::SetRageMax, EffectInstance<class SpellEffectSetRageMax>},

    // Buffs: maximum hit points and property transfers.
    {EffectType::AddHpMax, EffectInstance<class BuffEffectAddHpMax>},
    {EffectType::LoseHpMaxByRate, EffectInstance<class BuffEffectLoseHpMaxByRate>},
    {EffectType::SetLostHpLimit, EffectInstance<class BuffEffectSetLostHpLimit>},
    {EffectType::ConditionLoseHpMax, EffectInstance<class BuffEffectConditionLoseHpMax>},
    {EffectType::StealProp, EffectInstance<class BuffEffectStealProp>},
    {EffectType::StealTargetProp, EffectInstance<class BuffEffectStealPropNew>},
    {EffectType::SuckProp, EffectInstance<class BuffEffectSuckProp>},
    {EffectType::SuckPropForever, EffectInstance<class BuffEffectSuckPropForever>},
    {EffectType::SummonLerpPropFromCreator, EffectInstance<class BuffEffectSummonLerpPropFromCreator>},
    {EffectType::RelativeProp, EffectInstance<class BuffEffectRelativeProp>},
    {EffectType::BuffOwnerCannotOwnProp, EffectInstance<class BuffEffectBuffOwnerCannotOwnProp>},
    {EffectType::BuffOwnerExtendsCasterProp, EffectInstance<class BuffEffectBuffOwnerExtendsCasterProp>},
    {EffectType::ConvProp, EffectInstance<class BuffEffectConvProp>},
    {EffectType::CopyBuffOwnerPropNow, EffectInstance<class BuffEffectCopyBuffOwnerPropNow>},

    // Buffs: properties.
    {EffectType::AddProp, EffectInstance<class BuffEffectAddProp>},
    {EffectType::AddPropByCond, EffectInstance<class BuffEffectAddPropByCond>},
    {EffectType::AddPropRandom, EffectInstance<class BuffEffectAddPropRandom>},
    {EffectType::AddPropDynamic, EffectInstance<class BuffEffectAddPropDynamic>},
    {EffectType::AddPropByOtherPropWithAddProp, EffectInstance<class BuffEffectAddPropByOtherPropWithAddProp>},
    {EffectType::ConditionModifyProp, EffectInstance<class BuffEffectConditionModifyProp>},
    {EffectType::OnceAddPropBySide, EffectInstance<class BuffEffectOnceAddPropBySide>},
    {EffectType::DynamicBuffLayerAddProp, EffectInstance<class BuffEffectDynamicBuffLayerAddProp>},
    {EffectType::AddPropOnPropChg, EffectInstance<class BuffEffectAddExtraPropOnPropChg>},
    {EffectType::MultiOverlayProp, EffectInstance<class BuffEffectMultiOverlayProp>},
    {EffectType::AllHeroAddProp, EffectInstance<class BuffEffectAllHeroAddProp>},

    // Buffs: spell parameters and per-hit properties.
    {EffectType::IncSpellDmg, EffectInstance<class BuffEffectIncSpellDmg>},
    {EffectType::ModifySpellCriRate, EffectInstance<class BuffEffectModifySpellCriRate>},
    {EffectType::AddSpellDist, EffectInstance<class BuffEffectAddSpellDist>},
    {EffectType::AddNorSpellDist, EffectInstance<class BuffEffectAddNorSpellDist>},
    {EffectType::ChangeSpellMaxDist, EffectInstance<class BuffEffectChangeSpellMaxDist>},
    {EffectType::ChangeSpellShowType, EffectInstance<class BuffEffectChangeSpellShowType>},
    {EffectType::ReduceSpellLvByBuff, EffectInstance<class BuffEffectReduceSpellLv>},
    {EffectType::ChangeDmgByCondtion, EffectInstance<class BuffEffectChangeDmgByDistance>},
    {EffectType::AddPropByTargetMaxHp, EffectInstance<class BuffEffectAddPropByTargetMaxHp>},
    {EffectType::AddPropByOtherProp, EffectInstance<class BuffEffectAddPropByOther>},
    {EffectType::AddPropByCasterTotalDmg, EffectInstance<class BuffEffectAddPropByCasterTotalDmg>},
    {EffectType::AddPropByHpMaxLose, EffectInstance<class BuffEffectAddPropByLossHpMaxRate>},
    {EffectType::AddPropByDefLose, EffectInstance<class BuffEffectAddPropByLossDefRate>},
    {EffectType::AddPropByTargetLoseHpRate, EffectInstance<class BuffEffectAddPropByTargetLoseHpRate>},
    {EffectType::AddPropByRecord, EffectInstance<class BuffEffectAddPropByRecord>},
    {EffectType::AddPropBySign, EffectInstance<class BuffEffectAddPropBySign>},
    {EffectType::AddPropByCasterBuffLayer, EffectInstance<class BuffEffectAddPropByCasterBuffLayer>},
    {EffectType::AddPropByTargetBuffLayer, EffectInstance<class BuffEffectAddPropByTargetBuffLayer>},
    {EffectType::ChangeDmgPropByCasterProp, EffectInstance<class BuffEffectChangeDmgPropByCasterProp>},

    // Buffs: damage.
    {EffectType::DOT, EffectInstance<class BuffEffectDOT>},
    {EffectType::BuffDelayDmgAdd, EffectInstance<class BuffEffectDelayDmgAdd>},
    {EffectType::BuffDelayDmg, EffectInstance<class BuffEffectDelayDmg>},
    {EffectType::DmgByBuffTimeLoseHp, EffectInstance<class BuffEffectDmgByBuffTimeLoseHp>},
    {EffectType::BuffDmgByDef, EffectInstance<class BuffEffectDmgByDef>},
    {EffectType::DmgByBuffLayer, EffectInstance<class BuffEffectDmgByBuffLayer>},
    {EffectType::BuffDmgByAttacked, EffectInstance<class BuffEffectDmgByAttacked>},
    {EffectType::BuffOwnerHpRateDamage, EffectInstance<class BuffEffectBuffOwnerHpRateDamage>},
    {EffectType::AbsorbDmgToSave, EffectInstance<class BuffEffectAbsorbDmgToSave>},
    {EffectType::AbsorbDmgAndImmune, EffectInstance<class BuffEffectAbsorbDmgAndImmune>},
    {EffectType::SetBeHurtMaxDmg, EffectInstance<class BuffEffectSetBeHurtMaxDmg>},

    // Buffs: damage rules, and hooks of single heroes.
    {EffectType::DmgBear, EffectInstance<class BuffEffectDmgBear>},
    {EffectType::DmgTransfer, EffectInstance<class BuffEffectDmgTransfer>},
    {EffectType::DmgTotalBlock, EffectInstance<class BuffEffectDmgTotalBlock>},
    {EffectType::ConditionBackHurt, EffectInstance<class BuffEffectConditionBackHurt>},
    {EffectType::HurtAddGrayHp, EffectInstance<class BuffEffectHurtAddGrayHp>},
    {EffectType::HurtHzCheck, EffectInstance<class BuffEffectHurtHzCheck>},
    {EffectType::SkeletaltGadDmg, EffectInstance<class BuffEffectSkeletaltGadDmg>},
    {EffectType::SoulChain, EffectInstance<class BuffEffectSoulChain>},
    {EffectType::DmgSpellHurtAddBuff, EffectInstance<class BuffEffectDmgSpellHurtAddBuff>},
    {EffectType::XLZLEffectA, EffectInstance<class BuffEffectXLZLEffectA>},
    {EffectType::XLZLEffectB, EffectInstance<class BuffEffectXLZLEffectB>},
    {EffectType::XianglongSuper, EffectInstance<class BuffEffectXianglongSuper>},
    {EffectType::KillTag, EffectInstance<class BuffEffectKillTag>},
    {EffectType::LineDmgAndBreakSomeSpell, EffectInstance<class BuffEffectLineDmgAndBreakSomeSpell>},
    {EffectType::Thump, EffectInstance<class BuffEffectNormalSpellThump>},
    {EffectType::CooperativeAttack, EffectInstance<class BuffEffectCooperativeAttack>},

    // Buffs: revival and near death.
    {EffectType::Revive, EffectInstance<class BuffEffectRevive>},
    {EffectType::MoribundInfo, EffectInstance<class BuffEffectMoribundInfo>},

    // Buffs: shields and heals.
    {EffectType::AddShield, EffectInstance<class BuffEffectShield>},
    {EffectType::ShieldHGZD, EffectInstance<class BuffEffectShieldHGZD>},
    {EffectType::AddAddShieldGain, EffectInstance<class BuffEffectAddShieldGain>},
    {EffectType::ShieldTransformHeal, EffectInstance<class BuffEffectShieldTransformHeal>},
    {EffectType::ShieldTransformHpMax, EffectInstance<class BuffEffectShieldTransformHpMax>},
    {EffectType::ReduceShdOnDamage, EffectInstance<class BuffEffectReduceShdOnDmg>},
    {EffectType::CauseDmgAddShield, EffectInstance<class BuffEffectCauseDmgAddShield>},
    {EffectType::ConvertDmgToShield, EffectInstance<class BuffEffectConvertDmgToShield>},
    {EffectType::OverflowHealToShield, EffectInstance<class BuffEffectOverflowHealToShield>},
    {EffectType::OverflowStealToShield, EffectInstance<class BuffEffectOverflowStealToShield>},
    {EffectType::DissolveHeal, EffectInstance<class BuffEffectDissolveHeal>},
    {EffectType::SecondaryHeal, EffectInstance<class BuffEffectSecondaryHeal>},
    {EffectType::PandaHealChain, EffectInstance<class BuffEffectPandaHealChain>},

    // Buffs: control and immunities.
    {EffectType::SetState, EffectInstance<class BuffEffectSetState>},
    {EffectType::Taunt, EffectInstance<class BuffEffectTaunt>},
    {EffectType::Fear, EffectInstance<class BuffEffectFear>},
    {EffectType::SpecialStun1, EffectInstance<class BuffEffectSpecialStun1>},
    {EffectType::LockTarget, EffectInstance<class BuffEffectLockTarget>},
    {EffectType::RandomMove, EffectInstance<class BuffEffectRandomMove>},
    {EffectType::ShenXingNingZhi, EffectInstance<class BuffEffectShenXingNingZhi>},
    {EffectType::SetImmuneState, EffectInstance<class BuffEffectSetImmuneState>},
    {EffectType::OnlySetImmuneState, EffectInstance<class BuffEffectOnlySetImmuneState>},
    {EffectType::ImmuneDmg, EffectInstance<class BuffEffectImmuneDmg>},
    {EffectType::ImmuneDeadlyHit, EffectInstance<class BuffEffectImmuneDeadlyHit>},
    {EffectType::ImmuneDeadlyHitNew, EffectInstance<class BuffEffectImmuneDeadlyHitNew>},
    {EffectType::ImmuneEffect, EffectInstance<class BuffEffectImmuneEffect>},
    {EffectType::SpecialImmune, EffectInstance<class BuffEffectSpecialImmune>},
    {EffectType::ConditionImmuneDmg, EffectInstance<class BuffEffectConditionImmuneDmg>},

    // Buffs: extra buffs, triggers and times.
    {EffectType::NormalAddExtraBuff, EffectInstance<class BuffEffectNormalAddExtraBuff>},
    {EffectType::AutoAddExtraBuff, EffectInstance<class BuffEffectAutoAddExtraBuff>},
    {EffectType::ManualAddExtraBuff, EffectInstance<class BuffEffectManualAddExtraBuff>},
    {EffectType::OnceAddDifferentBuff, EffectInstance<class BuffEffectOnceAddDifferentBuff>},
    {EffectType::PerLostHpAddBuff, EffectInstance<class BuffEffectPerLostHpAddBuff>},
    {EffectType::PerLostHpValueAddBuff, EffectInstance<class BuffEffectPerLostHpValueAddBuff>},
    {EffectType::GetZhenQiAddBuff, EffectInstance<class BuffEffectGetZhenQiAddBuff>},
    {EffectType::TriggerEventMoreCount, EffectInstance<class BuffEffectTriggerEventMoreCount>},
    {EffectType::ModifySpellEffectDesc, EffectInstance<class BuffEffectModifyEffect>},
    {EffectType::ChangeThisBuffMaxLayer, EffectInstance<class BuffEffectChangeThisBuffMaxLayer>},
    {EffectType::RecordBulletNum, EffectInstance<class BuffEffectRecordBulletNum>},
    {EffectType::BuffReduceBuffCD, EffectInstance<class BuffEffectReduceBuffCD>},
    {EffectType::ChgBuffTimeByType, EffectInstance<class BuffEffectChgBuffTime>},
    {EffectType::FlushCdXYEZ, EffectInstance<class BuffEffectFlushCdXYEZ>},
    {EffectType::ConditionCutCd, EffectInstance<class BuffEffectConditionCutSpellCd>},

    // Buffs: summons, bullets, spaces, body and side.
    {EffectType::SpecialSpace, EffectInstance<class BuffEffectSpecialSpace>},
    {EffectType::BossSpace, EffectInstance<class BuffEffectBossSpace>},
    {EffectType::SummonFollower, EffectInstance<class BuffEffectSummonFollower>},
    {EffectType::PosGroupLoopSummon, EffectInstance<class BuffEffectPosGroupLoopSummon>},
    {EffectType::Parasitism, EffectInstance<class BuffEffectParasitism>},
    {EffectType::BuffCreateBullet, EffectInstance<class BuffEffectBuffCreateBullet>},
    {EffectType::BuffCreateBulletPosDir, EffectInstance<class BuffEffectBuffCreateBulletPosDir>},
    {EffectType::ChgHeroSide, EffectInstance<class BuffEffectChgHeroSide>},
    {EffectType::ChangeBody, EffectInstance<class BuffEffectChangeBody>},
    {EffectType::ChangeScene, EffectInstance<class BuffEffectChangeScene>},

};
// clang-format on

bool EffectMgr::IsValidEffect(int32_t effectType) { return effectType >= 0 && effectType < ToInt(EffectType::Max); }

// Finds the object for a type number, or returns null when the number is negative or has reached
// Max. The caller does not own the result and must not delete it: it points to a static object
// that lasts as long as the program, and the same type gives the same address on every call. Since
// battles share that object, state that belongs to one cast or one buff has to travel in the
// context passed to the effect. To undo or refresh an effect, the caller goes on from here through
// asBuffEffect.
Ptr<const IEffect> EffectMgr::GetEffect(int32_t effectType) {
  // Built once, on the first call, even if that call brings an invalid number, because this line
  // comes before the check. The language makes other threads wait while one of them runs the
  // initialiser, and afterwards the array is const and just read, so lookups need no lock of their
  // own. Being local to the function, it also works when the first call comes from the start-up
  // code of another source file: it depends on nothing but the constant table and the constant
  // instances.
  static const auto effects = [] {
    // There is one slot for each number from 0 to Max - 1, so a type is its own index, with no
    // offset and no search. If Max were 300, the slots would be 0 to 299 and 300 would already be
    // outside. Max therefore has to stay greater than the other enumerators used in the table. A
    // slot that no row fills keeps the value that Ptr has when it is default-constructed.
    std::array<Ptr<const IEffect>, ToInt(EffectType::Max)> slots;
    // Places each object by the number of its type, so the order and grouping of the rows have no
    // influence on lookups. The row for Heal, for instance, calls EffectInstance for
    // SpellEffectHeal and stores the address of the returned object in slot
    // ToInt(EffectType::Heal). The function returns a reference to a static object, so the address
    // stays good after the call. Should two rows name the same type, the later one replaces the
    // earlier without a warning, so check for an existing row before adding one.
    for (const EffectEntry& entry : kEffects) At(slots, ToInt(entry.type)) = &entry.instance();
    // The array leaves the lambda by value and becomes the static above. That is harmless for the
    // pointers in it, since they refer to the static instances and not to anything local to the
    // lambda.
    return slots;
  }();
  // The range check has to come first, because indexing the array does not check by itself. The
  // conditional operator evaluates just the branch it picks, so a bad number never touches the
  // array: -1 fails the lower bound and Max fails the upper one, and both give null, while Max - 1
  // reads the last slot. The check covers the range alone and does not tell whether the catalogue
  // has a row for the type.
  return IsValidEffect(effectType) ? effects[effectType] : nullptr;
}

}  // namespace Brask
