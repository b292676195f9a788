/*
 * Holds the hooks of three tutorial scripts. One adds a fixed assistant during set-up, one raises
 * the damage of a single showcase spell, and one summons a configured hero when a trigger spell is
 * cast. The two that add a hero share CreateNpc, which creates it, holds it still for a while and
 * puts it on the map; a null result means nothing entered.
 */
#include "battle/ai/move/walking.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/hero_entry.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/script/campaign/scripts.h"
#include "battle/host/script/script_steps.h"
#include "battle/host/setup/monster_creation.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/world/campaign_unit_desc.h"

namespace Brask {
namespace {

constexpr MonsterOrder kAssistant{
    .monsterId = 20000, .featureId = 200000, .propId = 10026, .side = BattleSide::SideA, .posX = 6000, .posZ = 9000};
constexpr int32_t kAssistantPauseMs = 2000;

constexpr int32_t specialHeroDesc = 155;
constexpr int32_t kShowcaseSpellId = 155012;
constexpr int32_t kShowcaseDamageRate = 3000;

constexpr int32_t conditionSpellId = 3000009;
constexpr int32_t kDefaultFirstHeroId = 160;
constexpr int32_t kFirstHeroPauseMs = 500;

Ptr<BattleHero> CreateNpc(BattleObj& battle, const MonsterOrder& order, int32_t pauseMs, std::string_view script) {
  const auto npc = BattleInitSvc::CreateMonster(battle, order);
  if (!npc) {
    BattleLogExtension::Error(battle, "{0}.CreateNpc battle {1} mainland {2} create monster {3} fail", script,
                              battle.BattleId(), battle.MainlandId(), order.monsterId);
    return nullptr;
  }
  // The lineup place and the pause are set before the hero enters the map, so it does not enter
  // free to move. A failed creation is logged above, so callers need only handle null.
  npc->heroInfo->LineupPos = 1;
  AIHeroMoveSvc::SetForceNoMoveTime(*npc, pauseMs);
  BattleControl::HeroEnterMap(battle, *npc);
  return npc;
}

// The set-up shows it with the other heroes.
int32_t AddAssistant(BattleObj& battle) {
  CreateNpc(battle, kAssistant, kAssistantPauseMs, "ScriptMainlandNewbieXiuXing");
  return ScriptSteps::Done;
}

int32_t ReviseSpellDamage(BattleObj&, BattleHero& caster, BattleHero&, SpellCastParam& castParam) {
  // The rate is an extra in thousandths: 3000 on top of the normal 1000 makes the fourfold hit.
  // Other casters and spells get 0, which adds nothing.
  return caster.DescId == specialHeroDesc && castParam.SpellId() == kShowcaseSpellId ? kShowcaseDamageRate : 0;
}

void SummonFirstHero(BattleObj& battle) {
  const int32_t chosen = battle.initBattleData->FirstDescID;
  // A FirstDescID below 1 means no choice was made, and the default row is used. An id without a
  // row summons nobody.
  const auto row = BattleSummonFirstHeroMgr::Instance().GetConfig(chosen >= 1 ? chosen : kDefaultFirstHeroId);
  if (!row) return;

  const MonsterOrder order{.monsterId = row->monsterId,
                           .featureId = row->featureId,
                           .propId = row->propId,
                           .side = BattleSide::SideA,
                           .posX = row->posX,
                           .posZ = row->posZ};
  const auto npc = CreateNpc(battle, order, kFirstHeroPauseMs, "ScriptMainlandSummonFirstHero");
  // This hero arrives in mid-battle, after the set-up has shown the others, so its entry has to be
  // sent separately.
  if (npc) BattleIOSvc::OnHeroEnterOne(battle, *npc);
}

int32_t OnCastSpell(BattleHero& hero, BattleSpell& spell) {
  if (spell.DescId == conditionSpellId) SummonFirstHero(*hero.Battle);
  return ScriptSteps::Done;
}

}  // namespace

ScriptMainlandNewbieXiuXing::ScriptMainlandNewbieXiuXing() { _OnBattleInit = AddAssistant; }

ScriptMainlandNewbieSpell::ScriptMainlandNewbieSpell() {
  _OnBattleInit = [](BattleObj&) { return ScriptSteps::Done; };
  _ReviseSpellDamage = ReviseSpellDamage;
}

ScriptMainlandSummonFirstHero::ScriptMainlandSummonFirstHero() { _OnCastSpell = OnCastSpell; }

}  // namespace Brask
