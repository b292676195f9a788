/*
 * Takes buff effect types through the whole life of a buff and checks that they survive it and
 * what they leave behind. A table supplies parameters for the rows, `Meet` sets up a new caster
 * and owner, `Run` gives the buff, raises its event and updates some frames, and `End` dispels it.
 * One test sweeps the registered types and asks only that nothing throws. The other two compare
 * snapshots of the property arrays from before the buff and after its end, one for rows that are
 * undone and one for rows that are not.
 */
#include <map>

#include "battle/host/frame/buff_update.h"
#include "battle/spell/book/spell_init.h"
#include "battle/spell/condition/condition_type.h"
#include "battle/spell/effect/effect_mgr.h"
#include "battle/spell/state/effect_type.h"
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

using Type = EffectType;
using Prop = CSPropIDType;

// The parameter table below refers to these ids, so their rows must exist before an effect runs;
// the fixture's constructor adds them.
constexpr int32_t kMark = 9001;     // A plain buff for the rows that hand one out.
constexpr int32_t kMonster = 9002;  // A summon's row.
constexpr int32_t kSpell = 9003;    // The spell that the caster and the owner know.
constexpr int32_t kAtk = ToInt(Prop::Atk);
constexpr int32_t kCri = ToInt(Prop::CriRate);

