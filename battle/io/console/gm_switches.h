// The console's switches, which the combat rules ask about. They hold for the whole process, across battles.
#pragma once

#include "battle/fwd.h"

namespace Brask {

// A switch is on only when it is exactly 1.
struct GmConfig {
  int32_t smash = 0;  // See GmSmashType.
  int32_t nocd = 0;
  int32_t safeMode = 0;
  int32_t longCd = 0;
  int32_t openSnapshot = 0;
  int32_t testSpell = 0;
  int32_t testSpellLevel = 0;
  int32_t showSpellArea = 0;
  int32_t closeDmgFloat = 0;
};

// The values of `smash` that change side A's hits.
namespace GmSmashType {
inline constexpr int32_t Huge = 1;
inline constexpr int32_t One = 2;
}  // namespace GmSmashType

namespace ILGmCmdSvc {

inline constexpr int32_t LongCdMs = 1000000;

inline GmConfig gmcfg;
inline void Reset() { gmcfg = {}; }

// These four apply to side A only.
bool IsNoCd(int32_t side);
bool IsLongCd(int32_t side);
int32_t GetSmashType(const BattleHero& caster);
bool IsSafeMode(const BattleHero& target);

inline bool UseTestSpell() { return gmcfg.testSpell == 1; }
inline int32_t GetTestSpellLevel() { return gmcfg.testSpellLevel; }
inline bool IsCloseDmgFloat() { return gmcfg.closeDmgFloat == 1; }
inline bool ShowSpellArea() { return gmcfg.showSpellArea == 1; }

}  // namespace ILGmCmdSvc
}  // namespace Brask
