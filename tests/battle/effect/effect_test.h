// The fixture of the spell effects: a caster that faces an enemy four map units ahead.
#pragma once

#include <cstdlib>

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/condition/condition_type.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "config/battle/spell_buff_group_desc.h"
#include "tests/support/battle/scene.h"

namespace Brask {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pointee;
using testing::SizeIs;

// Of a creature. The slack is for the fixed-point sine.
MATCHER_P2(StandsAt, x, z, "") {
  *result_listener << "stands at " << arg->posX << ", " << arg->posZ;
  return std::abs(arg->posX - x) <= 10 && std::abs(arg->posZ - z) <= 10;
}

class EffectTest : public BattleTest {
 protected:
  using Type = EffectType;
  using Prop = CSPropIDType;
  using Params = std::vector<int32_t>;

  static constexpr int32_t kTargetHasBuff = ToInt(SpellConditionType::TargetBuffId);

  // Casts a spell of this one effect, at the enemy unless another target is named.
  void Cast(Type type, const Params& params = {}) { CastOn(enemy, type, params); }
  void CastOn(BattleHero& target, Type type, const Params& params = {}) {
    scene.Apply(caster, target, {Effect(type, params)});
  }

  // Run a row under a cast that the test has prepared, or at a position.
  void RunUnder(const Shared<SpellCastParam>& cast, BattleHero& target, const NewSpellEffectDesc& row) {
    EffectTargetList targets{MakeShared<EffectTarget>(EffectTargetType::None, &target, target.posX, target.posZ)};
    BattleSpellSvc::DoSpellEffect(scene.battle(), *cast, targets, 1, row);
  }
  void RunAt(int32_t x, int32_t z, Type type, const Params& params, Shared<SpellCastParam> cast = nullptr) {
    if (!cast) cast = scene.CastParam(caster);
    EffectTargetList targets{MakeShared<EffectTarget>(EffectTargetType::Position, nullptr, x, z)};
    BattleSpellSvc::DoSpellEffect(scene.battle(), *cast, targets, 1, Effect(type, params));
  }

  // A cast of the caster, as if `by` had done something to `to`.
  Shared<SpellCastParam> Triggered(BattleHero& by, BattleHero& to) {
    auto cast = scene.CastParam(caster, &enemy);
    cast->effectTrigger = BattleSpellSvc::CreateEffectTrigger(&by, &to, *scene.CastParam(by, &to), 1);
    return cast;
  }

  // Rows for buffs that do nothing and stack to ten layers.
  static void BuffRows(const Params& ids, SpellBuffDesc row = {}) {
    row.relation = ToInt(BuffRelationType::AddLayer);
    row.layerMax = 10;
    for (const int32_t id : ids) {
      row.id = id;
      AddBuffRow(row);
    }
  }
  static void GroupRow(int32_t groupId, const Params& ids) {
    auto& group = AddRow(SpellBuffGroupDesc{.groupId = groupId, .num = Count(ids)});
    std::copy(ids.begin(), ids.end(), group.spellId.begin());
  }
  static SpellDesc ManualRow(int32_t id, SpellCategory category = SpellCategory::Active) {
    return {.id = id,
            .category = ToInt(category),
            .categoryParam = ToInt(SpellCategoryParam::Manual),
            .cd = 10000,
            .testEffectTargetType = ToInt(EffectTargetType::Enemy),
            .testEffectAreaType = ToInt(EffectAreaType::P2P)};
  }
  static MonsterBaseDesc& MonsterRow(int32_t id, HeroType type) {
    MonsterBaseDesc& row = AddMonsterRow(id);
    row.heroType = ToInt(type);
    row.noBlock = type == HeroType::MagicField ? 1 : 0;
    return row;
  }

  // A buff whose `execCount` counts the event.
  Shared<BattleBuff> Listen(BattleHero& hero, BuffEffectEvent event) {
    return scene.Buff(hero, {.totalActiveEvent = ToInt(event)}, {Effect(Type::LHJS)});
  }

  static int32_t Layers(const BattleHero& hero, int32_t buffId) { return SpellBuffSvc::GetBuffLayer(hero, buffId); }
  static BattleBuff& BuffOn(const BattleHero& hero, int32_t buffId) { return *SpellBuffSvc::GetBuff(hero, buffId); }
  static void Set(BattleHero& hero, Prop id, int64_t value) { hero.prop.SetValue(id, value, false); }

  // The caster's summons since the last call, and the newest of all.
  HeroList NewSummons() {
    HeroList fresh = caster.summons;
    std::erase_if(fresh, [&](Ptr<BattleHero> summon) { return summon->objId <= newestSeen_; });
    if (!fresh.empty()) newestSeen_ = fresh.back()->objId;
    return fresh;
  }
  BattleHero& Newest() { return *At(caster.summons, Count(caster.summons) - 1); }

  void ExpectError(const std::string& text) { EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr(text))); }

  BattleHero& caster = scene.Hero({.x = 7000, .z = 15000});
  BattleHero& enemy = scene.Monster({.x = 7000, .z = 19000});

 private:
  uint32_t newestSeen_ = 0;
};

}  // namespace Brask
