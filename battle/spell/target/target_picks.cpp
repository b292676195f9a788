/*
 * Changes a candidate list by chance, removal, addition or trial. The random filters draw from the
 * battle's own generator, so the number and order of their draws affect what the battle draws
 * later. The trial filters meet in FilterTestAreaTargetMore, which runs a test cast at each
 * candidate and keeps the best; FilterDirectionByCaster can first swap the list for probes around
 * the caster. A flag in the battle is up while tests run, and a second round started from within
 * one is refused.
 */
#include "battle/spell/target/target_picks.h"

#include <algorithm>

#include "battle/buff/rules/buff_queries.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/array_utils.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/input_records.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/cast/cast_checks.h"
#include "battle/spell/cast/hit_targets.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/sort_keys.h"
#include "battle/spell/target/target_list.h"
#include "battle/spell/target/target_order.h"

namespace Brask::TargetFilterSvc {
namespace {

constexpr int32_t kDefaultDirections = 8;
constexpr int32_t kMaxDirections = 12;
constexpr int32_t kFullTurn = 360;

// Marks the battle as trying a spell out for as long as it lives.
class CastTest {
 public:
  // The earlier value is not kept, so these objects must not nest; FilterTestAreaTargetMore looks
  // at the flag before it makes one.
  explicit CastTest(BattleObj& battle) : battle_(battle) { battle_.testingCastTargets = true; }
  ~CastTest() { battle_.testingCastTargets = false; }
  CastTest(const CastTest&) = delete;
  CastTest& operator=(const CastTest&) = delete;

