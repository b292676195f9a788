/*
 * Decides whether a trigger meets the condition in a buff's event slot, whose `param1` and
 * `param2` hold a kind and its detail. Each check refuses a missing trigger first. Most then wrap
 * it in a `Source`, which looks up the spell and buff rows once and answers the small questions
 * that the kinds are built from. Kind numbers are cast to an enum that belongs to one event, so
 * the same number can mean different things in two checks. Several events read a number outside
 * their enum as a spell id. The checks keep nothing between calls and write at most a log line.
 */
#include "battle/buff/rules/source_conditions.h"

#include <array>
#include <string_view>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_buff_group_desc.h"
#include "config/battle/spell_desc.h"
#include "core/base/arith.h"
#include "core/containers/list.h"

namespace Brask::SpellBuffSvc {
namespace {

using BattleSpellSvc::IsAutoSpell;
using BattleSpellSvc::IsDamageSpell;
using BattleSpellSvc::IsManualSpell;
using BattleSpellSvc::IsNormalSpell;
using BattleSpellSvc::IsRestoreSpell;
using BattleSpellSvc::IsSingleDamageSpell;

// The buffs whose hits HurtKind::NotNormalNorListed refuses.
constexpr std::array kListedBuffIds{740010803, 740011203, 740011303, 740011403, 740011503, 740011603,
                                    740011703, 740011803, 740011903, 740012003, 740012103};

// The `param1` of a hurt slot. Any other value is a spell id.
enum class HurtKind {
  Any = 0,
  FromSpell = 1,
  FromBuff = 2,
  MeleeSpell = 3,
  RemoteSpell = 4,
  ByHeroId = 5,
  ByBuffCaster = 6,
  NotNormalSpell = 7,
  NotDot = 8,
  NormalSpell = 9,
  NormalOrManualSpell = 10,
  NotDotNorExtra = 11,
  ManualSpell = 12,
  DirectSkill = 13,
  WithoutBuffTag = 14,
  Swarm = 15,
  SpecialEffectTag = 16,
  SkillOfRange = 17,
  NotNormalNorListed = 18,
  // 19 is no kind: a slot with 19 reaches the default case of `HurtIsOfKind` and is compared as a
  // spell id.
  HeroNormalAttack = 20,
  NotNormalCategory = 21,
  KnockDown = 22,
  DirectRemoteSkill = 23,
  ManualCategory = 24,
  ManualOrBoss = 25,
  SpecialImmune = 26,
};

// The spell or buff behind a trigger. Either row may be missing, and a test of a missing row is false.
struct Source {
  // The same id and level are looked up in both tables, whatever kind the trigger names. A row
  // being present therefore does not prove the kind; `FromSpell` and `FromBuff` read that from the
  // trigger itself.
  explicit Source(const EffectTrigger& of)
      : trigger(of),
        spell(SpellDescMgr::Instance().GetConfig(of.triggerSpellId, of.triggerSpellLevel)),
        buff(SpellBuffDescMgr::Instance().GetConfig(of.triggerSpellId, of.triggerSpellLevel)) {}

  bool FromSpell() const { return trigger.triggerSpellType == SpellObjType::Spell; }
  bool FromBuff() const { return trigger.triggerSpellType == SpellObjType::Buff; }
  bool IsNormal() const { return spell && IsNormalSpell(*spell); }
  // Not the opposite of `IsNormal`: without a spell row both are false. A buff's hit with no spell
  // row thus fails `IsSkill` but passes `!IsNormal()`, and the kinds below differ in which of the
  // two they use.
  bool IsSkill() const { return spell && !IsNormalSpell(*spell); }
  bool IsManual() const { return spell && IsManualSpell(*spell); }
  bool HasTag(BuffType2 tag) const { return CheckIsPointBuffType2(buff, tag); }
  bool IsDot() const { return HasTag(BuffType2::Dot); }
  bool HasRange(SpellRangeType range) const { return trigger.triggerSpellRangeType == range; }
  bool CasterIs(HeroType type) const { return trigger.triggerCaster && trigger.triggerCaster->heroType == type; }

