// The property set of a creature, and the relations from component properties to final ones.
#pragma once

#include <array>
#include <map>
#include <span>
#include <string>

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"
#include "battle/host/record/prop_id.h"
#include "core/base/maybe.h"

namespace Brask {

// The components of one final property. `None` stands for a component that it does not have.
struct HeroPropIDRelation {
  CSPropIDType PropFinal{};
  CSPropIDType PropBase{};
  CSPropIDType PropBaseRate{};
  CSPropIDType PropEquip{};
  CSPropIDType PropEquipRate{};
  CSPropIDType PropTotal{};
  CSPropIDType PropTotalRate{};
  CSPropIDType PropExtra{};
  CSPropIDType PropExtraRate{};
  bool IsLimitMinRate = false;
  int32_t MinRate = 50;  // The floor, per mille of the weighted sum.
};

// One factor of a multi-node property: (1000 + Value) / 1000.
struct MultiPropNode {
  int32_t NodeId = 0;
  int32_t Value = 0;
};

// Node ids with a fixed meaning. Every other node is keyed by the id of its buff.
namespace MultiNodeId {
inline constexpr int32_t InheritSrc = 0;   // The extra rate of the creature inherited from.
inline constexpr int32_t InheritProp = 1;  // The rate of inheritance.
inline constexpr int32_t Mainland = 2;     // The stage's rate for the hit points of monsters.
}  // namespace MultiNodeId

// Keys of the hero growth tables.
namespace HeroPropSteps {
constexpr int32_t GetKey(int32_t talentCode, int32_t talentSteps) { return talentCode * 100 + talentSteps; }
constexpr int32_t GetRenownKey(int32_t renownCode, int32_t renownIndex, int32_t renownLv) {
  return renownCode * 10000 + renownIndex * 100 + renownLv;
}
}  // namespace HeroPropSteps

// Values by property id; most rates are per mille. With `recalcProp`, a write to a component recomputes its final
// property. A direct write to a final property lasts until one of its components changes.
class HeroProp {
 public:
  static constexpr int32_t SlotCount = static_cast<int32_t>(CSPropIDType::Max);

  static constexpr bool IsValidProp(int32_t id) { return id > 0 && id < SlotCount; }
  static constexpr bool IsValidProp(CSPropIDType id) { return IsValidProp(static_cast<int32_t>(id)); }

  // The relation that the id takes part in, as final property or as component. The relations are built at first
  // use, and read the defence floor from the battle parameters then.
  static Ptr<const HeroPropIDRelation> GetPropRelation(CSPropIDType id);
  static bool IsRelatedProp(CSPropIDType a, CSPropIDType b);
  static bool IsRelatedPropNoCheck(CSPropIDType a, CSPropIDType b) { return IsRelatedProp(a, b); }

  // The properties that the client shows.
  static std::span<const CSPropIDType> GetIDListForView();
  static std::span<const CSPropIDType> GetIDListExForView();
  static std::span<const CSPropIDType> GetEquiSysIDListForView();

  // An invalid id reads as 0 and is not written. The `NoCheck` forms are for ids known to be valid, and throw for
  // one outside the slots.
  int64_t GetValue(CSPropIDType id) const { return IsValidProp(id) ? m_Prop[static_cast<size_t>(id)] : 0; }
  int64_t GetValueNoCheck(CSPropIDType id) const { return At(m_Prop, static_cast<int32_t>(id)); }
  bool AddValue(CSPropIDType id, int64_t value, bool recalcProp);
  bool AddValueNoCheck(CSPropIDType id, int64_t value, bool recalcProp);
  bool SetValue(CSPropIDType id, int64_t value, bool recalcProp);
  bool SetValueNoCheck(CSPropIDType id, int64_t value, bool recalcProp);

  bool CheckIsBlockByCsPropId(CSPropIDType id) const {
    return IsBlockPublicSpeed && id == CSPropIDType::TotalAtkSpeedRate;
  }

  void RecalcOnPropModify(CSPropIDType id);
  void RecalcProp(const HeroPropIDRelation& relation);

  // The floor of the final property that the id belongs to; 0 without one.
  int64_t GetPropMinValue(CSPropIDType id) const;

  // Cuts grey hit points down to what is missing from the maximum.
  void CheckGrepHp();

  // Copies every component but the extra rate.
  void DoCopyProp(const HeroPropIDRelation& relation, const HeroProp& other);

  // Inherits attack, defence and maximum hit points at the rate, and the other combat properties whole unless
  // `onlyInheritAtkDefHp`. Ends at full health.
  void CopyFrom(const HeroProp& other, int32_t rate, bool onlyInheritAtkDefHp);

  // Inherits one relation. `rest` receives an error text, or the empty text.
  void CopyFrom(const HeroProp& caster, int32_t rate, CSPropIDType targetProp, std::string& rest, bool synHp);

  // Subtracts each value of 1 to 999 from its property, as an amount and not as a share. Ends at full health.
  void DampingProp(std::span<const IDValue32> damping);

  // The extra rates of attack, defence and maximum hit points are products of independent nodes.
  static bool CheckMultiNodeProp(CSPropIDType id);
  Ptr<MultiPropNode> GetMulitiNode(CSPropIDType id, int32_t nodeId);  // Valid until the nodes change.
  Ptr<MultiPropNode> GetOrCreateMulitiNode(CSPropIDType id, int32_t nodeId);
  void SetMulitiNodeValue(CSPropIDType id, int32_t nodeId, int32_t value);
  void RemoveMultiNode(CSPropIDType id, int32_t nodeId);
  void CalMultiNodeValue(CSPropIDType id);

  bool IsBlockPublicSpeed = false;          // Every write of TotalAtkSpeedRate is refused.
  std::array<int64_t, SlotCount> m_Prop{};  // Slot 0 stays 0: it is read for every missing component.
  int64_t power = 0;
  Maybe<std::vector<IDValue32IL>> WakeUpForAllProp;  // The line-up-wide properties applied last.

 private:
  int64_t WeightedSum(const HeroPropIDRelation& relation) const;
  void InheritExtra(const HeroPropIDRelation& relation, const HeroProp& other, int32_t rate);
  void FillHp();

  std::map<CSPropIDType, std::vector<MultiPropNode>> m_multiNodesMap;
};

// Makes the next use of the relations read the battle parameters again.
void ResetHeroPropRelations();

}  // namespace Brask