// Rows of the kind that the tables hold. A type that is not listed runs with all parameters 0.
const std::map<Type, std::vector<int32_t>>& PlausibleParams() {
  // Built at the first call and kept until the program ends, which is why a reference to it can be
  // handed out.
  static const std::map<Type, std::vector<int32_t>> params = {
      {Type::AddProp, {kCri, 100}},
      {Type::ConvProp, {kAtk, -200, kCri}},
      {Type::AddPropRandom, {kCri, 20, 80}},
      {Type::RelativeProp, {1, 100}},
      {Type::SoulChain, {0}},
      {Type::AddSpellDist, {2, 200}},
      {Type::ChgBuffTimeByType, {2, 2, -500}},
      {Type::ModifySpellEffectDesc, {0, 1, 100}},
      {Type::ModifySpellCriRate, {0, 100}},
      {Type::AddPropDynamic, {kCri, 10, 50, 1}},
      {Type::StealProp, {kAtk, 50}},
      {Type::XianglongSuper, {0, kMonster, 1000, 3000}},
      {Type::AddPropByCond, {kCri, 100}},
      {Type::IncSpellDmg, {0, 200, 2, kMark, 50}},
      {Type::CooperativeAttack, {}},
      {Type::HurtAddGrayHp, {100}},
      {Type::Thump, {500, 100, 1000, 1, 500, 100}},
      {Type::AddPropByTargetMaxHp, {3, 0, 100, 1, kAtk, 300}},
      {Type::ChgHeroSide, {0, 1}},
      {Type::DmgTransfer, {500, 0}},
      {Type::AutoAddExtraBuff, {2, 2, kMark, 1, 1}},
      {Type::ManualAddExtraBuff, {2, 2, kMark, 1, 1}},
      {Type::NormalAddExtraBuff, {2, 2, kMark, 1, 1}},
      {Type::AddPropByOtherProp, {3, 0, kAtk, 100, 500}},
      {Type::PerLostHpAddBuff, {100, 0, kMark, 1}},
      {Type::DmgBear, {500, 0, 0}},
      {Type::AddPropByCasterTotalDmg, {3, 0, 100}},
      {Type::ConditionCutCd, {2, 500}},
      {Type::GetZhenQiAddBuff, {1, 100, kMark, 1}},
      {Type::ConditionLoseHpMax, {0, 0, 0, 500}},
      {Type::AddPropByHpMaxLose, {3, 0, 500}},
      {Type::AddPropByDefLose, {3, 0, 500}},
      {Type::AddPropOnPropChg, {ToInt(Prop::TotalRateAtk), 1, 0, kCri, 1, 500}},
      {Type::AddPropByTargetLoseHpRate, {3, 0, 500}},
      {Type::AddPropByRecord, {3, 0, 7, 1, 100}},
      {Type::SuckProp, {1, 100}},
      {Type::FlushCdXYEZ, {500}},
      {Type::XLZLEffectA, {100, 100, 100, 0, 2}},
      {Type::XLZLEffectB, {100, 0, 0, 0, 2}},
      {Type::DmgSpellHurtAddBuff, {kMark, 1, 1, 0, 2}},
      {Type::BossSpace, {5000, 14000, 3000, 0, kMark}},
      {Type::ChangeScene, {}},
      {Type::SuckPropForever, {1, 1}},
      {Type::AddPropBySign, {3, 0, 8, 50, 3}},
      {Type::ConditionBackHurt, {1, 0, 200}},
      {Type::BuffCreateBullet, {kSpell, 1, 2}},
      {Type::PerLostHpValueAddBuff, {100, kMark, 1}},
      {Type::LoseHpMaxByRate, {100, 2}},
      {Type::AddPropByCasterBuffLayer, {3, 0, kMark, 1, 30}},
      {Type::AddPropByTargetBuffLayer, {3, 0, kMark, 1, 30}},
      {Type::PosGroupLoopSummon, {0, 1, 1002, 10001, 10, 12}},
      {Type::MultiOverlayProp, {1, 200}},
      {Type::AddHpMax, {2, 100}},
      {Type::ReduceSpellLvByBuff, {kSpell, -1}},
      {Type::BuffReduceBuffCD, {kMark, 100, 300}},
      {Type::ChangeDmgPropByCasterProp, {3, 0, 1, 120, 10, 35}},
      {Type::SetLostHpLimit, {1, 100}},
      {Type::SummonFollower, {kMonster, 0, 2000, kMark, 2}},
      {Type::SkeletaltGadDmg, {1000, 0, 1}},
      {Type::ChangeBody, {250}},
      {Type::ChangeDmgByCondtion, {3000, -100, 1000, -50, 8000, 1, 0}},
      {Type::RecordBulletNum, {3, 5}},
      {Type::SpecialSpace, {1, 1, 3, 0, 0, 3000}},
      {Type::DmgTotalBlock, {100, kAtk, 0, 1}},
      {Type::ChangeSpellMaxDist, {1, 1, kSpell, 2000}},
      {Type::ChangeSpellShowType, {1, 1, kSpell, 1}},
      {Type::KillTag, {0, 0}},
      {Type::OnceAddDifferentBuff, {kMark, 0, 0, 1, 1, 1}},
      {Type::BuffCreateBulletPosDir, {kSpell, 1, 2, 3000}},
      {Type::TriggerEventMoreCount, {2}},
      {Type::AllHeroAddProp, {0, kCri, kCri, 100, 200, 1000, 0, 0, /*once each*/ 1}},
      {Type::ChangeThisBuffMaxLayer, {1, kAtk, 100, 10}},
      {Type::BuffOwnerCannotOwnProp, {kAtk}},
      {Type::BuffOwnerExtendsCasterProp, {kAtk, 500}},
      {Type::OnceAddPropBySide, {}},
      {Type::LineDmgAndBreakSomeSpell, {0, 2000}},
      {Type::Parasitism, {3, 1000}},
      {Type::CopyBuffOwnerPropNow, {}},
      {Type::DynamicBuffLayerAddProp, {1, 5, 10, kCri}},
      {Type::AddPropByOtherPropWithAddProp, {kCri, 0, 300, 0, 1000}},
      {Type::StealTargetProp, {0, 50}},
      {Type::SummonLerpPropFromCreator, {kAtk, 500, 0}},
      {Type::ConditionModifyProp, {ToInt(SpellConditionType::HeroEnemyCount), 1, 0, 0, 1, 100, 0, kCri}},
      {Type::AddNorSpellDist, {200}},
  };
  return params;
}

// A type without an entry gets an empty list instead of an error. A newly registered type
// therefore joins the sweep at once, but it may do little until it has parameters of its own here.
NewSpellEffectDesc PlausibleRow(Type type) {
  const auto& params = PlausibleParams();
  const auto found = params.find(type);
  return Effect(type, found == params.end() ? std::vector<int32_t>{} : found->second);
}

