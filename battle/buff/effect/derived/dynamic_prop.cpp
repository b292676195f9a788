// The buff effect whose amount follows the state of the battle, by one of 32 rules.
#include <algorithm>

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/derived/effect_steps.h"
#include "battle/buff/effect/derived/single_prop.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/living.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_buff_step_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/base/cap.h"

namespace Brask {
namespace {

using namespace BattleHeroExt;
using BattleHeroSvc::CountLiving;
using BattleHeroSvc::Living;

using SpellBuffSvc::GetBuffLayer;

// The numbers are those that `param4` of a row carries, cast straight to this type, so renumbering
// an entry would change the rule of existing rows.
enum class AddPropDynamicType : int32_t {
  MulByEnemyNum = 1,
  MulOwnerLostHpRate = 2,
  MulCasterBuffLayer = 3,
  MulOwnerBuffLayer = 4,
  MulFriendNum = 5,
  MulOwnerTotalDmg = 6,
  MulCasterAtk = 7,
  MulCasterEnergyRate = 8,
  SubAtkDevRate = 9,
  Special_CJBQ = 10,
  GlobalSignCount = 11,
  HaveBuffEmemyCount = 12,
  MulCasterHpRate = 13,
  MulCasterHpMax = 14,
  AddDefDifferenceValue = 15,
  AddUnDmgRateDifferenceValue = 16,
  MulOwnerPropValue = 17,
  MulOwnerPropAboveZero = 18,
  MulOwnerLoseHp = 19,
  AddOwnerCriAbovePart = 20,
  MulOwnerUpDefRate = 21,
  SubCasterDef = 22,
  MulAliveEnemyCountNW = 23,
  MulEnemyCountLessJN = 24,
  MulCasterTotalDmg = 25,
  AddOwnerNormalSpeedAbovePart = 26,
  AddByOwnerNormalSpeed = 27,
  BuffLayerSpecialValue = 28,
  MulCreatorSpellHit = 29,
  MulBuffFriendPropValue = 30,
  MulCasterPropValue = 31,
  MulDistancePropValue = 32,
};

// A radius of 0 is the whole field.
int32_t GetEnemyAround(BattleHero& hero, int32_t radius) {
  if (radius == 0) return CountLiving(Living::Enemies, hero);
  return BattleHeroSvc::GetEnemyAroundPos(*hero.Battle, hero, hero.posX, hero.posZ, radius);
}

// Over the whole field the hero itself is not counted: it is among the living friends only while
// alive, so only then is 1 taken off. Three living friends with the hero among them give 2.
int32_t GetFriendAround(BattleHero& hero, int32_t radius) {
  if (radius == 0) return CountLiving(Living::Friends, hero) - (hero.isDead ? 0 : 1);
  return BattleHeroSvc::GetFriendAroundPos(*hero.Battle, hero, hero.posX, hero.posZ, radius);
}

int32_t GetHaveBuffEnemyCount(BattleHero& hero, int32_t buffId) {
  return CountLiving(Living::Enemies, hero,
                     [&](const BattleHero& enemy) { return static_cast<bool>(SpellBuffSvc::GetBuff(enemy, buffId)); });
}

// Leaves out the hero itself and lets no negative property lower the sum: 300, -50 and 200 add up
// to 500.
int64_t SumOverFriendsWithBuff(BattleHero& hero, int32_t buffId, CSPropIDType id) {
  int64_t sum = 0;
  for (const auto other : hero.Battle->creatures) {
    if (!BattleHeroSvc::IsAmong(Living::OtherFriends, hero, *other) || !SpellBuffSvc::GetBuff(*other, buffId)) continue;
    sum += std::max<int64_t>(GetProp(*other, id), 0);
  }
  return sum;
}

int32_t ValueForLayers(const BattleHero& hero, int32_t buffId) {
  const auto rows = SpellBuffLayerSpecialValueDescMgr::Instance().GetGroup(buffId);
  if (!rows) return 0;
  // The row in force is the last whose key does not exceed the layer count. With rows at 1, 3 and
  // 5, four layers take the row at 3, while no layers find no row and give 0.
  const auto above = rows->upper_bound(GetBuffLayer(hero, buffId));
  return above == rows->begin() ? 0 : std::prev(above)->second->value;
}

// The rules, over one activation. What `first` and `second` mean is each rule's own business.
class DynamicAmount {
 public:
  // Must not outlive the buff and heroes of the context, which it holds by reference. `applied` is
  // taken from `arg2` only if `arg1` names this row's property, so an amount held for another
  // property does not count.
  explicit DynamicAmount(const BuffEffectContext& context)
      : buff(context.buff),
        owner(*context.buff.owner),
        caster(*context.buff.caster),
        base(context.desc.param2),
        factor(context.desc.param3),
        first(context.desc.param5),
        second(context.desc.param6),
        applied(context.args.arg1 == context.desc.param1 ? context.args.arg2 : 0) {}

