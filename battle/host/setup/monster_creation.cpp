/*
 * Builds creatures from monster rows and brings some of them into the battle. `CreateMonster`
 * checks the rows first, then makes the creature on the map, and only after that adds properties,
 * damping, spells, behaviour and what it inherits from its caster. It leaves the filing to its
 * caller: stage monsters go through `EnterLateMonster`, while the tower is passed straight to
 * `HeroEnterMap`. The battle's record supplies the dynamic level and the damping list, so it must
 * be loaded before a monster is created.
 */
#include "battle/host/setup/monster_creation.h"

#include <algorithm>

#include "battle/buff/rules/buff_creator.h"
#include "battle/effect/summon/default_extends.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/hero_body_manager.h"
#include "battle/hero/property/battle_prop_calc.h"
#include "battle/hero/property/spell_sets.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/hero/rules/team_props.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/hero_entry.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/setup/battle_init.h"
#include "battle/host/setup/creation_steps.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/statistics.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/cast/cast_sequence.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/monster_dyn_desc.h"
#include "config/battle/monster_prop_desc.h"
#include "config/battle/prop_type_desc.h"
#include "config/hero/hero_desc.h"
#include "config/world/mainland_linepos_desc.h"
#include "config/world/mainland_wave_desc.h"
#include "config/world/tower_defence_desc.h"

