/*
 * Narrows a list of candidate targets to those that stand in the area of an effect row.
 * `GetTargetByArea` reads the row's area type and hands the list to one selector, which builds a
 * shape from the aim, a creature or a bullet and cuts the list in place. The three area parameters
 * change their meaning with the type, so each selector names them for itself. Many selectors also
 * trace the shape and, for spells, send it as an output record. The cast must have a caster, which
 * is dereferenced without a test.
 */
#include "battle/spell/target/area_select.h"

#include <algorithm>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/bullet/bullet_fan.h"
#include "battle/damage/state/bullet.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/living.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/io/console/gm_switches.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/shapes.h"
#include "battle/spell/target/target_list.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/math/game_utils.h"

namespace Brask::TargetSelectSvc {
namespace {

using BattleHeroExt::GetPosition;

// The numbers are those of `areaParam2` in a circle row.
enum class CircleCentre { Aim = 0, CasterAtStart = 1, Caster = 2 };
// The numbers are those of `areaParam3` in rectangle and sector rows.
enum class Aiming { AtCentre = 0, Ahead = 1, Behind = 2 };

// As `special` of `SelectCircle`, it also keeps creatures within the spell's own reach of the
// caster.
constexpr int32_t kAlsoSpellReach = 1;
// As `areaParam2` of a `RectWithSelect` row, it starts the rectangle at the buff's attacker
// instead of the caster.
constexpr int32_t kStartAtAttacker = 1;
// Degrees. Three circles this far apart share out the full turn evenly.
constexpr int32_t kTricyclicTurn = 120;
// Thousandths of a map unit, as positions are, so 25 map units.
constexpr int32_t kCrowdedRectLength = 25000;

// Who lays an area.
struct Source {
  Ptr<BattleSpell> Spell() const { return spellObj ? spellObj->asSpell() : nullptr; }
  Ptr<BattleBuff> Buff() const { return spellObj ? spellObj->asBuff() : nullptr; }
  int32_t SpellId() const { return spellObj ? spellObj->DescId : 0; }

