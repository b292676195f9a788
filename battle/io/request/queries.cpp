/*
 * Answers questions about a running battle and offers a few debug actions. The handlers look up
 * creatures by object id, copy their state into output records and send those through the battle,
 * while HandleAddSpell and GetHeroSpellList return the serialised answer to their caller. The
 * debug snapshot is put together by the Describe helpers, one list each. Reading changes no hero;
 * HandleAddSpell and AddActiveSpell do.
 */
#include "battle/io/request/queries.h"

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/property/hero_spell_svc.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/calc_records.h"
#include "battle/host/record/debug_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/input_records.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/special_statistics.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/book/spell_init.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/state/battle_spell.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_desc.h"
#include "core/base/arith.h"
#include "core/containers/list_sort.h"

namespace Brask::BattleIOSvc {
namespace {

// Shown in place of a cooldown for passive spells.
constexpr int32_t kPassiveCd = -1;

// Aid heroes stand in a list of their own, and the debug snapshot covers them too, so a miss among
// the creatures is followed by a search there. Null when neither has the id.
Ptr<BattleHero> FindCreatureOrAidHero(const BattleObj& battle, uint32_t objId) {
  if (const auto hero = BattleHeroSvc::GetHeroByObjID(battle, objId, true)) return hero;
  for (const auto hero : battle.aidHeroList) {
    if (hero->objId == objId) return hero;
  }
  return nullptr;
}

// The table is a parameter because spells and buffs keep their names in different ones. No row for
// this id and level gives an empty optional, not an empty name.
template <class Table>
std::optional<std::string> RowName(const ISpellObj& spellObj) {
  const auto row = Table::Instance().GetConfig(spellObj.DescId, spellObj.Level);
  return row ? std::optional(row->name) : std::nullopt;
}

std::vector<HeroSpellDebugInfo> DescribeSpells(const BattleHero& hero) {
  std::vector<HeroSpellDebugInfo> spells;
  for (const auto& [spellId, spell] : hero.allSpellMap) {
    spells.push_back({.spellId = spell->DescId,
                      .cd = spell->category == SpellCategory::Passive ? kPassiveCd : spell->cd,
                      .level = spell->Level,
                      .category = ToInt(spell->category),
                      .name = RowName<SpellDescMgr>(*spell)});
  }
  // Sorted so that the answer does not depend on the order of the map.
  ListSort(spells, HeroSpellDebugInfoCompare);
  return spells;
}

std::vector<HeroBuffDebugInfo> DescribeBuffs(const BattleHero& hero) {
  std::vector<HeroBuffDebugInfo> buffs;
  for (const auto& buff : hero.buffList) {
    // A buff marked for removal can still be in the list, but it is left out of the snapshot.
    if (buff->needRemove) continue;
    buffs.push_back({.spellId = buff->DescId,
                     .layer = buff->Layer,
                     .level = buff->Level,
                     .remainTime = buff->remainTime,
                     .name = RowName<SpellBuffDescMgr>(*buff)});
  }
  ListSort(buffs, [](const auto& a, const auto& b) { return Compare(a.spellId, b.spellId); });
  return buffs;
}

std::vector<HeroSignDebugInfo> DescribeSigns(const BattleHero& hero) {
  std::vector<HeroSignDebugInfo> signs;
  for (const auto& sign : hero.signList) {
    // Filled by position, so the order here must follow the order of the fields in
    // HeroSignDebugInfo.
    signs.push_back({ToInt(sign->signType), sign->creatorId, sign->signId, sign->count, sign->remainTime});
  }
  return signs;
}

std::vector<HeroPropDebugInfo> DescribeProps(const BattleHero& hero) {
  std::vector<HeroPropDebugInfo> props;
  for (int32_t id = 0; id < HeroProp::SlotCount; ++id) {
    // Zero values are left out to keep the list short; a reader must take a missing id as 0.
    if (const int64_t value = hero.prop.GetValue(CSPropIDType{id}); value != 0) props.push_back({id, value});
  }
  return props;
}

}  // namespace

void HandleGetHeroProp(BattleObj& battle, const GetHeroPropInput& input) {
  const auto hero = BattleHeroSvc::GetHeroByObjID(battle, input.heroId, true);
  // An unknown hero gets no answer, only a trace line, which is written with outputs off as well.
  if (!hero) {
    BATTLE_TRACE(battle, "BattleIOSvc.HandleGetHeroProp hero {0} is null", input.heroId);
    return;
  }
  if (!OutputsOn()) return;
  GetHeroPropOutput output{.heroId = input.heroId, .level = hero->level};
  // Answers in the order asked, and an id asked twice is answered twice.
  for (const int32_t id : input.propId)
    output.propList.push_back({id, BattleHeroExt::GetProp(*hero, CSPropIDType{id})});
  BattleObjExt::SendOutput(battle, BattleIOType::GetHeroPropOutput, output);
}

void OnGetStatistics(BattleObj& battle) {
  // Stands before the fill, so with outputs off the statistics are not refreshed from here either.
  if (!OutputsOn()) return;
  // Must precede the send, which reads the attackers' list from `briefStatistics`.
  BattleSpecialStatisticsSvc::FillBattleStatisticsInfo(battle, false);
  BattleObjExt::SendOutput(battle, BattleIOType::BattleGetStatisticsOutput,
                           BattleGetStatisticsOutput{.attackHeroList = battle.briefStatistics->Attacker.HeroList});
}

// Takes the living from both lists and sorts them together by object id, so aid heroes are mixed
// in with the rest. There is no test of OutputsOn here, unlike in the two handlers above.
void HandleGetHeroDebugInfo(BattleObj& battle) {
  HeroDebugInfoOutput output;
  for (const HeroList* heroes : {&battle.creatures, &battle.aidHeroList}) {
    for (const auto hero : *heroes) {
      if (!BattleHeroExt::IsDead(*hero)) output.heroList.push_back(GetHeroDebugInfo(battle, hero->objId));
    }
  }
  ListSort(output.heroList, [](const auto& a, const auto& b) { return Compare(a.heroObjId, b.heroObjId); });
  BattleObjExt::NotifyOutput(battle, BattleIOType::GMGetHeroDebugInfoOut, SerializeObj::Serialize(output));
}

HeroDebugInfoOne GetHeroDebugInfo(const BattleObj& battle, uint32_t heroId) {
  const auto hero = FindCreatureOrAidHero(battle, heroId);
  // An unknown id gives a record with just that id and everything else at its default, so callers
  // need no null check.
  if (!hero) return {.heroObjId = heroId};
  // The figures below are read straight from the property slots, not through
  // BattleHeroExt::GetProp as in HandleGetHeroProp.
  const HeroProp& prop = hero->prop;
  return {.heroObjId = heroId,
          .descId = hero->DescId,
          .posX = hero->posX,
          .posZ = hero->posZ,
          .currentHp = prop.GetValueNoCheck(CSPropIDType::Hp),
          .maxHp = prop.GetValueNoCheck(CSPropIDType::HpMax),
          .side = hero->initSide,
          .energy = prop.GetValueNoCheck(CSPropIDType::Energy),
          .level = hero->level,
          .shieldValue = BattleHeroExt::GetShieldValue(*hero),
          .anger = prop.GetValueNoCheck(CSPropIDType::Anger),
          .atk = prop.GetValueNoCheck(CSPropIDType::Atk),
          .phyDef = prop.GetValueNoCheck(CSPropIDType::Def),
          .magicDef = prop.GetValueNoCheck(CSPropIDType::MagicDef),
          .loseHpMax = prop.GetValueNoCheck(CSPropIDType::LoseHpMax),
          .spellInfo = DescribeSpells(*hero),
          .buffs = DescribeBuffs(*hero),
          .signs = DescribeSigns(*hero),
          .props = DescribeProps(*hero)};
}

// Category decides first and the spell id only within one category: category 1 with id 900 sorts
// before category 2 with id 100.
int32_t HeroSpellDebugInfoCompare(const HeroSpellDebugInfo& h1, const HeroSpellDebugInfo& h2) {
  return h1.category != h2.category ? Compare(h1.category, h2.category) : Compare(h1.spellId, h2.spellId);
}

// Gives the spell to each hero of side A, whatever `objId` says; that id only selects the hero
// passed on for the description. `spell` is overwritten on each pass, so the last hero's result
// decides: if it is null, or side A is empty, the answer is an empty string.
Payload HandleAddSpell(BattleObj& battle, const AddSpellInput& input) {
  Ptr<BattleSpell> spell;
  for (int32_t i = 0; i < Count(battle.herosA); ++i) {
    spell = AddActiveSpell(*battle.herosA[i], input.spellId, input.level);
  }
  if (!spell) return std::string();
  const auto hero = BattleHeroSvc::GetHeroByObjID(battle, static_cast<uint32_t>(input.objId), true);
  return SerializeObj::Serialize(AddSpellOutPut{.one = MakeSpellInfoOne(battle, hero, *spell)});
}

// Needs no battle: the list comes from the hero's record alone, with null for treasures and
// commander, as in CalcHeroProp.
Payload GetHeroSpellList(const GetHeroSpellInput& input) {
  GetHeroSpellOutput output;
  for (const auto& [spellId, level] : HeroSpellSvc::GetHeroAllSpell(input.heroInfo, nullptr, nullptr)) {
    output.spell.push_back({spellId, level});
  }
  return SerializeObj::Serialize(output);
}

// Adds the spell and then looks it up, because the category has to be set on the hero's own
// instance. It is made active whatever category it was given when added. Null when the hero does
// not have the spell afterwards, so callers must check.
Ptr<BattleSpell> AddActiveSpell(BattleHero& hero, int32_t spellId, int32_t level) {
  BattleSpellInitSvc::HeroAddSpell(hero, spellId, level);
  const auto spell = BattleSpellSvc::GetHeroSpell(hero, spellId);
  if (spell) spell->category = SpellCategory::Active;
  return spell;
}

}  // namespace Brask::BattleIOSvc
