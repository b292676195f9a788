// The master table of campaign stages ("mainlands").
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// One stage, by the campaign id of a battle record. Many columns serve the scripts alone.
struct MainlandDesc {
  struct Condition {
    int32_t type = 0;
    int32_t param = 0;

    BRASK_COLUMNS(type, param)
  };

  struct PassGrade {
    int32_t time = 0;
    int32_t dropID = 0;

    BRASK_COLUMNS(time, dropID)
  };

  struct Specified {
    int32_t hero = 0;
    int32_t posId = 0;

    BRASK_COLUMNS(hero, posId)
  };

  struct TreasureDrops {
    int32_t id = 0;
    int32_t type = 0;

    BRASK_COLUMNS(id, type)
  };

  int32_t id = 0;
  std::string name;
  int32_t isTest = 0;
  int32_t mainlandType = 0;  // A MainlandType; 1000 and above are the event modes.
  int32_t subtype = 0;
  int32_t combatType = 0;  // 0 a normal battle; 1 tower defence.
  int32_t linePosId = 0;   // A MainlandLineposDesc id.
  int32_t timeLimit = 0;   // Seconds; 0 for none.
  int32_t chapterID = 0;
  int32_t sectionID = 0;
  int32_t sceneNum = 0;                     // The number of successive fights.
  std::array<int32_t, 6> groupTimeLimit{};  // Seconds, by scene - 1; above 0 it replaces timeLimit.
  int32_t moneyPerMinute = 0;
  int32_t expPerMinute = 0;
  int32_t heroExpPerMinute = 0;
  int32_t treasureExpPerMinute = 0;
  int32_t fenchenPerHour = 0;
  int32_t shuijingNeedTime = 0;
  std::array<int32_t, 3> hangupDropTime{};
  std::array<int32_t, 3> hangupDropID{};
  int32_t passhangupDropTime = 0;
  int32_t passhangupDropID = 0;
  int32_t onlyOnce = 0;
  int32_t difficult = 0;
  int32_t level = 0;
  int32_t additionallevel = 0;
  int32_t limit_MainlandType = 0;
  int32_t limit_Chapter = 0;
  int32_t limit_StarsCount = 0;
  int32_t limitmainlandID = 0;
  int32_t NeedLevel = 0;
  int32_t entertili = 0;
  int32_t completiti = 0;
  int32_t daytimes = 0;
  int32_t heroExp = 0;
  int32_t playerExp = 0;
  int32_t dropgold = 0;
  int32_t dropid = 0;
  int32_t dropidEx = 0;
  std::array<Condition, 3> condition{};
  int32_t MaxRestTimes = 0;
  int32_t TimesGroup = 0;
  int32_t AlwaysWin = 0;  // 1: a finished battle counts as won.
  int32_t firstRewardID = 0;
  std::array<PassGrade, 3> passGrade{};
  // Won when the creature 1: is gone; 4: is at its hit point floor; 5: has died; 6: all monsters died.
  int32_t passConditionType = 0;
  int32_t passConditionParam = 0;   // The creature's description id.
  int32_t passConditionParam2 = 0;  // The floor, per mille of its initial maximum hit points.
  int32_t failConditionType = 0;    // 1 or 3: lost when no creature of description id failConditionParam lives.
  int32_t failConditionParam = 0;
  int32_t failConditionParam2 = 0;
  int32_t heroCount = 0;
  int32_t fillCount = 0;
  std::array<Specified, 5> specified{};
  int32_t treasureDropID = 0;
  int32_t treasureDropCount = 0;
  std::array<TreasureDrops, 2> treasureDrops{};
  int32_t scriptId = 0;  // The campaign script that runs the battle.
  int32_t maxStage = 0;  // The number of stages of a raid.
  int32_t eggId = 0;
  std::array<int32_t, 4> bossBuffId{};  // For side B's bosses in the last scene of an event mode.
  std::array<int32_t, 4> addBuffIdA{};  // For side A at the start; 0 for none.
  std::array<int32_t, 4> addBuffIdB{};  // For side B at the start; 0 for none.
  int32_t enableTeamProfProp = 0;       // 1: the monsters get the bonuses of their side's make-up.
  int32_t notCheck = 0;
  int32_t cannotAuto = 0;
  int32_t saveRecord = 0;
  int32_t memoryCorridorOpenDay = 0;
  std::array<int32_t, 4> passCardType{};
  std::array<int32_t, 4> passCardPoint{};
  int32_t dampRuleId = 0;
  int32_t propRuleId = 0;  // A MainlandPropRuleDesc id; one without a row means no rule.
  int32_t transDoorMainland = 0;
  int32_t bossExDropId = 0;
  int32_t mainlandCost_type = 0;
  int32_t mainlandCost_id = 0;
  int32_t mainlandCost_value = 0;
  int32_t MovieId = 0;
  std::array<int32_t, 6> MovieDisplay{};
  int32_t MovieFocus = 0;
  int32_t pvpWin = 0;        // 1: a duel that runs out of time is decided by hit point rates.
  int32_t canSkipMovie = 0;  // Below this logic frame the host runs every queued frame in one pass.
  int32_t strategyId = 0;
  int32_t breakpointTime = 0;
  int32_t useDynId = 0;

  BRASK_ROW(MainlandDesc, id, name, isTest, mainlandType, subtype, combatType, linePosId, timeLimit, chapterID,
            sectionID, sceneNum, groupTimeLimit, moneyPerMinute, expPerMinute, heroExpPerMinute, treasureExpPerMinute,
            fenchenPerHour, shuijingNeedTime, Interleaved(hangupDropTime, hangupDropID), passhangupDropTime,
            passhangupDropID, onlyOnce, difficult, level, additionallevel, limit_MainlandType, limit_Chapter,
            limit_StarsCount, limitmainlandID, NeedLevel, entertili, completiti, daytimes, heroExp, playerExp, dropgold,
            dropid, dropidEx, condition, MaxRestTimes, TimesGroup, AlwaysWin, firstRewardID, passGrade,
            passConditionType, passConditionParam, passConditionParam2, failConditionType, failConditionParam,
            failConditionParam2, heroCount, fillCount, specified, treasureDropID, treasureDropCount, treasureDrops,
            scriptId, maxStage, eggId, bossBuffId, addBuffIdA, addBuffIdB, enableTeamProfProp, notCheck, cannotAuto,
            saveRecord, memoryCorridorOpenDay, passCardType, passCardPoint, dampRuleId, propRuleId, transDoorMainland,
            bossExDropId, mainlandCost_type, mainlandCost_id, mainlandCost_value, MovieId, MovieDisplay, MovieFocus,
            pvpWin, canSkipMovie, strategyId, breakpointTime, useDynId)
};

using MainlandDescMgr = KeyedTable<MainlandDesc, &MainlandDesc::id>;

}  // namespace Brask
