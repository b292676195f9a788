/*
 * Keeps, for the attack and defence icons, a map from a buff's objId to a mask of the effect slots
 * that currently give that icon. OnAddProp turns a property change into bits by its sign, and
 * DoRemoveBuff drops the buff from all four maps at once. Both report through needNotify, which is
 * raised when a map becomes empty or stops being empty, so a second buff behind the same icon
 * stays silent.
 */
#include "battle/buff/effect/property/prop_icons.h"

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "config/battle/prop_type_desc.h"
#include "core/base/arith.h"

namespace Brask::PropIconSvc {
namespace {

using SlotMasks = std::map<uint32_t, uint32_t>;

constexpr int32_t kMaskBits = 32;
constexpr int32_t kBitsPerRow = 3;  // Fewer than a row has slots, so neighbouring rows share bits.

Ptr<SlotMasks> MasksOf(PropIconData& icons, BuffPropIconType type) {
  switch (type) {
    case BuffPropIconType::AtkUp: return &icons.atkUpBuffList;
    case BuffPropIconType::DefUp: return &icons.defUpBuffList;
    case BuffPropIconType::AtkDown: return &icons.atkDownBuffList;
    case BuffPropIconType::DefDown: return &icons.defDownBuffList;
    default: return nullptr;
  }
}

uint32_t Bit(int32_t index) { return 1U << (index & (kMaskBits - 1)); }

}  // namespace

void OnAddProp(PropIconData& icons, CSPropIDType propId, int64_t value, const BattleBuff& buff, int32_t effectIndex,
               int32_t slot) {
  if (buff.needNotifyView != 1) return;
  const int32_t bitIndex = effectIndex * kBitsPerRow + slot;
  // With three bits to a row, row 10 slot 1 is bit 31, the last that fits. Slot 2 would be bit 32,
  // which Bit would wrap round to bit 0.
  if (bitIndex >= kMaskBits) {
    BattleLogExtension::Error(buff.owner->Battle, "BuffEffectAddProp.OnAddProp buff {0} error bitIndex {1} {2}",
                              buff.DescId, effectIndex, slot);
    return;
  }
  const auto tip = PropTipTypeDescMgr::Instance().GetConfig(ToInt(propId));
  if (!tip) return;

  const BuffPropIconType up{tip->TipType};
  const BuffPropIconType down{tip->TipType + ToInt(BuffPropIconType::DownBegin)};
  // The opposite sign is cleared before the new one is set, since the slot may have flipped from
  // gain to loss. A value of 0 clears both.
  if (value <= 0) SubIconType(icons, up, buff.objId, bitIndex);
  if (value >= 0) SubIconType(icons, down, buff.objId, bitIndex);
  if (value != 0) AddIconType(icons, value > 0 ? up : down, buff.objId, bitIndex);
}

void DoRemoveBuff(PropIconData& icons, const BattleBuff& buff) {
  if (buff.needNotifyView != 1) return;
  for (SlotMasks* masks :
       {&icons.atkUpBuffList, &icons.defUpBuffList, &icons.atkDownBuffList, &icons.defDownBuffList}) {
    if (masks->erase(buff.objId) > 0 && masks->empty()) icons.needNotify = true;
  }
}

void AddIconType(PropIconData& icons, BuffPropIconType type, uint32_t buffObjId, int32_t bitIndex) {
  const auto masks = MasksOf(icons, type);
  if (!masks) return;
  if (masks->empty()) icons.needNotify = true;
  (*masks)[buffObjId] |= Bit(bitIndex);
}

void SubIconType(PropIconData& icons, BuffPropIconType type, uint32_t buffObjId, int32_t bitIndex) {
  const auto masks = MasksOf(icons, type);
  if (!masks) return;
  const auto entry = masks->find(buffObjId);
  if (entry == masks->end()) return;

  entry->second &= ~Bit(bitIndex);
  // A buff's entry goes with its last bit, because a zero mask left behind would keep the map from
  // counting as empty.
  if (entry->second == 0) masks->erase(entry);
  if (masks->empty()) icons.needNotify = true;
}

}  // namespace Brask::PropIconSvc
