/*
 * Keeps a creature's property values and derives the final ones from their components. A table
 * built once maps ids to the relation they take part in; a write to a component looks that up and
 * recomputes the final property as a weighted sum, then applies the outer rates and a floor or
 * cap. Copying takes over components, recomputes, and then scales the extra amount and rate by the
 * inheritance share. Some extra rates come from lists of nodes, whose product goes through the
 * same setter. Health is filled last, once the maximum is settled.
 */
#include "battle/hero/state/hero_prop.h"

#include <algorithm>
#include <memory>

#include "battle/host/state/battle_const.h"
#include "config/battle/battle_param_desc.h"
#include "core/base/arith.h"
#include "core/base/format.h"

namespace Brask {
namespace {

using enum CSPropIDType;

constexpr int32_t kDefaultMinRate = 50;
constexpr int32_t kMinInheritRate = 50;
constexpr int64_t kMaxNormalSpellSpeed = 10'000'000;

constexpr std::array m_propIdForView{HpMax,    Atk,     Def,       CriRate, CriPower,         CriPowerRes,   SpellHit,
                                     SpellRes, DmgRate, UndmgRate, Heal,    NormalSpellSpeed, CastSpellSpeed};
constexpr std::array m_propIdForViewEx{HpMax, Atk, Def};
constexpr std::array kEquipPropIdForView{HpMax,
                                         Atk,
                                         Def,
                                         EquipCriRate,
                                         EquipCriPower,
                                         EquipCriPowerRes,
                                         EquipSpellHit,
                                         EquipSpellRes,
                                         TotalUndmgRate,
                                         EquipNormalSpellSpeed};

// DmgConvRate has no relation and is copied as a plain value; the other ids stand for the
// components behind them.
constexpr std::array m_copyProp{Atk,       Def,       HpMax,      CriRate, CriPower,   DmgRate,
                                UndmgRate, BlockRate, BlockPower, Hit,     DmgConvRate};
constexpr std::array m_copyDoRateProp{Atk, Def, HpMax};

constexpr HeroPropIDRelation Sum(CSPropIDType final, CSPropIDType base, CSPropIDType equip, CSPropIDType total) {
  return {.PropFinal = final, .PropBase = base, .PropEquip = equip, .PropTotal = total};
}

constexpr HeroPropIDRelation WithFloor(HeroPropIDRelation relation, int32_t minRate) {
  relation.IsLimitMinRate = true;
  relation.MinRate = minRate;
  return relation;
}

// The brace lists are positional and follow the member order of HeroPropIDRelation, so a member
// inserted there would shift them. SpellHit has a floor rate of 0, which just keeps it from going
// below zero.
std::vector<HeroPropIDRelation> MakeRelations(int32_t defMinRate) {
  return {
      {HpMax, BaseHpMax, BaseRateHpMax, EquipHpMax, EquipRateHpMax, TotalHpMax, TotalRateHpMax, ExtraHpMax,
       ExtraHpMaxRate},
      WithFloor({Atk, BaseAtk, BaseRateAtk, EquipAtk, EquipRateAtk, TotalAtk, TotalRateAtk, ExtraAtk, ExtraAtkRate},
                kDefaultMinRate),
      WithFloor({Def, BaseDef, BaseRateDef, EquipDef, EquipRateDef, TotalDef, TotalRateDef, ExtraDef, ExtraDefRate},
                defMinRate),
      WithFloor({MagicDef, BaseMagicDef, BaseRateMagicDef, EquipMagicDef, EquipRateMagicDef, TotalMagicDef,
                 TotalRateMagicDef, ExtraMagicDef, ExtraMagicDefRate},
                kDefaultMinRate),
      WithFloor({Speed, BaseSpeed, BaseRateSpeed, EquipSpeed, EquipRateSpeed, TotalSpeed, TotalRateSpeed},
                kDefaultMinRate),
      WithFloor(Sum(SpellHit, BaseSpellHit, EquipSpellHit, TotalSpellHit), 0),
      Sum(CriRate, BaseCriRate, EquipCriRate, TotalCriRate),
      Sum(CriPower, BaseCriPower, EquipCriPower, TotalCriPower),
      Sum(CriPowerRes, BaseCriPowerRes, EquipCriPowerRes, TotalCriPowerRes),
      Sum(Uncri, BaseUncri, EquipUncri, TotalUncri),
      Sum(Hit, BaseHit, EquipHit, TotalHit),
      Sum(Dodge, BaseDodge, EquipDodge, TotalDodge),
      Sum(DmgRate, BaseDmgRate, EquipDmgRate, TotalDmgRate),
      Sum(UndmgRate, BaseUndmgRate, EquipUndmgRate, TotalUndmgRate),
      Sum(BlockRate, BaseBlockRate, EquipBlockRate, TotalBlockRate),
      Sum(BlockPower, BaseBlockPower, EquipBlockPower, TotalBlockPower),
      Sum(Steal, BaseSteal, EquipSteal, TotalSteal),
      Sum(Heal, BaseHeal, EquipHeal, TotalHeal),
      Sum(BeHeal, BaseBeHeal, EquipBeHeal, TotalBeHeal),
      Sum(AtkSpeedValue, BaseAtkSpeedValue, EquipAtkSpeedValue, TotalAtkSpeedValue),
      Sum(AtkSpeedRate, BaseAtkSpeedRate, EquipAtkSpeedRate, TotalAtkSpeedRate),
      Sum(SpellRes, BaseSpellRes, EquipSpellRes, TotalSpellRes),
      Sum(NormalSpellSpeed, BaseNormalSpellSpeed, EquipNormalSpellSpeed, TotalNormalSpellSpeed),
      Sum(CastSpellSpeed, BaseCastSpellSpeed, EquipCastSpellSpeed, TotalCastSpellSpeed),
      Sum(BeastDmgRate, BaseBeastDmgRate, EquipBeastDmgRate, TotalBeastDmgRate),
      Sum(WormDmgRate, BaseWormDmgRate, EquipWormDmgRate, TotalWormDmgRate),
      Sum(DemonDmgRate, BaseDemonDmgRate, EquipDemonDmgRate, TotalDemonDmgRate),
      Sum(MachineryDmgRate, BaseMachineryDmgRate, EquipMachineryDmgRate, TotalMachineryDmgRate),
      Sum(HumanDmgRate, BaseHumanDmgRate, EquipHumanDmgRate, TotalHumanDmgRate),
      Sum(SpiritDmgRate, BaseSpiritDmgRate, EquipSpiritDmgRate, TotalSpiritDmgRate),
      Sum(SeaAnimalDmgRate, BaseSeaAnimalDmgRate, EquipSeaAnimalDmgRate, TotalSeaAnimalDmgRate),
      Sum(ProtossDmgRate, BaseProtossDmgRate, EquipProtossDmgRate, TotalProtossDmgRate),
      Sum(DragonDmgRate, BaseDragonDmgRate, EquipDragonDmgRate, TotalDragonDmgRate),
  };
}

// The index points into the vector beside it, so the vector must not grow after construction, and
// a copied table would point into the one it was copied from.
struct RelationTable {
  explicit RelationTable(int32_t defMinRate) : relations(MakeRelations(defMinRate)) {
    for (const HeroPropIDRelation& relation : relations) {
      for (const CSPropIDType id :
           {relation.PropFinal, relation.PropBase, relation.PropBaseRate, relation.PropEquip, relation.PropEquipRate,
            relation.PropTotal, relation.PropTotalRate, relation.PropExtra, relation.PropExtraRate}) {
        if (id != None) m_propRelation[ToInt(id)] = &relation;
      }
    }
  }

