// The fixture of the creature rules.
#pragma once

#include "tests/support/battle/scene.h"

namespace Brask {

class CreatureTest : public BattleTest {
 protected:
  // Its `execCount` tells how often the event has been raised on the owner.
  Shared<BattleBuff> Listen(BattleHero& owner, BuffEffectEvent event) {
    const auto addsNothing = Effect(EffectType::AddBuff, {0, 0, 0, 0, -1});
    return scene.Buff(owner, {.totalActiveEvent = ToInt(event)}, {addsNothing});
  }

  // A buff without effects, for an entry to belong to.
  Shared<BattleBuff> Marker(BattleHero& owner, const BuffSpec& spec = {}) { return scene.Buff(owner, {}, {}, spec); }

  // A shield of exactly these points, whatever the shield rates are.
  Shared<BattleBuff> Pool(BattleHero& owner, int64_t points, int32_t layers = 1) {
    const auto shield = scene.Buff(owner, {.layerMax = layers}, {}, {.layers = layers});
    shield->shieldRemain = points;
    shield->shieldMax = points;
    shield->shieldLayerMax = points / layers;
    owner.shieldBuff.push_back(shield);
    return shield;
  }

  std::vector<uint32_t> HurtTargets() {
    std::vector<uint32_t> targets;
    for (const HurtDataOne& hurt : scene.Hurts()) targets.push_back(hurt.targetId);
    return targets;
  }
};

template <class Entry>
Shared<Entry> Append(std::vector<Shared<Entry>>& list, const Entry& entry) {
  return list.emplace_back(MakeShared<Entry>(entry));
}

}  // namespace Brask
