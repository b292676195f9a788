-- The first script that the client runs. It defines the globals that the client calls from then on.

local listeners = {}

GM = {EventCenter = {}}

function GM.EventCenter.Listen(event, listener)
  listeners[event] = listeners[event] or {}
  table.insert(listeners[event], listener)
end

function GM.EventCenter.DispatchEvent(event, ...)
  for _, listener in ipairs(listeners[event] or {}) do listener(...) end
end

function Update(seconds) GM.EventCenter.DispatchEvent("Update", seconds) end

-- The table behind a scene object that carries a script.
function CreateObject(scriptPath, object) return setmetatable({object = object}, {__index = require(scriptPath)}) end