namespace Brask::BattleInitSvc {
namespace {

using BattleLogExtension::InitFetal;

constexpr int32_t kEdgeMargin = 500;
constexpr int32_t kEndlessBuff = -1;

struct Rank {
  int32_t star = 1;
  int32_t level = 1;
};

// Checks the row and its `profType` before anything is created, so a refusal leaves no creature
// behind.
Ptr<const MonsterBaseDesc> FindValidMonsterDesc(BattleObj& battle, int32_t monsterId) {
  const auto desc = MonsterBaseDescMgr::Instance().GetConfig(monsterId);
  if (!desc) {
    InitFetal(battle, "BattleInitSvc.CreateMonster invalid monster {0}", monsterId);
    return nullptr;
  }
  if (!BattleHeroSvc::IsVaildProfType(desc->profType)) {
    InitFetal(battle, "BattleInitSvc.CreateMonster hero {0} prof {1} IsVaildProf == false", monsterId, desc->prof);
    return nullptr;
  }
  return desc;
}

// Only an x outside the area is moved, to 500 thousandths inside the nearer edge. In an area 20000
// wide, -300 becomes 500 and 20400 becomes 19500, but 100 and 20000 stay as they are.
int32_t PullIntoArea(const BattleObj& battle, int32_t x) {
  if (x < 0) return kEdgeMargin;
  const int32_t width = battle.lineposDesc->battleAreaX;
  return x > width ? width - kEdgeMargin : x;
}

// Nothing, and a fatal line, when a row is missing.
std::optional<Rank> FindRank(BattleObj& battle, const MonsterBaseDesc& desc, int32_t propId,
                             Ptr<const MonsterDynRatioDesc> dynRatio) {
  // Without a property row the rank is star 1, level 1, and the star of a related hero is not
  // consulted.
  if (propId < 1) return Rank{};
  const auto propDesc = MonsterPropDescMgr::Instance().GetConfig(propId);
  if (!propDesc) {
    InitFetal(battle, "BattleInitSvc.CreateMonster invalid propId {0}", propId);
    return std::nullopt;
  }
  // The dynamic row replaces both values as they stand; only those of the property row are raised
  // to at least 1. The property row must exist even when the dynamic one is used.
  Rank rank = dynRatio ? Rank{dynRatio->monsterStar, dynRatio->monsterLv}
                       : Rank{std::max(propDesc->monsterStar, 1), std::max(propDesc->monsterLv, 1)};
  if (desc.heroId == 0) return rank;

  const auto heroDesc = HeroDescMgr::Instance().GetConfig(desc.heroId);
  if (!heroDesc) {
    InitFetal(battle, "BattleInitSvc.CreateMonster {0} no HeroDesc", desc.heroId);
    return std::nullopt;
  }
  // A monster related to a hero never has fewer stars than that hero's default; its level is not
  // affected. A property row with star 0 and level 12 gives star 1, and a default star of 3 lifts
  // that to 3.
  rank.star = std::max(rank.star, heroDesc->defaultStar);
  return rank;
}

// Runs before the creature is placed, because `InitHeroMapActor` reads the id, name, type, radius
// and `noBlock` from the hero. The yes-or-no columns count as set only when they are exactly 1.
void CopyIdentity(BattleHero& hero, const MonsterBaseDesc& desc) {
  hero.DescId = desc.monsterBaseId;
  hero.RelatedHeroDescId = desc.heroId;
  hero.name = desc.name;
  hero.ModelRadius = ScaledModelRadius(*hero.Battle, desc.modelRadius);
  hero.heroType = HeroType{desc.heroType};
  hero.specialType = HeroSpecialType{desc.specialType};
  hero.speciesType = SpeciesType{desc.biologicalSpecies};
  hero.race = RaceType{desc.race};
  hero.profProp = ProfProp{desc.prof};
  hero.profType = ProfType{desc.profType};
  hero.rangeType = HeroRangeType{desc.rangeType};
  hero.colabType = desc.colabType;
  hero.BigBodySummonUnit = desc.BodyUnit;
  hero.EnergyType = desc.energyType;
  hero.isBoss = desc.isBoss == 1;
  hero.noBlock = desc.noBlock == 1;
  hero.samePriorityRandSpell = desc.samePriorityRand == 1;
  hero.stopCharge = desc.stopCharge == 1;
  hero.skipEnter = desc.skipEnter == 1;
  hero.noEnergy = desc.noEnergy == 1;
}

// A creature on the map, as yet without properties or spells.
BattleHero& BuildMonster(BattleObj& battle, const MonsterBaseDesc& desc, const MonsterOrder& order, Rank rank) {
  // The corrected x goes both into the record and onto the map. Z is taken from the order
  // unchecked.
  const int32_t posX = PullIntoArea(battle, order.posX);
  BattleHero& hero = battle.NewHero();
  hero.NewHeroInfo() = {.Dbhero = {.DescId = order.monsterId}, .PosX = posX, .PosZ = order.posZ, .Wave = order.wave};
  CopyIdentity(hero, desc);
  hero.level = rank.level;
  hero.SetStar(rank.star);
  hero.propConfigId = order.propId;
  hero.featureConfigId = order.featureId;
  hero.initSide = hero.fightSide = order.side;
  PlaceOnMap(hero, posX, order.posZ, order.facing);
  LoadModelHeight(hero);
  return hero;
}

void ApplyDamping(BattleObj& battle, BattleHero& hero) {
  const std::vector<IDValue32>& damping = battle.initBattleData->DampingInfo;
  // Only creatures of type `Monster` on side B are damped, so summons and side A's creatures keep
  // their full properties. An empty list means no damping.
  if (hero.heroType != HeroType::Monster || hero.initSide != BattleSide::SideB || damping.empty()) return;
  hero.prop.DampingProp(damping);
  BATTLE_TRACE(battle, "BattleInitSvc.CreateMonster hero {0}-{1} DampingProp", hero.objId, hero.DescId);
}

// Columns of 0 or less leave the creature's own defaults for survival time, stop time and cast
// sequence. `isHaveSurvieTime` is set together with a positive time, so the two always agree here.
void InitBehaviour(BattleHero& hero, const MonsterBaseDesc& desc) {
  hero.enterRandomNormalCd = desc.enterRadomCd;
  if (desc.surviveTime > 0) {
    hero.isHaveSurvieTime = true;
    hero.survieTime = desc.surviveTime;
  }
  if (desc.enterStopTime > 0) hero.enterStopTime = desc.enterStopTime;
  if (desc.spellCastSequence > 0) SpellCastSequenceSvc::InitSequenceInfo(hero, desc.spellCastSequence);
  hero.aiData._destoryOnOwnerDie = desc.destroyOnOwnerDie;
}

}  // namespace

Ptr<BattleHero> CreateMonster(BattleObj& battle, const MonsterOrder& order) {
  const auto desc = FindValidMonsterDesc(battle, order.monsterId);
  if (!desc) return nullptr;
  const BattleInfoAll& record = *battle.initBattleData;
  // Employees get no dynamic row, whatever the level in the record. For them, and when no row
  // matches, the rank comes from the property row.
  const auto dynRatio = order.isEmployee
                            ? nullptr
                            : MonsterDynRatioDescMgr::Instance().GetConfig(record.MainlandId, record.MonsterDynLevel);
  const auto rank = FindRank(battle, *desc, order.propId, dynRatio);
  // The last point at which creation can fail; from `BuildMonster` on, the creature exists in the
  // battle.
  if (!rank) return nullptr;

  BattleHero& hero = BuildMonster(battle, *desc, order, *rank);
  if (order.featureId > 0 && order.propId > 0) {
    BattlePropCalcSvc::InitMonsterProp(hero, *desc, order.featureId, order.propId, order.isEmployee, dynRatio);
  }
  // Works on `hero.prop`, so it has to follow the property calculation.
  ApplyDamping(battle, hero);
  BattleSpellInitSvc::InitMonsterSpell(hero, *desc, order.propId, order.caster, order.spawnDesc, order.suitIds,
                                       dynRatio);
  SetWalkSpeed(hero);
  InitBehaviour(hero, *desc);

  BattleLogicUpdate::UpdateAtkSpeedInfo(hero);
  BattlePropCalcSvc::InitStartProp(hero);
  if (hero.heroType == HeroType::Summon) BattleStatisticSvr::OnCallSummon(battle, hero);
  InitHeroHurtTime(battle, hero);
  if (hero.BigBodySummonUnit > 0) HeroBodyManager::AddBodyUnit(battle, hero, hero.BigBodySummonUnit - 1);
  SummonDefaultExtendsCasterProppGroup(battle, order.caster, hero);
  if (desc->GemInfluencedRate > 0) SummonGemInfluenced(battle, hero, desc->GemInfluencedRate);
  BATTLE_TRACE(battle, "BattleInitSvc.CreateMonster hero {0} succ", hero.DescId);
  return &hero;
}

void SummonDefaultExtendsCasterProppGroup(BattleObj& /*battle*/, Ptr<BattleHero> caster, BattleHero& hero) {
  if (!caster) return;
  // Goes through the whole table of property types and hands over those with a nonzero
  // `SummonDefualtExtends`. Without a caster nothing is inherited.
  for (const auto& [propId, rule] : CSPropIDTypeDescMgr::Instance().ItemTable()) {
    if (rule->SummonDefualtExtends != 0) SummonDefaultExtendsPropManager::AddExtendsProp(*rule, hero, caster->prop);
  }
}

// No spell is being cast here, so a cast parameter is made just to carry the rate to the buff. The
// creature is both the source and the target.
void SummonGemInfluenced(BattleObj& battle, BattleHero& hero, int32_t gemInfluencedRate) {
  const auto cast = MakeShared<SpellCastParam>(battle);
  cast->caster = &hero;
  cast->transParam = MakeShared<SpellTransParam>();
  cast->transParam->gemInfluencedRate = gemInfluencedRate;
  SpellBuffCreator::CreateBuff(battle, hero, hero, battle.GemBuff, /*buffLevel=*/1, /*addLayer=*/1, kEndlessBuff,
                               cast.get(),
                               /*hitIdx=*/1);
}

void EnterLateMonster(BattleObj& battle, BattleHero& hero, int32_t posX, int32_t posZ) {
  hero.heroInfo->PosX = posX;
  hero.heroInfo->PosZ = posZ;
  // Slot 0 makes `GetHeroLineType` answer `None`, so a late arrival belongs to neither the front,
  // the middle nor the back line.
  hero.heroInfo->LineupPos = 0;
  BattleControl::HeroEnterMap(battle, hero);
  BattleIOSvc::OnHeroEnterOne(battle, hero);
  BattleHeroSvc::HeroCastPassiveSpell(battle, hero);
  BattleControl::AddMainlandBuff(hero);
  BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
}

// The stage row holds parallel arrays, where one index gives a monster's id, feature, properties,
// place and facing. A missing row means the stage adds no monsters.
void BattleStageInitMonster(BattleObj& battle) {
  const auto stage = MainlandStageDescMgr::Instance().GetConfig(battle.MainlandId(), battle.nowStage);
  if (!stage) return;

  for (size_t i = 0; i < stage->UsedMonsterIds().size(); ++i) {
    const int32_t monsterId = stage->monsterId[i];
    // An id below 1 is an empty place, not an error.
    if (monsterId < 1) continue;
    const auto hero = CreateMonster(battle, {.monsterId = monsterId,
                                             .featureId = stage->featureId[i],
                                             .propId = stage->propId[i],
                                             .side = BattleSide::SideB,
                                             .posX = stage->posX[i],
                                             .posZ = stage->posZ[i],
                                             .facing = stage->facing[i] < 1 ? FacingOfSideB : stage->facing[i]});
    if (!hero) {
      BattleLogExtension::Error(battle,
                                "BattleInitSvc.BattleStageInitMonster battle {0} mainland {1} create monster {2} fail",
                                battle.BattleId(), battle.MainlandId(), monsterId);
      // One failed monster does not stop the rest of the stage.
      continue;
    }
    // Gets the row's position, which may differ from where `CreateMonster` put a monster that lay
    // outside the area.
    EnterLateMonster(battle, *hero, stage->posX[i], stage->posZ[i]);
  }
}

void InitTowerBase(BattleObj& battle) {
  const auto desc = MainlandTDDescMgr::Instance().GetConfig(battle.MainlandId());
  if (!desc) {
    BattleLogExtension::Error(battle, "BattleInitSvc.InitTower battle {0} mainlandId {1} no MainlandTDDesc",
                              battle.BattleId(), battle.MainlandId());
    return;
  }
  const auto tower = CreateMonster(battle, {.monsterId = desc->towerId,
                                            .featureId = desc->towerFeatureId,
                                            .propId = desc->towerPropId,
                                            .side = BattleSide::SideA,
                                            .posX = desc->posX,
                                            .posZ = desc->posZ});
  // A failure has already been logged by `CreateMonster`. The tower is only filed here; the
  // display, passives, stage buffs and idle action of `EnterLateMonster` are not part of this
  // path.
  if (tower) BattleControl::HeroEnterMap(battle, *tower);
}

}  // namespace Brask::BattleInitSvc