// Each row is given as the only row of a buff that a caster puts on a monster; it runs on creation and on an event,
// ticks, and ends.
class EveryEffectTest : public BuffTest {
 protected:
  // The spell has rows at two levels: `Meet` teaches it at level 3, and the ReduceSpellLvByBuff
  // row carries -1, so level 2 needs a row to land on.
  EveryEffectTest() {
    AddBuffRow({.id = kMark, .layerMax = 5});
    AddMonsterRow(kMonster).heroType = ToInt(HeroType::Summon);
    AddSpellRow({.id = kSpell, .level = 3, .isInstant = 1}, {Effect(Type::Damage, {0, 0, 1000})});
    AddSpellRow({.id = kSpell, .level = 2, .isInstant = 1}, {Effect(Type::Damage, {0, 0, 1000})});
  }

  // Holds references to creatures of the scene, so a pair must not outlive the fixture's scene.
  // Copying it copies no creature.
  struct Pair {
    BattleHero& caster;
    BattleHero& owner;
  };

  // Adds new creatures at each call, 4000 apart along z, so that one type's leftovers do not sit
  // on the next type's caster and owner. Nothing here removes the earlier pairs, which means that
  // rows that look at the whole battle may also find creatures from previous rounds.
  Pair Meet() {
    auto& caster = scene.Hero({.hp = 5000, .atk = 300, .def = 100, .x = 5000, .z = 10000});
    auto& owner = scene.Monster({.hp = 5000, .atk = 200, .def = 100, .x = 5000, .z = 14000});
    for (BattleHero* hero : {&caster, &owner}) BattleSpellInitSvc::AddSpell(*hero, kSpell, 3, true);
    scene.Summon(caster);
    return {caster, owner};
  }

  // The buff that the row made, or none when it was refused. It has run twice and ticked.
  Shared<BattleBuff> Run(const Pair& pair, const NewSpellEffectDesc& row) {
    // The layer limit of 5 leaves room for the buff to be given again further down.
    const auto buff = scene.Buff(pair.owner, On(Event::Win, 0, 0, {.layerMax = 5}), {row}, {.caster = &pair.caster});
    // One trigger serves both events. It describes a cast by the caster at the owner, so that rows
    // that read the trigger's caster, target or cast find them filled in.
    const auto trigger = MakeShared<EffectTrigger>();
    trigger->triggerCaster = &pair.caster;
    trigger->triggerTarget = &pair.owner;
    trigger->triggerSpellCastParam = scene.CastParam(pair.caster, &pair.owner);
    // Taken from the cast parameter itself, so that the number and the parameter belong to the
    // same cast.
    trigger->triggerSpellCastSeq = trigger->triggerSpellCastParam->CastSeq;
    trigger->eventValue = 300;
    Raise(pair.owner, Event::Win, 0, trigger.get());
    Raise(pair.owner, Event::Win, 0, trigger.get());
    // Gives the same row a second time, which takes the path of a buff that is already there. A
    // refused buff is null and has no id to read, hence the check.
    if (buff) scene.AddBuff(pair.owner, buff->DescId, {.caster = &pair.caster});
    // Both creatures are updated, not just the owner. This calls the buff update directly instead
    // of running whole frames of the scene.
    for (int32_t frame = 0; frame < 4; ++frame) {
      for (BattleHero* hero : {&pair.caster, &pair.owner}) BattleSpellBuffUpdate::UpdateBuff(scene.battle(), *hero);
    }
    return buff;
  }

  // Accepts null, so the result of `Run` can be passed straight in even when the buff was refused.
  void End(const Shared<BattleBuff>& buff) {
    if (buff) Dispel(*buff);
  }
};

// A type passes when nothing throws, even if its buff is refused or reports errors. The trace
// names the type in a failure, since the loop would otherwise not tell which one it was.
TEST_F(EveryEffectTest, EachRegisteredTypeRunsTicksAndEndsAsTheRowOfABuff) {
  int32_t ran = 0;
  for (int32_t number = 0; number < ToInt(Type::Max); ++number) {
    // Numbers below `Max` that have no effect behind them are gaps and are not counted.
    if (!EffectMgr::GetEffect(number)) continue;
    const Type type{number};
    SCOPED_TRACE(ToString(type));
    const Pair pair = Meet();
    EXPECT_NO_THROW(End(Run(pair, PlausibleRow(type))));
    // Empties the list of reported errors, so that those of one type are not carried into the next
    // round.
    scene.TakeErrors();
    ++ran;
  }
  // Without the count, the loop would also pass if the registry were empty. Registering or
  // removing an effect type changes the number, and it has to be adjusted here.
  EXPECT_EQ(ran, 306);
}