  // Nothing for a number that is no rule.
  std::optional<int64_t> By(AddPropDynamicType rule) const {
    using enum AddPropDynamicType;
    const CSPropIDType firstProp{first};
    switch (rule) {
      case MulByEnemyNum: return PerUnit(GetEnemyAround(owner, first));
      case MulOwnerLostHpRate: return CapIfPositive(PerMille32(GetHpLoseRate(owner)), first);
      case MulCasterBuffLayer: return PerUnit(GetBuffLayer(caster, first));
      case MulOwnerBuffLayer: return PerUnit(GetBuffLayer(owner, first));
      case MulFriendNum: return PerUnit(GetFriendAround(owner, first));
      case MulOwnerTotalDmg: return CapIfPositive(base + Share(owner.totalHurt), first);
      case MulCasterAtk: return base + Share(GetProp(caster, CSPropIDType::Atk));
      case MulCasterEnergyRate: return base + Share(GetEergyRate(caster));
      case SubAtkDevRate: return ByAttackLead();
      case Special_CJBQ: return ByHpLostUnderBuff();
      case GlobalSignCount: return PerUnit(BattleGlobalSignSvc::GetSignCount(*owner.Battle, owner.initSide, first));
      case HaveBuffEmemyCount: return PerUnit(GetHaveBuffEnemyCount(owner, first));
      case MulCasterHpRate: return PerMille32(GetHpRate(caster));
      case MulCasterHpMax: return base + Share(GetHpMax(caster));
      // The factor plays no part here, and the amount falls below the base when the owner's
      // defence is the higher one.
      case AddDefDifferenceValue: return base + CasterLead(CSPropIDType::Def);
      case AddUnDmgRateDifferenceValue: return base + CasterLead(CSPropIDType::UndmgRate);
      case MulOwnerPropValue: return base + Share(GetProp(owner, firstProp));
      case MulOwnerPropAboveZero: return CapIfPositive(base + Share(Excess(GetProp(owner, firstProp), 0)), second);
      case MulOwnerLoseHp: return ByHpLost();
      case AddOwnerCriAbovePart: return base + Share(Excess(GetProp(owner, CSPropIDType::CriRate), first));
      case MulOwnerUpDefRate: return PerMille32(std::max(GetDefUpRate(owner), 0));
      case SubCasterDef: return base - Share(GetProp(caster, CSPropIDType::Def));
      case MulAliveEnemyCountNW: return NeverFalling(Enemies());
      // Each enemy short of `second` is one unit: with 5 and two living enemies there are 3, and
      // from five enemies on there are none.
      case MulEnemyCountLessJN: return NeverFalling(std::max(second - Enemies(), 0));
      case MulCasterTotalDmg:
        // This cap cannot be switched off: a `second` of 0 holds the amount at 0 or below.
        return std::min(base + Share(caster.totalHurt), GetProp(caster, firstProp) * second / PerMille);
      // Whatever their names say, these two read the caster's speed.
      case AddOwnerNormalSpeedAbovePart:
        return CapIfPositive(PerMille32(std::max(GetExtraNormalAtkRate(caster) - first, 0)), second);
      case AddByOwnerNormalSpeed: return BySpeedInSteps(GetExtraNormalAtkRate(caster));
      case BuffLayerSpecialValue: return ValueForLayers(owner, first);
      // Without a creator the amount is 0, not the base.
      case MulCreatorSpellHit: return owner.creator ? base + Share(GetProp(*owner.creator, CSPropIDType::SpellHit)) : 0;
      case MulBuffFriendPropValue: return base + Share(SumOverFriendsWithBuff(owner, first, CSPropIDType{second}));
      case MulCasterPropValue: return base + Share(GetProp(caster, firstProp));
      case MulDistancePropValue:
        // A `first` below 1 switches the rule off, which also keeps it from dividing by zero. A
        // distance of 6 with factor 50, `first` 2 and base 10 gives 10 + 300 / 2 = 160.
        return first >= 1 ? base + BattleMapSvc::GetDistance(owner, caster) * factor / first : 0;
      default: return std::nullopt;
    }
  }

