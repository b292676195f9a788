/*
 * Checks the battle object over its life: building from a record and a stage row, filing creatures
 * as they enter, keeping chains of casts, and letting go of everything at the end. Enter sends a
 * creature through the real entry code, which fills the lists and statistics that the tests read.
 * Strike imitates one step of a chaining effect, so that casts refer to each other as they do in a
 * running battle. Logging is covered last, since its outcome depends on the global level and on
 * whether set-up is complete.
 */
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/state/bullet.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/hero_entry.h"
#include "battle/host/record/statistics_records.h"
#include "battle/spell/state/cast_param.h"
#include "config/world/mainland_linepos_desc.h"
#include "core/base/error.h"
#include "tests/battle/hero/state/bare_battle.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::Key;

class BattleObjTest : public BareBattleTest {
 protected:
  BattleHero& Enter(BattleHero& hero) {
    BattleControl::HeroEnterMap(*battle, hero);
    return hero;
  }

  // The next cast of the chain that `running` has started, as a chaining effect builds it.
  void Strike(SpellCastParam& running) {
    // The next cast takes over the running cast's number instead of drawing a new one from the
    // battle.
    const auto next = MakeShared<SpellCastParam>(running.CastSeq);
    next->effectTrigger = MakeShared<EffectTrigger>();
    // The trigger leads back to the running cast on the first strike, and afterwards to the cast
    // kept in its customParam1. Such references can form a ring that reference counts alone would
    // never free.
    next->effectTrigger->triggerSpellCastParam = running.customParam1 ? running.customParam1 : Share(running);
    battle->ChainCast(running, *next);
  }
};

TEST_F(BattleObjTest, RecordOverridesTheScriptAndLineUpOfItsStage) {
  stage->scriptId = 1;
  stage->linePosId = 3;
  AddRow(MainlandLineposDesc{.id = 3});
  AddRow(MainlandLineposDesc{.id = 4});

  Build({.DungeonInfo = {.BattleScriptDungeon = -1}});
  EXPECT_TRUE(BattleObjExt::IsHangupMainland(*battle));
  EXPECT_EQ(battle->lineposDesc->id, 3);

  // Both ids in the record win over the stage's 1 and 3.
  Build({.DungeonInfo = {.BattleScriptDungeon = 4}, .AbTestLinePosId = 4});
  EXPECT_EQ(battle->mainlandScriptId, MainlandScriptID::Dungeon);
  EXPECT_EQ(battle->lineposDesc->id, 4);

  // Ids without a script or row leave the pointers empty; there is no return to the stage's own
  // values.
  Build({.DungeonInfo = {.BattleScriptDungeon = 99}, .AbTestLinePosId = 5});
  EXPECT_FALSE(battle->mainlandScript);
  EXPECT_FALSE(battle->lineposDesc);
}

TEST_F(BattleObjTest, NeedsItsStageRowAndDrawsNothingWhileBuilding) {
  EXPECT_THROW(BattleObj(BattleInfoAll{.MainlandId = kStage + 1}), Error);

  Build({.RandomSeed = 5});
  // The first draw equals that of a fresh generator with the same seed. A draw added to the
  // constructor would shift all later random results of a battle.
  EXPECT_EQ(battle->Random.Next(), SRandom(5).Next());
  EXPECT_EQ(SpellCastParam(*battle).CastSeq, 1);
}

TEST_F(BattleObjTest, FilesCreaturesByKindAndSide) {
  auto& hero = Enter(Creature());
  auto& commander = Enter(Creature(HeroType::Commander));
  auto& aid = Enter(Creature(HeroType::AidHero));
  auto& field = Enter(Creature(HeroType::MagicField, BattleSide::SideB));
  auto& monster = Enter(Creature(HeroType::Monster, BattleSide::SideB, 300));
  auto& outlaw = Creature(HeroType::Monster, BattleSide::AllEnemy);
  // Set before entering, because filing happens on entry.
  outlaw.creator = &monster;
  Enter(outlaw);
  auto& sideless = Enter(Creature(HeroType::Base, BattleSide::All));

  // The commander and the aid hero stay out of this list. The aid hero still stands in herosA,
  // while the creature of side All is found in no side's list.
  EXPECT_THAT(battle->creatures, ElementsAre(&hero, &field, &monster, &outlaw, &sideless));
  EXPECT_EQ(battle->allCreatures, battle->creatures);
  EXPECT_THAT(battle->herosA, ElementsAre(&hero, &aid));
  EXPECT_THAT(battle->herosB, ElementsAre(&monster));
  EXPECT_THAT(battle->pubEnemy, ElementsAre(&outlaw));
  EXPECT_THAT(battle->magicFields, ElementsAre(&field));
  EXPECT_THAT(battle->commanderList, ElementsAre(&commander));
  // The magic field, the outlaw and the sideless creature get no statistics. The outlaw's 1000 hit
  // points are not in the monster total of 300 either.
  EXPECT_THAT(battle->heroStatsMap,
              ElementsAre(Key(hero.objId), Key(commander.objId), Key(aid.objId), Key(monster.objId)));
  EXPECT_EQ(battle->heroStatsMap.at(monster.objId), monster.fightInfo);
  EXPECT_EQ(battle->battleStats->TotalMonsterHp, 300);
  EXPECT_EQ(BattleObjExt::GetHeroByObjId(*battle, field.objId), &field);
  // The lookup by id does not find the aid hero, although it has entered and is in herosA.
  EXPECT_FALSE(BattleObjExt::GetHeroByObjId(*battle, aid.objId));
}

