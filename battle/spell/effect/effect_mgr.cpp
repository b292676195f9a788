#include "battle/spell/effect/effect_mgr.h"

#include <array>

#include "battle/spell/state/effect_type.h"
#include "core/base/arith.h"

namespace Brask {

struct EffectEntry {
  EffectType type;
  const IEffect& (*instance)();
};

// The catalogue. `class X` declares each effect in passing, which is why this is not in an unnamed namespace.
// clang-format off
static constexpr EffectEntry kEffects[] = {
    {EffectType::None, EffectInstance<class SpellEffectNone>},

    // Damage.

    // Heals, hit points and shields.

    // Compound effects of single heroes.

    // Bullets, chains and flights.

    // Jumps, charges, forced moves and flashes.

    // Adding, removing and converting buffs.
    {EffectType::AddBuff, EffectInstance<class SpellEffectAddBuff>},

    // Summons.

    // Magic fields and plumes.

    // Spells and cooldowns.
    {EffectType::ReplaceManualSpell, EffectInstance<class SpellEffectReplaceManualSpell>},

    // The state of the battle and of its sides.

    // Signs, runes, energy and rage.

    // Buffs: maximum hit points and property transfers.

    // Buffs: properties.

    // Buffs: spell parameters and per-hit properties.

    // Buffs: damage.

    // Buffs: revival and near death.

    // Buffs: shields and heals.

    // Buffs: control and immunities.

    // Buffs: extra buffs, triggers and times.

    // Buffs: summons, bullets, spaces, body and side.
    {EffectType::SpecialSpace, EffectInstance<class BuffEffectSpecialSpace>},

};
// clang-format on

bool EffectMgr::IsValidEffect(int32_t effectType) { return effectType >= 0 && effectType < ToInt(EffectType::Max); }

Ptr<const IEffect> EffectMgr::GetEffect(int32_t effectType) {
  static const auto effects = [] {
    std::array<Ptr<const IEffect>, ToInt(EffectType::Max)> slots;
    for (const EffectEntry& entry : kEffects) At(slots, ToInt(entry.type)) = &entry.instance();
    return slots;
  }();
  return IsValidEffect(effectType) ? effects[effectType] : nullptr;
}

}  // namespace Brask