 private:
  // These two wrap at 32 bits.
  int32_t PerUnit(int32_t count) const { return base + count * factor; }
  int32_t PerMille32(int32_t rate) const { return base + rate * factor / PerMille; }

  int64_t Share(int64_t value) const { return value * factor / PerMille; }
  static int64_t Excess(int64_t value, int64_t threshold) { return std::max<int64_t>(value - threshold, 0); }
  int64_t CasterLead(CSPropIDType id) const { return GetProp(caster, id) - GetProp(owner, id); }
  int32_t Enemies() const { return CountLiving(Living::Enemies, owner); }
  // The amount already held is the floor, so it stays when the number of enemies changes against
  // it: 300 held and 200 worked out leave 300. With nothing held the floor is 0.
  int64_t NeverFalling(int32_t count) const { return std::max<int64_t>(CapIfPositive(PerUnit(count), first), applied); }

  // Works on the owner's lead in attack, per mille of the caster's. An owner with 1500 against
  // 1000 leads by 500; with threshold 200 and base 100 that gives 100 - 300 = -200, and `first` is
  // the lowest value it can reach. Up to the threshold the result is 0, not the base.
  int64_t ByAttackLead() const {
    const int32_t threshold = factor;
    const int64_t lead = -CasterLead(CSPropIDType::Atk);
    const int64_t leadRate = Div(lead * PerMille, GetProp(caster, CSPropIDType::Atk));
    return lead > 0 && leadRate > threshold ? std::max<int64_t>(first, base - (leadRate - threshold)) : 0;
  }

  int64_t ByHpLostUnderBuff() const {
    if (HeroStateSvc::IsInState(owner, HeroStateID::Stun)) return 0;
    // Counts only the hit points lost since the buff came, in steps of `first` per mille of the
    // maximum. At a maximum of 10000 and `first` 100 a step is 1000, so 3000 lost make 3 steps.
    const int64_t steps = Div(owner.lostHp - buff.ownerLostHpOnBuffAdd, GetHpMax(owner) * first / PerMille);
    return CapIfPositive(base + steps * factor, second);
  }

  int64_t ByHpLost() const {
    const int64_t share = Share(owner.lostHp);
    // The cap, a rate of the initial maximum, limits the share but not the base: base 20, share
    // 500, initial maximum 2000 and `first` 200 give 20 + 400 = 420.
    return base + (first >= 1 ? std::min(share, GetInitHpMax(owner) * first / PerMille) : share);
  }

  // From the threshold on the whole speed counts, not just the excess. Speed 1300 with factor 250
  // gives 325, which a `second` of 50 rounds down to 300 before the base is added.
  int64_t BySpeedInSteps(int32_t speed) const {
    if (speed < first) return base;
    const int32_t share = speed * factor / PerMille;
    return base + (second >= 1 ? share / second * second : share);
  }

  const BattleBuff& buff;
  BattleHero& owner;
  BattleHero& caster;
  const int32_t base;
  const int32_t factor;
  const int32_t first;
  const int32_t second;
  const int64_t applied;
};

}  // namespace

class BuffEffectAddPropDynamic : public BuffEffectSingleProp {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    BATTLE_TRACE(battle, "BuffEffectAddPropDynamic.DoEffectInner {0} rule {1} param {2}",
                 PropEffectSteps::Describe(buff), desc.param4, desc.param5);
    const AddPropDynamicType rule{desc.param4};
    const auto amount = DynamicAmount(context).By(rule);
    // A number that is no rule ends here with nothing changed, while an amount of 0 is a result
    // and goes on to the calls below.
    if (!amount) return;

    BATTLE_TRACE(battle, "BuffEffectAddPropDynamic.DoEffectInner prop {0} value {1}", desc.param1, *amount);
    if (Holds(context, *amount)) return;
    // Rule 10 alone is applied as not shown, and it gets no icon either.
    const bool shown = rule != AddPropDynamicType::Special_CJBQ;
    Apply(context, *amount, shown);
    if (shown) ShowIcon(context, *amount);
  }

 private:
  std::string_view ClassName() const override { return "BuffEffectAddPropDynamic"; }
  std::string_view LayerLossLine() const override {
    return "BuffEffectAddPropDynamic.RemoveEffectByLayerInner Can Not Remove By Layer";
  }
};
BRASK_EFFECT(BuffEffectAddPropDynamic);

}  // namespace Brask
