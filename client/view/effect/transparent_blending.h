// Switching a model's material between opaque and alpha-blended drawing, and its colour's alpha.
#pragma once

#include "platform/render/material.h"

namespace Brask::TransparentBlending {

// Blended draws source alpha over one minus source alpha; opaque draws one over zero. Depth is written either way.
void SetBlending(Engine::Material& material, bool blended);

// Only a material with a colour has an alpha to set.
void SetColorAlpha(Engine::Material& material, float alpha);

}  // namespace Brask::TransparentBlending
