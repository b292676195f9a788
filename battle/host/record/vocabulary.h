// The codes that tables, records and rules share. The values travel, so they never change.
#pragma once

#include <cstdint>

#include "core/record/named_enum.h"

namespace Brask {

// What a damage may take away.
BRASK_ENUM(SpellLostHpType, Common = 0, OnlyHp = 1, OnlyShield = 2);

// How a creature entered the battle.
BRASK_ENUM(EnterBattleType, None = 0, DelayEnter = 1, SpecialEnter = 2);

// Why a creature died or was removed.
BRASK_ENUM(HeroDieReason, None = 0, Kill = 1, SurvieTimeLimit = 2, SKillRemove = 3, CreatorDie = 4, FallDeath = 5,
           VehicleDead = 6);

// The range class of a spell.
BRASK_ENUM(SpellRangeType, None = 0, Melee = 1, Remote = 2);

// The shape in which a spell effect selects its targets.
BRASK_ENUM(EffectAreaType, None = 0, P2P = 1, Circle = 2, Rect = 3, Sector = 4, Tricyclic = 5, SelectCamp = 6,
           SectorWithSelect = 7, CircleOffset = 8, RectWithSelect = 9, TYSWSelect = 10, RectWithBuffOwner = 11,
           ZAxlesRange = 12, BulletRect = 13, CasterFrontCircle = 14, MultiBulletRect = 15, MultiRectCircle = 16,
           VariableRect = 17, Ring = 18, Max = 19);

// How a spell effect treats a large summon made of body units (the row's `CountLargeSummoner`).
BRASK_ENUM(CountLargeSummoner, None = 0, MoreEffectByHitCount = 1, OnceEffectBody = 2, TriggerOnceEffect = 3);

// The kind of a buff.
BRASK_ENUM(BuffType, None = 0, Positive = 1, Negative = 2, Damage = 3, Control = 4, Shield = 5, DissolveHeal = 6,
           ListenHurt = 97, ShowCd = 98, Other = 99);

// A hero's race.
BRASK_ENUM(RaceType, None = 0, Ren = 1, Shen = 2, Yao = 3, MainGod = 4, Void = 5, TimeTraveler = 6, Max = 7);

// A hero's profession.
BRASK_ENUM(ProfType, None = 0, Guard = 1, Warrior = 2, Fighter = 3, Ranger = 4, Healer = 5, Remote = 6, Summoner = 7,
           Max = 8);

// The attribute that a profession relies on.
BRASK_ENUM(ProfProp, None = 0, ZhiLi = 1, LiLiang = 2, MinJie = 3);

// The range class of a creature's attack.
BRASK_ENUM(HeroRangeType, None = 0, Melee = 1, Remote = 2);

// A creature's species, in the order of the species damage rates of CSPropIDType.
BRASK_ENUM(SpeciesType, None = 0, Beast = 1, Worm = 2, Demon = 3, Machinery = 4, Human = 5, Spirit = 6, SeaAnimal = 7,
           Protoss = 8, Dragon = 9);

// The kind of a stage. Kinds from 1000 are event stages.
// clang-format off
BRASK_ENUM(MainlandType,
  Min = 0,
  Campaign = 1,
  Campaignup = 2,
  HundredTower = 3,
  EliteMainline = 4,
  Mainline = 5,
  Outbound = 6,
  Abyss = 7,
  Hangup = 9,
  Dungeon = 10,
  Arena = 11,
  ArenaDefence = 12,
  BossNest = 13,
  BossNestTest = 14,
  UnionBoss = 15,
  MemoryCorridor = 16,
  TransDoor = 17,
  Wilderness = 18,
  Frontlines = 19,
  FrontlinesTest = 20,
  TimeLimitActivity = 21,
  HeroTest = 22,
  RoleShow = 23,
  UnionHuntBoss = 24,
  Formation = 25,
  Gvg = 26,
  GVGDefence = 27,
  UnionExpedition = 28,
  ActivityBoss = 29,
  WeeklyBoss = 1000,
  BattleFieldGoods = 1001,
  Christmas = 1002,
  ValentineDay = 1003,
  Easter = 1004,
  Often = 1005,
  CrossoverEvent = 1006,
  CrossoverPlot = 1007,
  CrossoverBoss = 1008,
  CrisisContract = 1009,
  Max = 1010);
// clang-format on

}  // namespace Brask
