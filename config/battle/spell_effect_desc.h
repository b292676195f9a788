// The effects of spells and buffs, which share one space of ids.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

#include "config/table/keyed_table.h"
#include "core/base/checked.h"

namespace Brask {

// One effect of a spell or buff level. The battle also builds such rows for effects of its own.
struct NewSpellEffectDesc {
  // The index of this effect's run-time state within its spell or buff.
  int32_t GetEffectIdx() const { return effectNo; }
  // Not a full copy: id, level, effectNum, selectDead, CountLargeSummoner and targetCondMulti are 0 in the result.
  Shared<NewSpellEffectDesc> CloneDesc() const;

  int32_t id = 0;
  int32_t level = 0;
  int32_t effectNo = 0;  // From 0, without gaps.
  int32_t effectNum = 0;

  int32_t targetType = 0;  // EffectTargetType
  int32_t areaType = 0;    // EffectAreaType
  int32_t areaParam1 = 0;
  int32_t areaParam2 = 0;
  int32_t areaParam3 = 0;
  int32_t targetFilter = 0;  // TargetFliterType
  int32_t targetFilterParam1 = 0;
  int32_t targetNumMax = 0;  // Below 2 counts as 1.
  int32_t selectDead = 0;
  int32_t CountLargeSummoner = 0;  // How the body parts of a large summon are treated.
  int32_t targetCond = 0;          // SpellConditionType
  int32_t targetCondParam1 = 0;
  int32_t targetCondParam2 = 0;
  int32_t targetCondMulti = 0;  // A SpellEffectTargetCondition; above 0 it replaces targetCond.

  int32_t effectType = 0;  // EffectType, which gives the parameters their meaning.
  int32_t param1 = 0;
  int32_t param2 = 0;
  int32_t param3 = 0;
  int32_t param4 = 0;
  int32_t param5 = 0;
  int32_t param6 = 0;
  int32_t param7 = 0;
  int32_t param8 = 0;
  int32_t param9 = 0;
  int32_t param10 = 0;
  int32_t effectRate = 0;  // Per mille for each target; 0 is always.

  int32_t addBuffType = 0;  // 0 a buff, 1 a sign.
  int32_t addBuff = 0;
  int32_t addBuffLv = 0;    // For a sign, its SignCreateType.
  int32_t addBuffTime = 0;  // In ms; 0 takes the buff's own duration.
  int32_t addBuffRate = 0;  // Per mille; 0 is always.

  std::array<int32_t, 4> hitIdx{};
  int32_t hitIdxType = 0;  // 0 these hits, or all; 1 those before the first; 2 those after it; 3 two ranges.

  BRASK_ROW(NewSpellEffectDesc, id, level, effectNo, effectNum, targetType, areaType, areaParam1, areaParam2,
            areaParam3, targetFilter, targetFilterParam1, targetNumMax, selectDead, CountLargeSummoner, targetCond,
            targetCondParam1, targetCondParam2, targetCondMulti, effectType, param1, param2, param3, param4, param5,
            param6, param7, param8, param9, param10, effectRate, addBuffType, addBuff, addBuffLv, addBuffTime,
            addBuffRate, hitIdx, hitIdxType)
};

// The effects of a spell or buff by effect number. Its rows are shared, and only clones can be changed.
class SpellEffectGroup {
 public:
  using Rows = std::map<int32_t, Shared<const NewSpellEffectDesc>>;

  void Add(int32_t effectNo, Shared<const NewSpellEffectDesc> effect);
  void AddClone(int32_t effectNo, const NewSpellEffectDesc& source);

  // Raises an IndexError for an absent number.
  const Shared<const NewSpellEffectDesc>& at(int32_t effectNo) const;
  // Null for an absent number.
  Shared<const NewSpellEffectDesc> Find(int32_t effectNo) const;
  // Null unless the effect is a clone.
  Shared<NewSpellEffectDesc> FindClone(int32_t effectNo);

  bool contains(int32_t effectNo) const { return rows_.contains(effectNo); }
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  Rows::const_iterator begin() const { return rows_.begin(); }
  Rows::const_iterator end() const { return rows_.end(); }

 private:
  Rows rows_;
  std::map<int32_t, Shared<NewSpellEffectDesc>> clones_;
};

// The effect table, which also hands out and clones the groups that spells and buffs keep.
class NewSpellEffectDescMgr : public KeyedTable<NewSpellEffectDesc, &NewSpellEffectDesc::id, &NewSpellEffectDesc::level,
                                                &NewSpellEffectDesc::effectNo> {
 public:
  static NewSpellEffectDescMgr& Instance();

  Ptr<const RowGroup> GetGroup(int32_t id);
  // A new group of the table's own rows on every call; null when the id or the level is absent.
  Shared<SpellEffectGroup> GetGroup(int32_t id, int32_t level);

  // A new group of the CloneDesc of every row.
  static Shared<SpellEffectGroup> CloneGroup(const SpellEffectGroup& group);
  // The id of effect 0, or -1 without one.
  static int32_t GetGroupKey1(Ptr<const SpellEffectGroup> group);
};

}  // namespace Brask
