// What a hero's weapon, artifact and skin add to it.
#pragma once

#include "battle/fwd.h"

namespace Brask::ArtifactPart {

// The weapon, then the artifact.
void CalcArtifactProp(const HeroInfo& heroInfo, HeroProp& heroProp);

// One of them; nothing for an id below 1.
void CalcArtifactProp(HeroProp& heroProp, int32_t descId, int32_t level);

}  // namespace Brask::ArtifactPart

namespace Brask::SkinPart {

void CalcSkinProp(const HeroInfo& heroInfo, HeroProp& heroProp);

}  // namespace Brask::SkinPart
