#include "battle/spell/state/battle_spell.h"

#include "config/battle/spell_desc.h"

namespace Brask {

void BattleSpell::Clear() {
  ISpellObj::Clear();
  totalEffectTargets.clear();
  if (!hitIntervalNeedClean) return;

  if (const auto desc = SpellDescMgr::Instance().GetConfig(DescId, Level)) LoadHitIntervals(*desc);
  hitIntervalNeedClean = false;
}

void BattleSpell::LoadHitIntervals(const SpellDesc& desc) {
  everyHitInterval = desc.everyHitInterval;
  if (desc.hitInterval > 0) everyHitInterval.fill(desc.hitInterval);
}

}  // namespace Brask
