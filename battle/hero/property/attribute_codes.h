// The codes by which the attributes of stored heroes, equipment and commanders are named. They are stored too.
#pragma once

#include "core/record/named_enum.h"

namespace Brask {

// As the numbers are stored, an existing code must keep its value; a new one takes the number of
// Max, which moves up. For the Equipment codes, EntityItemOperate also needs a slot id, and for
// the level codes such as PotentialLevel an id from 1.
BRASK_ENUM(DBHeroItem, None = 0, Level = 1, Star = 2, Exp = 3, HeroTalent = 4, TalentSteps = 5, SpellLv = 6,
           ResonanceIndex = 7, IsJoinBattle = 8, RenownLv = 9, RenownExp = 10, RenownPosPassMainland = 11,
           RenownPosArenaTimes = 12, HeroAtlasGroupId = 13, Equipment = 14, TalentSpellId = 15, RenownPosLv = 16,
           FetterInfo = 17, EquipEnchantSuit = 18, EquipmentSuit = 19, CarrySpell = 20, GmTalentSteps = 21,
           Artifact = 22, IconLevel = 23, StarTalentLevel = 24, WeaponId = 25, WeaponLevel = 26, SuperEvolve = 27,
           SuperTalentLevel = 28, SuperEvolveLevel = 29, TopState = 30, Equipment1 = 31, EquipmentSuit1 = 32,
           Equipment2 = 33, EquipmentSuit2 = 34, EquipmentIndex = 35, EquipmentBlackSuit = 36, EquipmentBlackSuit1 = 37,
           EquipmentBlackSuit2 = 38, WakeUpLevel = 39, SssPlusSign = 40, PotentialLevel = 41, SwithAwakeSpell = 42,
           SssPlusTime = 43, PotentialSkinSign = 44, SwithAwakeEngineType = 45, SupportHero = 46, AwakeSubrace = 47,
           MilitaryUpLevel = 48, ContinueSign = 49, ContinueLevel = 50, ContinueSpell = 51, Max = 52);

// None and Max are bounds: EntityItemOperate logs a code between them that it has no field for,
// and passes over the rest silently.
BRASK_ENUM(EquipmentAttr, None = 0, Level = 1, Exp = 2, StarLv = 3, StarSpellLv = 4, OwnerHeroSerialNum = 5,
           AppendProp = 6, ChangeSpellOld = 7, ChangeSpellNew = 8, RaceAdd = 9, ArtifacOwner = 10, DescId = 11,
           AllSkillExp = 12, MainProp = 13, RandomProp = 14, State = 15, HeroEquipIndex = 16, Max = 17);

// HeroSlot and Refine are lists read with an index from 1; the others ignore the index.
BRASK_ENUM(CommanderAttr, None = 0, Level = 1, Exp = 2, HeroSlot = 3, Lock = 4, Star = 5, Refine = 6, Max = 7);

}  // namespace Brask
