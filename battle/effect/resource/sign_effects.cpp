// Effects that add and clear signs.
#include <algorithm>
#include <optional>
#include <string_view>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/effect/spell_steps.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/host/state/host_enums.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

// The id of a sign that stands for the spell behind the cast's trigger.
std::optional<int32_t> SignOfTriggeringSpell(const SpellCastParam& cast) {
  constexpr int32_t kSpellSignOffset = 99999;
  // Without a trigger there is no spell to name, and the caller reports the error.
  if (!cast.effectTrigger) return std::nullopt;
  const auto& triggering = cast.effectTrigger->triggerSpellCastParam;
  // The spell object of the triggering cast is preferred; the bare id of the trigger spell serves
  // when that cast or its spell is gone. Spell 1001 becomes sign 101000 either way.
  if (triggering && triggering->SrcSpell()) return triggering->SrcSpell()->DescId + kSpellSignOffset;
  if (cast.TriggerSpellId() >= 1) return cast.TriggerSpellId() + kSpellSignOffset;
  return std::nullopt;
}

// A sign that remembers the target is kept by the caster.
BattleHero& HolderOf(SignCreateType type, BattleHero& caster, BattleHero& target) {
  // Adding and clearing both go through this choice, so a sign is looked for on the same hero that
  // it was put on. Change it for both or for neither.
  return type == SignCreateType::Target ? caster : target;
}

// The error lines of one effect, each with the caster's object id and row id.
struct SignErrors {
  std::string_view noCreator;
  std::string_view noSignId;
};

// Which sign of which creator an effect writes.
struct SignKey {
  uint32_t creatorId = 0;
  int32_t signId = 0;
};

// None, after the error line, when the creator or the sign id cannot be found.
std::optional<SignKey> FindSignKey(const EffectContext& context, SignCreateType type, bool fromTriggeringSpell,
                                   int32_t signId, const SignErrors& errors) {
  const BattleHero& caster = context.caster;
  const uint32_t creatorId = BattleSignSvc::GetSignCreatorId(context.battle, context.castParam, type);
  // An id of 0 stands for no creator. It is refused here because the callers add and clear signs
  // by creator.
  if (creatorId == 0) {
    BattleLogExtension::Error(context.battle, errors.noCreator, caster.objId, caster.DescId);
    return std::nullopt;
  }
  // A configured sign id always fills the optional, even when it is 0, so the error below can come
  // up only when the id is taken from the triggering spell.
  const auto id = fromTriggeringSpell ? SignOfTriggeringSpell(context.castParam) : signId;
  if (!id) {
    BattleLogExtension::Error(context.battle, errors.noSignId, caster.objId, caster.DescId);
    return std::nullopt;
  }
  return SignKey{creatorId, *id};
}

}  // namespace

// Puts sign param2, or the one for the triggering spell, on its holder. Creator and sign id are
// settled first, so a failure there leaves the signs that the holder already has untouched.
class SpellEffectAddSign : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const SignCreateType type{desc.param1};
    const int32_t time = desc.param3;
    BATTLE_TRACE(context.battle, "SpellEffectAddSign.DoEffectInner caster {0}-{1} target {2}-{3} sign {4} time {5}",
                 context.caster.objId, context.caster.DescId, target.objId, target.DescId, desc.param2, time);
    const auto key = FindSignKey(context, type, /*fromTriggeringSpell=*/desc.param6 == 1, desc.param2, kErrors);
    if (!key) return;

    BattleHero& holder = HolderOf(type, context.caster, target);
    const ClearFirst clearFirst{desc.param4};
    // Removes this sign as left by others and spares the one from this creator, so that the add
    // below meets it still in place.
    if (clearFirst == ClearFirst::OtherCreators) {
      BattleSignSvc::ClearOtherCreatorSign(holder, key->signId, key->creatorId);
    }
    // Takes the sign away whoever created it. Both kinds of clearing have to come before the add,
    // or this one would remove the new sign too.
    if (clearFirst == ClearFirst::All) BattleSignSvc::ClearSign(holder, key->signId);
    // A param5 below 1 counts as 1, so a row that leaves it at 0 still adds a sign.
    BattleSignSvc::AddSign(holder, type, key->creatorId, key->signId, time, std::max(desc.param5, 1));
  }

 private:
  // The numbers of param4, from 0. A value beyond them clears nothing, like Nothing.
  enum class ClearFirst { Nothing, All, OtherCreators };
  static constexpr SignErrors kErrors{
      "SpellEffectAddSign.DoEffectInner caster {0}-{1} GetSignCreatorId failed",
      "SpellEffectAddSign.DoEffectInner caster {0}-{1} Change SignId failed castParam.effectTrigge is null"};
};
BRASK_EFFECT(SpellEffectAddSign);

// The counterpart of SpellEffectAddSign. It finds a sign only if its row leads to the same holder,
// creator and id, so param1 and the source of the id must agree in both rows. Note that the switch
// for the triggering spell is param4 here and param6 there.
class SpellEffectClearSign : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const SignCreateType type{desc.param1};
    SpellSteps::TraceTarget(context, "SpellEffectClearSign.DoEffectInner caster {0}-{1} target {2}-{3}", target);
    const auto key = FindSignKey(context, type, /*fromTriggeringSpell=*/desc.param4 == 1, desc.param2, kErrors);
    if (!key) return;
    // Signs with the same id from other creators stay.
    BattleSignSvc::ClearCreatorSign(HolderOf(type, context.caster, target), key->signId, key->creatorId, desc.param3);
  }

 private:
  static constexpr SignErrors kErrors{
      "SpellEffectClearSign.DoEffectInner caster {0}-{1} GetSignCreatorId failed",
      "SpellEffectClearSign.DoEffectInner caster {0}-{1}  Change SignId failed castParam.effectTrigge is null"};
};
BRASK_EFFECT(SpellEffectClearSign);

// Adds sign param1 to the battle's global signs, either for the target's starting side as a whole
// or for the target itself.
class SpellEffectAddGlobalSign : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    SpellSteps::TraceTarget(context, "SpellEffectAddGlobalSign.DoEffectInner caster {0}-{1} target {2}-{3}", target);
    // The buff is looked for on the target, and a param3 below 1 means no doubling. A param2 of 3
    // adds 3 signs, or 6 while the buff is there.
    const bool doubled = desc.param3 >= 1 && SpellBuffSvc::GetBuff(target, desc.param3);
    const int32_t count = doubled ? 2 * desc.param2 : desc.param2;
    // This effect can only add; a count of 0 or less is dropped rather than taken as a removal.
    if (count <= 0) return;

    const bool sideOnly = desc.param4 == 1;
    if (sideOnly) {
      BattleGlobalSignSvc::BattleAddSign(context.battle, target.initSide, desc.param1, count);
    } else {
      BattleGlobalSignSvc::HeroAddSign(context.battle, target, desc.param1, count);
    }
  }
};
BRASK_EFFECT(SpellEffectAddGlobalSign);

}  // namespace Brask