 private:
  BattleObj& battle_;
};

// Moves an element forward; those that it passes keep their order.
void MoveForward(HeroList& list, int32_t from, int32_t to) {
  // Needs `to` no greater than `from`. Moving 3 to 1 turns A B C D into A D B C; a swap would give
  // another order for the same draws.
  std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
}

// Fills the place with one of the creatures from there on.
void DrawInto(BattleObj& battle, HeroList& list, int32_t place) {
  const int32_t drawn = battle.Random.Next(Count(list) - place);
  MoveForward(list, place + drawn, place);
}

Ptr<BattleHero> FirstWithId(const HeroList& list, int32_t descId) {
  const auto found = std::find_if(list.begin(), list.end(), [&](auto hero) { return hero->DescId == descId; });
  return found == list.end() ? nullptr : *found;
}

// One map unit from the caster.
BattleHero& PlaceProbe(BattleHero& caster, int32_t index, int32_t facing) {
  BattleObj& battle = *caster.Battle;
  while (Count(battle.filterProbes) <= index) battle.filterProbes.push_back(&battle.NewHero());
  BattleHero& probe = *battle.filterProbes[index];
  probe.ModelRadius = 0;
  // Facing 0 points along z and 90 along x.
  probe.posX = caster.posX + ILMath::Sin(facing);
  probe.posZ = caster.posZ + ILMath::Cos(facing);
  return probe;
}

}  // namespace

void FilterRandom(BattleHero& caster, HeroList& list) {
  for (int32_t place = 0; place < Count(list) - 1; ++place) DrawInto(*caster.Battle, list, place);
}

void FilterHasBuffNoneRandom(BattleHero& caster, HeroList& list, int32_t buffId) {
  int32_t holders = 0;
  for (int32_t place = 0; place < Count(list); ++place) {
    DrawInto(*caster.Battle, list, place);
    // A drawn holder goes to the end of the holders in front, and those it passes move back by
    // one. Drawn as n1 h1 n2 h2, the list ends as h1 h2 n1 n2, each group in the order drawn.
    if (SpellBuffSvc::GetBuff(*list[place], buffId)) MoveForward(list, place, holders++);
  }
}

void ShieldMoreAndNoneShieldRandom(BattleHero& caster, HeroList& list, bool leastFirst) {
  // A long list is reordered even when all keys are equal, so the sort always runs.
  ShieldCompare(list, leastFirst);
  // One creature with a shield is enough to keep the sorted order and skip the shuffle.
  if (std::none_of(list.begin(), list.end(), [](auto hero) { return BattleHeroExt::GetShieldValue(*hero) > 0; })) {
    ArrayUtils::Shuffle(list, *caster.Battle);
  }
}

void FilterSameRowHero(const BattleHero& caster, HeroList& list) {
  KeepIf(list, [&](const BattleHero& hero) { return BattleLinePosSvc::IsSameLine(hero, caster); });
}

void FilterImmuneMoveSate(HeroList& list) {
  KeepIf(list, [](BattleHero& hero) { return !HeroStateSvc::ImmuneBeForceMove(hero); });
  SortBy(list, HeroesFirst);
}

void FilterHeroState(HeroList& list, const BattleHero& caster, int32_t stateId) {
  // An unknown id leaves the list whole.
  if (!NamesOf(HeroStateID{}).IsDefined(stateId)) {
    BATTLE_TRACE(caster.Battle, "TargetFilterSvc.FilterHeroState:【INFO】 Not Found HeroStateID:{0}", stateId);
    return;
  }
  KeepIf(list, [&](const BattleHero& hero) { return !HeroStateSvc::IsInState(hero, HeroStateID{stateId}); });
}

void FilterDescIdTargetOrHpLose(HeroList& list, int32_t descId) {
  if (FirstWithId(list, descId)) return KeepIf(list, [&](const BattleHero& hero) { return hero.DescId == descId; });
  // Creatures that are not heroes all get 0 and tie. HeroesFirst has to come before this key, or
  // those zeros would lead.
  SortBy(list, HeroesFirst, [](const BattleHero& hero) { return IsHero(hero) ? BattleHeroExt::GetHp(hero) : 0; });
}

void FilterCanSelectCasterShadow(HeroList& list, int32_t descId) {
  const auto creator = FirstWithId(list, descId);
  if (!creator) return;
  for (const auto summon : creator->summons) {
    if (BattleHeroSvc::CheckIsFriend(*summon, *creator)) list.push_back(summon);
  }
}

void FilterTestAreaTargetMore(BattleHero& caster, HeroList& list, Ptr<ISpellObj> spellObj) {
  const auto spell = spellObj ? spellObj->asSpell() : nullptr;
  if (!spell) return;
  BattleObj& battle = *caster.Battle;
  // A test cast can come back to this filter through the spell's own target selection, and without
  // this stop the tests would start each other without end.
  if (battle.testingCastTargets) {
    BattleLogExtension::Error(
        battle, "TargetFilterSvc.FilterTestAreaTargetMore spell {0} uses the filter in its own test", spell->DescId);
    return;
  }

  const CastTest test(battle);
  Ptr<BattleHero> best;
  int32_t mostHits = 0;
  // A test cast runs whole rules, so the list is walked by index.
  for (int32_t i = 0; i < Count(list); ++i) {
    const Ptr<BattleHero> hero = list[i];
    const int32_t hits = GetTestAreaTargetNumBySelectTarget(caster, *hero, *spell);
    // Strictly more is needed, so hits of 2, 5 and 5 keep the second creature, and 0 never wins.
    if (hits <= mostHits) continue;
    best = hero;
    mostHits = hits;
  }
  // With no winner the list stays whole, which FilterDirectionByCaster relies on.
  if (best) list.assign(1, best);
}

int32_t GetTestAreaTargetNumBySelectTarget(BattleHero& caster, const BattleHero& target, BattleSpell& spell) {
  BattleObj& battle = *caster.Battle;
  const auto cast = MakeShared<SpellCastParam>(battle);
  cast->caster = &caster;
  cast->spellObj = Share(spell);
  const CastSpellTarget aim{
      .heroId = BattleSpellSvc::IsAimedAtGround(spell) ? 0 : target.objId, .posX = target.posX, .posZ = target.posZ};
  // A cast that is not valid counts like one that hits nobody, so its target cannot win.
  if (BattleSpellSvc::CheckSpellCastTarget(battle, caster, spell, aim, *cast) != BattleSpellSvc::CastValid) return 0;
  return Count(BattleSpellSvc::SelectEffectTargetForView(battle, caster, *cast));
}

void FilterDirectionByCaster(BattleHero& caster, Ptr<ISpellObj> spellObj, HeroList& list, int32_t directions) {
  if (directions < 0) return FilterTestAreaTargetMore(caster, list, spellObj);

  const int32_t count = directions == 0 ? kDefaultDirections : std::min(directions, kMaxDirections);
  list.clear();
  // The step is a whole number of degrees. 8 directions lie 45 apart; 7 lie 51 apart and end at
  // 306, which leaves 54 to the full turn.
  for (int32_t i = 0; i < count; ++i) list.push_back(&PlaceProbe(caster, i, i * (kFullTurn / count)));
  FilterTestAreaTargetMore(caster, list, spellObj);
  // Several probes left mean that no test picked one, and they must not pass for targets.
  if (Count(list) != 1) list.clear();
}

}  // namespace Brask::TargetFilterSvc
