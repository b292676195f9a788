/*
 * Opens the user interface to Lua: placement and layout, graphics, and the controls that react to
 * input. PublishInterface runs the two local functions first and then adds the pointer data and
 * the controls. Plain data is bound as fields, while values whose change must run engine code are
 * bound as a getter and setter pair. Events are bound by their member, so scripts reach the same
 * event object as C++ code. Shared members are published once on a base such as Graphic or
 * LayoutContainer, not repeated for the derived classes.
 */
#include "client/lua/binder.h"
#include "client/lua/engine/engine_classes.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/text.h"

namespace Brask::Lua {
namespace {

using namespace Engine;

void PublishPlacement(Binder& binder) {
  // The base is Transform, published earlier by PublishScene, so position, parent and the like are
  // not listed again. The anchors, pivot and size are bound straight to their data, the two
  // offsets are written through setters, and rect can only be read.
  binder.Class<UiTransform, Transform>("Engine.UiTransform")
      .Field("anchorMin", &UiTransform::anchorMin)
      .Field("anchorMax", &UiTransform::anchorMax)
      .Field("pivot", &UiTransform::pivot)
      .Field("anchoredPosition", &UiTransform::anchoredPosition)
      .Field("sizeDelta", &UiTransform::sizeDelta)
      .Property("offsetMin", &UiTransform::offsetMin, &UiTransform::SetOffsetMin)
      .Property("offsetMax", &UiTransform::offsetMax, &UiTransform::SetOffsetMax)
      .Property("rect", &UiTransform::rect);
  binder.Class<Canvas, Component>("Engine.Canvas")
      .Field("camera", &Canvas::camera)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("sortingOrder", &Canvas::sortingOrder);
  binder.Class<AlphaGroup, Component>("Engine.AlphaGroup")
      .Field("alpha", &AlphaGroup::alpha)
      .Method("TweenAlpha", &AlphaGroup::TweenAlpha);
  binder.Class<SizeElement, Component>("Engine.SizeElement")
      .Field("preferredWidth", &SizeElement::preferredWidth)
      .Field("preferredHeight", &SizeElement::preferredHeight);
  // Both layouts below take spacing from this base and add nothing of their own but a table, by
  // which a script can name one or the other as a type.
  binder.Class<LayoutContainer, Component>("Engine.LayoutContainer").Field("spacing", &LayoutContainer::spacing);
  binder.Class<VerticalLayout, LayoutContainer>("Engine.VerticalLayout");
  binder.Class<HorizontalLayout, LayoutContainer>("Engine.HorizontalLayout");
}

void PublishGraphics(Binder& binder) {
  // Writes go through the setters, so a new colour or material runs Graphic's own code and is not
  // just stored. Binding the data directly would bypass that.
  binder.Class<Graphic, Component>("Engine.Graphic")
      .Property("color", &Graphic::color, &Graphic::SetColor)
      .Property("material", &Graphic::material, &Graphic::SetMaterial)
      .Property("takesPointerHits", &Graphic::takesPointerHits, &Graphic::SetTakesPointerHits);
  binder.Class<MeshModifier, Component>("Engine.MeshModifier");
  binder.Class<Image, Graphic>("Engine.Image")
      .Property("sprite", &Image::sprite, &Image::SetSprite)
      .Method("SetNativeSize", &Image::SetNativeSize);
  binder.Class<RawImage, Graphic>("Engine.RawImage")
      .Property("texture", &RawImage::texture, &RawImage::SetTexture)
      .Property("uvRect", &RawImage::uvRect, &RawImage::SetUvRect)
      .Method("SetNativeSize", &RawImage::SetNativeSize);
  // The text and font size are bound as fields, unlike the colour from Graphic, which has a
  // setter. The preferred width has a getter alone.
  binder.Class<TextGraphic, Graphic>("Engine.TextGraphic")
      .Field("text", &TextGraphic::text)
      .Field("fontSize", &TextGraphic::fontSize)
      .Property("preferredWidth", &TextGraphic::preferredWidth);
  binder.Class<PlainText, TextGraphic>("Engine.PlainText");
  binder.Class<MeshText, TextGraphic>("Engine.MeshText");
}

}  // namespace

void PublishInterface(Binder& binder) {
  PublishPlacement(binder);
  PublishGraphics(binder);
  // No constructor and no base: scripts are given pointer data by the engine and do not make it by
  // calling the class.
  binder.Class<PointerData>("Engine.PointerData")
      .Field("position", &PointerData::position)
      .Field("delta", &PointerData::delta)
      .Field("pressPosition", &PointerData::pressPosition)
      .Field("scrollDelta", &PointerData::scrollDelta)
      .Field("hit", &PointerData::hit)
      .Field("dragging", &PointerData::dragging);
  binder.Class<Button, Component>("Engine.Button")
      .Field("interactable", &Button::interactable)
      .Event("clicked", &Button::clicked);
  // Assigning isOn in a script calls SetOn, so it takes the same path as a C++ caller that
  // switches the toggle.
  binder.Class<Toggle, Component>("Engine.Toggle")
      .Property("isOn", &Toggle::isOn, &Toggle::SetOn)
      .Event("valueChanged", &Toggle::valueChanged);
  binder.Class<Dropdown, Component>("Engine.Dropdown")
      .Field("options", &Dropdown::options)
      .Field("value", &Dropdown::value);
  binder.Class<InputField, Component>("Engine.InputField").Field("text", &InputField::text);
  // The property normalizedPosition is for reading. To scroll, a script calls
  // SetNormalizedPosition with a Vec2, since the C++ setter takes one axis at a time.
  binder.Class<ScrollContainer, Component>("Engine.ScrollContainer")
      .Field("content", &ScrollContainer::content)
      .Field("viewport", &ScrollContainer::viewport)
      .Field("horizontal", &ScrollContainer::horizontal)
      .Field("vertical", &ScrollContainer::vertical)
      .Property("normalizedPosition", &ScrollContainer::normalizedPosition)
      .Event("valueChanged", &ScrollContainer::valueChanged)
      .Method("SetNormalizedPosition", [](ScrollContainer& scroller, const Vec2& position) {
        // The axis constant serves both as the setter's argument and as the index into the vector,
        // so the two constants must be valid Vec2 indexes, 0 and 1. The position is applied as two
        // separate calls, horizontal first.
        for (const Axis axis : {kHorizontal, kVertical}) scroller.SetNormalizedPosition(axis, position[axis]);
      });
}

}  // namespace Brask::Lua