  // Reads `eventType` as a damage type, so it suits hurt triggers; the cast and kill checks do not
  // call it.
  bool IsExtraDamage() const {
    const SpellDamageType type{trigger.eventType};
    return type == SpellDamageType::ExtraPhysical || type == SpellDamageType::ExtraMagic;
  }

  // Of the row of the source's own kind.
  std::optional<SpellCategoryParam> Category() const {
    // The recorded kind chooses the row, even if both tables have one. An empty result equals no
    // category but also differs from every category, so a `!=` test has to check for a value
    // first.
    if (FromSpell() && spell) return SpellCategoryParam{spell->categoryParam};
    if (FromBuff() && buff) return SpellCategoryParam{buff->categoryParam};
    return std::nullopt;
  }

  // The spell that the whole cast goes back to.
  Ptr<BattleSpell> RootSpell() const {
    return trigger.triggerSpellCastParam ? trigger.triggerSpellCastParam->SrcSpell() : nullptr;
  }

  // A hero's normal attack, or what counts as one by its special effect tag.
  bool IsHeroNormalAttack(int32_t specialEffectTag) const {
    // These refusals come before the tag test, so a matching tag cannot let in a damage-over-time
    // buff or a caster that is not a hero. After them either proof is enough: with tag 7 asked
    // for, a hero's skill tagged 7 passes, and so does a normal spell with any tag.
    if (IsDot() || HasTag(BuffType2::IgonoreMulti) || !CasterIs(HeroType::Hero)) return false;
    return ToInt(trigger.triggerSpecialEffectTag) == specialEffectTag || IsNormal();
  }

