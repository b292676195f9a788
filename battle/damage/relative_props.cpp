/*
 * Works out what buffs add to a creature's properties and rates for one caster and target. Each
 * getter picks the creature by side, takes one of its influence lists and walks it in order. The
 * property getters sum the nodes that match and are off cooldown, while the debuff and speed
 * getters stop at the first that applies. Reading changes shared state: cooldowns restart, speed
 * nodes are used up and block rates grow. The number and order of calls therefore affect later
 * results.
 */
#include "battle/damage/relative_props.h"

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/damage_influence_svc.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/spell/book/spell_modifiers.h"
#include "battle/spell/state/cast_param.h"
#include "core/base/arith.h"
#include "core/containers/list.h"

namespace Brask::BattleDamageCalc {
namespace {

// Every other block type covers all damage.
constexpr int64_t kBlocksUnlessReal = 0;
constexpr int64_t kBlocksOnlyReal = 2;

BattleHero& Holder(PropSide side, BattleHero& caster, BattleHero& target) {
  return side == PropSide::Caster ? caster : target;
}

// Returns the creature's own list, not a copy, so a removal through it is lasting.
std::vector<Shared<DamageInfluenceNode>>& NodesOf(BattleHero& hero, DamageInfluenceType type) {
  return BattleDamageInfluenceSvc::GetDmgInfluenceFactor(hero, type)->infList;
}

// Restarts the node's cooldown if it has run out.
bool UseIfReady(const BattleObj& battle, DamageInfluenceNode& node) {
  if (!BattleDamageInfluenceSvc::CheckNodeCDTime(battle, node)) return false;
  BattleDamageInfluenceSvc::UpdateNodeCDTime(battle, node);
  return true;
}

// The condition is evaluated even while the node cools down.
bool UsePropNode(BattleObj& battle, BattleHero& caster, BattleHero& target, Ptr<SpellCastParam> castParam,
                 DamageInfluenceNode& node, CSPropIDType propId) {
  // The order matters. A node for another property never has its condition evaluated, and the
  // cooldown comes last so that a failed condition does not restart it.
  return node.param1 == ToInt(propId) &&
         BattleDamageInfluenceSvc::CheckSpellCondition(battle, caster, target, castParam, node) &&
         UseIfReady(battle, node);
}

// With `param2` at 30 and a buff of 3 layers this gives 90. Without `byBuffLayer`, or when the
// creature no longer has the buff, it is the plain 30.
int64_t LayeredAmount(const BattleHero& hero, const DamageInfluenceNode& node) {
  const auto buff = node.byBuffLayer > 0 ? SpellBuffSvc::GetBuff(hero, node.buffId) : nullptr;
  return buff ? node.param2 * buff->Layer : node.param2;
}

int64_t ConsumeSpeedNode(BattleObj& battle, BattleHero& caster, BattleHero& target, PropSide side,
                         const SpellCastParam& castParam, DamageInfluenceType type) {
  auto& nodes = NodesOf(Holder(side, caster, target), type);
  for (int32_t i = 0; i < Count(nodes); ++i) {
    // A copy of the shared pointer, not a reference into the list: the node must outlive its own
    // removal below.
    const auto node = nodes[i];
    const int64_t value = DmgDebuffsSvc::GetDmgBuffsEffectiveType(caster, target, *node, castParam);
    // Zero means that the node does not apply; it stays in the list for a later call.
    if (value == 0) continue;

    // The layer comes off the caster's buff even when the list read is the target's.
    SpellBuffSvc::RemoveBuff(battle, caster, node->buffId, /*layer=*/1, BuffRemoveEvent::NormalSpell, 0, 0);
    Remove(nodes, node);  // Not by position: the end of its buff may have removed it already.
    return value;
  }
  return 0;
}

}  // namespace

int64_t GetRelativeProp(BattleObj& battle, BattleHero& caster, BattleHero& target, Ptr<SpellCastParam> castParam,
                        PropSide side, CSPropIDType propId) {
  BattleHero& hero = Holder(side, caster, target);
  const auto& nodes = NodesOf(hero, DamageInfluenceType::relativeProp);
  int64_t value = BattleHeroExt::GetProp(hero, propId);
  // Goes by index and reads the size at each pass, so a list that changes during a check leaves no
  // dead iterator behind.
  for (int32_t i = 0; i < Count(nodes); ++i) {
    const auto node = nodes[i];
    if (!UsePropNode(battle, caster, target, castParam, *node, propId)) continue;

    const int64_t amount = LayeredAmount(hero, *node);
    BATTLE_TRACE(battle, "BattleDamageCalc.GetRelativeProp hero {0}-{1} prop {2} {3} -> {4}", hero.objId, hero.DescId,
                 propId, value, value + amount);
    value += amount;
  }
  return value;
}

// Returns only the additions, without the property itself, and ignores buff layers, unlike
// GetRelativeProp.
int64_t GetNorSpellExtraProp(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                             PropSide side, CSPropIDType propId) {
  const auto& nodes = NodesOf(Holder(side, caster, target), DamageInfluenceType::norSpellProp);
  int64_t sum = 0;
  for (int32_t i = 0; i < Count(nodes); ++i) {
    const auto node = nodes[i];
    if (UsePropNode(battle, caster, target, &castParam, *node, propId)) sum += node->param2;
  }
  return sum;
}

int64_t GetExtraProp(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                     PropSide side, CSPropIDType propId) {
  const auto& nodes = NodesOf(Holder(side, caster, target), DamageInfluenceType::spellExtraProp);
  int64_t sum = 0;
  for (int32_t i = 0; i < Count(nodes); ++i) {
    const auto node = nodes[i];
    // The spell and property are matched first, so a node meant for another spell keeps its
    // cooldown untouched. `castParam.spellObj` must be set.
    if (!SpellExtraEffectSvc::CheckParam(*node, *castParam.spellObj, propId) || !UseIfReady(battle, *node)) continue;
    sum += SpellExtraEffectSvc::GetExtraValue(battle, caster, target, *node);
  }
  return sum;
}

// The first node whose condition holds decides, even if its value is 0; later nodes are not tried.
int64_t GetDmgDebuffs(BattleHero& caster, BattleHero& target, PropSide side) {
  for (const auto& node : NodesOf(Holder(side, caster, target), DamageInfluenceType::dmgDebuffs)) {
    if (DmgDebuffsSvc::CheckDmgDebuffsCond(caster, target, *node)) {
      return DmgDebuffsSvc::GetDmgDebuffsEffectiveType(caster, target, *node);
    }
  }
  return 0;
}

int64_t GetDmgBuffs(BattleObj& battle, BattleHero& caster, BattleHero& target, PropSide side,
                    const SpellCastParam& castParam) {
  return ConsumeSpeedNode(battle, caster, target, side, castParam, DamageInfluenceType::dmgBuffs);
}

int64_t GetRealDmgBuffs(BattleObj& battle, BattleHero& caster, BattleHero& target, PropSide side,
                        const SpellCastParam& castParam) {
  return ConsumeSpeedNode(battle, caster, target, side, castParam, DamageInfluenceType::realDmgBuffs);
}

std::map<int64_t, int64_t> GetTotalBlock(BattleHero& caster, BattleHero& target, PropSide side) {
  BattleHero& hero = Holder(side, caster, target);
  std::map<int64_t, int64_t> rateByType;
  for (const auto& node : NodesOf(hero, DamageInfluenceType::dmgBuffsTotalBlock)) {
    // A reference, so the sum is kept in the node between calls. From 0 and with a property of 50,
    // successive calls see 50, 100 and 150.
    int64_t& accumulated = node->param1;
    const auto propId = static_cast<CSPropIDType>(node->param2);
    const int64_t blockType = node->param3;

    accumulated += BattleHeroExt::GetProp(hero, propId);
    // Nodes of one block type add up; a type without nodes has no entry in the map.
    rateByType[blockType] += accumulated;
  }
  return rateByType;
}

// For a value of 300, type 0 gives 300 against ordinary damage and 0 against real damage, type 2
// the reverse, and type 1 gives 300 against both.
int64_t GetBlockByType(int64_t blockInfoValue, bool isRealDmg, int64_t blockType) {
  return blockType == (isRealDmg ? kBlocksUnlessReal : kBlocksOnlyReal) ? 0 : blockInfoValue;
}

}  // namespace Brask::BattleDamageCalc
