/*
 * Tests a tag against every slot, and clears `TransParam` besides the base's part.
 */
#include "battle/buff/state/battle_buff.h"

#include <algorithm>

namespace Brask {

void BattleBuff::Clear() {
  ISpellObj::Clear();
  TransParam = nullptr;
}

bool BattleBuff::HasType2(BuffType2 tag) const {
  return std::find(buffType2.begin(), buffType2.end(), tag) != buffType2.end();
}

}  // namespace Brask