  std::vector<HeroPropIDRelation> relations;
  std::array<Ptr<const HeroPropIDRelation>, HeroProp::SlotCount> m_propRelation;
};

// Built once: reloading the battle parameters does not move the defence floor.
constinit std::unique_ptr<const RelationTable> relationTable;

}  // namespace

void ResetHeroPropRelations() { relationTable.reset(); }

// Ids that belong to no relation, such as Hp, give null just as invalid ones do. The pointer is
// good until ResetHeroPropRelations destroys the table.
Ptr<const HeroPropIDRelation> HeroProp::GetPropRelation(CSPropIDType id) {
  if (!IsValidProp(id)) return nullptr;
  if (!relationTable) {
    relationTable = std::make_unique<RelationTable>(BattleParamDescMgr::Instance().FirstRow().defRataMin);
  }
  return relationTable->m_propRelation[ToInt(id)];
}

// Each relation exists once, so comparing addresses is enough. The null test keeps two ids without
// a relation from counting as related.
bool HeroProp::IsRelatedProp(CSPropIDType a, CSPropIDType b) {
  const auto relation = GetPropRelation(a);
  return relation && relation == GetPropRelation(b);
}

std::span<const CSPropIDType> HeroProp::GetIDListForView() { return m_propIdForView; }

std::span<const CSPropIDType> HeroProp::GetIDListExForView() { return m_propIdForViewEx; }

std::span<const CSPropIDType> HeroProp::GetEquiSysIDListForView() { return kEquipPropIdForView; }

bool HeroProp::AddValue(CSPropIDType id, int64_t value, bool recalcProp) {
  return IsValidProp(id) && AddValueNoCheck(id, value, recalcProp);
}

bool HeroProp::AddValueNoCheck(CSPropIDType id, int64_t value, bool recalcProp) {
  if (CheckIsBlockByCsPropId(id)) return false;
  At(m_Prop, ToInt(id)) += value;
  if (recalcProp) RecalcOnPropModify(id);
  return true;
}

bool HeroProp::SetValue(CSPropIDType id, int64_t value, bool recalcProp) {
  return IsValidProp(id) && SetValueNoCheck(id, value, recalcProp);
}

bool HeroProp::SetValueNoCheck(CSPropIDType id, int64_t value, bool recalcProp) {
  if (CheckIsBlockByCsPropId(id)) return false;
  At(m_Prop, ToInt(id)) = value;
  if (recalcProp) RecalcOnPropModify(id);
  if (id == Hp) CheckGrepHp();
  return true;
}

// A write to the final property itself must not recompute, or the value just written would be
// replaced by the derived one.
void HeroProp::RecalcOnPropModify(CSPropIDType id) {
  const auto relation = GetPropRelation(id);
  if (relation && id != relation->PropFinal) RecalcProp(*relation);
}

// Base and equip are each scaled by their own rate, the total is added unscaled, and a single
// division at the end truncates once. Base 200 at rate 100, equip 50 at rate 0 and total 30 give
// (220000 + 50000 + 30000) / 1000 = 300. Absent components read slot 0 and add nothing.
int64_t HeroProp::WeightedSum(const HeroPropIDRelation& relation) const {
  const int64_t base = GetValueNoCheck(relation.PropBase) * (GetValueNoCheck(relation.PropBaseRate) + PerMille);
  const int64_t equip = GetValueNoCheck(relation.PropEquip) * (GetValueNoCheck(relation.PropEquipRate) + PerMille);
  return (base + equip + GetValueNoCheck(relation.PropTotal) * PerMille) / PerMille;
}

// The two outer rates multiply each other, and the extra amount is added after them, unscaled.
// With a sum of 300, extra rate -500, total rate 200 and extra 10, the rate is 500 * 1200 / 1000 =
// 600 and the value 10 + 600 * 300 / 1000 = 190.
void HeroProp::RecalcProp(const HeroPropIDRelation& relation) {
  const int64_t sum = WeightedSum(relation);
  const int64_t rate = (GetValueNoCheck(relation.PropExtraRate) + PerMille) *
                       (GetValueNoCheck(relation.PropTotalRate) + PerMille) / PerMille;
  int64_t value = GetValueNoCheck(relation.PropExtra) + rate * sum / PerMille;
  // The floor is a share of the sum before the outer rates, so heavy reductions cannot pass it: a
  // sum of 300 at MinRate 50 keeps at least 15.
  if (relation.IsLimitMinRate) value = std::max(value, sum * relation.MinRate / PerMille);
  if (relation.PropFinal == NormalSpellSpeed) value = std::min(value, kMaxNormalSpellSpeed);
  At(m_Prop, ToInt(relation.PropFinal)) = value;
}

int64_t HeroProp::GetPropMinValue(CSPropIDType id) const {
  const auto relation = GetPropRelation(id);
  if (!relation || !relation->IsLimitMinRate) return 0;
  return relation->MinRate * WeightedSum(*relation) / PerMille;
}

void HeroProp::CheckGrepHp() {
  if (GetValue(HpMax) < GetValue(Hp) + GetValue(GrepHp)) SetValue(GrepHp, GetValue(HpMax) - GetValue(Hp), false);
}

// The writes skip recomputation so that the final property is derived once, from the complete set.
// Absent components are None, which SetValue refuses. The extra rate stays out because
// InheritExtra builds it from nodes.
void HeroProp::DoCopyProp(const HeroPropIDRelation& relation, const HeroProp& other) {
  for (const CSPropIDType id : {relation.PropBase, relation.PropBaseRate, relation.PropEquip, relation.PropEquipRate,
                                relation.PropTotal, relation.PropTotalRate, relation.PropExtra}) {
    SetValue(id, other.GetValue(id), false);
  }
  RecalcProp(relation);
}

// Runs after DoCopyProp, which has copied the extra amount whole; here the inherited share
// replaces it. For a rate of 300 the InheritProp node gets -700, a factor of 300 / 1000, and a
// source extra of 400 becomes 120. MagicDef has an extra rate but no nodes, so for it just the
// extra amount is scaled.
void HeroProp::InheritExtra(const HeroPropIDRelation& relation, const HeroProp& other, int32_t rate) {
  if (relation.PropExtraRate == None) return;

  // A source rate of 0 leaves the node of an earlier inheritance as it is.
  const auto sourceRate = static_cast<int32_t>(other.GetValue(relation.PropExtraRate));
  if (sourceRate != 0) SetMulitiNodeValue(relation.PropExtraRate, MultiNodeId::InheritSrc, sourceRate);

  // Rates under 50, zero and negative ones included, are raised to 50.
  const int32_t share = std::max(rate, kMinInheritRate);
  SetMulitiNodeValue(relation.PropExtraRate, MultiNodeId::InheritProp, share - PerMille);
  SetValue(relation.PropExtra, other.GetValue(relation.PropExtra) * share / PerMille, true);
}

// Setting Hp to the maximum also trims any GrepHp to 0. InitHpMax follows the present maximum even
// downwards, whereas CalMultiNodeValue can just raise it.
void HeroProp::FillHp() {
  SetValue(Hp, GetValue(HpMax), true);
  SetValue(InitHpMax, GetValue(HpMax), true);
}

void HeroProp::CopyFrom(const HeroProp& other, int32_t rate, bool onlyInheritAtkDefHp) {
  if (&other == this) return;

  using Ids = std::span<const CSPropIDType>;
  for (const CSPropIDType id : onlyInheritAtkDefHp ? Ids(m_copyDoRateProp) : Ids(m_copyProp)) {
    if (const auto relation = GetPropRelation(id)) {
      DoCopyProp(*relation, other);
    } else {
      SetValue(id, other.GetValue(id), true);
    }
  }
  // Comes after the copy loop, which would otherwise overwrite the scaled extra amounts with the
  // whole ones.
  for (const CSPropIDType id : m_copyDoRateProp) InheritExtra(*GetPropRelation(id), other, rate);
  FillHp();
}

// A component id works as targetProp too: the whole relation around it is inherited. Without synHp
// the current Hp stays as it was, even if the maximum moved.
void HeroProp::CopyFrom(const HeroProp& caster, int32_t rate, CSPropIDType targetProp, std::string& rest, bool synHp) {
  if (&caster == this) {
    rest = "target or caster HeroProp is same!";
    return;
  }
  const auto relation = GetPropRelation(targetProp);
  if (!relation) {
    rest = Format("this prop not is onlyProp:{0}", targetProp);
    return;
  }

  DoCopyProp(*relation, caster);
  InheritExtra(*relation, caster, rate);
  if (synHp) FillHp();
  rest.clear();
}

// Entries of 0 or less, or of 1000 and more, are skipped. A value of 200 takes 1500 down to 1300,
// and an id listed twice is reduced twice.
void HeroProp::DampingProp(std::span<const IDValue32> damping) {
  for (const IDValue32& entry : damping) {
    const CSPropIDType id{entry.Id};
    if (entry.Value > 0 && entry.Value < PerMille) SetValue(id, GetValue(id) - entry.Value, true);
  }
  FillHp();
}

bool HeroProp::CheckMultiNodeProp(CSPropIDType id) {
  return id == ExtraAtkRate || id == ExtraDefRate || id == ExtraHpMaxRate;
}

Ptr<MultiPropNode> HeroProp::GetMulitiNode(CSPropIDType id, int32_t nodeId) {
  const auto nodes = m_multiNodesMap.find(id);
  if (nodes == m_multiNodesMap.end()) return nullptr;
  for (MultiPropNode& node : nodes->second) {
    if (node.NodeId == nodeId) return &node;
  }
  return nullptr;
}

Ptr<MultiPropNode> HeroProp::GetOrCreateMulitiNode(CSPropIDType id, int32_t nodeId) {
  if (!CheckMultiNodeProp(id)) return nullptr;
  if (const auto node = GetMulitiNode(id, nodeId)) return node;
  return &m_multiNodesMap[id].emplace_back(MultiPropNode{.NodeId = nodeId});
}

void HeroProp::SetMulitiNodeValue(CSPropIDType id, int32_t nodeId, int32_t value) {
  const auto node = GetOrCreateMulitiNode(id, nodeId);
  if (!node) return;
  node->Value = value;
  CalMultiNodeValue(id);
}

void HeroProp::RemoveMultiNode(CSPropIDType id, int32_t nodeId) {
  const auto nodes = m_multiNodesMap.find(id);
  if (nodes == m_multiNodesMap.end()) return;
  const auto removed = std::erase_if(nodes->second, [&](const MultiPropNode& node) { return node.NodeId == nodeId; });
  if (removed > 0) CalMultiNodeValue(id);
}

// Nodes of 200 and -700 take the product from 1000 to 1200 to 360, and -640 is stored. The result
// replaces whatever the rate held, so a direct write to it lasts until the next node change.
// Without nodes the rate returns to 0.
void HeroProp::CalMultiNodeValue(CSPropIDType id) {
  int64_t product = PerMille;
  if (const auto nodes = m_multiNodesMap.find(id); nodes != m_multiNodesMap.end()) {
    // Each factor truncates, so the order in which the nodes were first used is part of the result.
    for (const MultiPropNode& node : nodes->second) product = product * (node.Value + PerMille) / PerMille;
  }
  SetValue(id, product - PerMille, true);
  if (id == ExtraHpMaxRate && GetValue(HpMax) > GetValue(InitHpMax)) SetValue(InitHpMax, GetValue(HpMax), true);
}

}  // namespace Brask
