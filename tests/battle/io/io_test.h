// A scene that is sent inputs as the view sends them.
#pragma once

#include <vector>

#include "battle/host/runner/script_battle.h"
#include "battle/io/input/dispatch.h"
#include "tests/support/battle/scene.h"

namespace Brask {

// Inputs pass through the real dispatcher in serialized form, so a test also covers how a record
// is decoded.
class IoTest : public BattleTest {
 protected:
  // For codes sent without a record.
  int32_t Send(BattleIOType code) { return BattleIOSvc::HandleBattleInput(scene.runner(), &scene.battle(), code, {}); }

  template <class Record>
  int32_t Send(BattleIOType code, const Record& record) {
    return BattleIOSvc::HandleBattleInput(scene.runner(), &scene.battle(), code, SerializeObj::Serialize(record));
  }

  // Throws when there is none.
  template <class Record>
  Record LastOutput(BattleIOType code) {
    const auto records = scene.Outputs<Record>(code);
    // An empty list gives index -1, which At refuses.
    return At(records, Count(records) - 1);
  }

  // The manual parameter is what lets a spell pass the cast checks; a plain row is refused. A
  // freeze of 0 still pauses the battle.
  static SpellDesc ManualRow(int32_t freezeMs = 0) {
    return {.categoryParam = ToInt(SpellCategoryParam::Manual),
            .freezeOtherTime = freezeMs,
            .attackTime = 100,
            .testEffectAreaType = ToInt(EffectAreaType::P2P)};
  }
};

// One member of each element.
template <class Element, class Member>
std::vector<Member> Column(const std::vector<Element>& list, Member Element::*member) {
  std::vector<Member> column;
  for (const Element& element : list) column.push_back(element.*member);
  return column;
}

}  // namespace Brask
