/*
 * Turns a spell's configuration row and effect group into a `BattleSpell` and registers it with a
 * hero. `AddSpell` is the main path: it refuses an id the hero holds, looks up the row and
 * effects, has `CreateSpell` copy the columns and check the result, and then files the spell.
 * `HeroAddSpell` runs that path and follows it with the spells the effects refer to. The id map,
 * the two lists and the two shortcut pointers all point at the same spell object, so a change made
 * through one is seen through the others.
 */
#include "battle/spell/book/spell_init.h"

#include <algorithm>

#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_modifiers.h"
#include "battle/spell/cast/hit_targets.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/effect_type.h"
#include "battle/spell/target/filter_type.h"
#include "config/battle/spell_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/containers/list.h"
#include "core/containers/list_sort.h"

namespace Brask::BattleSpellInitSvc {
namespace {

void LoadKind(BattleSpell& spell, const SpellDesc& row) {
  spell.DescId = row.id;
  spell.Level = row.level;
  spell.showSpellId = row.showSpellId;
  spell.fatherSpell = row.fatherSpell;
  spell.category = SpellCategory{row.category};
  spell.CategoryParam = SpellCategoryParam{row.categoryParam};
  // Priorities of 0 or below become 1, so such spells tie with those configured as 1 and
  // `SortSpellList` orders them by id.
  spell.priority = std::max(row.priority, 1);
  spell.spellType = SpellType{row.spellType};
  spell.spellTag = SpellTag{row.tag};
  spell.specialEffectTag = SpecialEffectTag{row.specialEffectTag};
  spell.specialEffectMaxDist = row.specialEffectMaxDist;
  spell.RangeType = SpellRangeType{row.spellRangeType};
  spell.isDisplacement = row.isDisplacement;
  spell.isInstant = row.isInstant;
  spell.isDown = row.isDown;
}

void LoadCosts(BattleSpell& spell, const SpellDesc& row) {
  spell.cdConfig = row.cd;
  // The running cooldown starts from `enterCD`, while `cdConfig` keeps the row's own `cd`. With
  // `cd` 8000 and `enterCD` 3000, a new spell starts at 3000.
  spell.cd = row.enterCD;
  spell.AddEnergy = row.addEnergy;
  spell.CostEnergy = row.costEnergy;
  spell.Cost1Type = row.Cost1Type;
  spell.Cost1Param1 = row.Cost1Param1;
  spell.Cost1Param2 = row.Cost1Param2;
  spell.Cost2Type = row.Cost2Type;
  spell.Cost2Param1 = row.Cost2Param1;
  spell.Cost2Param2 = row.Cost2Param2;
}

void LoadConditions(BattleSpell& spell, const SpellDesc& row) {
  spell.forbiddenOtherBattle = row.forbiddenOtherBattle;
  spell.castCond = row.castCondType;
  spell.castCondParam1 = row.castCondParam1;
  spell.castCondParam2 = row.castCondParam2;
  spell.castCondMulti = row.castCondMulti;
  spell.castCondAI = row.castCondTypeAI;
  spell.castCondAIParam1 = row.castCondAIParam1;
  spell.castCondAIParam2 = row.castCondAIParam2;
  spell.castCondMultiAI = row.castCondMultiAI;
  spell.replaceSpellId = row.replaceSpellId;
  spell.replaceSpellLv = row.replaceSpellLv;
  // The conditions are appended without clearing the list, so loading the same spell twice would
  // list each of them twice.
  for (const SpellDesc::ReplaceSpellCond& cond : row.replaceSpellCond) {
    spell.replaceSpellCond.push_back({SpellReplaceCondType{cond.Type}, cond.Param1, cond.Param2});
  }
}

// Packs the attack columns into the shape of an effect row, so that the targets of the attack are
// described by the same type as those of an effect. Columns not named here keep the defaults of
// `NewSpellEffectDesc`.
Shared<NewSpellEffectDesc> AttackTargetRule(const SpellDesc& row) {
  return MakeShared<NewSpellEffectDesc>(NewSpellEffectDesc{.targetType = row.attackTargetType,
                                                           .areaType = row.attackAreaType,
                                                           .areaParam1 = row.attackAreaParam1,
                                                           .areaParam2 = row.attackAreaParam2,
                                                           .areaParam3 = row.attackAreaParam3,
                                                           .targetFilter = row.attackTargetFilter,
                                                           .targetFilterParam1 = row.attackTargetFilterParam1,
                                                           .targetNumMax = row.attackTargetNumMax,
                                                           .targetCond = row.attackTargetCond,
                                                           .targetCondParam1 = row.attackTargetCondParam1,
                                                           .targetCondParam2 = row.attackTargetCondParam2});
}

Shared<NewSpellEffectDesc> PreviewTargetRule(const SpellDesc& row) {
  // The area type decides whether a preview exists at all. Without one the other preview columns
  // are ignored and the result is null, which `CheckManualAim` reports for manual spells.
  if (EffectAreaType{row.testEffectAreaType} == EffectAreaType::None) return nullptr;
  return MakeShared<NewSpellEffectDesc>(NewSpellEffectDesc{.targetType = row.testEffectTargetType,
                                                           .areaType = row.testEffectAreaType,
                                                           .areaParam1 = row.testEffectAreaParam1,
                                                           .areaParam2 = row.testEffectAreaParam2,
                                                           .areaParam3 = row.testEffectAreaParam3,
                                                           .targetFilter = row.testEffectTargetFilter,
                                                           .targetFilterParam1 = row.testEffectTargetFilterParam1,
                                                           .targetNumMax = row.testEffectTargetNumMax,
                                                           .targetCond = row.testEffectTargetCond,
                                                           .targetCondParam1 = row.testEffectTargetCondParam1,
                                                           .targetCondParam2 = row.testEffectTargetCondParam2});
}

void LoadAim(BattleSpell& spell, const SpellDesc& row) {
  spell.minDist = row.minDist;
  spell.maxDist = row.maxDist;
  spell.castIgnoreInputPos = row.castIgnoreInputPos;
  spell.castOrientation = SpellCastOrientation{row.castOrientation};
  spell.castTargetType = SpellCastTargetType{row.castTargetType};
  spell.castTargetAddDistance = row.castTargetAddDistance;
  spell.castPosType = SpellCastPosType{row.castPosType};
  spell.targetLinePos = row.targetLinePos;
  spell.targetFilter = TargetFliterType{row.targetFilter};
  spell.targetFilterParam1 = row.targetFilterParam1;
  spell.targetCond = row.targetCond;
  spell.targetCondParam1 = row.targetCondParam1;
  spell.targetCondParam2 = row.targetCondParam2;
  spell.changeAITarget = row.changeAITarget;
  // Only exactly 1 switches these flags on; any other number in the row counts as off.
  spell.IsDirectional = row.isDirectional == 1;
  spell.isCanSelectMoribund = row.isCanSelectMoribund == 1;
  spell.selectTargetSeparately = row.selectTargetSeparately;
  // The attack rule is built for every spell, but the preview rule may be null and has to be
  // tested before use.
  spell.attackTargetDesc = AttackTargetRule(row);
  spell.testEffectTargetDesc = PreviewTargetRule(row);
}

void LoadStages(BattleSpell& spell, const SpellDesc& row) {
  spell.freezeOtherTime = row.freezeOtherTime;
  spell.prepareTime = row.prepareTime;
  spell.attackTime = row.attackTime;
  spell.hitTime = row.hitTime;
  spell.hitCount = row.hitCount;
  spell.LoadHitIntervals(row);
  spell.noInterrupt = row.noInterrupt == 1;
  for (const int32_t event : row.interruptEvent) spell.interruptEvent.push_back(SpellInterruptEvent{event});
  // Caches whether damage interrupts the spell. It has to follow the two steps above, since it
  // reads both results: a row that lists `BeDamage` but has `noInterrupt` 1 gives false.
  spell.interruptBeDamage = !spell.noInterrupt && Contains(spell.interruptEvent, SpellInterruptEvent::BeDamage);
  spell.selectTargetDeadEndSpell = row.targetDeadEnd == 1;
  spell.deadEffect = row.deadEffect == 1;
  spell.castAddBuff = row.castAddBuff;
  spell.castAddBuffLv = row.castAddBuffLv;
  spell.castAddBuffTime = row.castAddBuffTime;
}

void LoadBullets(BattleSpell& spell, const SpellDesc& row) {
  spell.hasBulletEffect = row.hasBulletEffect;
  spell.bulletType = SpellBulletType{row.bulletType};
  spell.bulletSpeed = row.bulletSpeed;
  spell.bulletCreateDis = row.bulletCreateDis;
  spell.bulletCreateAngle = row.bulletCreateAngle;
  spell.hitDeadCanCreateBullet = row.hitDeadCanCreate == 1;
}

void LoadDamage(BattleSpell& spell, const SpellDesc& row) {
  // Kept as a number and not as a flag, because `DoSpellCheck` compares it with 1 and may set it
  // to 0 afterwards.
  spell.canDodge = row.canDodge;
  spell.EffectRateIgnoreHit = row.effectRateIgnoreHit == 1;
  spell.CanLifeSteal = row.canLifeSteal == 1;
  spell.LifeStealRate = row.lifeStealRate;
  spell.LifeStealRateOnCri = row.lifeStealRateOnCri;
  spell.ArmorDmgRate = row.armorDmgRate;
  spell.IgnoreDefRate = row.ignoreDefRate;
  spell.CriRateAdd = row.criRateAdd;
  spell.CriPowerAdd = row.criPowerAdd;
  spell.targetLossHpIncDmgRate = row.targetLossHpIncDmgRate;
  spell.defConvDmgRate = row.defConvDmgRate;
  spell.magicDefConvDmgRate = row.magicDefConvDmgRate;
  for (const SpellDesc::DmgRevise& revise : row.dmgRevise) {
    spell.dmgRevises.push_back({revise.condType, revise.param1, revise.param2, revise.dmgRate});
  }
}

// The player is shown the targets of a manual spell beforehand, so they need a preview and cannot be random.
void CheckManualAim(const BattleSpell& spell) {
  // These checks only log. The spell keeps its settings and is still filed, so a bad row shows up
  // in the log and not as a missing spell.
  if (spell.targetFilter == TargetFliterType::Random) {
    TraceLog::Error("DoSpellCheck spell id {0} lv {1} is manual spell, not support targetFilter == Random",
                    spell.DescId, spell.Level);
  }
  // The null test must come first, because the other branch reads the filter through the pointer.
  if (!spell.testEffectTargetDesc) {
    TraceLog::Error("DoSpellCheck spell id {0} lv {1} is manual spell, need config testEffectAreaType", spell.DescId,
                    spell.Level);
  } else if (TargetFliterType{spell.testEffectTargetDesc->targetFilter} == TargetFliterType::Random) {
    TraceLog::Error("DoSpellCheck spell id {0} lv {1} is manual spell, not support testEffectTargetFilter == Random",
                    spell.DescId, spell.Level);
  }
}

// Dodging is decided for the whole spell, so one effect that cannot be dodged is enough to turn it
// off. With three effects of which two can be dodged, `canDodge` ends as 0.
void CheckDodging(BattleSpell& spell) {
  // Reads the group from the manager by id and level, and not from the spell, so the outcome does
  // not depend on the group that was handed to `CreateSpell`.
  const auto effects = NewSpellEffectDescMgr::Instance().GetGroup(spell.DescId, spell.Level);
  const auto dodgeable = [](const auto& row) { return BattleSpellSvc::CanDodge(EffectType{row.second->effectType}); };
  // A missing group leaves `canDodge` as it was, and so does an empty one, since `all_of` is true
  // for no elements.
  if (!effects || std::all_of(effects->begin(), effects->end(), dodgeable)) return;

  TraceLog::Error("DoSpellCheck spell id {0} lv {1} can not dodge", spell.DescId, spell.Level);
  spell.canDodge = 0;
}

void FileSpell(BattleHero& hero, BattleSpell& spell, bool needSort) {
  // The map is keyed by id alone, so filing a second spell with the same id would replace the
  // first entry while both stayed in the list. `AddSpell` rules that out beforehand.
  hero.allSpellMap[spell.DescId] = &spell;
  // Everything that is not passive goes into `spellList`, replacement spells included.
  SpellList& list = spell.category == SpellCategory::Passive ? hero.passiveSpellList : hero.spellList;
  list.push_back(&spell);
  // Without `needSort` the new spell stays at the end of its list until `SortSpellList` runs,
  // which saves sorting again after each of several additions.
  if (needSort) SortSpellList(list);

  // Replacement spells stop here, although `IsActiveSpell` counts them as active, so they never
  // become the hero's normal or manual spell.
  if (spell.category != SpellCategory::Active) return;
  // The first match stays. Later spells of the same kind do not displace it, so the order of
  // adding decides and not the priority.
  if (!hero.manualActiveSpell && BattleSpellSvc::IsManualSpell(spell)) hero.manualActiveSpell = &spell;
  if (!hero.normalSpell && BattleSpellSvc::IsNormalSpell(spell)) hero.normalSpell = &spell;
}

}  // namespace

// `effects` must not be null, as it is dereferenced below; an empty group stands for a spell
// without effects. The loaders fill separate groups of fields, and the check has to come after
// them because it reads what they loaded.
BattleSpell& CreateSpell(BattleHero& owner, const SpellDesc& spellDesc, Shared<SpellEffectGroup> effects) {
  BattleSpell& spell = owner.NewSpell();
  LoadKind(spell, spellDesc);
  LoadCosts(spell, spellDesc);
  LoadConditions(spell, spellDesc);
  LoadAim(spell, spellDesc);
  LoadStages(spell, spellDesc);
  LoadBullets(spell, spellDesc);
  LoadDamage(spell, spellDesc);
  // A group with a modifying row is cloned, so that changes made during the battle stay with this
  // spell. Other spells share the group they were given and avoid the copy.
  if (BattleSpellModify::SpellEffectHasModifyEffect(*effects)) effects = NewSpellEffectDescMgr::CloneGroup(*effects);
  spell.newSpellEffectDescGroup = std::move(effects);
  DoSpellCheck(spell);
  return spell;
}

void DoSpellCheck(BattleSpell& spell) {
  if (BattleSpellSvc::IsManualSpell(spell)) CheckManualAim(spell);
  // The dodge check runs just for active or replacement spells with `canDodge` 1, so it can turn
  // dodging off but never on.
  if (BattleSpellSvc::IsActiveSpell(spell) && spell.canDodge == 1) CheckDodging(spell);
}

Ptr<BattleSpell> AddSpell(BattleHero& hero, int32_t spellId, int32_t spellLv, bool needSort) {
  // A repeated id is only traced, while a missing row below is logged as an error. Both return
  // before a spell is created, so the hero is left unchanged.
  if (hero.allSpellMap.contains(spellId)) {
    BATTLE_TRACE(hero.Battle, "BattleSpellInitSvc.AddSpell hero {0}-{1} SpellMap already have id {2}", hero.objId,
                 hero.DescId, spellId);
    return nullptr;
  }
  const auto row = SpellDescMgr::Instance().GetConfig(spellId, spellLv);
  if (!row) {
    BattleLogExtension::Error(hero.Battle, "BattleSpellInitSvc.AddSpell hero {0}-{1} spell {2} no spellDesc",
                              hero.objId, hero.DescId, spellId);
    return nullptr;
  }

  const auto effects = NewSpellEffectDescMgr::Instance().GetGroup(spellId, spellLv);
  // A spell may have a row but no effects. It then gets an empty group, because `CreateSpell`
  // dereferences the pointer.
  BattleSpell& spell = CreateSpell(hero, *row, effects ? effects : MakeShared<SpellEffectGroup>());
  FileSpell(hero, spell, needSort);
  BATTLE_TRACE(hero.Battle, "BattleSpellInitSvc.AddSpell hero {0}-{1} spell {2} cd {3} succ", hero.objId, hero.DescId,
               spellId, spell.cd);
  return &spell;
}

// Walks the effects of the main spell and adds the spells they name. The results of `AddSpell` are
// ignored: an id that the hero holds, or that an earlier effect has just added, is skipped and the
// loop goes on.
void AddSubSpell(BattleHero& hero, const SpellDesc& mainSpell, bool needSort) {
  const auto effects = NewSpellEffectDescMgr::Instance().GetGroup(mainSpell.id, mainSpell.level);
  if (!effects) {
    BattleLogExtension::Error(hero.Battle,
                              "BattleSpellInitSvc.AddSubSpell hero {0}-{1} spell {2} no NewSpellEffectDesc", hero.objId,
                              hero.DescId, mainSpell.id);
    return;
  }
  for (const auto& [effectNo, effect] : *effects) {
    const EffectType type{effect->effectType};
    // Which parameter holds the spell id depends on the effect type. A `LightningChain` row with
    // `param2` 501, on a main spell of level 3, adds spell 501 at level 3.
    if (type == EffectType::LightningChain || type == EffectType::RandomThunder) {
      AddSpell(hero, effect->param2, mainSpell.level, needSort);
    } else if (type == EffectType::CastSpellByCond) {
      // Here the id is in `param1` instead.
      AddSpell(hero, effect->param1, mainSpell.level, needSort);
    }
  }
}

int32_t HeroAddSpell(BattleHero& hero, int32_t spellId, int32_t spellLv) {
  // A duplicate id and a missing row both give -1, and in either case no sub-spells are added.
  if (!AddSpell(hero, spellId, spellLv, true)) return -1;

  // The row is certain to exist, since `AddSpell` has just found it under the same id and level.
  const SpellDesc& row = SpellDescMgr::Instance().Require(spellId, spellLv);
  // Sub-spells that cannot be added do not change the result; 0 speaks for the main spell alone.
  if (row.hasSubSpell == 1) AddSubSpell(hero, row, true);
  return 0;
}

void RemoveSpell(BattleHero& hero, Ptr<BattleSpell> spell) {
  if (!spell) return;

  // Frees the id, so that `AddSpell` accepts it again for this hero.
  hero.allSpellMap.erase(spell->DescId);
  // Matches by id and not by address, so another spell object with the same id also removes the
  // listed one. A spell that is not in `spellList` changes nothing there.
  const auto sameId = [&](Ptr<BattleSpell> listed) { return listed->DescId == spell->DescId; };
  const auto found = std::find_if(hero.spellList.begin(), hero.spellList.end(), sameId);
  if (found != hero.spellList.end()) hero.spellList.erase(found);
}

// The id breaks ties, and because ids are unique within a hero the order does not depend on the
// order of adding. Two spells of priority 5 with ids 101 and 102 are ordered by those ids.
void SortSpellList(SpellList& spellList) {
  ListSort(spellList, [](Ptr<BattleSpell> a, Ptr<BattleSpell> b) {
    return a->priority != b->priority ? Compare(a->priority, b->priority) : Compare(a->DescId, b->DescId);
  });
}

}  // namespace Brask::BattleSpellInitSvc
