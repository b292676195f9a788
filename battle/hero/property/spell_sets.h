// The spells with which creatures enter a battle.
#pragma once

#include <span>

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"

namespace Brask {

struct CommanderDesc;
struct HeroDesc;
struct MainlandSpawnDesc;
struct MonsterBaseDesc;
struct MonsterDynRatioDesc;

namespace BattleSpellInitSvc {

// The spell ids and levels that these heroes earn by fighting together.
std::vector<IDValue32> GetHeroFetterSpell(const std::vector<int32_t>& heroDescIds);

// False when a spell has no row; those added before it stay.
bool InitHeroSpell(BattleObj& battle, BattleHero& hero, const HeroDesc& desc);
void InitMonsterSpell(BattleHero& hero, const MonsterBaseDesc& desc, int32_t propId, Ptr<BattleHero> creator,
                      Ptr<const MainlandSpawnDesc> spawnDesc, std::span<const int32_t> suitIds,
                      Ptr<const MonsterDynRatioDesc> dynRatio);
void InitCommanderSpell(BattleHero& hero, const CommanderDesc& desc);

}  // namespace BattleSpellInitSvc
}  // namespace Brask
