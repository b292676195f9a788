-- Tells the battle in words.

local Report = {}

local RESULTS = {"Victory", "Defeat", "Out of time"}
local HERO, PLAYER_SIDE = 0, 1

local function Say(text, ...) Brask.Engine.Log.Info(text:format(...)) end

function Report.Watch()
  local names = {}

  GM.EventCenter.Listen("HeroEnter", function(entry)
    for _, hero in ipairs(entry.heros) do names[hero.objId] = hero.name end
  end)

  GM.EventCenter.Listen("BattleEnd", function(ending)
    local stats = ending.battleStats
    Say("%s after %d frames", RESULTS[stats.Result], stats.TotalFrame)
    for _, fighter in ipairs(stats.HerosInfo) do
      local hero = fighter.Hero
      if hero.HeroType == HERO and hero.Side == PLAYER_SIDE then
        Say("  %s dealt %d and has %d of %d hit points left", names[hero.ObjId], fighter.Damage, hero.CurrHp, hero.MaxHp)
      end
    end
  end)
end

return Report
