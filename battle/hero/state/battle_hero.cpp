/*
 * Sets up a creature, owns the spells and the hero record made for it, and guards the changes to
 * its death state and property snapshot.
 */
#include "battle/hero/state/battle_hero.h"

#include "battle/host/battle_log.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/state/battle_spell.h"

namespace Brask {

BattleHero::BattleHero(BattleObj& battle)
    : Battle(&battle), enterMapStopPos(Fixed64Vector3{}), aiData(*this), spellCastingInst(*this) {}

BattleHero::~BattleHero() = default;

// Each spell is allocated separately, so the returned reference stays good when the list grows.
BattleSpell& BattleHero::NewSpell() { return *ownedSpells_.emplace_back(MakeShared<BattleSpell>()); }

HeroInfo& BattleHero::NewHeroInfo() {
  // The address stays the same, because another creature may point at this record.
  if (!ownedInfo_) ownedInfo_ = std::make_unique<HeroInfo>();
  heroInfo = ownedInfo_.get();
  return *heroInfo = HeroInfo{};
}

int32_t BattleHero::star() const { return heroInfo->Dbhero.Star; }

void BattleHero::SetStar(int32_t star) { heroInfo->Dbhero.Star = star; }

int64_t BattleHero::PVPAddDmgRate() const { return Battle->isPVP() ? prop.GetValue(CSPropIDType::PVPAddDmgRate) : 0; }

int64_t BattleHero::PVPReductionDmgRate() const {
  return Battle->isPVP() ? prop.GetValue(CSPropIDType::PVPReductionDmgRate) : 0;
}

void BattleHero::SetDead(HeroDieReason reason) {
  // Keeps a second call from listing the creature twice. Hit points are not touched here.
  if (isDead) return;
  isDead = true;
  dieReason = reason;
  Battle->deadHeros.push_back(this);
}

// The values are copied. An empty set is refused and the earlier snapshot stays; ClearPropCache
// drops it.
void BattleHero::SetPropCache(std::span<const int64_t> values) {
  if (values.empty()) {
    BattleLogExtension::Error(Battle, "BattleHero.propCache set value length is 0");
    return;
  }
  _propCache.assign(values.begin(), values.end());
}

}  // namespace Brask
