// Texts. There are no fonts: every character is half the font size wide, and a line is as high as the font size.
#pragma once

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"

namespace Brask::Engine {

class TextGraphic : public Graphic, public SizeSource {
 public:
  // That of the longest line.
  float preferredWidth() const;
  // With the lines wrapped at a width.
  float PreferredHeight(float width) const;
  std::optional<float> PreferredSize(Axis axis) const override;

  std::string text;
  int32_t fontSize = 14;
  int32_t fontStyle = 0;  // Bits that are only stored.

 protected:
  TextGraphic() = default;
};

// The interface's plain text.
class PlainText : public TextGraphic {};

// The text that is drawn as a mesh.
class MeshText : public TextGraphic {};

// A part of a MeshText above it that needs a material of its own.
class MeshTextPart : public Graphic {};

}  // namespace Brask::Engine
