// Buff effects that make their owner refuse buffs, effects and spells.
#include <algorithm>
#include <string_view>

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/effect_trace.h"
#include "battle/buff/effect/record_list.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/rules/immune_events.h"
#include "battle/buff/rules/immunity.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/effect/row_params.h"

namespace Brask {
namespace {

// What becomes of the buffs that the owner has already, when it turns immune to their tag.
enum class PresentBuffs { Kept, Removed };

// The trace lines of one effect class.
struct TagLines {
  std::string_view alreadyRun;  // The owner's id and the buff's.
  std::string_view added;       // The tag.
  std::string_view released;    // The tag.
};

// Both classes run the same two functions, so these lines are what tells them apart in a trace.
constexpr TagLines kSetImmuneStateLines{
    .alreadyRun = "BuffEffectSetImmuneState.DoEffectInner hero {0} buff {1} already exec",
    .added = "BuffEffectSetImmuneState.DoEffectInner add {0}",
    .released = "BuffEffectSetImmuneState.RemoveEffectInner sub {0}"};
constexpr TagLines kOnlySetImmuneStateLines{
    .alreadyRun = "BuffEffectOnlySetImmuneState.DoEffectInner hero {0} buff {1} already exec",
    .added = "BuffEffectOnlySetImmuneState.DoEffectInner add {0}",
    .released = "BuffEffectOnlySetImmuneState.RemoveEffectInner sub {0}"};

// Each parameter of the row is a tag, and the argument of the same number holds it once it has been counted.
void CountTags(const BuffEffectContext& context, PresentBuffs present, const TagLines& lines) {
  const auto& [battle, buff, args, desc] = context;
  BattleHero& owner = *buff.owner;
  // A second run would count each tag again, while its argument can hold it only once, so the
  // release would leave a count behind.
  if (args.execCount != 0) {
    BATTLE_TRACE(battle, lines.alreadyRun, owner.objId, buff.DescId);
    return;
  }
  const auto tags = ParamsOf(desc);
  for (int32_t slot = 0; slot < Count(tags); ++slot) {
    const BuffType2 tag{tags[slot]};
    // A tag that is not accepted removes no buffs and is not stored, so ReleaseTags subtracts only
    // what was really added.
    if (!HeroImmuneStateSvc::AddState(owner, tag)) continue;
    if (present == PresentBuffs::Removed) SpellBuffSvc::RemoveAllBuffByBuffType2(battle, owner, tag);
    // This is the record that ReleaseTags works from. If tags 4 and 7 are accepted in the first
    // two slots, the arguments hold 4 and 7, and each is subtracted once.
    args.Arg(slot) = tags[slot];
    BATTLE_TRACE(battle, lines.added, tags[slot]);
  }
}

// Goes by the stored arguments and not by the row, since the row does not show which tags were
// accepted.
void ReleaseTags(const BuffEffectContext& context, const TagLines& lines) {
  for (int32_t slot = 0; slot < EffectArgs::ArgCount; ++slot) {
    // Reads and clears in one step, so a second release finds 0 and subtracts nothing.
    const int64_t tag = std::exchange(context.args.Arg(slot), 0);
    if (tag <= 0) continue;
    HeroImmuneStateSvc::SubState(*context.buff.owner, static_cast<BuffType2>(tag));
    BATTLE_TRACE(context.battle, lines.released, tag);
  }
}

}  // namespace

class BuffEffectSetImmuneState : public BuffEffectBase {
 public:
  // Buffs that the owner already has under an accepted tag are removed as well.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    CountTags(context, PresentBuffs::Removed, kSetImmuneStateLines);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    ReleaseTags(context, kSetImmuneStateLines);
  }
};
BRASK_EFFECT(BuffEffectSetImmuneState);

