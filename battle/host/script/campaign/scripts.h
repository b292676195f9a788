// The campaign scripts and their per-battle data. docs/campaign-scripts.md describes the modes.
#pragma once

#include <vector>

#include "battle/host/record/id_value.h"
#include "battle/host/script/script_base.h"
#include "battle/host/state/battle_records.h"

namespace Brask {

struct HangupMainlandDesc;
struct TDBattleDesc;

// The idle battle: an endless loop of waves and a boss, against heroes who cannot lose.
class ScriptMainlandSmall : public ScriptMainlandBase {
 public:
  ScriptMainlandSmall();
};

// Where an idle battle is in its loop.
struct MainlandSmallScriptData : IScriptData {
  int32_t nowStage = 0;         // Waves so far.
  int32_t maxStage = 0;         // The last is the boss.
  int32_t nextFlushTimeMs = 0;  // Show time.
  Ptr<const HangupMainlandDesc> hangupDesc;
};

// A tutorial in which an assistant joins the player.
class ScriptMainlandNewbieXiuXing : public ScriptMainlandBase {
 public:
  ScriptMainlandNewbieXiuXing();
};

// A tutorial in which the showcase spell hits four times as hard.
class ScriptMainlandNewbieSpell : public ScriptMainlandBase {
 public:
  ScriptMainlandNewbieSpell();
};

// A trigger spell brings the player's first summoned hero onto the field.
class ScriptMainlandSummonFirstHero : public ScriptMainlandBase {
 public:
  ScriptMainlandSummonFirstHero();
};

// A dungeon room with a task: an escort, a marked enemy or a protected target.
class ScriptMainlandDungeon : public ScriptMainlandBase {
 public:
  ScriptMainlandDungeon();
};

// One battle over several stages, which pauses for the client's movie between them.
class ScriptManyStageRaid : public ScriptMainlandBase {
 public:
  ScriptManyStageRaid();
};

// Squads walk down a lane between two columns of standing heroes. It has nothing to do with the combat type.
class ScriptMainlandTowerDefence : public ScriptMainlandBase {
 public:
  ScriptMainlandTowerDefence();
};

// The timetable of the lane.
struct MainlandTTowerDefenceScriptData : IScriptData {
  std::vector<IDValue32> waiList;   // Row index and release time of the squads to come; the next is the last.
  Ptr<const TDBattleDesc> nowDesc;  // The next squad, if any.
  int32_t nextMonsterTime = 0;      // Show time.
};

// One attempt at a guild boss that keeps its wounds. The hunt also buffs the rotation's recommended heroes.
class ScriptMainlandUnionHunt : public ScriptMainlandBase {
 public:
  ScriptMainlandUnionHunt();
};

class ScriptMainlandUnionExpedition : public ScriptMainlandBase {
 public:
  ScriptMainlandUnionExpedition();
};

}  // namespace Brask
