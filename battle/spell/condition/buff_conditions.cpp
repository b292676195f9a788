/*
 * Tests which buffs and signs a creature carries, alone or across the living of one side of the
 * caster. Buff checks look up a buff by id, type or group. Sign checks need both a creator and a
 * sign id, because a sign is looked up by the pair. CheckHeroSign works both out from the cast,
 * while the two count checks take them from the caller.
 */
#include "battle/spell/condition/buff_conditions.h"

#include <algorithm>

#include "battle/buff/rules/buff_queries.h"
#include "battle/hero/rules/living.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_buff_group_desc.h"

namespace Brask::SpellConditionSvc {
namespace {

using BattleHeroSvc::Living;

enum class BuffTypeTest { Lacks = 0, Has = 1, LacksNegative = 2, HasNegative = 3 };

constexpr int32_t kSignOfTriggeringSpell = 9999;
// Offset that turns a spell id into the id of its sign: spell 1234 has sign 1234 + 99999 = 101233.
// Signs looked up here must have been stored under the same sum.
constexpr int32_t kSpellSignBase = 99999;

// A caster without the needed spell fails the check, whatever buffs are about. If the group has no
// living creature, the check passes.
bool NoneHasGroupBuff(Living group, BattleHero& caster, int32_t groupId, int32_t neededSpellId) {
  if (neededSpellId > 0 && !BattleSpellSvc::GetHeroSpell(caster, neededSpellId)) return false;
  return !BattleHeroSvc::AnyLiving(
      group, caster, [&](const BattleHero& hero) { return SpellBuffSvc::CheckHaveGroupBuff(hero, groupId); });
}

// The source spell of the triggering cast takes precedence, and the bare spell id serves only when
// there is none. An empty result means no spell is known, which keeps it apart from every real
// sign id.
Maybe<int32_t> SignOfTriggeringSpell(Ptr<const EffectTrigger> trigger) {
  if (!trigger) return std::nullopt;
  const auto source = trigger->triggerSpellCastParam ? trigger->triggerSpellCastParam->SrcSpell() : nullptr;
  if (source) return source->DescId + kSpellSignBase;
  if (trigger->triggerSpellId < 1) return std::nullopt;
  return trigger->triggerSpellId + kSpellSignBase;
}

}  // namespace

bool HasBuff(const BattleHero& hero, int32_t buffId) { return SpellBuffSvc::GetBuff(hero, buffId) != nullptr; }

// The two negative modes ignore the type passed in.
bool CheckBuffType(const BattleHero& hero, int32_t mode, BuffType type) {
  switch (BuffTypeTest{mode}) {
    case BuffTypeTest::Lacks: return !SpellBuffSvc::CheckHaveBuffType(hero, type);
    case BuffTypeTest::Has: return SpellBuffSvc::CheckHaveBuffType(hero, type);
    case BuffTypeTest::LacksNegative: return !SpellBuffSvc::CheckHaveNegativeBuff(hero);
    case BuffTypeTest::HasNegative: return SpellBuffSvc::CheckHaveNegativeBuff(hero);
    default: return false;
  }
}

int32_t CountEnemiesWithBuff(BattleHero& caster, int32_t buffId) {
  return BattleHeroSvc::CountLiving(Living::Enemies, caster,
                                    [&](const BattleHero& hero) { return HasBuff(hero, buffId); });
}

bool CheckNoEnemyHasGroupBuff(BattleHero& caster, int32_t groupId, int32_t neededSpellId) {
  return NoneHasGroupBuff(Living::Enemies, caster, groupId, neededSpellId);
}

bool CheckNoFriendHasGroupBuff(BattleHero& caster, int32_t groupId, int32_t neededSpellId) {
  return NoneHasGroupBuff(Living::Friends, caster, groupId, neededSpellId);
}

bool CheckHaveGroupAllBuff(const BattleHero& hero, int32_t groupId) {
  const auto group = SpellBuffGroupDescMgr::Instance().GetConfig(groupId);
  if (!group) return false;
  const auto buffIds = group->UsedSpellIds();
  // The test for emptiness is needed because all_of is true for an empty range.
  return !buffIds.empty() && std::all_of(buffIds.begin(), buffIds.end(), [&](int32_t id) { return HasBuff(hero, id); });
}

bool CheckHeroSign(const BattleHero& hero, const SpellCastParam& cast, int32_t creatorType, int32_t signId,
                   bool wanted) {
  const Maybe<int32_t> id =
      signId == kSignOfTriggeringSpell ? SignOfTriggeringSpell(cast.effectTrigger.get()) : Maybe<int32_t>(signId);
  if (!id) return false;
  const uint32_t creatorId = BattleSignSvc::GetSignCreatorId(*hero.Battle, cast, SignCreateType{creatorType});
  // Creator 0 means none was found. It is ruled out before the comparison, or a caller wanting no
  // sign would pass for lack of a creator. With a known creator, wanted false passes exactly when
  // the sign is absent.
  return creatorId != 0 && (BattleSignSvc::GetSign(hero, creatorId, *id) != nullptr) == wanted;
}

bool CheckSignAtLeast(const BattleHero& hero, uint32_t creatorId, int32_t signId, int32_t count) {
  const auto sign = creatorId != 0 ? BattleSignSvc::GetSign(hero, creatorId, signId) : nullptr;
  return sign && sign->count >= count;
}

// Not the opposite of CheckSignAtLeast, since a missing sign is not a count of 0. With count 3, a
// creature holding 2 passes, and one without the sign fails both checks.
bool CheckSignBelow(const BattleHero& hero, uint32_t creatorId, int32_t signId, int32_t count) {
  const auto sign = BattleSignSvc::GetSign(hero, creatorId, signId);
  return sign && sign->count < count;
}

}  // namespace Brask::SpellConditionSvc
