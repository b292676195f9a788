// Stacking and sizing of interface elements. It is worked out afresh in every frame.
#pragma once

#include <optional>

#include "platform/ui/ui_transform.h"

namespace Brask::Engine {

// A component that knows how large its element would like to be.
class SizeSource {
 public:
  virtual std::optional<float> PreferredSize(Axis axis) const = 0;

 protected:
  ~SizeSource() = default;
};

// That of the element's SizeElement where it is set, else the largest of its other enabled sources, else 0.
float PreferredSizeOf(const SceneObject& element, Axis axis);

// Negative sizes are unset.
class SizeElement : public UiComponent, public SizeSource {
 public:
  std::optional<float> PreferredSize(Axis axis) const override;

  float preferredWidth = -1;
  float preferredHeight = -1;
  bool ignoreLayout = false;
};

struct Padding {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
};

// Stacks its active children from the top left corner. It never sizes itself, and never squeezes a child.
class LayoutContainer : public UiComponent, public SizeSource {
 public:
  std::optional<float> PreferredSize(Axis axis) const override;
  void Arrange();

  Padding padding;
  float spacing = 0;
  // Whether it sets the children's sizes, or takes them as they are.
  bool controlChildWidth = true;
  bool controlChildHeight = true;
  // Whether the children share out the room that is left.
  bool expandChildWidth = true;
  bool expandChildHeight = true;

 protected:
  explicit LayoutContainer(Axis axis) : axis_(axis) {}
  void OnPhase(Phase phase) override;

 private:
  std::vector<Ptr<UiTransform>> Children() const;
  float SizeOf(const UiTransform& child, Axis axis) const;
  bool Controls(Axis axis) const { return axis == kHorizontal ? controlChildWidth : controlChildHeight; }
  float PaddingAlong(Axis axis) const;
  void Arrange(Axis axis);

  Axis axis_;
};

class VerticalLayout : public LayoutContainer {
 public:
  VerticalLayout() : LayoutContainer(kVertical) {}
};

class HorizontalLayout : public LayoutContainer {
 public:
  HorizontalLayout() : LayoutContainer(kHorizontal) {}
};

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its own element.
class SizeFitter : public UiComponent {
 public:
  FitMode horizontal = FitMode::Unconstrained;
  FitMode vertical = FitMode::Unconstrained;

 protected:
  void OnPhase(Phase phase) override;
};

}  // namespace Brask::Engine
