-- Shows the battle with pooled view objects: one for each creature that enters, placed and moved as the battle says,
-- dissolved when it dies and given back to the pool. "StageCleared" follows the battle's end once all are back.

local Engine = Brask.Engine
local U = Brask.LuaSceneObjectUtil

local Stage = {}

local KNIGHT = "Hero/knight.prefab"  -- hero.ab holds it, as a recipe of this name in lower case.
local COMMANDER = 5                  -- A commander has no body on the field.
local MAP_UNIT = 1000                -- Battle positions are in thousandths of a map unit.
local DEATH_SECONDS = 0.5

local function Say(text, ...) Engine.Log.Info(text:format(...)) end

-- The template: a body with a skinned mesh, whose material the fade and dissolve controllers copy and restore.
local function BuildKnight()
  local knight = Engine.SceneObject.CreateTemplate("knight")
  local body = Engine.SceneObject("body", knight.transform)
  body.layer = Engine.Layers.Of("Model")
  local skin = Engine.Material(Engine.Shader("Hero/Dissolve"))
  skin:SetColor("_Color", Engine.Color(0.8, 0.7, 0.5))
  body:AddComponent(Engine.SkinnedMeshRenderer).sharedMaterial = skin
  return knight
end

local function Place(id, x, z, facing)
  U.SetWorldPosition(id, x / MAP_UNIT, 0, z / MAP_UNIT)
  U.SetEulerAngles(id, 0, facing, 0)
end

function Stage.Show()
  Engine.Assets.Define(KNIGHT:lower(), BuildKnight)
  -- Idle objects stay active below the cache, so it is kept far out of sight.
  local cache = Engine.SceneObject("ViewCache")
  cache.transform.position = Engine.Vec3(0, -1000, 0)
  Brask.LuaUtil.InitializeObjectPoolManager(cache.transform, cache.transform)

  local shown, dying = {}, {}  -- Pooled ids by the battle's object ids; dying ones with the seconds they have dissolved.
  local taken, moves, deaths = 0, 0, 0

  GM.EventCenter.Listen("HeroEnter", function(entry)
    for _, hero in ipairs(entry.heros) do
      if hero.heroType ~= COMMANDER then
        local id = U.CreatePoolSceneObject(KNIGHT, Brask.PoolEntry.ResType.RT_Hero)
        if id == -1 then error("No object for " .. KNIGHT) end
        U.SetName(id, hero.name ~= "" and hero.name or ("creature " .. hero.objId))
        Place(id, hero.posX, hero.posZ, hero.facing)
        shown[hero.objId] = id
        taken = taken + 1
      end
    end
  end)

  GM.EventCenter.Listen("ActorPosSync", function(sync)
    for _, actor in ipairs(sync.actorPosList) do
      local id = shown[actor.actorObjId]
      if id then
        Place(id, actor.posX, actor.posZ, actor.facing)
        moves = moves + 1
      end
    end
  end)

  GM.EventCenter.Listen("HeroDie", function(death)
    local id = shown[death.heroObjId]
    if not id then return end
    shown[death.heroObjId] = nil
    U.DissolveControlSetDissolveEnable(id, true)
    dying[id] = 0
    deaths = deaths + 1
  end)

  -- After the battle the survivors leave at once, and the dead finish dissolving before the stage is cleared.
  local survivors

  local function ClearWhenDone()
    if not survivors or next(dying) then return end
    Say("Shown: %d creatures over %d position updates; %d died and %d lived to the end", taken, moves, deaths, survivors)
    Say("The pool holds %d objects again, %d of them in use", U.GetPooledSceneObjectTotalNum(KNIGHT),
        U.GetPooledSceneObjectUsedNum(KNIGHT))
    survivors = nil
    GM.EventCenter.DispatchEvent("StageCleared")
  end

  GM.EventCenter.Listen("Update", function(seconds)
    for id, dissolved in pairs(dying) do
      dissolved = dissolved + seconds
      if dissolved < DEATH_SECONDS then
        U.DissolveControlSetDissolution(id, dissolved / DEATH_SECONDS)
        dying[id] = dissolved
      else
        dying[id] = nil
        U.RecyclePooledSceneObjectById(id)
      end
    end
    ClearWhenDone()
  end)

  GM.EventCenter.Listen("BattleEnd", function()
    survivors = 0
    for _, id in pairs(shown) do
      survivors = survivors + 1
      U.RecyclePooledSceneObjectById(id)
    end
    shown = {}
    ClearWhenDone()
  end)
end

return Stage
