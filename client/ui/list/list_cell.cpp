/*
 * Reaches a cell's alpha group and size element through handles that are filled on first need, so
 * fades and size changes skip the component lookup afterwards.
 */
#include "client/ui/list/list_cell.h"

#include "platform/scene/object_type.h"

namespace Brask {

std::string ListCell::reuseIdentifier() const {
  // The dynamic type is named, so two subclasses without an identifier still get separate pools.
  return _identifier.empty() ? Engine::ObjectType::NameOf(typeid(*this)) : _identifier;
}

Engine::AlphaGroup& ListCell::alphaGroup() {
  if (!_alphaGroup) _alphaGroup = object().GetOrAddComponent<Engine::AlphaGroup>();
  return *_alphaGroup;
}

void ListCell::PlayFadeInAnimation(float duration) {
  Engine::AlphaGroup& group = alphaGroup();
  // Without this, a cell already at alpha 1 would show no fade.
  group.alpha = 0;
  group.TweenAlpha(1, duration);
}

void ListCell::PlayFadeOutAnimation(float duration) { alphaGroup().TweenAlpha(0, duration); }

void ListCell::ResetAlpha() {
  if (!_alphaGroup) _alphaGroup = object().GetComponent<Engine::AlphaGroup>();
  if (_alphaGroup) _alphaGroup->alpha = 1;
}

void ListCell::ApplySize(Engine::Axis axis, float value, float& stored) {
  Engine::SizeElement& element = sizeElement();
  if (value == stored) return;
  // Remembering the value lets the next call with the same one leave the layout untouched.
  stored = value;
  (axis == Engine::kHorizontal ? element.preferredWidth : element.preferredHeight) = value;
}

Engine::SizeElement& ListCell::sizeElement() {
  if (!_sizeElement) _sizeElement = object().GetOrAddComponent<Engine::SizeElement>();
  return *_sizeElement;
}

}  // namespace Brask
