// The numbers under which tables name the effects on buffs, summons, fields, spells, the battle and resources.
#include <gtest/gtest.h>

#include "battle/spell/effect/effect_mgr.h"

namespace Brask {

// Holds each effect class to the number that looks it up: the test walks a table, asks EffectMgr
// for the effect under a number and expects the very object that EffectInstance gives for the
// class beside it. The classes are only declared here, since each serves just as a template
// argument and nothing needs its size or members. Each of the 98 classes has one row in the table,
// so a new effect takes two edits: a declaration here and a row there. A declaration without a row
// compiles but is not tested.
class SpellEffectAddBuff;
class SpellEffectAddBuffByALayer;
class SpellEffectAddBuffByCond;
class SpellEffectAddBuffByGroup;
class SpellEffectAddBuffByTargetNum;
class SpellEffectAddBuffByZhenQiRate;
class SpellEffectAddBuffDynamicLayer;
class SpellEffectAddBuffLevelBySpell;
class SpellEffectAddBuffRemainTime;
class SpellEffectAddBuffTimeByCond;
class SpellEffectAddBuffTimeByDist;
class SpellEffectAddBuffToSelfBySpell;
class SpellEffectAddCommanderEnergy;
class SpellEffectAddGlobalSign;
class SpellEffectAddPropOutsideBattle;
class SpellEffectAddRune;
class SpellEffectAddRuneByLineRaceNum;
class SpellEffectAddSideFunction;
class SpellEffectAddSideFunctionRecordValue;
class SpellEffectAddSign;
class SpellEffectAddZhenQi;
class SpellEffectAiMaProAddBuff;
class SpellEffectBattleTipNotify;
class SpellEffectBtzbFullEnergy;
class SpellEffectBuffTrans;
class SpellEffectCNZDListenBuff;
class SpellEffectCastSpellByCond;
class SpellEffectCetaceanKingWaterPipe;
class SpellEffectChangeEnergy;
class SpellEffectChangeEnergyByProp;
class SpellEffectChangeHeroSide;
class SpellEffectChangeSpellHitTimes;
class SpellEffectChangeSurvieTime;
class SpellEffectCleanRune;
class SpellEffectCleanSpellCd;
class SpellEffectClearSign;
class SpellEffectColourMudRule;
class SpellEffectConditionInterruptSpell;
class SpellEffectConditionRemoveBuff;
class SpellEffectConvBuff;
class SpellEffectCreateMagicAnyWhereFromTargetPos;
class SpellEffectDDYZAddBuff;
class SpellEffectDispelBuff;
class SpellEffectDuelSpace;
class SpellEffectFieldLastManualPos;
class SpellEffectFlushBuffTime;
class SpellEffectFlushInheritProp;
class SpellEffectForceCastSpell;
class SpellEffectGravityScherm;
class SpellEffectInheritPropSummon;
class SpellEffectJNCalShowBuff;
// The declarations go by name and the table by number, so neighbours here may stand in another
// order there: these three run Mix, Split, Summmon here, but Split 188, Summmon 189, Mix 190 in
// the table.
class SpellEffectJTZSMix;
class SpellEffectJTZSSplit;
class SpellEffectJTZSSummmon;
class SpellEffectLHJS;
class SpellEffectLeaveBattle;
class SpellEffectMRYMBuffTrans;
// Effects with similar names still have separate numbers and objects: MagicField is 22,
// MagicFieldDDYZ 142 and MagicFieldJGFD 172. A lookup that returned the object of 22 for 142 would
// fail the test, although both are reached as IEffect and would compile alike.
class SpellEffectMagicField;
class SpellEffectMagicFieldDDYZ;
class SpellEffectMagicFieldJGFD;
class SpellEffectMoveMagicField;
class SpellEffectNoMoveMagicField;
class SpellEffectRandomAddBuffManyLayer;
class SpellEffectRandomNormalSpellCD;
class SpellEffectRandomRadianMagicField;
class SpellEffectRandomThunder;
class SpellEffectRemoveAddToOtherBuff;
class SpellEffectRemoveBuff;
class SpellEffectRemoveBuff1ByBuff2Layer;
class SpellEffectRemoveHurtTimeForTarget;
class SpellEffectRemoveState;
class SpellEffectReplaceManualSpell;
class SpellEffectSceneStageChange;
class SpellEffectSetDeadArea;
class SpellEffectSetPaintedEggSuccess;
class SpellEffectSetRageMax;
class SpellEffectSetSpellCD;
class SpellEffectSpellEnterCd;
class SpellEffectStealEnergy;
class SpellEffectSummon;
class SpellEffectSummonEnemy;
class SpellEffectSummonHero;
class SpellEffectSummonOffset;
class SpellEffectSummonPhantom;
class SpellEffectSummonPubEnemy;
class SpellEffectSummonSymbiont;
class SpellEffectSummonToTarget;
class SpellEffectSummonZpzMine;
class SpellEffectTJSGin;
class SpellEffectTJSGout;
class SpellEffectTransformEnemyToSummon;
class SpellEffectUpdateProp;
class SpellEffectWinBattle;
class SpellEffectXYPlumeFrameLogic;
class SpellEffectXYSectorSendPlume;
class SpellEffectXYTakeBackPlume;
class SpellEffectYTSWSuckEnergy;
// The name has to be spelled just as the class is defined. A forward declaration under another
// spelling would compile, as it merely introduces a new type, and EffectInstance would then be
// asked for a class that is defined nowhere.
class SpellEffetcDNESummon;

namespace {

// Pairs a number with the way to reach its effect. It stays a plain aggregate, so that the table
// can be written in braces and built at compile time, and the test can unpack a row into its two
// members.
struct Numbered {
  // The number goes to GetEffect as it stands and is printed when a row fails. Rows ascend from 8
  // to 316 with gaps, and a number in a gap, such as 14, is not checked in any way. The order only
  // serves the reader, as each row is looked up on its own, but it makes a number entered twice
  // easy to spot.
  int32_t type;
  // A function and not the effect itself: its address is a constant, which the constexpr table
  // requires, and no effect is asked for until the test makes the call. The return type is the
  // common base, so one pointer type fits every row.
  const IEffect& (*instance)();
};

// clang-format off
constexpr Numbered kNumbered[] = {
    {8, EffectInstance<SpellEffectAddBuff>},
    {9, EffectInstance<SpellEffectRemoveBuff>},
    {10, EffectInstance<SpellEffectSetSpellCD>},
    {11, EffectInstance<SpellEffectChangeEnergy>},
    {12, EffectInstance<SpellEffectAddRune>},
    {13, EffectInstance<SpellEffectCleanRune>},
    {20, EffectInstance<SpellEffectConvBuff>},
    {22, EffectInstance<SpellEffectMagicField>},
    {35, EffectInstance<SpellEffectAddPropOutsideBattle>},
    {41, EffectInstance<SpellEffectSummon>},
    {43, EffectInstance<SpellEffectCastSpellByCond>},
    {52, EffectInstance<SpellEffectAddSign>},
    {54, EffectInstance<SpellEffectDispelBuff>},
    {55, EffectInstance<SpellEffectRandomThunder>},
    {57, EffectInstance<SpellEffectAddBuffByCond>},
    {69, EffectInstance<SpellEffectInheritPropSummon>},
    {70, EffectInstance<SpellEffectAddBuffTimeByDist>},
    {78, EffectInstance<SpellEffectGravityScherm>},
    {80, EffectInstance<SpellEffectTJSGin>},
    {81, EffectInstance<SpellEffectTJSGout>},
    {83, EffectInstance<SpellEffectAddBuffLevelBySpell>},
    {85, EffectInstance<SpellEffectLHJS>},
    {87, EffectInstance<SpellEffectAddBuffTimeByCond>},
    {89, EffectInstance<SpellEffectAddBuffToSelfBySpell>},
    {92, EffectInstance<SpellEffectFieldLastManualPos>},
    {93, EffectInstance<SpellEffectCleanSpellCd>},
    {98, EffectInstance<SpellEffectDDYZAddBuff>},
    {101, EffectInstance<SpellEffectChangeSurvieTime>},
    {102, EffectInstance<SpellEffectSummonPubEnemy>},
    {104, EffectInstance<SpellEffectCNZDListenBuff>},
    {109, EffectInstance<SpellEffectSetRageMax>},
    {110, EffectInstance<SpellEffectAddZhenQi>},
    {114, EffectInstance<SpellEffectAddBuffByZhenQiRate>},
    {115, EffectInstance<SpellEffectBuffTrans>},
    {122, EffectInstance<SpellEffectSummonToTarget>},
    {124, EffectInstance<SpellEffectConditionInterruptSpell>},
    {125, EffectInstance<SpellEffectFlushBuffTime>},
    {130, EffectInstance<SpellEffectRemoveBuff1ByBuff2Layer>},
    {132, EffectInstance<SpellEffectBtzbFullEnergy>},
    {133, EffectInstance<SpellEffectAddBuffByTargetNum>},
    {138, EffectInstance<SpellEffectLeaveBattle>},
    {141, EffectInstance<SpellEffectWinBattle>},
    {142, EffectInstance<SpellEffectMagicFieldDDYZ>},
    {159, EffectInstance<SpellEffectAddGlobalSign>},
    {163, EffectInstance<SpellEffectRemoveAddToOtherBuff>},
    {164, EffectInstance<SpellEffectAddBuffByALayer>},
    {170, EffectInstance<SpellEffectSummonPhantom>},
    {172, EffectInstance<SpellEffectMagicFieldJGFD>},
    {175, EffectInstance<SpellEffectClearSign>},
    {177, EffectInstance<SpellEffectYTSWSuckEnergy>},
    {179, EffectInstance<SpellEffectSummonOffset>},
    {180, EffectInstance<SpellEffectReplaceManualSpell>},
    {182, EffectInstance<SpellEffectSetPaintedEggSuccess>},
    {185, EffectInstance<SpellEffectAddRuneByLineRaceNum>},
    {188, EffectInstance<SpellEffectJTZSSplit>},
    {189, EffectInstance<SpellEffectJTZSSummmon>},
    {190, EffectInstance<SpellEffectJTZSMix>},
    {192, EffectInstance<SpellEffectFlushInheritProp>},
    {193, EffectInstance<SpellEffectNoMoveMagicField>},
    {195, EffectInstance<SpellEffectRandomNormalSpellCD>},
    {200, EffectInstance<SpellEffectMoveMagicField>},
    {201, EffectInstance<SpellEffectRandomRadianMagicField>},
    {202, EffectInstance<SpellEffectAddCommanderEnergy>},
    {204, EffectInstance<SpellEffectAddBuffByGroup>},
    {209, EffectInstance<SpellEffectSummonEnemy>},
    {210, EffectInstance<SpellEffectSpellEnterCd>},
    {211, EffectInstance<SpellEffectSummonZpzMine>},
    {213, EffectInstance<SpellEffectSummonHero>},
    {214, EffectInstance<SpellEffectRandomAddBuffManyLayer>},
    {216, EffectInstance<SpellEffectAddBuffRemainTime>},
    {218, EffectInstance<SpellEffectBattleTipNotify>},
    {220, EffectInstance<SpellEffectAddBuffDynamicLayer>},
    {222, EffectInstance<SpellEffectJNCalShowBuff>},
    {223, EffectInstance<SpellEffectCetaceanKingWaterPipe>},
    {224, EffectInstance<SpellEffectChangeSpellHitTimes>},
    {225, EffectInstance<SpellEffectAiMaProAddBuff>},
    {229, EffectInstance<SpellEffectConditionRemoveBuff>},
    {232, EffectInstance<SpellEffectXYSectorSendPlume>},
    {233, EffectInstance<SpellEffectXYTakeBackPlume>},
    {234, EffectInstance<SpellEffectXYPlumeFrameLogic>},
    {239, EffectInstance<SpellEffectColourMudRule>},
    {242, EffectInstance<SpellEffectSummonSymbiont>},
    {251, EffectInstance<SpellEffectUpdateProp>},
    {252, EffectInstance<SpellEffectMRYMBuffTrans>},
    {253, EffectInstance<SpellEffectForceCastSpell>},
    {255, EffectInstance<SpellEffectAddSideFunction>},
    {256, EffectInstance<SpellEffectAddSideFunctionRecordValue>},
    {259, EffectInstance<SpellEffetcDNESummon>},
    {261, EffectInstance<SpellEffectSceneStageChange>},
    {262, EffectInstance<SpellEffectSetDeadArea>},
    {274, EffectInstance<SpellEffectRemoveState>},
    {281, EffectInstance<SpellEffectChangeHeroSide>},
    {282, EffectInstance<SpellEffectRemoveHurtTimeForTarget>},
    {292, EffectInstance<SpellEffectChangeEnergyByProp>},
    {294, EffectInstance<SpellEffectDuelSpace>},
    {301, EffectInstance<SpellEffectCreateMagicAnyWhereFromTargetPos>},
    {309, EffectInstance<SpellEffectStealEnergy>},
    {316, EffectInstance<SpellEffectTransformEnemyToSummon>},
};
// clang-format on

TEST(EffectNumbersTest, EachNumberRunsItsOwnEffect) {
  // The binding refers to the row itself, so `instance` is still the function pointer and has to
  // be called to get the effect.
  for (const auto& [type, instance] : kNumbered) {
    // Compares addresses, not types or behaviour: for 8, GetEffect has to hold the same object
    // that EffectInstance<SpellEffectAddBuff>() returns, and a second object of that class would
    // fail. EffectInstance therefore has to give the same object on each call. An empty result
    // would yield a null pointer, which matches no effect, so the row fails without a dereference.
    // EXPECT lets the loop go on after a mismatch, so one run names all the wrong numbers.
    EXPECT_EQ(EffectMgr::GetEffect(type).get(), &instance()) << type;
  }
}

}  // namespace
}  // namespace Brask
