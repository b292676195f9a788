-- Tells the battle in words.

local Report = {}

local HERO, PLAYER_SIDE = 0, 1

-- The words come from Language/<code>.txt, in the language that the player chose ("en" unless stored otherwise).
local function Say(key, ...)
  local language = Brask.QzUI.MultiLanguage.LanguageMgr.Instance
  Brask.Engine.Log.Info(language:GetFormatTextByKeyM(key, {...}))
end

local function ResultText(result)
  return Brask.QzUI.MultiLanguage.LanguageMgr.Instance:GetTextByKey("battle.result." .. result)
end

function Report.Watch()
  local names = {}

  GM.EventCenter.Listen("HeroEnter", function(entry)
    for _, hero in ipairs(entry.heros) do names[hero.objId] = hero.name end
  end)

  GM.EventCenter.Listen("BattleEnd", function(ending)
    local stats = ending.battleStats
    Say("battle.summary", ResultText(stats.Result), stats.TotalFrame)
    for _, fighter in ipairs(stats.HerosInfo) do
      local hero = fighter.Hero
      if hero.HeroType == HERO and hero.Side == PLAYER_SIDE then
        Say("battle.hero", names[hero.ObjId], fighter.Damage, hero.CurrHp, hero.MaxHp)
      end
    end
  end)
end

return Report
