/*
 * Registers the configuration tables of the battle area with the catalogue. One function calls Add
 * once for each table manager, passing it only as a template argument, so a new table needs its
 * header included and its own line in the list.
 */
#include "config/battle/battle_param_desc.h"
#include "config/battle/battle_special_statistics_desc.h"
#include "config/battle/legacy_spell_effect_desc.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/monster_dyn_desc.h"
#include "config/battle/monster_group_desc.h"
#include "config/battle/monster_kill_score_desc.h"
#include "config/battle/monster_prop_desc.h"
#include "config/battle/prop_type_desc.h"
#include "config/battle/race_damage_counter_desc.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_buff_group_desc.h"
#include "config/battle/spell_buff_step_desc.h"
#include "config/battle/spell_cast_sequence_desc.h"
#include "config/battle/spell_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "config/battle/spell_effect_target_condition.h"
#include "config/battle/summon_desc.h"
#include "config/catalogue.h"

namespace Brask {

void TableCatalogue::AddBattleTables() {
  Add<SpellDescMgr>();
  Add<SpellEffectDescMgr>();
  // A separate table from the older SpellEffectDescMgr above, with its own row type.
  Add<NewSpellEffectDescMgr>();
  Add<SpellEffectTargetConditionMgr>();
  Add<SpellCastSequenceDescMgr>();
  Add<SpellBuffDescMgr>();
  Add<SpellBuffGroupDescMgr>();
  Add<SpellBuffLayerSpecialValueDescMgr>();
  Add<SpellBuffEffectDmgByAttackedDescMgr>();
  Add<MonsterBaseDescMgr>();
  Add<MonsterPropDescMgr>();
  // Comes from the same header as MonsterPropDescMgr; a header can define several managers, and
  // each needs its own line.
  Add<MonsterFeatureDescMgr>();
  Add<MonsterGroupDescMgr>();
  Add<MonsterDynRatioDescMgr>();
  // Being listed does not mean that the battle uses a table: this one is registered although the
  // battle does not read it.
  Add<MonsterDynLevelDescMgr>();
  Add<SummonSpellMapDescMgr>();
  Add<HeroPhantomDescMgr>();
  Add<MonsterKillScoreDescMgr>();
  Add<BattleSpecialStatisticsDescMgr>();
  // This and CalPowerParamDescMgr are list tables without a key, yet they are added in the same
  // way as the keyed ones.
  Add<BattleParamDescMgr>();
  Add<CalPowerParamDescMgr>();
  Add<RaceDamageCounterDescMgr>();
  Add<CSPropIDTypeDescMgr>();
  Add<PropTipTypeDescMgr>();
  Add<MainlandPosGroupDescMgr>();
}

}  // namespace Brask
