// Effects that write straight into the state of creatures.
#include "battle/ai/select/target_select.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/record/prop_id.h"
#include "battle/host/record/vocabulary.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/target/target_list.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

// Enemies forget that the caster has hurt them.
class SpellEffectRemoveHurtTimeForTarget : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const Whom whom{desc.param1};
    const int32_t descId = desc.param2;
    HeroList enemies = BattleHeroSvc::GetAliveEnemy(context.battle, context.caster);
    KeepIf(enemies, [&](const BattleHero& enemy) {
      return whom == Whom::All || (whom == Whom::OfRow && descId >= 1 && enemy.DescId == descId);
    });
    if (!enemies.empty()) AIHeroTargetSelect::RemoveHurtTimeForTarget(context.caster, enemies, /*hurtCd=*/desc.param3);
  }

 private:
  enum class Whom { OfRow, All };
};
BRASK_EFFECT(SpellEffectRemoveHurtTimeForTarget);

// Lowers the state of the first column once for each column that is set; the others name no states.
class SpellEffectRemoveState : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    for (const int32_t column : {desc.param1, desc.param2, desc.param3, desc.param4, desc.param5, desc.param6}) {
      if (column > 0) HeroStateSvc::SubState(target, HeroStateID{desc.param1});
    }
  }
};
BRASK_EFFECT(SpellEffectRemoveState);

// Overwrites a property.
class SpellEffectUpdateProp : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    const Source source{context.desc.param1};
    const CSPropIDType prop{context.desc.param2};
    if (source == Source::Value) BattleHeroExt::SetProp(target, prop, context.desc.param3);
    if (source == Source::FriendsShields) BattleHeroExt::SetProp(target, prop, ShieldsOfFriends(context));
  }

 private:
  enum class Source { Value, FriendsShields };

  static int64_t ShieldsOfFriends(const EffectContext& context) {
    int64_t total = 0;
    for (const auto hero : BattleHeroSvc::GetAliveFriend(context.battle, context.caster)) {
      for (const auto& buff : hero->buffList) {
        if (buff->buffType == BuffType::Shield && !buff->needRemove) total += buff->shieldRemain;
      }
    }
    return total;
  }
};
BRASK_EFFECT(SpellEffectUpdateProp);

// Its rows count toward a hero's properties before the battle, and do nothing in it.
class SpellEffectAddPropOutsideBattle : public SpellEffectBase {};
BRASK_EFFECT(SpellEffectAddPropOutsideBattle);

// A type that tables name and that has no rule: its rows only select targets and add their follow-up buff.
class SpellEffectLHJS : public SpellEffectBase {};
BRASK_EFFECT(SpellEffectLHJS);

}  // namespace Brask
