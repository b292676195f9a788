-- Plays one battle on automatic through the battle host, and dispatches each output as an event of its code's name.

local json = require "rapidjson"
local IOType = Brask.BattleIOType

local Session = {}

local EXTERNAL_RUNTIME, AUTOMATIC_COLLECTION, ERRORS_ONLY = 1, 1, 4

local nameOfCode = {}
for name, code in pairs(IOType) do nameOfCode[code] = name end

local function DispatchOutputs(host)
  while true do
    local found, text = host:GetNextAIViewEventData()
    if not found then return end
    for _, event in ipairs(json.decode(text)) do
      GM.EventCenter.DispatchEvent(nameOfCode[event.IOType], json.decode(event.DataJson))
    end
  end
end

-- The record is a BattleInfoAll as JSON.
function Session.Start(record)
  local host = Brask.AIMachine()
  host:SetLogLevelByLua(ERRORS_ONLY)
  host:SetIsUseBinSerialize(false)
  host:SetUseInterpType(EXTERNAL_RUNTIME, AUTOMATIC_COLLECTION)
  host:InitBattleInfo(record)

  local function Send(code, input) host:SendJsonInput(code, json.encode(input)) end
  local running, framesDue = false, 0

  GM.EventCenter.Listen("BattleInit", function()
    host:StartBattle()
    Send(IOType.SetAutoFight, {bAuto = true})
    running = true
  end)
  -- The battle waits while a super spell is shown.
  GM.EventCenter.Listen("SuperSpellTimeFreeze", function(freeze)
    Send(IOType.ResumePauseBattle, {casterId = freeze.heroObjId})
  end)
  GM.EventCenter.Listen("BattleEnd", function() running = false end)

  GM.EventCenter.Listen("Update", function(seconds)
    if running then
      framesDue = framesDue + seconds * host:GetLogicFPS()
      host:NotifyUpdateLogicFrame(math.floor(framesDue))
      framesDue = framesDue % 1
    end
    DispatchOutputs(host)
  end)
end

return Session
