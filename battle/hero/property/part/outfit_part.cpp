/*
 * Looks up the table rows for a hero's weapon, artifact and skin, and adds their fight power and
 * properties to the set. Weapon and artifact share one table, keyed by id and level. A skin takes
 * two steps, from its own row to the property row it names.
 */
#include "battle/hero/property/part/outfit_part.h"

#include "battle/hero/property/prop_list.h"
#include "battle/host/record/hero_info.h"
#include "config/equip/artifact_desc.h"
#include "config/hero/hero_show_desc.h"
#include "core/log/trace_log.h"

namespace Brask {
namespace {

void AddFightPower(HeroProp& heroProp, int32_t fightPower) {
  if (fightPower > 0) heroProp.AddValue(CSPropIDType::ExtraPower, fightPower, true);
}

}  // namespace

void ArtifactPart::CalcArtifactProp(const HeroInfo& heroInfo, HeroProp& heroProp) {
  CalcArtifactProp(heroProp, heroInfo.Dbhero.WeaponId, heroInfo.Dbhero.WeaponLevel);
  CalcArtifactProp(heroProp, heroInfo.Artifact.ArtifactDescId, heroInfo.Artifact.ArtifactLevel);
}

void ArtifactPart::CalcArtifactProp(HeroProp& heroProp, int32_t descId, int32_t level) {
  if (descId < 1) return;
  const auto row = ArtifactPropDescMgr::Instance().GetConfig(descId, level);
  if (!row) {
    TraceLog::Error("EquipmentPart.CalcArtifactProp error desc level {0} {1}", descId, level);
    return;
  }

  AddFightPower(heroProp, row->fightPower);
  for (size_t i = 0; i < row->propType.size(); ++i) {
    // The first blank entry ends the list, so types {5, 0, 7} add just the first. Fight power is
    // already in by then. Both lists are read with the same index and must match in length.
    if (row->propType[i] < 1 || row->propValue[i] == 0) return;
    AddTableProp(heroProp, row->propType[i], row->propValue[i]);
  }
}

void SkinPart::CalcSkinProp(const HeroInfo& heroInfo, HeroProp& heroProp) {
  // An id below 1 or an unknown skin is passed over silently; a known skin whose property row is
  // missing gets logged.
  const auto skin = heroInfo.SkinDescId >= 1 ? HeroSkinDescMgr::Instance().GetConfig(heroInfo.SkinDescId) : nullptr;
  if (!skin) return;
  const auto row = HeroSkinPropDescMgr::Instance().GetConfig(skin->heroSkinPropId);
  if (!row) {
    TraceLog::Error("SkinPart.CalcSkinProp error desc {0} ", heroInfo.SkinDescId);
    return;
  }

  AddFightPower(heroProp, row->fightPower);
  for (const auto& [id, value] : row->prop) {
    if (id < 1 || value == 0) return;
    AddTableProp(heroProp, id, value);
  }
}

}  // namespace Brask
