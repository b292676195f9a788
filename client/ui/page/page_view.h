// Turns a horizontal scroll container into a pager that settles on whole pages.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/layout.h"
#include "platform/ui/scroll_container.h"

namespace Brask {

// On the scroll container's object; its content holds one page per child, each a viewport wide. Page indices count
// from 0, and any out of range is ignored.
class PageView : public Engine::UiComponent, public Engine::PointerHandler {
 public:
  enum class Direction { Left = 0, Right = 1 };

  void AddPage(Engine::UiTransform& page) { InsertPage(page, GetPagesCount()); }
  // At the end when the index is at or beyond the count.
  void InsertPage(Engine::UiTransform& page, int32_t index);
  void RemovePage(int32_t index);
  void RemoveAllPages();
  Ptr<Engine::UiTransform> GetPage(int32_t index) const;
  int32_t GetPagesCount() const { return static_cast<int32_t>(_pages.size()); }
  int32_t GetCurrentPageIndex() const { return _currentIndex; }
  // Jumps without a turn.
  void SetCurrentPageIndex(int32_t index);
  // Turns with an ease.
  void ScrollToPage(int32_t index);
  void OnBeginDrag(const Engine::PointerData& eventData);
  void OnEndDrag(const Engine::PointerData& eventData);

  bool isMoving() const { return _isMove; }
  // The normalised distance between neighbouring pages.
  float spacingValue();

  bool Handles(Engine::PointerEventKind kind) const override;
  void OnPointerEvent(Engine::PointerEventKind kind, const Engine::PointerData& data) override;

  float turnThreshold = 0.2f;   // The part of a page, beyond the whole pages dragged, that turns one page more.
  float turnTime = 0.2f;        // Seconds.
  float turnRate = 0.8f;        // The exponent of the ease: below 1 it starts fast and ends slow.
  bool isRateFlexible = false;  // The exponent follows the number of pages turned.
  Engine::Event<> changeEvent;  // The current page changed, or a turn started.

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  float normalizedPosition() const { return _scroller->NormalizedPosition(Engine::kHorizontal); }
  void SetNormalizedPosition(float value) const { _scroller->SetNormalizedPosition(Engine::kHorizontal, value); }
  void RefreshPages();
  void UpdateContentSize();
  void CalculateScroll();
  void RunTurn();
  void StopTurn();
  bool InRange(int32_t index) const { return index >= 0 && index < GetPagesCount(); }

  Engine::Handle<Engine::ScrollContainer> _scroller;
  Engine::Handle<Engine::HorizontalLayout> _pageLayout;
  Engine::Vec2 _viewSize;
  Engine::Transient<std::vector<Engine::Handle<Engine::UiTransform>>> _pages;
  Engine::Transient<int32_t> _currentIndex;
  Engine::Transient<float> _targetValue;
  Engine::Transient<float> _beginValue;
  Engine::Transient<bool> _isMove;
  Engine::Transient<float> _moveTime;
  Engine::Transient<float> _moveDelta;
  Engine::Transient<float> _endValue;
  float _turnRate = 0.8f;
  Engine::Transient<float> _spacingValue;
  Engine::Transient<int32_t> _knownChildCount;
};

}  // namespace Brask
