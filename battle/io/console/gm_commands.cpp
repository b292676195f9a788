/*
 * Carries out the console commands on the battle that the process-wide pointer names, so they
 * belong on the logic thread. A handler turns its words into numbers, fetches the battle, looks up
 * creatures or rows, and then changes the state directly or through the rules that the battle
 * itself uses. Some commands only store a value in `gmcfg` and work without a battle. Words are
 * checked before the battle is, so a mistyped number is reported even when no battle runs.
 */
#include "battle/io/console/gm_commands.h"

#include <algorithm>
#include <array>
#include <optional>

#include "battle/buff/rules/buff_creator.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/damage_calc.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/death.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hurt/hurt.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/hero_entry.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/setup/monster_creation.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/console/gm_switches.h"
#include "battle/io/input/dispatch.h"
#include "battle/io/input/manual_cast.h"
#include "battle/io/request/queries.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/monster_prop_desc.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_desc.h"
#include "config/hero/hero_desc.h"
#include "core/table/string_utils.h"

namespace Brask::ILGmCmdSvc {
namespace {

using BattleHeroExt::GetProp;
using BattleHeroExt::IsDead;

constexpr int32_t kAngerRateOn = 3000;
// Bounds the loop in `DealLethalHits`, which would otherwise never end for a victim that survives
// every hit.
constexpr int32_t kMaxLethalHits = 5;
// Handed on as a coordinate when the tester types none.
constexpr int32_t kNoPosition = -1;
constexpr int32_t kFirstHit = 1;
constexpr int32_t kFirstStage = 1;

// A word that is there but is no number counts as 0.
int32_t NumberOr(GmParams params, size_t index, int32_t absent) {
  // With the words "5 x", index 0 gives 5, index 1 gives 0 and index 2 gives `absent`.
  return index < params.size() ? StringUtils::ParseNumber<int32_t>(params[index]).value_or(0) : absent;
}

// The first words as numbers, one for each error line. The first word that is no number is logged by its line,
// whose placeholder is the word.
template <size_t N>
std::optional<std::array<int32_t, N>> Numbers(GmParams params, const std::string_view (&invalidLines)[N]) {
  // The number of error lines sets how many words are required. Too few words fail without a log
  // line, and words beyond N are ignored.
  if (params.size() < N) return std::nullopt;
  std::array<int32_t, N> numbers{};
  for (size_t i = 0; i < N; ++i) {
    const auto number = StringUtils::ParseNumber<int32_t>(params[i]);
    if (!number) {
      TraceLog::Error(invalidLines[i], params[i]);
      return std::nullopt;
    }
    numbers[i] = *number;
  }
  return numbers;
}

// None when no battle exists, so each user has to test it.
Ptr<BattleObj> CurrentBattle() { return BattleSwitches::_battleForClientModeOnly; }

// Each of these two logs the error line when it gives none. Only the first accepts a finished battle.
Ptr<BattleObj> RequireBattle(std::string_view invalidBattleLine) {
  if (!CurrentBattle()) BattleLogExtension::Error(nullptr, invalidBattleLine);
  return CurrentBattle();
}

Ptr<BattleObj> RequireRunningBattle(std::string_view invalidBattleLine) {
  const auto battle = RequireBattle(invalidBattleLine);
  // A missing battle has been logged by `RequireBattle` already and is passed on as it is, which
  // avoids a second error line.
  if (!battle || battle->finishType == BattleResultType::None) return battle;
  BattleLogExtension::Error(battle, invalidBattleLine);
  return nullptr;
}

Ptr<BattleHero> FindLiving(const BattleObj& battle, int32_t objId) {
  // Object ids are unsigned, so a negative number wraps: -1 looks for 4294967295.
  return BattleHeroSvc::GetHeroByObjID(battle, static_cast<uint32_t>(objId), true);
}

// Anything but exactly one number switches it off.
int32_t SwitchValue(GmParams params) { return params.size() == 1 ? NumberOr(params, 0, 0) : 0; }

// The trace line's placeholder is the new value.
int32_t SetSwitch(std::string_view line, int32_t& target, GmParams params) {
  // The value is stored as typed and not limited to 0 and 1: "smash 2" stores 2, while "smash" and
  // "smash 1 1" store 0.
  target = SwitchValue(params);
  BATTLE_TRACE(nullptr, line, target);
  return Done;
}

// Reads one number and calls `change(hero, number)` for each hero of side A.
template <class Change>
int32_t ChangeSideA(std::string_view invalidValueLine, std::string_view invalidBattleLine, GmParams params,
                    Change change) {
  const auto numbers = Numbers(params, {invalidValueLine});
  // Bad numbers leave `battle` empty too, so the one test below covers both failures.
  const auto battle = numbers ? RequireRunningBattle(invalidBattleLine) : nullptr;
  if (!battle) return Failed;
  // The index and the freshly read count stay usable if a change alters the list, where an
  // iterator could be left dangling.
  for (int32_t i = 0; i < Count(battle->herosA); ++i) change(*battle->herosA[i], numbers->front());
  return Done;
}

// Fills in only the caster, the target and the place where the target stands now. The spell is
// left unset, so a caller that needs one adds it afterwards.
Shared<SpellCastParam> NewCastAt(BattleObj& battle, BattleHero& caster, BattleHero& target) {
  auto cast = MakeShared<SpellCastParam>(battle);
  cast->caster = &caster;
  cast->selectTarget = &target;
  cast->selectPosition = BattleHeroExt::GetPosition(target);
  return cast;
}

// The basic attack is required because `DealLethalHits` uses it as the spell of its casts.
bool CanAttack(const BattleHero& hero) { return !IsDead(hero) && hero.normalSpell; }

// Relies on the order of the `HeroType` values: every type numbered after `Summon` is left out.
bool CanBeHit(const BattleHero& hero) { return hero.heroType <= HeroType::Summon; }

// Kills through the ordinary damage path, so that whatever follows a hit or a death in battle
// follows here as well. A victim may outlive a hit, so it is struck again, up to the limit.
void DealLethalHits(BattleObj& battle, BattleHero& killer, BattleHero& victim) {
  for (int32_t hit = 0; hit < kMaxLethalHits && !IsDead(victim); ++hit) {
    // Every hit gets a cast and a target list of its own, so nothing recorded on one carries over
    // to the next.
    const auto cast = NewCastAt(battle, killer, victim);
    cast->spellObj = Share(killer.normalSpell);
    cast->attackTargetList = MakeShared<EffectTargetList>();
    cast->attackTargetList->push_back(
        MakeShared<EffectTarget>(EffectTargetType::None, &victim, victim.posX, victim.posZ));
    const auto hurt = BattleDamageCalc::CalcDamage(battle, killer, victim, *cast, DamageCalSrcProp::Atk,
                                                   SpellDamageType::Physical, PerMille, true, false, {});
    // Only the amount is replaced; the rest of the calculated record is kept. A victim with a
    // maximum of 8000 takes 8000 per hit, however strong the killer is.
    hurt->damage = BattleHeroExt::GetHpMax(victim);
    BattleHeroSvc::OnHurt(battle, killer, victim, *cast, kFirstHit, *hurt);
  }
}

// Finds either end of a buff by the lookup for spell casters, not by `FindLiving`. The caller can
// stop at null without logging again.
Ptr<BattleHero> FindBuffParty(const BattleObj& battle, int32_t objId) {
  const auto hero = BattleIOSvc::GetSpellCasterByObjId(battle, static_cast<uint32_t>(objId));
  if (!hero) BATTLE_TRACE(battle, "ILGmCmdSvc.AddBuff hero {0} not exist", objId);
  return hero;
}

int32_t EnterMonster(BattleObj& battle, const MonsterOrder& order) {
  const auto monster = BattleInitSvc::CreateMonster(battle, order);
  if (!monster) {
    BATTLE_TRACE(battle, "ILGmCmdSvc.AddMonster create monster {0} fail", order.monsterId);
    return Failed;
  }
  // A new creature is in no list until this call files it, so the entry output and the passive
  // spells have to come afterwards.
  BattleControl::HeroEnterMap(battle, *monster);
  BattleIOSvc::OnHeroEnterOne(battle, *monster);
  BattleHeroSvc::HeroCastPassiveSpell(battle, *monster);
  BATTLE_TRACE(battle, "ILGmCmdSvc.AddMonster succ, monster {0} side {1} feature {2} prop {3} pos {4} {5}",
               monster->objId, order.side, order.featureId, order.propId, order.posX, order.posZ);
  return Done;
}

}  // namespace

int32_t Smash(GmParams params) { return SetSwitch("ILGmCmdSvc.Smash {0}", gmcfg.smash, params); }

int32_t NoCd(GmParams params) { return SetSwitch("ILGmCmdSvc.NoCd {0}", gmcfg.nocd, params); }

int32_t LongCd(GmParams params) {
  // Only the value 1 touches spells, and only the automatic ones that side A's heroes hold at this
  // moment. Any other value just stores the switch and leaves cooldowns already lengthened as they
  // are. Without a battle the switch is still stored.
  if (SwitchValue(params) == 1 && CurrentBattle()) {
    for (const auto hero : CurrentBattle()->herosA) {
      for (const auto& [spellId, spell] : hero->allSpellMap) {
        if (spell->CategoryParam == SpellCategoryParam::Auto) spell->cd = LongCdMs;
      }
    }
  }
  return SetSwitch("ILGmCmdSvc.LongCd {0}", gmcfg.longCd, params);
}

int32_t Safe(GmParams params) { return SetSwitch("ILGmCmdSvc.Safe {0}", gmcfg.safeMode, params); }

int32_t CloseDmgFloat(GmParams params) {
  return SetSwitch("ILGmCmdSvc.CloseDmgFloat {0}", gmcfg.closeDmgFloat, params);
}

int32_t TestSpell(GmParams params) {
  if (params.empty()) return Failed;
  gmcfg.testSpell = 1;
  // The level is at least 1: "testspell 7" gives 7, while "testspell 0" and "testspell abc" both
  // give 1.
  gmcfg.testSpellLevel = std::max(NumberOr(params, 0, 0), 1);
  BATTLE_TRACE(CurrentBattle(), "ILGmCmdSvc.TestSpell spellLevel {0}", gmcfg.testSpellLevel);
  return Done;
}

int32_t ShowSpellArea(GmParams) {
  gmcfg.showSpellArea = 1;
  return Done;
}

int32_t AddAttack(GmParams params) {
  return ChangeSideA("ILGmCmdSvc.AddAttack invalid attack {0}", "ILGmCmdSvc.AddAttack invalid battle", params,
                     [](BattleHero& hero, int32_t value) {
                       // The amount is added to what is there, so typing 100 twice raises the
                       // property by 200 and a negative number lowers it. The trace below reads
                       // `Atk`, not the `TotalAtk` changed here.
                       BattleHeroExt::AddProp(hero, CSPropIDType::TotalAtk, value);
                       BATTLE_TRACE(hero.Battle, "ILGmCmdSvc.AddAttack hero {0} new attack {1}", hero.objId,
                                    GetProp(hero, CSPropIDType::Atk));
                     });
}

int32_t AddEnergyRate(GmParams params) {
  return ChangeSideA("ILGmCmdSvc.AddEnergyRate invalid addRate {0}", "ILGmCmdSvc.AddEnergyRate invalid battle", params,
                     [](BattleHero& hero, int32_t value) {
                       BattleHeroExt::AddProp(hero, CSPropIDType::GetEnergyRate, value);
                       BATTLE_TRACE(hero.Battle, "ILGmCmdSvc.AddEnergyRate hero {0} new rate {1}", hero.objId,
                                    GetProp(hero, CSPropIDType::GetEnergyRate));
                     });
}

int32_t AddAngerOnHurt(GmParams params) {
  return ChangeSideA("ILGmCmdSvc.AddAngerOnHurt invalid addRate {0}", "ILGmCmdSvc.AddAngerOnHurt invalid battle",
                     params, [](BattleHero& hero, int32_t value) {
                       // Zero sets the rate to 0 outright. Any positive number adds the fixed
                       // 3000, so 1 and 50 do the same and typing 1 twice adds 6000. A negative
                       // number is added as typed: -500 takes 500 away.
                       if (value == 0) {
                         BattleHeroExt::SetProp(hero, CSPropIDType::GetAngerRate, 0);
                       } else {
                         BattleHeroExt::AddProp(hero, CSPropIDType::GetAngerRate, value > 0 ? kAngerRateOn : value);
                       }
                       BATTLE_TRACE(hero.Battle, "ILGmCmdSvc.AddAngerOnHurt hero {0} new rate {1}", hero.objId,
                                    GetProp(hero, CSPropIDType::GetAngerRate));
                     });
}

int32_t AddProp(GmParams params) {
  const auto numbers =
      Numbers(params, {"ILGmCmdSvc.AddProp invalid objId id {0}", "ILGmCmdSvc.AddProp invalid prop id {0}",
                       "ILGmCmdSvc.AddProp invalid add value {0}"});
  const auto battle = numbers ? RequireRunningBattle("ILGmCmdSvc.AddProp invalid battle") : nullptr;
  if (!battle) return Failed;
  // The words are the hero, the property and the amount, in that order: "addprop 12 3 500" adds
  // 500 to property 3 of creature 12.
  const auto [objId, propId, value] = *numbers;
  const auto hero = FindLiving(*battle, objId);
  if (!hero) return Done;
  BattleHeroExt::AddProp(*hero, CSPropIDType{propId}, value);
  BATTLE_TRACE(battle, "ILGmCmdSvc.AddProp hero {0} id {1} value {2}", objId, propId,
               GetProp(*hero, CSPropIDType{propId}));
  return Done;
}

int32_t AddBuff(GmParams params) {
  const auto numbers =
      Numbers(params, {"ILGmCmdSvc.AddBuff invalid casterObjId id {0}", "ILGmCmdSvc.AddBuff invalid targetObjId Id {0}",
                       "ILGmCmdSvc.AddBuff invalid buffId {0}", "ILGmCmdSvc.AddBuff invalid buff level {0}",
                       "ILGmCmdSvc.AddBuff invalid time {0}"});
  const auto battle = numbers ? RequireRunningBattle("ILGmCmdSvc.AddBuff invalid battle") : nullptr;
  if (!battle) return Failed;
  const auto [casterId, targetId, buffId, typedLevel, duration] = *numbers;
  // Raised before the row is looked up, because rows are keyed by id and level: a typed level of 0
  // looks for level 1.
  const int32_t level = std::max(typedLevel, 1);
  if (!SpellBuffDescMgr::Instance().GetConfig(buffId, level)) {
    BattleLogExtension::Error(battle, "ILGmCmdSvc.AddBuff invalid buffId {0} level {1}", buffId, level);
    return Failed;
  }
  const auto caster = FindBuffParty(*battle, casterId);
  // The target is looked up only once the caster is found, so a failure leaves one trace line, and
  // the test below covers both creatures.
  const auto target = caster ? FindBuffParty(*battle, targetId) : nullptr;
  if (!target) return Failed;

  BATTLE_TRACE(battle, "ILGmCmdSvc.AddBuff caster {0} target {1} buff {2}", casterId, targetId, buffId);
  // The buff gets a cast that names both creatures but has no spell, because no spell gave it.
  const auto cast = NewCastAt(*battle, *caster, *target);
  SpellBuffCreator::CreateBuff(*battle, *caster, *target, buffId, level, 1, duration, cast.get(), kFirstHit);
  return Done;
}

int32_t DelBuff(GmParams params) {
  const auto numbers =
      Numbers(params, {"ILGmCmdSvc.DelBuff invalid objId id {0}", "ILGmCmdSvc.DelBuff invalid buff Id {0}"});
  const auto battle = numbers ? RequireRunningBattle("ILGmCmdSvc.DelBuff invalid battle") : nullptr;
  if (!battle) return Failed;
  const auto [objId, buffId] = *numbers;
  const auto hero = FindLiving(*battle, objId);
  if (!hero) {
    BATTLE_TRACE(battle, "ILGmCmdSvc.DelBuff hero {0} not exist", objId);
    return Failed;
  }
  const auto buff = SpellBuffSvc::GetBuff(*hero, buffId);
  if (!buff) {
    BattleLogExtension::Error(battle, "ILGmCmdSvc.DelBuff no buffId {0} hero {1}", buffId, objId);
    return Failed;
  }
  BATTLE_TRACE(battle, "ILGmCmdSvc.DelBuff owner {0} buff {1} ", objId, buffId);
  // Takes the buff away whole, whatever its number of layers, with the event that marks a removal
  // from the console.
  SpellBuffSvc::RemoveBuffObj(*battle, *hero, *buff, SpellBuffSvc::AllLayers, BuffRemoveEvent::GM, 0, kFirstStage);
  return Done;
}

int32_t AddSpell(GmParams params) {
  const auto numbers =
      Numbers(params, {"ILGmCmdSvc.AddSpell invalid objId id {0}", "ILGmCmdSvc.AddSpell invalid spell id {0}",
                       "ILGmCmdSvc.AddSpell invalid spell level {0}"});
  const auto battle = numbers ? RequireRunningBattle("ILGmCmdSvc.AddSpell invalid battle") : nullptr;
  if (!battle) return Failed;
  const auto [objId, spellId, level] = *numbers;
  // Searches side A only, so the id of an enemy matches nothing and the command still reports
  // success.
  for (int32_t i = 0; i < Count(battle->herosA); ++i) {
    BattleHero& hero = *battle->herosA[i];
    if (hero.objId == static_cast<uint32_t>(objId)) BattleIOSvc::AddActiveSpell(hero, spellId, level);
  }
  return Done;
}

int32_t NextCastSpell(GmParams params) {
  const auto numbers = Numbers(params, {"ILGmCmdSvc.NextCastSpell invalid cmdParams objId id {0}",
                                        "ILGmCmdSvc.NextCastSpell invalid cmdParams spell id {0}"});
  // A finished battle is accepted here, unlike in the commands that add properties, buffs or
  // spells.
  const auto battle = numbers ? RequireBattle("ILGmCmdSvc.NextCastSpell invalid battle") : nullptr;
  if (!battle) return Failed;
  const auto [objId, spellId] = *numbers;
  const auto hero = FindLiving(*battle, objId);
  if (!hero) {
    TraceLog::Error("ILGmCmdSvc.NextCastSpell invalid objId id {0}", objId);
    return Failed;
  }
  const auto spell = BattleSpellSvc::GetHeroSpell(*hero, spellId);
  if (!spell) {
    TraceLog::Error("ILGmCmdSvc.NextCastSpell invalid spell id {0}", spellId);
    return Failed;
  }
  // Nothing is cast at this point. The spell only loses its remaining cooldown and has its
  // priority set to 0.
  spell->cd = 0;
  spell->priority = 0;
  return Done;
}

int32_t PrintProp(GmParams) {
  const auto battle = RequireBattle("ILGmCmdSvc.PrintProp invalid battle");
  if (!battle) return Failed;
  for (const auto hero : battle->creatures) PrintHeroProp(*hero);
  return Done;
}

int32_t AddMonster(GmParams params) {
  const auto numbers = Numbers(params, {"ILGmCmdSvc.AddMonster invalid mosnter id {0}"});
  if (!numbers) return Failed;
  // The words are monster, side, feature, property, x and z. "addmonster 300 2 10 20" asks for
  // monster 300 on side 2 with feature 10 and property row 20, and both coordinates become -1.
  // Only the first word must be a number; a side left out becomes 0 and is refused below.
  const MonsterOrder order{.monsterId = numbers->front(),
                           .featureId = NumberOr(params, 2, 0),
                           .propId = NumberOr(params, 3, 0),
                           .side = NumberOr(params, 1, 0),
                           .posX = NumberOr(params, 4, kNoPosition),
                           .posZ = NumberOr(params, 5, kNoPosition)};
  if (!MonsterBaseDescMgr::Instance().GetConfig(order.monsterId)) {
    TraceLog::Error("ILGmCmdSvc.AddMonster monster {0} no base desc", order.monsterId);
    return Failed;
  }
  // Only the two playing sides are accepted. Values such as `All` or `AllEnemy`, which are sides
  // elsewhere, fail here.
  if (order.side != BattleSide::SideA && order.side != BattleSide::SideB) {
    BATTLE_TRACE(nullptr, "ILGmCmdSvc.AddMonster invalid side {0}", order.side);
    return Failed;
  }
  const auto battle = CurrentBattle();
  if (!battle) {
    BATTLE_TRACE(nullptr, "ILGmCmdSvc.AddMonster no battle");
    return Failed;
  }
  // Both rows are checked before anything is created, so a refused order leaves the battle
  // untouched. An id left out is 0 and needs a row like any other.
  if (!MonsterFeatureDescMgr::Instance().GetConfig(order.featureId)) return Failed;
  if (!MonsterPropDescMgr::Instance().GetConfig(order.propId)) return Failed;
  if (battle->finishType != BattleResultType::None) {
    BATTLE_TRACE(nullptr, "ILGmCmdSvc.AddMonster battle finished");
    return Failed;
  }
  return EnterMonster(*battle, order);
}

int32_t KillAllMonster(GmParams) {
  const auto battle = RequireBattle("ILGmCmdSvc.KillAllMonster invalid battle");
  if (!battle) return Failed;
  // The first living hero of side A with a basic attack deals all the blows. If there is none, the
  // command fails and no monster is touched.
  const auto found = std::ranges::find_if(battle->herosA, [](auto hero) { return CanAttack(*hero); });
  if (found == battle->herosA.end()) return Failed;

  BattleHero& killer = **found;
  // Deaths and hits can set off effects that change the list. Reading the count on each round
  // keeps the index in range and also reaches creatures added at the end.
  for (int32_t i = 0; i < Count(battle->herosB); ++i) {
    BattleHero& victim = *battle->herosB[i];
    if (CanBeHit(victim)) DealLethalHits(*battle, killer, victim);
  }
  battle->battleStats->NoWaitHeroDeath = 1;
  return Done;
}

int32_t KillHero(GmParams params) {
  if (params.empty()) return Failed;
  // Read as unsigned, the type of object ids, so this command does not go through `Numbers`, which
  // gives signed values.
  const auto objId = StringUtils::ParseNumber<uint32_t>(params[0]);
  if (!objId) {
    TraceLog::Error("ILGmCmdSvc.KillHero invalid objId id {0}", params[0]);
    return Failed;
  }
  const auto battle = RequireBattle("ILGmCmdSvc.KillHero invalid battle");
  if (!battle) return Failed;
  const auto victim = BattleHeroSvc::GetHeroByObjID(*battle, *objId, true);
  if (!victim) {
    TraceLog::Error("ILGmCmdSvc.KillHero can not get hero {0}", *objId);
    return Failed;
  }

  // Any living creature of another side with a basic attack will do, so a hero of side A can be
  // killed by a monster and the other way round.
  const auto found = std::ranges::find_if(
      battle->creatures, [&](auto hero) { return hero->fightSide != victim->fightSide && CanAttack(*hero); });
  const auto killer = found == battle->creatures.end() ? nullptr : *found;
  if (killer && CanBeHit(*victim)) {
    DealLethalHits(*battle, *killer, *victim);
  } else {
    // Taken when nobody can strike or when the victim's type cannot be hit. The creature is then
    // removed directly, without any damage being dealt.
    BattleHeroSvc::RemoveHero(*victim, HeroDieReason::SKillRemove);
  }
  if (killer) battle->battleStats->NoWaitHeroDeath = 1;
  return Done;
}

int32_t DeleteHero(GmParams params) {
  const auto numbers = Numbers(params, {"ILGmCmdSvc.DeleteHero invalid mosnter id {0}"});
  const auto battle = numbers ? RequireBattle("ILGmCmdSvc.DeleteHero invalid battle") : nullptr;
  if (!battle) return Failed;
  for (int32_t i = Count(battle->creatures) - 1; i >= 0; --i) {
    BattleHero& hero = *battle->creatures[i];
    if (hero.objId != static_cast<uint32_t>(numbers->front())) continue;
    BattleHeroSvc::RemoveHero(hero, HeroDieReason::SKillRemove);
    // Removal may change `creatures`, so the loop must not go on after it. One match is enough,
    // because an object id names one creature.
    break;
  }
  return Done;
}

int32_t SetAutoFight(GmParams params) {
  const auto battle = params.empty() ? nullptr : RequireBattle("ILGmCmdSvc.SetAutoFight invalid battle");
  if (!battle) return Failed;
  // Only 1 switches it on; 0, 2 or a word that is no number switches it off. Without any word the
  // command fails before the battle is looked up.
  BattleControl::SetBattleAutoFight(*battle, NumberOr(params, 0, 0) == 1, {});
  return Done;
}

int32_t EnterNewStage(GmParams) {
  const auto battle = RequireBattle("ILGmCmdSvc.EnterNewStage invalid battle");
  if (!battle) return Failed;
  // The change of stage is left to the handler for the end of the closing movie, so none of the
  // stage fields are set here.
  BattleIOSvc::HandleEndingMovieFinish(*battle);
  return Done;
}

// Prepares a cast of the creature's first configured spell without casting it. A hero takes
// `spellID1` of its own row, and every other type takes the first entry of its monster row. The
// result is null when that spell has no row at level 1, so the caller must test it.
Shared<SpellCastParam> MakeGoodsSpellCastParam(BattleObj& battle, BattleHero& hero, BattleHero& target) {
  const int32_t spellId = hero.heroType == HeroType::Hero
                              ? HeroDescMgr::Instance().Require(hero.DescId).spellID1
                              : MonsterBaseDescMgr::Instance().Require(hero.DescId).spellId[0];
  if (!SpellDescMgr::Instance().GetConfig(spellId, 1)) {
    BATTLE_TRACE(battle, "ILGmCmdSvc.MakeGoodsSpellCastParam spell {0} no desc", spellId);
    return nullptr;
  }
  auto cast = NewCastAt(battle, hero, target);
  cast->spellObj = Share(BattleSpellSvc::GetHeroSpell(hero, spellId));
  return cast;
}

}  // namespace Brask::ILGmCmdSvc
