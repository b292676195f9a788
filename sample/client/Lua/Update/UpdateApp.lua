-- Where the client hands control to the scripts. A real game would look for updates and log in; this one fights.

local UpdateApp = {}

function UpdateApp:Run()
  require("Battle.Stage").Show()
  require("Battle.Report").Watch()
  GM.EventCenter.Listen("StageCleared", function() Brask.Engine.Application.Quit() end)
  require("Battle.Session").Start(Brask.AIMachine.LoadFileToString("records/campaign.json"))
end

return UpdateApp
