// The master table of heroes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// One kind of hero, by the description id of a stored hero or the hero id of a monster row.
struct HeroDesc {
  struct Resolve {
    int32_t Type = 0;
    int32_t Id = 0;
    int32_t value = 0;

    BRASK_COLUMNS(Type, Id, value)
  };

  struct SuperEvolveCost {
    int32_t Type = 0;
    int32_t Id = 0;
    int32_t Count = 0;

    BRASK_COLUMNS(Type, Id, Count)
  };

  using AwakenResolve = GoodsAmount;

  int32_t id = 0;
  std::string name;
  int32_t formal_hero = 0;
  int32_t race = 0;
  int32_t prof = 0;
  int32_t profType = 0;  // The profession that conditions and bonuses compare.
  int32_t duty = 0;
  int32_t rangeType = 0;
  int32_t colabType = 0;  // Collaboration type.
  int32_t defaultLevel = 0;
  int32_t defaultStar = 0;
  int32_t maxStar = 0;
  int32_t defaultQuality = 0;
  int32_t defaultMaxLevel = 0;
  int32_t modelRadius = 0;
  int32_t normalAttackCd = 0;
  int32_t callNeedFragmentID = 0;
  std::array<int32_t, 6> attribute{};
  int32_t callNeedFragmentNum = 0;
  int32_t CommFragmentParam = 0;
  int32_t commSpellID = 0;  // The normal attack.
  int32_t talentSpellID = 0;
  int32_t spellID1 = 0;
  int32_t spellID2 = 0;
  int32_t spellID3 = 0;
  int32_t spellID4 = 0;
  int32_t spellID5 = 0;
  int32_t spellID6 = 0;
  int32_t qualityGR = 0;
  int32_t moveSpeed = 0;
  int32_t baseHP = 0;
  int32_t baseAtk = 0;
  int32_t basePhyDef = 0;
  int32_t growthHP = 0;
  int32_t growthAtk = 0;
  int32_t growthPhyDef = 0;
  int32_t baseCriRate = 0;
  int32_t baseBlockRate = 0;
  int32_t baseDmgRate = 0;
  int32_t baseUnDmgRate = 0;
  int32_t baseMagDef = 0;
  int32_t growthMagDef = 0;
  int32_t baseUnCri = 0;
  int32_t baseCriPower = 0;
  int32_t baseBlockPower = 0;
  int32_t baseHit = 0;
  int32_t baseSteal = 0;
  int32_t baseDodge = 0;
  int32_t magicRateAdd = 0;
  int32_t magicRateRdu = 0;
  int32_t physicalRateAdd = 0;
  int32_t physicalRateRdu = 0;
  int32_t profAddDmgRate = 0;
  int32_t profRduDmgRate = 0;
  int32_t baseCriPowerRes = 0;
  int32_t baseSpellHit = 0;
  int32_t baseSpellRes = 0;
  int32_t energyMax = 0;
  int32_t renownLikeItemGroup = 0;
  int32_t exAddRenownExpRate = 0;
  int32_t talentCode = 0;  // Talent steps are the HeroTalentStepsProp rows talentCode * 100 + step.
  int32_t starCode = 0;
  int32_t resonanceCode = 0;
  int32_t talentAwakeCode = 0;
  int32_t renownCode = 0;
  int32_t DmgConvRate = 0;
  int32_t tdOutFightCost = 0;     // The cost of fielding the hero in tower defence.
  int32_t exclusiveArtifact = 0;  // The hero's weapon, an ArtifactPropDesc id; 0 for none.
  std::array<Resolve, 2> resolve{};
  int32_t employeeTLevel = 0;  // 1 selects other star growth rows and another star limit for black equipment.
  std::array<int32_t, 4> employeeGroupHeros{};
  int32_t featureType = 0;
  int32_t enterCommanderWish = 0;
  std::array<int32_t, 4> fitCommanderType{};  // The CommanderDesc types whose skills count towards the hero's power.
  int32_t tujianDiamond = 0;
  std::array<int32_t, 10> recommendEquipSuit{};
  std::array<int32_t, 5> recommendEquipPropType{};
  std::array<int32_t, 4> recommendEquipSubPropType{};
  std::array<int32_t, 4> heroCampaignUpPoolMap{};
  int32_t canSuperEvolve = 0;
  int32_t SuperEvolve_ItemId = 0;
  int32_t SuperEvolve_ItemCount = 0;
  int32_t SuperEvolve_FragmentId = 0;
  int32_t SuperEvolve_FragmentCount = 0;
  std::array<SuperEvolveCost, 2> superEvolveCost{};
  int32_t trans2Item = 0;
  std::array<int32_t, 4> upStarItems{};
  int32_t energyType = 0;
  int32_t addAnger = 0;       // Anger gained when hurt.
  int32_t notActiveProp = 0;  // 0 blocks the public speed of the hero's properties.
  int32_t canAwaken = 0;
  int32_t awakenItemId = 0;
  std::array<AwakenResolve, 2> awakenResolve{};
  int32_t canMilitary = 0;

  BRASK_ROW(HeroDesc, id, name, formal_hero, race, prof, profType, duty, rangeType, colabType, defaultLevel,
            defaultStar, maxStar, defaultQuality, defaultMaxLevel, modelRadius, normalAttackCd, callNeedFragmentID,
            attribute, callNeedFragmentNum, CommFragmentParam, commSpellID, talentSpellID, spellID1, spellID2, spellID3,
            spellID4, spellID5, spellID6, qualityGR, moveSpeed, baseHP, baseAtk, basePhyDef, growthHP, growthAtk,
            growthPhyDef, baseCriRate, baseBlockRate, baseDmgRate, baseUnDmgRate, baseMagDef, growthMagDef, baseUnCri,
            baseCriPower, baseBlockPower, baseHit, baseSteal, baseDodge, magicRateAdd, magicRateRdu, physicalRateAdd,
            physicalRateRdu, profAddDmgRate, profRduDmgRate, baseCriPowerRes, baseSpellHit, baseSpellRes, energyMax,
            renownLikeItemGroup, exAddRenownExpRate, talentCode, starCode, resonanceCode, talentAwakeCode, renownCode,
            DmgConvRate, tdOutFightCost, exclusiveArtifact, Titled("Resolve", resolve), employeeTLevel,
            employeeGroupHeros, featureType, enterCommanderWish, fitCommanderType, tujianDiamond, recommendEquipSuit,
            recommendEquipPropType, recommendEquipSubPropType, heroCampaignUpPoolMap, canSuperEvolve,
            SuperEvolve_ItemId, SuperEvolve_ItemCount, SuperEvolve_FragmentId, SuperEvolve_FragmentCount,
            Titled("SuperEvolveCost", superEvolveCost), trans2Item, upStarItems, energyType, addAnger, notActiveProp,
            canAwaken, awakenItemId, awakenResolve, canMilitary)
};

using HeroDescMgr = KeyedTable<HeroDesc, &HeroDesc::id>;

}  // namespace Brask
