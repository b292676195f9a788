/*
 * Looks up buffs on a creature and rows in the buff tables, without changing either. The searches
 * by id, object id, type and tag share one helper that walks the list in order and passes over
 * buffs marked needRemove. Layer and group questions build on the search by id. Table lookups by
 * level or layer step downwards until a row turns up.
 */
#include "battle/buff/rules/buff_queries.h"

#include <algorithm>

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_mgr.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_buff_group_desc.h"
#include "config/battle/spell_buff_step_desc.h"
#include "core/base/arith.h"
#include "core/containers/list.h"

namespace Brask::SpellBuffSvc {
namespace {

// Gives the address of the list's own element, which is good only while the list doesn't change.
// The public getters therefore copy the shared pointer out at once.
template <class Test>
Ptr<const Shared<BattleBuff>> FindLive(const BuffList& buffs, Test test) {
  for (const auto& buff : buffs) {
    if (!buff->needRemove && test(*buff)) return &buff;
  }
  return nullptr;
}

Ptr<const Shared<BattleBuff>> FindById(const BattleHero& hero, int32_t descId) {
  return FindLive(hero.buffList, [descId](const BattleBuff& buff) { return buff.DescId == descId; });
}

}  // namespace

// With rows for levels 1 and 3, level 5 gives the row of level 3. A level below 1 gives none
// without asking the table.
Ptr<const SpellBuffDesc> GetBuffDescDynamicLevel(int32_t buffId, int32_t buffLevel) {
  auto& table = SpellBuffDescMgr::Instance();
  for (int32_t level = buffLevel; level >= 1; --level) {
    if (const auto row = table.GetConfig(buffId, level)) return row;
  }
  return nullptr;
}

Shared<BattleBuff> GetBuff(const BattleHero& hero, int32_t descId) {
  const auto found = FindById(hero, descId);
  return found ? *found : nullptr;
}

Shared<BattleBuff> GetBuffByObjId(const BattleHero& hero, uint32_t buffObjId) {
  const auto found = FindLive(hero.buffList, [buffObjId](const BattleBuff& buff) { return buff.objId == buffObjId; });
  return found ? *found : nullptr;
}

// Also 0 while a buff is being ended: its layers are taken before it is marked, so it is still
// found then.
int32_t GetBuffLayer(const BattleHero& hero, int32_t descId) {
  const auto found = FindById(hero, descId);
  return found ? (*found)->Layer : 0;
}

// Layer 0 is tried as well, so a creature without the buff gets the value of a row for layer 0 if
// there is one. With rows for 0 and 3, 4 layers give the value of row 3, and 2 layers that of row
// 0.
int32_t GetBuffLayerSpecialValue(const BattleHero& hero, int32_t buffId) {
  auto& table = SpellBuffLayerSpecialValueDescMgr::Instance();
  for (int32_t layer = GetBuffLayer(hero, buffId); layer >= 0; --layer) {
    if (const auto row = table.GetConfig(buffId, layer)) return row->value;
  }
  return 0;
}

bool IsPositiveBuff(BuffType buffType) { return buffType == BuffType::Positive || buffType == BuffType::Shield; }

bool IsNegativeBuff(BuffType buffType) { return buffType == BuffType::Negative || buffType == BuffType::Control; }

// Counts buffs, not layers: one negative buff with 5 layers adds 1.
int32_t GetDeBuffNum(const BattleHero& hero) {
  return static_cast<int32_t>(std::count_if(hero.buffList.begin(), hero.buffList.end(), [](const auto& buff) {
    return !buff->needRemove && IsNegativeBuff(buff->buffType);
  }));
}

bool CheckHaveNegativeBuff(const BattleHero& hero) {
  return FindLive(hero.buffList, [](const BattleBuff& buff) { return IsNegativeBuff(buff.buffType); }) != nullptr;
}

bool CheckHaveBuffType(const BattleHero& hero, BuffType buffType) {
  return FindLive(hero.buffList, [buffType](const BattleBuff& buff) { return buff.buffType == buffType; }) != nullptr;
}

bool CheckHaveBuffType2(const BuffList& buffs, BuffType2 tag) {
  return FindLive(buffs, [tag](const BattleBuff& buff) { return buff.HasType2(tag); }) != nullptr;
}

bool CheckIsPointBuffType2(const BattleBuff& buff, BuffType2 tag) { return buff.HasType2(tag); }

bool CheckIsPointBuffType2(Ptr<const SpellBuffDesc> buffDesc, BuffType2 tag) {
  return buffDesc && Contains(buffDesc->buffType2, ToInt(tag));
}

bool CheckHaveGroupBuff(const BattleHero& hero, int32_t groupId) { return GetFirstBuffWithGroup(hero, groupId) >= 0; }

// The order of the group decides, not the age of the buffs: for ids 101, 102, 103 and a creature
// with 103 and 102, the result is 1. Position 0 is a hit, so test for >= 0. An unknown group gives
// -1, like no match.
int32_t GetFirstBuffWithGroup(const BattleHero& hero, int32_t groupId) {
  const auto group = SpellBuffGroupDescMgr::Instance().GetConfig(groupId);
  if (!group) return -1;
  const auto buffIds = group->UsedSpellIds();
  for (int32_t i = 0; i < Count(buffIds); ++i) {
    if (FindById(hero, buffIds[i])) return i;
  }
  return -1;
}

Ptr<const IBuffEffect> GetBuffEffect(int32_t effectType) {
  const auto effect = EffectMgr::GetEffect(effectType);
  return effect ? effect->asBuffEffect() : nullptr;
}

}  // namespace Brask::SpellBuffSvc
