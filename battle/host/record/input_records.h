// What the player and the scripts send to a running battle. Positions are in thousandths of a map unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/record/fields.h"

namespace Brask {

// Switches automatic fighting for the listed creatures.
struct SetAutoFightInput {
  bool bAuto = false;
  std::vector<uint32_t> autoHeroList{};

  BRASK_FIELDS(bAuto, autoHeroList)
};

// The creature or the place that the player aims at.
struct CastSpellTarget {
  uint32_t heroId = 0;  // 0: none.
  int32_t posX = 0;
  int32_t posZ = 0;

  BRASK_FIELDS(heroId, posX, posZ)
};

// A manual cast.
struct HeroCastSpellInput {
  uint32_t casterId = 0;
  int32_t spellId = 0;
  int32_t spellLv = 0;
  CastSpellTarget target{};

  BRASK_FIELDS(casterId, spellId, spellLv, target)
};

// Asks whom a manual cast would affect.
struct HeroCastSpellSelectTestInput {
  uint32_t casterId = 0;
  int32_t spellId = 0;
  int32_t spellLv = 0;
  CastSpellTarget target{};

  BRASK_FIELDS(casterId, spellId, spellLv, target)
};

// Ends the pause of a manual cast.
struct ResumePauseBattleInput {
  uint32_t casterId = 0;
  int32_t pauseFrame = 0;

  BRASK_FIELDS(casterId, pauseFrame)
};

// Cancels a manual cast.
struct CancelCastSpellInput {
  uint32_t casterObjId = 0;

  BRASK_FIELDS(casterObjId)
};

// A game-master command line.
struct GmCmdInput {
  std::optional<std::string> cmdstr{};

  BRASK_FIELDS(cmdstr)
};

// Sends a tower-defence hero card onto the map.
struct TDHeroOutInput {
  int32_t heroObjId = 0;
  int32_t posX = 0;
  int32_t posZ = 0;
  int32_t checkOnly = 0;  // Not 0: only ask whether it may go.

  BRASK_FIELDS(heroObjId, posX, posZ, checkOnly)
};

// Asks for current properties of a creature.
struct GetHeroPropInput {
  uint32_t heroId = 0;
  std::vector<int32_t> propId{};

  BRASK_FIELDS(heroId, propId)
};

// Gives a creature a spell. It has no input code.
struct AddSpellInput {
  int32_t objId = 0;
  int32_t spellId = 0;
  int32_t level = 0;

  BRASK_FIELDS(objId, spellId, level)
};

// The closing film has ended.
struct EndingMovieFinishInput {
  BRASK_FIELDS()
};

// Asks for all recorded inputs.
struct GetBattleFullOpInput {
  BRASK_FIELDS()
};

// One player input as recorded for replay.
struct CSBattleJsonInput {
  int32_t Frame = 0;
  int32_t Type = 0;               // A BattleIOType.
  std::vector<int32_t> Params{};  // Laid out by Type, see docs/formats.md.

  BRASK_FIELDS(Frame, Type, Params)
};

}  // namespace Brask