// What the owner and the caster have, but for the hit points: a heal on a rise of the maximum is not taken back.
std::vector<int64_t> PropsBut(const BattleHero& hero, std::initializer_list<Prop> left) {
  // Works on a copy, so the creature is untouched. A property id is used as the index into the
  // array, and a property that is left out becomes 0 in both snapshots and so cannot make them
  // differ.
  std::vector<int64_t> values(hero.prop.m_Prop.begin(), hero.prop.m_Prop.end());
  for (const Prop id : left) values[static_cast<size_t>(id)] = 0;
  return values;
}

// The list holds only types whose plausible row is fully undone. The same type with other
// parameters may keep its change, as AllHeroAddProp does in the next test.
TEST_F(EveryEffectTest, APropertyRowLeavesOwnerAndCasterAsTheyWereOnceItsBuffEnds) {
  const Type undone[] = {
      Type::AddProp,          Type::ConvProp,        Type::AddPropRandom,           Type::AddPropDynamic,
      Type::StealProp,        Type::AddPropByCond,   Type::HurtAddGrayHp,           Type::SuckProp,
      Type::MultiOverlayProp, Type::AddHpMax,        Type::BuffOwnerCannotOwnProp,  Type::BuffOwnerExtendsCasterProp,
      Type::AllHeroAddProp,   Type::AddNorSpellDist, Type::DynamicBuffLayerAddProp,
  };
  for (const Type type : undone) {
    SCOPED_TRACE(ToString(type));
    const Pair pair = Meet();
    // Taken after `Meet` and before the buff, for both creatures, since a row may change the
    // owner, the caster or both.
    const auto owner = PropsBut(pair.owner, {Prop::Hp});
    const auto caster = PropsBut(pair.caster, {Prop::Hp});

    const auto buff = Run(pair, PlausibleRow(type));
    // The lines below read the buff, so a refusal has to stop the test here. It also skips the
    // types that are still to come.
    ASSERT_TRUE(buff);
    // At least two runs are needed to show that the end undoes repeated runs and not just a single
    // one.
    EXPECT_GE(buff->execCount, 2);
    // Proves that the row did something while it was active. A row without effect would otherwise
    // pass the comparison after the end.
    EXPECT_TRUE(PropsBut(pair.owner, {Prop::Hp}) != owner || PropsBut(pair.caster, {Prop::Hp}) != caster);
    End(buff);

    EXPECT_EQ(PropsBut(pair.owner, {Prop::Hp}), owner);
    EXPECT_EQ(PropsBut(pair.caster, {Prop::Hp}), caster);
    scene.TakeErrors();
  }
}

// Where the rows say that the change outlasts the buff, or that only the latest run is undone.
TEST_F(EveryEffectTest, SomePropertyRowsKeepWhatTheyDid) {
  // Two rows are written out because they differ from the table. AddPropByOtherPropWithAddProp has
  // 100 instead of 0 as its second parameter, and AllHeroAddProp stops after six values, which
  // leaves out the final 1 that makes it count once each.
  const NewSpellEffectDesc kept[] = {
      PlausibleRow(Type::StealTargetProp),
      PlausibleRow(Type::LoseHpMaxByRate),
      PlausibleRow(Type::ConditionModifyProp),
      Effect(Type::AddPropByOtherPropWithAddProp, {kCri, 100, 300, 0, 1000}),
      Effect(Type::AllHeroAddProp, {0, kCri, kCri, 100, 200, 1000}),
  };
  for (const auto& row : kept) {
    // The list holds rows and not types, because the parameters decide whether a change is kept;
    // the type is read back for the trace.
    SCOPED_TRACE(ToString(Type{row.effectType}));
    const Pair pair = Meet();
    const auto owner = PropsBut(pair.owner, {Prop::Hp});
    End(Run(pair, row));
    // Only the owner is compared, so a row that leaves its mark on the caster alone would fail
    // here.
    EXPECT_NE(PropsBut(pair.owner, {Prop::Hp}), owner);
    scene.TakeErrors();
  }
}

}  // namespace
}  // namespace Brask
