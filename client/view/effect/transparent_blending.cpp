/*
 * Turns a material's blend factors, tag and keywords to alpha blending or back to opaque, and
 * separately rewrites the alpha of its colour.
 */
#include "client/view/effect/transparent_blending.h"

#include "core/base/arith.h"

namespace Brask::TransparentBlending {
namespace {

using Engine::PropertyId;

namespace TransparentEffectShaderIDs {
const PropertyId Color("_Color");
const PropertyId SrcBlend("_SrcBlend");
const PropertyId DstBlend("_DstBlend");
const PropertyId ZWrite("_ZWrite");
}  // namespace TransparentEffectShaderIDs
namespace Ids = TransparentEffectShaderIDs;

// The numbers go to the material as they are, through ToInt, so they cannot be renumbered.
enum class BlendFactor { Zero = 0, One = 1, SourceAlpha = 5, OneMinusSourceAlpha = 10 };

}  // namespace

void SetBlending(Engine::Material& material, bool blended) {
  material.tags["RenderType"] = blended ? "Transparent" : "";
  material.SetInt(Ids::SrcBlend, ToInt(blended ? BlendFactor::SourceAlpha : BlendFactor::One));
  material.SetInt(Ids::DstBlend, ToInt(blended ? BlendFactor::OneMinusSourceAlpha : BlendFactor::Zero));
  material.SetInt(Ids::ZWrite, 1);
  material.SetKeyword("_ALPHABLEND_ON", blended);
  // Off in both modes: when blended, the source factor already multiplies the colour by its alpha.
  material.SetKeyword("_ALPHAPREMULTIPLY_ON", false);
}

void SetColorAlpha(Engine::Material& material, float alpha) {
  if (material.HasProperty(Ids::Color)) material.SetColor(Ids::Color, material.GetColor(Ids::Color).WithAlpha(alpha));
}

}  // namespace Brask::TransparentBlending