class BuffEffectOnlySetImmuneState : public BuffEffectBase {
 public:
  // Buffs that are already present run on; apart from the trace lines, this is the one difference
  // from BuffEffectSetImmuneState.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    CountTags(context, PresentBuffs::Kept, kOnlySetImmuneStateLines);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    ReleaseTags(context, kOnlySetImmuneStateLines);
  }
};
BRASK_EFFECT(BuffEffectOnlySetImmuneState);

// A chance to refuse one type of effect. The entry is made once, and gains uses when the buff is refreshed.
class BuffEffectImmuneEffect : public BuffEffectBase {
 public:
  // Looks for an entry by buff id and effect type together, so one buff can hold entries for
  // several types. An existing entry is left as it is; adding uses is the work of
  // RefreshBuffByInner.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const BattleBuff& buff = context.buff;
    // Filled by the check because its signature asks for it; only the returned answer matters
    // here.
    Shared<EffectImmuneEx> present;
    if (ImmuneEffectSvr::CheckHasImmuneEffect(*buff.owner, buff.DescId, EffectType{context.desc.param3}, present))
      return;
    InitImmuneEffect(*ImmuneEffectSvr::NewEffectImmuneEx(*buff.owner, buff.DescId), context.desc);
  }

  // Adds at least one use: a param7 of 0 or 1 adds one, and 3 adds three. The chance is passed
  // along from param2, the column that InitImmuneEffect reads too. If no entry is found, that is
  // only traced and none is made.
  void RefreshBuffByInner(const BuffEffectContext& context) const override {
    const BattleBuff& buff = context.buff;
    const NewSpellEffectDesc& desc = context.desc;
    int32_t count = 0;
    const bool found =
        ImmuneEffectSvr::AddImmuneEffectCount(*buff.owner, buff.DescId, EffectType{desc.param3},
                                              /*changeCount=*/std::max(desc.param7, 1), /*rate=*/desc.param2, count);
    TraceRefreshedUses(
        context, "BuffEffectImmuneEffect.RefreshBuffByInner",
        "BuffEffectImmuneEffect.RefreshBuffByInner:【ERROR】 => AddCount Failed NotFound Hero:{0}-{1}, buffDescId:{2}",
        found, count);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    // Matches the buff id alone and removes one entry for each call, so a buff with entries for
    // two effect types needs two calls.
    RecordList::RemoveFirst(context.buff.owner->spellExt.effectImmuneList, &EffectImmuneEx::buffId,
                            context.buff.DescId);
  }

 private:
  // Here param1 is the starting number of uses, while a refresh takes its number from param7.
  static void InitImmuneEffect(EffectImmuneEx& immunity, const NewSpellEffectDesc& desc) {
    immunity.count = desc.param1;
    immunity.param = desc.param2;
    immunity.effectType = EffectType{desc.param3};
    immunity.effectTypeParam = desc.param4;
    immunity.effectTypeParam2 = desc.param5;
    immunity.isShow = desc.param6;
  }
};
BRASK_EFFECT(BuffEffectImmuneEffect);

// A conditional immunity against an enemy's damage or spells.
class BuffEffectSpecialImmune : public BuffEffectBase {
 public:
  // The event is registered and later removed by means of the same row, so no argument has to
  // remember it.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    ImmuneStateMgr::AddImmuneEvent(*context.buff.owner, context.desc);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    BattleHero& owner = *context.buff.owner;
    // Returns false if there was no event to remove, and then nothing is traced.
    if (!ImmuneStateMgr::RemoveImmuneEvent(owner, context.desc)) return;
    BATTLE_TRACE(context.battle,
                 "BuffEffectImmuneEffectBySpell.RemoveEffectInner:【INFO】-> Remove EventImmune Suc: "
                 "ImmuneStateType:{0};Hero:{1}-{2},CondId:{3}",
                 context.desc.param1, owner.objId, owner.DescId, context.desc.param10);
  }
};
BRASK_EFFECT(BuffEffectSpecialImmune);

}  // namespace Brask
