/*
 * Gathers the effects of one spell or buff level into a group, either as the table's own read-only
 * rows or as clones open to change. GetGroup builds the first kind and CloneGroup derives the
 * second from it. A clone sits in both maps of its group as one object, so a change made through
 * FindClone shows in at and Find.
 */
#include "config/battle/spell_effect_desc.h"

#include <memory>
#include <utility>

namespace Brask {

// effectNo is kept, so GetEffectIdx gives the same index for the clone as for its source.
Shared<NewSpellEffectDesc> NewSpellEffectDesc::CloneDesc() const {
  auto clone = MakeShared<NewSpellEffectDesc>(*this);
  clone->id = 0;
  clone->level = 0;
  clone->effectNum = 0;
  // Clones therefore select other targets than their source; recorded battles depend on it.
  clone->selectDead = 0;
  clone->CountLargeSummoner = 0;
  clone->targetCondMulti = 0;
  return clone;
}

void SpellEffectGroup::Add(int32_t effectNo, Shared<const NewSpellEffectDesc> effect) {
  rows_[effectNo] = std::move(effect);
  // Drops an earlier clone of this number; otherwise FindClone would hand out a row that at and
  // Find no longer return.
  clones_.erase(effectNo);
}

void SpellEffectGroup::AddClone(int32_t effectNo, const NewSpellEffectDesc& source) {
  const auto clone = source.CloneDesc();
  rows_[effectNo] = clone;
  clones_[effectNo] = clone;
}

const Shared<const NewSpellEffectDesc>& SpellEffectGroup::at(int32_t effectNo) const {
  const auto row = rows_.find(effectNo);
  if (row == rows_.end()) ThrowMissingKey();
  return row->second;
}

Shared<const NewSpellEffectDesc> SpellEffectGroup::Find(int32_t effectNo) const {
  const auto row = rows_.find(effectNo);
  return row == rows_.end() ? nullptr : row->second;
}

Shared<NewSpellEffectDesc> SpellEffectGroup::FindClone(int32_t effectNo) {
  const auto clone = clones_.find(effectNo);
  return clone == clones_.end() ? nullptr : clone->second;
}

NewSpellEffectDescMgr& NewSpellEffectDescMgr::Instance() { return TableInstance<NewSpellEffectDescMgr>(); }

Ptr<const NewSpellEffectDescMgr::RowGroup> NewSpellEffectDescMgr::GetGroup(int32_t id) {
  // Qualified because the overloads here hide the base's; a plain call would recurse without end.
  return KeyedTable::GetGroup(id);
}

Shared<SpellEffectGroup> NewSpellEffectDescMgr::GetGroup(int32_t id, int32_t level) {
  const TableKey keys[] = {TableKey(id), TableKey(level)};
  const RowNode effects = Group(keys);
  if (effects.children.empty()) return nullptr;

  auto group = MakeShared<SpellEffectGroup>();
  for (const RowNode& effect : effects.children) {
    const auto* row = static_cast<const NewSpellEffectDesc*>(effect.item->Item);
    // Shares ownership of Generation() instead of owning the row, so a group keeps the table's
    // rows alive as long as it holds them.
    group->Add(row->effectNo, std::shared_ptr<const NewSpellEffectDesc>(Generation(), row));
  }
  return group;
}

Shared<SpellEffectGroup> NewSpellEffectDescMgr::CloneGroup(const SpellEffectGroup& group) {
  auto clone = MakeShared<SpellEffectGroup>();
  for (const auto& [effectNo, effect] : group) clone->AddClone(effectNo, *effect);
  return clone;
}

int32_t NewSpellEffectDescMgr::GetGroupKey1(Ptr<const SpellEffectGroup> group) {
  const auto first = group ? group->Find(0) : nullptr;
  // Right after CloneGroup this gives 0 for a group with an effect 0, not -1, since CloneDesc
  // clears id.
  return first ? first->id : -1;
}

}  // namespace Brask