  // A reference, so a `Source` must not outlive the trigger it was built from.
  const EffectTrigger& trigger;
  Ptr<const SpellDesc> spell;
  Ptr<const SpellBuffDesc> buff;
};

// Logs the caller's line as an error when the trigger is missing. The two counting checks at the
// end skip this and fail silently.
bool RequireTrigger(BattleObj& battle, Ptr<const EffectTrigger> trigger, std::string_view missingLine) {
  if (!trigger) BattleLogExtension::Error(battle, missingLine);
  return trigger != nullptr;
}

// Direct means anything but a damage-over-time buff, so hits of other buffs count too. With
// `onlyByEnemyFighter`, the hit also needs a hero or monster as caster and a target that is not
// its friend.
bool IsDirectHit(const Source& source, bool onlyByEnemyFighter) {
  if (source.IsDot()) return false;
  if (!onlyByEnemyFighter) return true;
  const EffectTrigger& trigger = source.trigger;
  // `CasterIs` is false for a missing caster, so it must stay ahead of the friend test, which
  // dereferences the caster and the target.
  return (source.CasterIs(HeroType::Hero) || source.CasterIs(HeroType::Monster)) && trigger.triggerTarget &&
         !BattleHeroSvc::CheckIsFriend(*trigger.triggerCaster, *trigger.triggerTarget);
}

// `kind` is the slot's `param2`. The swarm tag is required first, and a `kind` outside 1 to 3,
// including 0, matches nothing.
bool IsSwarmHit(const Source& source, int32_t kind) {
  enum class Swarm { AnyRange = 1, Remote = 2, DirectRemoteSkill = 3 };
  if (source.trigger.triggerSpellTag != SpellTag::SwarmDamage) return false;
  switch (Swarm{kind}) {
    case Swarm::AnyRange: return !source.HasRange(SpellRangeType::None);
    case Swarm::Remote: return source.HasRange(SpellRangeType::Remote);
    case Swarm::DirectRemoteSkill:
      // `!IsNormal()` rather than `IsSkill()`, so a swarm hit from a buff without a spell row can
      // pass.
      return !source.IsNormal() && !source.IsDot() && source.HasRange(SpellRangeType::Remote);
    default: return false;
  }
}

// Looks at the buff's tag, the hit's own spell and the spell at the root of the cast. The last
// lets a later hit count when the cast that led to it knocks down but its own row does not.
bool IsKnockDown(const Source& source) {
  const auto root = source.RootSpell();
  return source.HasTag(BuffType2::BeDown) || (source.spell && source.spell->isDown == 1) || (root && root->isDown == 1);
}

// Any one of three is enough: the source's own category, a manual spell at the root of the cast,
// or a boss as caster. A missing row, root or caster just fails its own part.
bool IsManualOrBoss(const Source& source) {
  const auto root = source.RootSpell();
  const auto caster = source.trigger.triggerCaster;
  return source.Category() == SpellCategoryParam::Manual || (root && IsManualSpell(*root)) ||
         (caster && caster->isBoss);
}

bool HurtIsOfKind(const BattleBuff& buff, const BuffEventSlot& slot, const Source& source) {
  const EffectTrigger& trigger = source.trigger;
  const int32_t detail = slot.param2;
  switch (HurtKind{slot.param1}) {
    case HurtKind::Any: return true;
    // A detail of 1 or more replaces the test of kind by one of id. With `param1` 1 and `param2` 0
    // every spell passes; with `param2` 5001 whatever has id 5001 passes, be it a spell or a buff.
    case HurtKind::FromSpell: return detail < 1 ? source.FromSpell() : trigger.triggerSpellId == detail;
    case HurtKind::FromBuff: return detail < 1 ? source.FromBuff() : trigger.triggerSpellId == detail;
    case HurtKind::MeleeSpell: return source.FromSpell() && source.HasRange(SpellRangeType::Melee);
    case HurtKind::RemoteSpell: return source.FromSpell() && source.HasRange(SpellRangeType::Remote);
    case HurtKind::ByHeroId: return trigger.triggerCaster && trigger.triggerCaster->RelatedHeroDescId == detail;
    case HurtKind::ByBuffCaster: return trigger.triggerCaster == buff.caster;
    case HurtKind::NotNormalSpell: return source.IsSkill();
    case HurtKind::NotDot: return IsDirectHit(source, /*onlyByEnemyFighter=*/detail == 1);
    case HurtKind::NormalSpell: return source.IsNormal();
    case HurtKind::NormalOrManualSpell: return source.IsNormal() || source.IsManual();
    case HurtKind::NotDotNorExtra:
      return !source.IsExtraDamage() && IsDirectHit(source, /*onlyByEnemyFighter=*/detail == 1);
    case HurtKind::ManualSpell:
      // `IsManual` proves that the spell row exists, so it has to come before the dereference.
      // Detail 0 takes every manual spell, 1 those of single damage, and other details match
      // nothing.
      return source.IsManual() && (detail == 0 || (detail == 1 && IsSingleDamageSpell(*source.spell)));
    // Refuses by exclusion, so a buff's hit passes if it is neither extra damage nor damage over
    // time. `NotNormalSpell` above needs a spell row instead.
    case HurtKind::DirectSkill: return !source.IsExtraDamage() && !source.IsNormal() && !source.IsDot();
    // A source without a buff row has no tag and passes.
    case HurtKind::WithoutBuffTag: return detail < 1 || !source.HasTag(BuffType2{detail});
    case HurtKind::Swarm: return IsSwarmHit(source, detail);
    case HurtKind::SpecialEffectTag: return ToInt(trigger.triggerSpecialEffectTag) == detail;
    case HurtKind::SkillOfRange:
      // A spell must have a row and not be normal, while for a buff the range is enough.
      return source.HasRange(SpellRangeType{detail}) && (source.FromSpell() ? source.IsSkill() : source.FromBuff());
    case HurtKind::NotNormalNorListed:
      // The detail is one more spell id to refuse. A source without a spell row skips this test
      // and is judged by the buff list alone; with neither row it passes.
      if (source.spell && (source.IsNormal() || source.spell->id == detail)) return false;
      return !source.buff || !Contains(kListedBuffIds, source.buff->id);
    case HurtKind::HeroNormalAttack: return source.IsHeroNormalAttack(detail);
    // The first test keeps out a source with no category, which would otherwise count as different
    // from `Normal`.
    case HurtKind::NotNormalCategory: return source.Category() && source.Category() != SpellCategoryParam::Normal;
    case HurtKind::KnockDown: return IsKnockDown(source);
    case HurtKind::DirectRemoteSkill:
      return !source.IsExtraDamage() && source.HasRange(SpellRangeType::Remote) && !source.IsDot() &&
             (!source.FromSpell() || source.IsSkill());
    case HurtKind::ManualCategory: return source.Category() == SpellCategoryParam::Manual;
    case HurtKind::ManualOrBoss: return IsManualOrBoss(source);
    // Detail 1 asks for hits marked as specially immune and 0 for the unmarked ones; no other
    // detail can match.
    case HurtKind::SpecialImmune: return (trigger.hurtBeSpecialImmune ? 1 : 0) == detail;
    // Every number that is not a kind lands here, so a slot names a spell or buff by putting its
    // id in `param1`.
    default: return trigger.triggerSpellId == slot.param1;
  }
}

// The first five kinds mean the same to all three cast events. Nothing for any other kind.
std::optional<bool> IsOfBasicKind(const SpellDesc& spell, int32_t kind) {
  enum class Basic { NotNormal = 1, Auto = 2, Manual = 3, Damage = 4, Normal = 5 };
  switch (Basic{kind}) {
    case Basic::NotNormal: return !IsNormalSpell(spell);
    case Basic::Auto: return IsAutoSpell(spell);
    case Basic::Manual: return IsManualSpell(spell);
    case Basic::Damage: return IsDamageSpell(spell);
    case Basic::Normal: return IsNormalSpell(spell);
    default: return std::nullopt;
  }
}

bool IsDamageSkill(const SpellDesc& spell) { return IsDamageSpell(spell) && !IsNormalSpell(spell); }

bool IsManualDash(const SpellDesc& spell) { return spell.displacementType == 1 && IsManualSpell(spell); }

// Starts at 6 because 1 to 5 are the basic kinds. The numbers from 6 on belong to this event
// alone: a tag is 7 here but 6 for the prepare and cast events.
enum class UpcomingSpell {
  NormalOnControlled = 6,
  OfTag = 7,
  Displacement = 8,
  DamageSkill = 9,
  InGroup = 10,
  KnockDown = 11,
  ManualDash = 12,
  SkillOfTag = 13,
};

bool UpcomingSpellIsOfKind(const SpellDesc& spell, const BuffEventSlot& slot, const EffectTrigger& trigger) {
  // Without a kind the spell type alone decides, and the caller compares it. `param1` 0 with
  // `param2` 3 passes here and then needs spell type 3; with both at 0 nothing matches.
  if (slot.param1 < 1) return slot.param2 >= 1;
  if (const auto basic = IsOfBasicKind(spell, slot.param1)) return *basic;
  switch (UpcomingSpell{slot.param1}) {
    case UpcomingSpell::NormalOnControlled:
      return IsNormalSpell(spell) && trigger.triggerTarget && HeroStateSvc::IsInControlState(*trigger.triggerTarget);
    case UpcomingSpell::OfTag: return spell.tag == slot.param2;
    case UpcomingSpell::Displacement: return spell.isDisplacement == 1;
    case UpcomingSpell::DamageSkill: return IsDamageSkill(spell);
    case UpcomingSpell::InGroup: {
      // All ten slots are compared, whatever the row's `num` says.
      const auto group = SpellBuffGroupDescMgr::Instance().GetConfig(slot.param2);
      return group && Contains(group->spellId, trigger.triggerSpellId);
    }
    case UpcomingSpell::KnockDown: return spell.isDown == 1;
    case UpcomingSpell::ManualDash: return IsManualDash(spell);
    default: return false;
  }
}

// `single` asks for a single-damage spell whose count matches; otherwise for every spell but those.
bool MatchesSingleDamage(const SpellDesc& spell, bool countMatches, bool single) {
  // With 3 hits asked for and `single` false, a single-damage spell fails at exactly 3 and passes
  // at 2, while a spell of another sort passes at any count.
  return (IsSingleDamageSpell(spell) && countMatches) == single;
}

// The three wrappers differ in the spells they admit and in how they count: manual spells with an
// equal count here, then skills with an equal count, then skills with at least that count.
// `IsManual` and `IsSkill` come first because they prove the row that is dereferenced next.
bool CheckSingleDamage(const Source& source, int32_t hits, bool single) {
  return source.IsManual() && MatchesSingleDamage(*source.spell, source.trigger.eventValue == hits, single);
}

bool CheckSingleNotNormalDamage(const Source& source, int32_t hits, bool single) {
  return source.IsSkill() && MatchesSingleDamage(*source.spell, source.trigger.eventValue == hits, single);
}

bool CheckSingleNotNormalDamageByCount(const Source& source, int32_t hits, bool single) {
  return source.IsSkill() && MatchesSingleDamage(*source.spell, source.trigger.eventValue >= hits, single);
}

// What the prepare and cast events decide alike: no trigger fails, a source with no spell row matches by its id,
// and the basic kinds decide alone. `ownKinds` decides the rest from the source, its spell row and the id match.
template <class OwnKinds>
bool CheckCastKind(BattleObj& battle, const BuffEventSlot& slot, Ptr<const EffectTrigger> trigger,
                   const OwnKinds& ownKinds) {
  if (!RequireTrigger(battle, trigger, "SpellBuffSvc.CheckCastSpellEvent no trigger")) return false;
  const Source source(*trigger);
  const bool isNamedSpell = trigger->triggerSpellId == slot.param1;
  // Must come before the kinds, which read the row. A buff has no use for the kinds here but can
  // still be named by id.
  if (!source.spell) return isNamedSpell;

  const SpellDesc& spell = *source.spell;
  // Comes before the id match, so 1 to 5 in `param1` are kinds even if a spell had such an id.
  if (const auto basic = IsOfBasicKind(spell, slot.param1)) return *basic;
  return ownKinds(source, spell, isNamedSpell);
}

}  // namespace

bool CheckHurtEvent(BattleObj& battle, const BattleBuff& buff, const BuffEventSlot& slot,
                    Ptr<const EffectTrigger> trigger) {
  if (!RequireTrigger(battle, trigger, "SpellBuffSvc.CheckHurtEvent no trigger")) return false;
  // A buff with this tag refuses every hurt trigger, whatever its slot asks for, so its own damage
  // cannot set it off through this event.
  if (buff.HasType2(BuffType2::HurtTriggerHurt)) {
    BATTLE_TRACE(battle,
                 "SpellBuffSvc.CheckHurtEvent:【WRONG】-> hurt event can not trigger hurt event BuffId:{0}, "
                 "buffCaster:{1}-{2}, buff.owner:{3}-{4}",
                 buff.DescId, buff.caster->objId, buff.caster->DescId, buff.owner->objId, buff.owner->DescId);
    return false;
  }
  return HurtIsOfKind(buff, slot, Source(*trigger));
}

bool CheckSelfHealFriendEvent(BattleObj& battle, const BuffEventSlot& slot, Ptr<const EffectTrigger> trigger) {
  constexpr int32_t kAreaHeal = 1;
  // 1 is the one value of `param1` that can match. The trigger is tested first, so its absence is
  // logged for other values too.
  if (!RequireTrigger(battle, trigger, "SpellBuffSvc.CheckSelfHealFriendEvent no trigger") || slot.param1 != kAreaHeal)
    return false;
  const Source source(*trigger);
  return source.HasTag(BuffType2::AOEHeal) ||
         (source.spell && SpellType{source.spell->spellType} == SpellType::RangeHeal);
}

bool CheckKillEnemyEvent(BattleObj& battle, const BuffEventSlot& slot, Ptr<const EffectTrigger> trigger) {
  enum class Kill { BySpell = 0, ByOtherSkill = 1, OfHero = 2 };
  if (!RequireTrigger(battle, trigger, "SpellBuffSvc.CheckKillEnemyEvent no trigger")) return false;
  const Source source(*trigger);
  const int32_t spellId = slot.param1;
  // Here `param2` chooses the kind and `param1` holds the spell id, the reverse of the hurt and
  // cast slots.
  switch (Kill{slot.param2}) {
    case Kill::BySpell: return trigger->triggerSpellId == spellId;
    // A kill without a spell row, such as a buff's, counts as another skill. With a row, normal
    // spells and the named spell are refused.
    case Kill::ByOtherSkill: return !source.spell || (source.IsSkill() && source.spell->id != spellId);
    case Kill::OfHero: return trigger->triggerTarget->heroType == HeroType::Hero;
    default: return false;
  }
}

bool CheckBeforeCastSpell(BattleObj& battle, const BuffEventSlot& slot, Ptr<const EffectTrigger> trigger) {
  if (!RequireTrigger(battle, trigger, "SpellBuffSvc.CheckCastSpellEvent no trigger")) return false;
  const auto spell = SpellDescMgr::Instance().GetConfig(trigger->triggerSpellId, trigger->triggerSpellLevel);
  // Unlike in `CheckCastKind`, a missing row is an error and fails, even when the id would match.
  if (!spell) {
    BattleLogExtension::Error(battle, "SpellBuffSvc.CheckCastSpellEvent no spellDesc");
    return false;
  }
  // Handled ahead of the rest because `param2` is just a tag for this kind; the last line would
  // also compare it with the spell type.
  if (UpcomingSpell{slot.param1} == UpcomingSpell::SkillOfTag) {
    return spell->tag == slot.param2 && !IsNormalSpell(*spell);
  }
  // `param2` is a spell type even for the kinds that also read it as a tag or a group; recorded battles depend on it.
  return UpcomingSpellIsOfKind(*spell, slot, *trigger) && (slot.param2 < 1 || spell->spellType == slot.param2);
}

bool CheckPrepareCastSpell(BattleObj& battle, const BuffEventSlot& slot, Ptr<const EffectTrigger> trigger) {
  enum class Prepared {
    OfTag = 6,
    DamageSkill = 7,
    Restore = 8,
    NotManual = 9,
    HeroNormalAttack = 20,
    ManualDash = 21,
    KnockDown = 22,
  };
  // Kinds from 6 on are decided here, after `CheckCastKind` has dealt with the trigger, the row
  // and 1 to 5. A number without a case falls back to the id match.
  return CheckCastKind(battle, slot, trigger, [&](const Source& source, const SpellDesc& spell, bool isNamedSpell) {
    switch (Prepared{slot.param1}) {
      case Prepared::OfTag: return spell.tag == slot.param2;
      case Prepared::DamageSkill: return IsDamageSkill(spell);
      case Prepared::Restore: return IsRestoreSpell(spell);
      case Prepared::NotManual: return !IsManualSpell(spell);
      case Prepared::HeroNormalAttack: return source.IsHeroNormalAttack(slot.param2);
      case Prepared::ManualDash: return IsManualDash(spell);
      case Prepared::KnockDown: return spell.isDown == 1;
      default: return isNamedSpell;
    }
  });
}

bool CheckCastSpellEvent(BattleObj& battle, const BattleBuff& buff, const BuffEventSlot& slot,
                         Ptr<const EffectTrigger> trigger) {
  enum class Cast { OfTag = 6, HostileDisplacement = 7, HostileNormal = 8, HeroNormalAttack = 20 };
  return CheckCastKind(battle, slot, trigger, [&](const Source& source, const SpellDesc& spell, bool isNamedSpell) {
    // Measured against the buff's caster, not its owner. Being a lambda, it dereferences both
    // casters just for the two hostile kinds, once the spell itself has matched.
    const auto isHostile = [&] { return !BattleHeroSvc::CheckIsFriend(*trigger->triggerCaster, *buff.caster); };
    switch (Cast{slot.param1}) {
      case Cast::OfTag: return spell.tag == slot.param2;
      case Cast::HostileDisplacement: return spell.isDisplacement == 1 && isHostile();
      case Cast::HostileNormal: return IsNormalSpell(spell) && isHostile();
      case Cast::HeroNormalAttack: return source.IsHeroNormalAttack(slot.param2) || isNamedSpell;
      default: return isNamedSpell;
    }
  });
}

bool CheckHurtManyTarget(const BuffEventSlot& slot, Ptr<const EffectTrigger> trigger) {
  enum class Targets { ExactlyByManual = 1, AtLeast = 2, ExactlyByNormal = 3, AtLeastByNormal = 4 };
  if (!trigger) return false;
  // The spell's id and level come from the extra parameters here, not from `triggerSpellId` and
  // `triggerSpellLevel`.
  const auto spell = SpellDescMgr::Instance().GetConfig(trigger->extraParam1, trigger->extraParam2);
  // With 3 in `param1`, a hit on 4 targets is `atLeast` but not `exactly`.
  const bool exactly = trigger->eventValue == slot.param1;
  const bool atLeast = trigger->eventValue >= slot.param1;
  switch (Targets{slot.param2}) {
    case Targets::ExactlyByManual:
      // The commander's area cast passes without a spell row; otherwise the row must exist and be
      // manual.
      return exactly && (trigger->triggerSpecialType == CastParamSpecialType::TriggerAoeCommander ||
                         (spell && IsManualSpell(*spell)));
    case Targets::AtLeast: return atLeast;
    case Targets::ExactlyByNormal: return exactly && spell && IsNormalSpell(*spell);
    case Targets::AtLeastByNormal: return atLeast && spell && IsNormalSpell(*spell);
    // Any other `param2`, 0 included, compares the count exactly and ignores the spell.
    default: return exactly;
  }
}

bool CheckHurtSameTargetManyTimes(const BuffEventSlot& slot, Ptr<const EffectTrigger> trigger) {
  enum class Hits {
    Exactly = 0,
    ExactlyBySingle = 1,
    AtLeastBySingle = 2,
    ExactlyBySingleManual = 3,
    OtherManual = 4,
    AnyManual = 5,
    ExactlyBySingleSkill = 6,
    AtLeastBySingleSkill = 7,
  };
  if (!trigger) return false;
  const Source source(*trigger);
  const int32_t hits = slot.param1;
  // False without a spell row, so the two `BySingle` kinds refuse such hits, while `Exactly` looks
  // at the count alone.
  const bool isSingle = source.spell && IsSingleDamageSpell(*source.spell);
  switch (Hits{slot.param2}) {
    case Hits::Exactly: return trigger->eventValue == hits;
    case Hits::ExactlyBySingle: return isSingle && trigger->eventValue == hits;
    case Hits::AtLeastBySingle: return isSingle && trigger->eventValue >= hits;
    case Hits::ExactlyBySingleManual: return CheckSingleDamage(source, hits, /*single=*/true);
    // For 3 hits, a manual spell that is not single-damage passes at any count, and a
    // single-damage one passes unless it hit exactly 3 times.
    case Hits::OtherManual: return CheckSingleDamage(source, hits, /*single=*/false);
    case Hits::AnyManual: return source.IsManual();
    case Hits::ExactlyBySingleSkill: return CheckSingleNotNormalDamage(source, hits, /*single=*/true);
    case Hits::AtLeastBySingleSkill: return CheckSingleNotNormalDamageByCount(source, hits, /*single=*/true);
    default: return false;
  }
}

}  // namespace Brask::SpellBuffSvc