TEST_F(BattleObjTest, BossCarriesItsHitPointsOnlyIntoTheLastSceneOfABossCampaign) {
  const struct {
    int32_t mainlandType, scene;
    int64_t carried, expected;
  } cases[] = {{1000, 2, 400, 400}, {999, 2, 400, 1000}, {1000, 1, 400, 1000}, {1000, 2, 0, 1000}};
  stage->sceneNum = 2;
  for (const auto& c : cases) {
    stage->mainlandType = c.mainlandType;
    Build({.MainlandScene = c.scene, .CurBossHP = c.carried});
    auto& boss = Creature(HeroType::Monster, BattleSide::SideB);
    // Must be set before Enter, which decides there whether to use the carried hit points.
    boss.isBoss = true;
    Enter(boss);

    EXPECT_EQ(BattleHeroExt::GetHp(boss), c.expected);
    EXPECT_EQ(battle->battleStats->CurBossHp, c.expected);
    EXPECT_EQ(battle->battleStats->TotalBossHp, 1000);
  }
}

TEST_F(BattleObjTest, DestructionFreesWhatPointsAtItself) {
  std::vector<std::weak_ptr<SpellCastParam>> casts;
  const auto newCast = [&] {
    const auto cast = MakeShared<SpellCastParam>(*battle);
    // Weak pointers watch the casts without keeping them alive.
    casts.push_back(cast.shared());
    return cast;
  };
  auto& hero = Creature();
  BattleBuff& buff = *hero.buffList.emplace_back(MakeShared<BattleBuff>());
  buff.CastParam = newCast();
  // The buff owns its cast and the cast refers back to the buff, a ring the battle has to break
  // when it is destroyed. The bullet below forms the same ring.
  buff.CastParam->spellObj = Share(buff);
  BattleBulletObj& bullet = *hero.spellCastingInst._bulletList.emplace_back(MakeShared<BattleBulletObj>());
  bullet._castParam = newCast();
  bullet._castParam->bullet = Share(bullet);
  Strike(*newCast());
  BattleSwitches::_battleForClientModeOnly = battle.get();

  battle.reset();

  for (const auto& cast : casts) EXPECT_TRUE(cast.expired());
  // The global pointer must be cleared with the battle, or it would point at freed memory.
  EXPECT_FALSE(BattleSwitches::_battleForClientModeOnly);
}

TEST_F(BattleObjTest, FinishedChainsOfCastsDoNotPileUp) {
  auto finished = MakeShared<SpellCastParam>(*battle);
  const auto running = MakeShared<SpellCastParam>(*battle);
  Strike(*finished);
  Strike(*finished);
  Strike(*running);
  const std::weak_ptr<SpellCastParam> watched = finished->customParam1.shared();
  // Drops the test's own hold on this chain, while the running one is still held.
  finished.reset();

  // Starting another chain is the moment by which finished ones must be gone. The chain whose cast
  // is still held has to survive it.
  Strike(*MakeShared<SpellCastParam>(*battle));

  EXPECT_TRUE(watched.expired());
  EXPECT_TRUE(running->customParam1);
}

TEST_F(BattleObjTest, TracesAreNotEvaluatedAboveTheirLevel) {
  int32_t evaluated = 0;
  for (const int32_t level : {BattleConst::LLTrace, BattleConst::LLDebug}) {
    BattleSwitches::_logLevel = level;
    // The increment is inside the macro's arguments, so it shows whether they were evaluated: once
    // at trace level, not at all at debug level. The detail line appears at neither.
    BATTLE_TRACE(*battle, "trace {0} {1}", ++evaluated, HeroActionType::Idle);
    BATTLE_TRACE_DETAIL(nullptr, "detail");
  }
  EXPECT_THAT(log.Lines(), ElementsAre("trace 1 Idle"));
  EXPECT_EQ(evaluated, 1);
}

TEST_F(BattleObjTest, FatalErrorsFailOnlyAnUnfinishedSetUp) {
  BattleLogExtension::InitFetal(*battle, "early {0}", 1);
  EXPECT_TRUE(battle->initError);

  Build({.BattleId = 9});
  // From here on a fatal error is still logged but no longer marks the set-up as failed.
  battle->initCompleted = true;
  BattleLogExtension::InitFetal(*battle, "late");
  EXPECT_FALSE(battle->initError);
  EXPECT_THAT(log.Errors(), ElementsAre("early 1", "late"));
}

}  // namespace
}  // namespace Brask