  // The references are borrowed, so a `Source` is built for one selection and not kept.
  BattleObj& battle;
  BattleHero& caster;
  Ptr<ISpellObj> spellObj;
};

// Creatures, bullets and area records hold facings, while shapes work with angles, so a direction
// is converted on its way in and again on its way out.
int32_t AngleOf(int32_t facing) { return GameUtils::FacingToAngle(facing).AsInt(); }
int32_t FacingOf(int32_t angle) { return GameUtils::AngleToFacing(angle).AsInt(); }
// The fixed-point position, for vector sums; `GetPosition` gives the integer one. The creature
// must have a `MapActor`.
Fixed64Vector3 MapPosition(const BattleHero& hero) { return *hero.MapActor->WorldPos(); }

// The length is not a parameter but the distance between the two points, so the rectangle spans
// exactly from one to the other.
Shape::Rect RectBetween(Vector3IntFloat start, Vector3IntFloat end, int32_t width) {
  const int32_t length = BattleMapSvc::GetDistance(start.x, start.z, end.x, end.z);
  return Shape::Rect::StartingAt(start, Shape::AngleTo(start, end), width, length);
}

// The caster stands where such a shape begins and could be caught by it. Without a spell object
// the caster stays in the list.
void DropDirectionalCaster(const Source& source, HeroList& targets) {
  if (source.spellObj && source.spellObj->IsDirectional) Remove(targets, &source.caster);
}

// Only spells show their areas. With `from`, the record names that creature and the spell's reach for it.
void Show(const Source& source, Ptr<const BattleHero> from, Vector3IntFloat pos, SpellEffectAreaInfoOutput area) {
  const auto spell = source.Spell();
  // Leaving here also saves the work of computing the reach when nobody receives outputs.
  if (!spell || !OutputsOn()) return;
  area.spellId = spell->DescId;
  area.areaPosX = pos.x;
  area.areaPosZ = pos.z;
  // Without a creature, `heroObjId` and `maxDist` keep the defaults of the record.
  if (from) {
    area.heroObjId = from->objId;
    area.maxDist = BattleSpellSvc::GetSpellMaxDist(*from, *spell, /*isTestCast=*/false);
  }
  BattleObjExt::SendOutput(source.battle, BattleIOType::SpellAreaInfoOutput, area);
}

SpellEffectAreaInfoOutput AreaOfRow(const NewSpellEffectDesc& desc) {
  return {.areaType = desc.areaType,
          .areaParam1 = desc.areaParam1,
          .areaParam2 = desc.areaParam2,
          .areaParam3 = desc.areaParam3};
}

// The format takes the start, the aim, the angle with its cosine and sine, the length, the width and the centre, and
// then `more`.
template <class... More>
void TraceRect(const Source& source, std::string_view format, Vector3IntFloat start, Vector3IntFloat aim,
               const Shape::Rect& rect, const More&... more) {
  // The fixed values fill {0} to {10}, so the first of `more` is {11}. A change in their number or
  // order must be made in the format of every caller.
  BATTLE_TRACE(source.battle, format, start.x, start.z, aim.x, aim.z, rect.angle, ILMath::Cos(rect.angle),
               ILMath::Sin(rect.angle), rect.length, rect.width, rect.centre.x, rect.centre.z, more...);
}

// `start` is the creature that the record names. It can differ from the caster, and it is still
// the caster who is dropped for a directional spell.
void CutByRect(const Source& source, const BattleHero& start, const Shape::Rect& rect, EffectAreaType shownType,
               HeroList& targets) {
  DropDirectionalCaster(source, targets);
  KeepIf(targets, rect);
  // The cut is done by now; the switch decides only whether the area is shown.
  if (!ILGmCmdSvc::ShowSpellArea()) return;
  // The record places a rectangle by its centre, not by the point where it starts.
  Show(source, &start, rect.centre,
       {.areaType = ToInt(shownType),
        .areaParam1 = rect.width,
        .areaParam2 = rect.length,
        .areaDir = FacingOf(rect.angle)});
}

void CutBySector(const Source& source, const Shape::Sector& sector, HeroList& targets) {
  BATTLE_TRACE(source.battle,
               "TargetSelectSvc.SelectSector ox {0} oy {1} base radius {2} sectorAngle {3} faceAngle {4}", sector.tip.x,
               sector.tip.z, sector.radius, sector.opening, sector.angle);
  DropDirectionalCaster(source, targets);
  KeepIf(targets, sector);
  if (!ILGmCmdSvc::ShowSpellArea()) return;
  // The position of a sector in the record is its tip.
  Show(source, &source.caster, sector.tip,
       {.areaType = ToInt(EffectAreaType::Sector),
        .areaParam1 = sector.radius,
        .areaParam2 = sector.opening,
        .areaDir = FacingOf(sector.angle)});
}

Vector3IntFloat PickCentre(CircleCentre centre, const SpellCastParam& cast, Vector3IntFloat aim) {
  switch (centre) {
    // The activation of a buff has no starting position.
    case CircleCentre::CasterAtStart: return cast.casterPosOnStart.value_or(GetPosition(*cast.caster));
    case CircleCentre::Caster: return GetPosition(*cast.caster);
    // Numbers without a name also come here, since the row's value is cast unchecked: an
    // `areaParam2` of 7 centres the circle on the aim.
    default: return aim;
  }
}

// The callers use the result only for the angle from the caster to it, so for `Ahead` and `Behind`
// any point along the facing will do, and `centre` is then ignored.
Vector3IntFloat PickAim(Aiming aiming, const BattleHero& caster, Vector3IntFloat centre) {
  switch (aiming) {
    case Aiming::Ahead: return GameUtils::FixedToIntFloat(MapPosition(caster) + GameUtils::FacingToVec3(caster.facing));
    case Aiming::Behind:
      return GameUtils::FixedToIntFloat(MapPosition(caster) - GameUtils::FacingToVec3(caster.facing));
    default: return centre;
  }
}

// `direction` must have length 1 for the distance to hold: 2500 becomes 2.5, and the point lies
// 2.5 map units away.
Vector3IntFloat OffsetFrom(const BattleHero& caster, const Fixed64Vector3& direction, int32_t distance) {
  return GameUtils::FixedToIntFloat(MapPosition(caster) + direction * Fixed64::FromThousandths(distance));
}

// A creature is listed once for each circle that it stands in.
void SelectTricyclic(const Source& source, Vector3IntFloat centre, const NewSpellEffectDesc& desc, HeroList& targets) {
  // The radius belongs to each of the three circles, and the distance runs from `centre` to the
  // centre of each.
  const int32_t radius = desc.areaParam1;
  const int32_t distance = desc.areaParam2;
  const int32_t angle = Shape::AngleTo(GetPosition(source.caster), centre);
  BATTLE_TRACE(source.battle, "TargetSelectSvc.SelectTricyclic origin target num {0}", Count(targets));

  // `SelectCircle` cuts the list that it is given, so each circle needs a fresh copy of all the
  // candidates. Cutting `targets` itself three times would leave only creatures that stand in all
  // three circles.
  ScratchList pool(source.battle);
  ScratchList inside(source.battle);
  *pool = targets;
  targets.clear();
  // If the caster sees the centre at angle 30, the circles lie at -90, 30 and 150.
  for (const int32_t turn : {-kTricyclicTurn, 0, kTricyclicTurn}) {
    *inside = *pool;
    // Each call also sends its own area record, so a spell shows three circles.
    SelectCircle(source.battle, source.caster, source.spellObj, Shape::Along(centre, angle + turn, distance), radius,
                 *inside, 0);
    // Appending without a search for duplicates is what lets one creature be listed up to three
    // times.
    targets.insert(targets.end(), inside->begin(), inside->end());
  }
}

// It opens away from the caster.
void SelectSectorWithSelect(const Source& source, Vector3IntFloat tip, const NewSpellEffectDesc& desc,
                            HeroList& targets) {
  const int32_t angle = Shape::AngleTo(GetPosition(source.caster), tip);
  // The tip is the chosen point here, whereas `SelectSector` puts it on the caster.
  CutBySector(source, {.tip = tip, .angle = angle, .radius = desc.areaParam1, .opening = desc.areaParam2}, targets);
}

// The aim plays no part: the centre is set off from the caster's own facing.
void SelectCircleOffset(const Source& source, const NewSpellEffectDesc& desc, HeroList& targets) {
  const int32_t radius = desc.areaParam1;
  const int32_t distance = desc.areaParam2;
  const int32_t clockwiseTurn = desc.areaParam3;
  // The row counts its turn clockwise and the rotation takes the opposite sign, so 90 in the row
  // is passed as -90.
  const Fixed64Vector3 direction = GameUtils::RotateAboutPoint2DDegrees(GameUtils::FacingToVec3(source.caster.facing),
                                                                        Fixed64Vector3::zero, -clockwiseTurn);
  SelectCircle(source.battle, source.caster, source.spellObj, OffsetFrom(source.caster, direction, distance), radius,
               targets, 0);
}

// The row fixes how far away the circle lies, and the aim gives only the direction.
void SelectCasterFrontCircle(const Source& source, Vector3IntFloat aim, const NewSpellEffectDesc& desc,
                             HeroList& targets) {
  const int32_t radius = desc.areaParam1;
  const int32_t distance = desc.areaParam2;
  const Fixed64Vector3 casterPos = MapPosition(source.caster);
  // Normalizing removes the distance to the aim. With an `areaParam2` of 3000 and an aim 8 map
  // units away, the centre lies 3 map units from the caster.
  const Fixed64Vector3 direction = (GameUtils::IntFloatToFixedPos(aim.x, aim.z) - casterPos).Normalized();
  // An `areaParam3` of 1 widens the selection by the spell's reach; other values leave the plain
  // circle.
  SelectCircle(source.battle, source.caster, source.spellObj, OffsetFrom(source.caster, direction, distance), radius,
               targets, /*special=*/desc.areaParam3);
  BATTLE_TRACE(source.battle, "TargetSelectSvc.SelectCasterFrontCircle  {0} {1} {2} {3}", aim.x, aim.z, Count(targets),
               casterPos);
}

void SelectRectByTargetPos(const Source& source, Vector3IntFloat end, const NewSpellEffectDesc& desc,
                           HeroList& targets) {
  const auto buff = source.Buff();
  // Three things must hold: the row asks for it, the object is a buff, and that buff has an
  // attacker. Otherwise the caster is the start. The order of the tests keeps a spell from being
  // read as a buff.
  const bool fromAttacker = desc.areaParam2 == kStartAtAttacker && buff && buff->attacker;
  const BattleHero& start = fromAttacker ? *buff->attacker : source.caster;
  const Shape::Rect rect = RectBetween(GetPosition(start), end, /*width=*/desc.areaParam1);
  TraceRect(source,
            "TargetSelectSvc.SelectRectByTargetPos startHero {0} {1} selectPos {2} {3} angle {4} cos {5} sin {6} "
            "length {7} width {8} ox {9} oy {10}",
            GetPosition(start), end, rect);
  // Shown as an ordinary rectangle, since the record already carries the finished width, length
  // and direction.
  CutByRect(source, start, rect, EffectAreaType::Rect, targets);
}

// A mark counts when this caster laid it or when it was laid by a creature that this caster
// created. A marked creature that is dead, has left or is in the `AllNotSelect` state sends no
// beam.
bool IsBeamSource(const BattleHero& hero, const BattleHero& caster, int32_t markId) {
  if (BattleHeroExt::IsDead(hero) || hero.isLeave || HeroStateSvc::IsInState(hero, HeroStateID::AllNotSelect)) {
    return false;
  }
  const auto mark = SpellBuffSvc::GetBuff(hero, markId);
  // The second test reads through the mark's caster, so a mark must have one.
  return mark && (mark->caster.get() == &caster || mark->caster->creator.get() == &caster);
}

// A circle, and a beam to its centre from each creature that the caster has marked.
void SelectByTYSW(const Source& source, Vector3IntFloat centre, const NewSpellEffectDesc& desc, HeroList& targets) {
  const int32_t markId = desc.areaParam1;
  const int32_t beamWidth = desc.areaParam2;
  const Shape::Circle circle{.centre = centre, .radius = desc.areaParam3};

  // The sources are sought among all creatures of the battle, not among the candidates, so a beam
  // can start at a creature that cannot itself be hit. Collecting them first avoids a buff lookup
  // for each pair of creatures.
  ScratchList marked(source.battle);
  for (const auto hero : source.battle.creatures) {
    if (IsBeamSource(*hero, source.caster, markId)) marked->push_back(hero);
  }
  KeepIf(targets, [&](const BattleHero& hero) {
    // One match is enough, so a creature crossed by several beams is still listed once.
    return circle(hero) || std::any_of(marked->begin(), marked->end(), [&](auto from) {
             return RectBetween(GetPosition(*from), centre, beamWidth)(hero);
           });
  });
  // The record holds the centre and the row's parameters but no beams, and it names no creature.
  if (ILGmCmdSvc::ShowSpellArea()) Show(source, nullptr, centre, AreaOfRow(desc));
}

// For the rows whose first two parameters are a width and a length.
Shape::Rect RectOfRow(Vector3IntFloat start, int32_t angle, const NewSpellEffectDesc& desc) {
  return Shape::Rect::StartingAt(start, angle, desc.areaParam1, desc.areaParam2);
}

void SelectRectWithBuffOwner(const Source& source, const NewSpellEffectDesc& desc, HeroList& targets) {
  const auto buff = source.Buff();
  // This is logged but does not stop the selection; the caster then stands in for the buff's
  // owner.
  if (!buff) {
    BattleLogExtension::Error(source.battle, "TargetSelectSvc.SelectRectWithBuffOwner error desc {0}",
                              source.SpellId());
  }
  const BattleHero& base = buff ? *buff->owner : source.caster;
  // The direction is the facing of the base creature, and the aim is not used.
  KeepIf(targets, RectOfRow(GetPosition(base), AngleOf(base.facing), desc));
}

// The lower bound is included and the upper is not, so neighbouring ranges share no creature: 1000
// to 2000 keeps a `posZ` of 1000 and of 1999, but not 2000. Only the position counts, not the size
// of the creature.
void SelectZAxlesRange(int32_t fromZ, int32_t belowZ, HeroList& targets) {
  KeepIf(targets, [&](const BattleHero& hero) { return hero.posZ >= fromZ && hero.posZ < belowZ; });
}

void SelectBulletRect(const Source& source, Ptr<const BattleBulletObj> bullet, Vector3IntFloat aim,
                      const NewSpellEffectDesc& desc, HeroList& targets) {
  if (!bullet) {
    BattleLogExtension::Error(source.battle, "TargetSelectSvc.SelectBulletRect need bullet {0}", source.SpellId());
    // The candidates stay as they were, uncut.
    return;
  }
  const Vector3IntFloat start = GameUtils::FixedToIntFloat(*bullet->_pos);
  // Place and direction both come from the bullet; the aim is only traced.
  const Shape::Rect rect = RectOfRow(start, AngleOf(bullet->_facing), desc);
  TraceRect(source,
            "TargetSelectSvc.SelectBulletRect caster {0} {1} selectPos {2} {3} angle {4} cos {5} sin {6} length {7} "
            "width {8} ox {9} oy {10}",
            start, aim, rect);
  KeepIf(targets, rect);
}

// One rectangle for each bullet that the caster has recorded.
void SelectMultipleRect(const BattleHero& caster, Vector3IntFloat aim, const NewSpellEffectDesc& desc,
                        HeroList& targets) {
  const int32_t bulletNum = caster.spellCastingInst.bulletNum;
  // With no bullet recorded there is no rectangle, so nobody is hit.
  if (bulletNum < 1) return targets.clear();
  const BulletFan fan(bulletNum, aim.x, aim.z, /*totalAngle=*/desc.areaParam3, caster);
  // All the rectangles start at the caster and differ only in the facing that the fan gives them.
  // The first that fits keeps the creature, so overlaps do not list it twice.
  KeepIf(targets, [&](const BattleHero& hero) {
    for (int32_t i = 0; i < bulletNum; ++i) {
      if (RectOfRow(GetPosition(caster), AngleOf(fan.Facing(i)), desc)(hero)) return true;
    }
    return false;
  });
}

void SelectMultiRectCircle(const Source& source, Vector3IntFloat centre, const NewSpellEffectDesc& desc,
                           HeroList& targets) {
  const Vector3IntFloat start = GetPosition(source.caster);
  // The length comes from the row, not from the distance to the centre, so the rectangle can end
  // before the circle or run past it.
  const Shape::Rect rect = RectOfRow(start, Shape::AngleTo(start, centre), desc);
  const Shape::Circle circle{.centre = centre, .radius = desc.areaParam3};
  TraceRect(source,
            "TargetSelectSvc.SelectMultiRectCircle caster {0} {1} selectPos {2} {3} angle {4} cos {5} sin {6} length "
            "{7} width {8} ox {9} oy {10} radius{11}",
            start, centre, rect, circle.radius);
  DropDirectionalCaster(source, targets);
  // Being in either shape is enough, and a creature in both is listed once.
  KeepIf(targets, [&](const BattleHero& hero) { return circle(hero) || rect(hero); });
  Show(source, &source.caster, centre, AreaOfRow(desc));
}

// With a `crowd` of 3, two living enemies leave the row's length and three switch to the fixed
// one. The fixed length replaces the row's even when that is longer.
int32_t VariableLength(BattleHero& caster, int32_t length, int32_t crowd) {
  return BattleHeroSvc::CountLiving(BattleHeroSvc::Living::Enemies, caster) < crowd ? length : kCrowdedRectLength;
}

}  // namespace

// Without a chosen position the caster's own is used, so the caster must exist.
Vector3IntFloat AimPoint(const SpellCastParam& castParam) {
  return castParam.selectPosition ? *castParam.selectPosition : GetPosition(*castParam.caster);
}

// `targetList` must already hold the candidates, since the area only cuts it. Rules about camp or
// state have to be applied elsewhere.
void GetTargetByArea(BattleObj& battle, SpellCastParam& castParam, Vector3IntFloat tarPos,
                     const NewSpellEffectDesc& effectDesc, HeroList& targetList) {
  BattleHero& caster = *castParam.caster;
  const Ptr<ISpellObj> spellObj = castParam.spellObj.get();
  const Source source{battle, caster, spellObj};
  const int32_t param1 = effectDesc.areaParam1;
  const int32_t param2 = effectDesc.areaParam2;
  const int32_t param3 = effectDesc.areaParam3;
  const EffectAreaType type{effectDesc.areaType};
  switch (type) {
    // These types have no shape, so all the candidates stay.
    case EffectAreaType::None:
    case EffectAreaType::SelectCamp: return;
    case EffectAreaType::Circle:
      return SelectCircle(battle, caster, spellObj, PickCentre(CircleCentre{param2}, castParam, tarPos), param1,
                          targetList, 0);
    case EffectAreaType::Rect: {
      // A rectangle knows only `Ahead`. An `areaParam3` of 2 aims it at `tarPos`, while the same
      // number turns a sector backward.
      const Aiming aiming = Aiming{param3} == Aiming::Ahead ? Aiming::Ahead : Aiming::AtCentre;
      return SelectRect(battle, caster, spellObj, PickAim(aiming, caster, tarPos), param1, param2, targetList, type);
    }
    case EffectAreaType::Sector:
      return SelectSector(battle, caster, spellObj, PickAim(Aiming{param3}, caster, tarPos), param1, param2,
                          targetList);
    case EffectAreaType::Tricyclic: return SelectTricyclic(source, tarPos, effectDesc, targetList);
    case EffectAreaType::SectorWithSelect: return SelectSectorWithSelect(source, tarPos, effectDesc, targetList);
    case EffectAreaType::CircleOffset: return SelectCircleOffset(source, effectDesc, targetList);
    case EffectAreaType::RectWithSelect: return SelectRectByTargetPos(source, tarPos, effectDesc, targetList);
    case EffectAreaType::TYSWSelect: return SelectByTYSW(source, tarPos, effectDesc, targetList);
    case EffectAreaType::RectWithBuffOwner: return SelectRectWithBuffOwner(source, effectDesc, targetList);
    case EffectAreaType::ZAxlesRange: return SelectZAxlesRange(param1, param2, targetList);
    case EffectAreaType::BulletRect:
      return SelectBulletRect(source, castParam.bullet.get(), tarPos, effectDesc, targetList);
    case EffectAreaType::CasterFrontCircle: return SelectCasterFrontCircle(source, tarPos, effectDesc, targetList);
    case EffectAreaType::MultiBulletRect: return SelectMultipleRect(caster, tarPos, effectDesc, targetList);
    case EffectAreaType::MultiRectCircle: return SelectMultiRectCircle(source, tarPos, effectDesc, targetList);
    // The third parameter is the size of the crowd here, not an `Aiming`, so the rectangle always
    // points at `tarPos`.
    case EffectAreaType::VariableRect:
      return SelectRect(battle, caster, spellObj, tarPos, param1, VariableLength(caster, param2, param3), targetList,
                        type);
    case EffectAreaType::Ring: return SelectRing(battle, caster, spellObj, tarPos, param1, param2, targetList);
    // An unknown type is logged with its row and leaves the list uncut.
    default:
      BattleLogExtension::Error(
          battle, "TargetSelectSvc.GetTargetByArea battle {0} caster {1} spell {2} invalid areaType {3} index {4}",
          battle.BattleId(), caster.objId, castParam.SpellId(), effectDesc.areaType, effectDesc.GetEffectIdx());
  }
}

void SelectCircle(BattleObj& battle, BattleHero& caster, Ptr<ISpellObj> spellObj, Vector3IntFloat selectPos,
                  int32_t radius, HeroList& targets, int32_t special) {
  BATTLE_TRACE(battle, "TargetSelectSvc.SelectCircle ox {0} oz {1} radius {2}", selectPos.x, selectPos.z, radius);
  const Source source{battle, caster, spellObj};
  // None for a buff even when `special` asks for it, because only a spell has a `maxDist`.
  const auto reaching = special == kAlsoSpellReach ? source.Spell() : nullptr;
  KeepIf(targets, [&](const BattleHero& hero) {
    // The reach is the spell's own `maxDist`, without the `maxDistOffset` that buffs add.
    return Shape::Circle{selectPos, radius}(hero) ||
           (reaching && Shape::Circle{GetPosition(caster), reaching->maxDist}(hero));
  });
  // Sent without asking `ShowSpellArea`, unlike rectangles and sectors. The wider reach is not
  // part of the record.
  Show(source, &caster, selectPos, {.areaType = ToInt(EffectAreaType::Circle), .areaParam1 = radius});
}

// The bare test, for callers without a cast: no trace and no record.
void SelectCircle(Vector3IntFloat selectPos, int32_t radius, HeroList& targets) {
  KeepIf(targets, Shape::Circle{selectPos, radius});
}

void SelectRing(BattleObj& battle, BattleHero& caster, Ptr<ISpellObj> spellObj, Vector3IntFloat selectPos,
                int32_t outRadius, int32_t innerRadius, HeroList& targets) {
  BATTLE_TRACE(battle, "TargetSelectSvc.SelectRing ox {0} oz {1} outRadius {2} innerRadius {3}", selectPos.x,
               selectPos.z, outRadius, innerRadius);
  KeepIf(targets, [&](const BattleHero& hero) {
    // Mind the order: the inner radius goes before the outer one here, the reverse of this
    // function's own parameters. The creature's `ModelRadius` is passed too, so its body counts
    // and not just its middle point.
    return BattleMapSvc::IsCircleInRing(hero.posX, hero.posZ, hero.ModelRadius, selectPos.x, selectPos.z, innerRadius,
                                        outRadius);
  });
  // A ring is sent as a circle whose second parameter is the inner radius.
  Show({battle, caster, spellObj}, &caster, selectPos,
       {.areaType = ToInt(EffectAreaType::Circle), .areaParam1 = outRadius, .areaParam2 = innerRadius});
}

void SelectRect(BattleObj& battle, BattleHero& caster, Ptr<ISpellObj> spellObj, Vector3IntFloat selectPos,
                int32_t width, int32_t length, HeroList& targets, EffectAreaType areaType) {
  const Source source{battle, caster, spellObj};
  const Vector3IntFloat start = GetPosition(caster);
  // `selectPos` gives only the direction. The rectangle has its full `length` even when the chosen
  // point is nearer or farther.
  const auto rect = Shape::Rect::StartingAt(start, Shape::AngleTo(start, selectPos), width, length);
  TraceRect(source,
            "TargetSelectSvc.SelectRect caster {0} {1} selectPos {2} {3} angle {4} cos {5} sin {6} length {7} width "
            "{8} ox {9} oy {10}",
            start, selectPos, rect);
  // The caller's area type goes into the record, so a `VariableRect` is shown under its own type.
  CutByRect(source, caster, rect, areaType, targets);
}

void SelectSector(BattleObj& battle, BattleHero& caster, Ptr<ISpellObj> spellObj, Vector3IntFloat selectPos,
                  int32_t randius, int32_t sectorAngle, HeroList& targets) {
  // The caster is the tip, and `selectPos` only turns the sector.
  const Vector3IntFloat tip = GetPosition(caster);
  CutBySector({battle, caster, spellObj}, {tip, Shape::AngleTo(tip, selectPos), randius, sectorAngle}, targets);
}

// Without a spell object it cannot know of a directional spell, so the caster is not dropped, and
// it neither traces nor sends a record.
void SelectRect(BattleObj&, BattleHero& caster, Vector3IntFloat selectPos, int32_t width, int32_t length,
                HeroList& targets) {
  const int32_t angle = Shape::AngleTo(GetPosition(caster), selectPos);
  KeepIf(targets, Shape::Rect{Shape::Along(GetPosition(caster), angle, length), angle, width, length});
}

}  // namespace Brask::TargetSelectSvc
