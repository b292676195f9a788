/*
 * Fills the registry with the tables that a battle loads, taken from one constant list of names.
 * RegisterBinAll walks the list from top to bottom, looks up each table and appends it with its
 * file name, passing the key-only switch on to the marked entries. GameConfigMgr runs it from its
 * constructor, so the order of the list becomes the order of GetFileList and of ReadAllConfig.
 */
#include <string_view>
#include <vector>

#include "config/game_config_mgr.h"
#include "config/table/table.h"

namespace Brask::GameConfigRegisterSvc {
namespace {

// Full leaves the table's own key-only setting untouched. BySwitch overwrites it with
// m_readKeyOnly, also when that is false, so a table that outlives one registry does not carry an
// old setting into the next.
enum class Reading { Full, BySwitch };

struct BattleTable {
  std::string_view name;
  // The default lets an entry with just a name, such as {"HeroUpLv"}, mean Full.
  Reading reading = Reading::Full;
};

// Each name should appear once. A second entry would register the same table again, and in
// ReadAllConfig its read would find no content, because the first successful read has already
// erased the bytes.
constexpr BattleTable kBattleTables[] = {
    {"HeroDesc", Reading::BySwitch},
    {"HeroShowDesc", Reading::BySwitch},
    {"HeroTalentStepsProp", Reading::BySwitch},
    {"HeroTalentResonance", Reading::BySwitch},
    {"HeroRenownPropDesc", Reading::BySwitch},
    {"HeroStarProp"},
    {"HeroUpLv"},
    {"HeroStarLevelPropDesc", Reading::BySwitch},
    {"HeroMilitaryLevelPropDesc", Reading::BySwitch},
    {"HeroMilitaryLevelBasePropDesc", Reading::BySwitch},
    {"PropTipTypeDesc"},
    {"HeroAtlasGroupDesc"},
    {"HeroAtlasGroupUpLvDesc"},
    {"HeroStarTalent"},
    {"HeroAwakenSysWakeupDesc"},
    {"HeroAwakenSysPotentialDesc"},
    {"HeroMilitarySysContinueDesc"},
    {"HeroMilitarySysUpLevelDesc"},
    {"HeroFetterDesc"},
    {"HeroFetterPropAward"},
    {"HeroPhantomDesc"},
    {"EquipmentDesc", Reading::BySwitch},
    {"EquipmentIntensifyDesc"},
    {"EquipSuitDesc"},
    {"EquipmentUpStarDesc"},
    {"HeroEquipPropEnhance"},
    {"ArtifactPropDesc"},
    {"EquipRandPropDesc"},
    {"GmHeroEquipPropDesc"},
    {"EquipmentBlackBaseDesc"},
    {"MainlandDesc", Reading::BySwitch},
    {"MainlandSpawnDesc", Reading::BySwitch},
    {"MainlandStageDesc", Reading::BySwitch},
    {"MainlandSpawnPosDesc"},
    {"MainlandSpawnGroupDesc"},
    {"MainlandActivity"},
    {"MainlandPosGroupDesc"},
    {"MainlandLineposDesc"},
    {"MainlandEnergyDesc"},
    {"MainlandTDDesc"},
    {"MainlandTDSpawnDesc"},
    {"DungeonRelicEffectDesc"},
    {"CampaignMapDesc"},
    {"HangupMainlandDesc"},
    {"HangupBattetyDesc"},
    {"TDBattleDesc"},
    {"SpellDesc", Reading::BySwitch},
    {"SpellBuffDesc", Reading::BySwitch},
    {"NewSpellEffectDesc", Reading::BySwitch},
    {"SpellEffectTargetCondition", Reading::BySwitch},
    {"SpellBuffGroupDesc"},
    {"SpellBuffLayerSpecialValueDesc"},
    {"BattleParamDesc"},
    {"CalPowerParamDesc"},
    {"RaceDamageCounterDesc"},
    {"CSPropIDTypeDesc"},
    {"MonsterBaseDesc", Reading::BySwitch},
    {"MonsterFeatureDesc", Reading::BySwitch},
    {"MonsterPropDesc", Reading::BySwitch},
    {"MonsterGroupDesc", Reading::BySwitch},
    {"MonsterDynRatioDesc", Reading::BySwitch},
    {"MainlandPropRuleDesc"},
    {"MainlandAssistDesc"},
    {"ProfessionPropDesc"},
    {"SpellCastSequenceDesc"},
    {"BattleSpecialStatisticsDesc"},
    {"CommParamDesc"},
    {"MainCityBaseDesc"},
    {"MainCityInstituteDesc"},
    {"MainCityInstituteLevelDesc"},
    {"MainCityInstituteSkillDesc"},
    {"TreasureDesc"},
    {"TreasureStarLevelPropDesc"},
    {"TreasureStarProp"},
    {"TreasureEvolutionDesc"},
    {"TreasureGemstoneDesc"},
    {"UnionProfessionTreeNodeDesc"},
    {"UnionProfessionTreeNodeLevelDesc"},
    {"UnionHuntBossLoopDesc"},
    {"UnionCommanderTreeNodeDesc"},
    {"UnionCommanderTreeNodeLevelDesc"},
    {"BattleSummonFirstHero"},
    {"CommanderDesc"},
    {"CommanderPropDesc"},
    {"CommanderHeroCardDesc"},
    {"ABTestRuleDesc"},
    {"HeroSuperEvolvePropDesc"},
    {"HeroUpSuperLevelDesc"},
    {"SpellBuffEffectDmgByAttackedDesc"},
    {"HundredTowerBuffLibDesc"},
    {"SummonSpellMapDesc"},
    {"EliteMainlandCommDesc"},
    {"HeroSkinDesc"},
    {"HeroSkinPropDesc"},
    {"MonsterKillScoreDesc"},
    {"HonorWallHonorDesc"},
    {"HonorWallUpLvDesc"},
    {"HonorWallTaskLinkDesc"},
    {"HeroSubraceDesc"},
    {"ArenaExplorationDailyRuleDesc"},
};

}  // namespace

// Appends without clearing, so the caller passes an empty vector to get each table once.
void RegisterBinAll(std::vector<ConfigRegistration>& registrations) {
  for (const auto& [name, reading] : kBattleTables) {
    Table& table = TableNamed(name);
    // The file name comes from the table, not from the list. The entry refers to the table itself,
    // which therefore has to outlive the registry; ReloadConfig relies on that identity.
    registrations.push_back({table.FileName(), table});
    // The switch is copied here, so setting m_readKeyOnly later does not reach tables that are
    // already registered. To load keys only after a Reset, which clears the switch, set it to true
    // before the next call of Instance.
    if (reading == Reading::BySwitch) table.SetReadKeyOnlyInit(m_readKeyOnly);
  }
}

}  // namespace Brask::GameConfigRegisterSvc
