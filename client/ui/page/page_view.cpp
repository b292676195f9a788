/*
 * Keeps a list of the content's children as pages and moves the normalised scroll position so that
 * it comes to rest on one of them. ScrollToPage and the end of a drag choose _currentIndex and
 * call CalculateScroll, which records start, distance and target; OnLateUpdate then advances the
 * turn through RunTurn each frame until turnTime is used up. SetCurrentPageIndex skips the turn.
 * OnCreate must find a container with content first, as the other methods rely on its
 * measurements.
 */
#include "client/ui/page/page_view.h"

#include <algorithm>
#include <cmath>

#include "core/base/arith.h"
#include "platform/system/clock.h"

namespace Brask {

using namespace Engine;

void PageView::OnCreate() {
  _pages.clear();
  _scroller = object().GetComponent<ScrollContainer>();
  if (!_scroller || !_scroller->content) return;
  UiTransform& content = *_scroller->content;
  _pageLayout = content.object().GetOrAddComponent<HorizontalLayout>();
  // The page size is measured once, here, and later content widths are multiples of it. Without a
  // viewport the view's own rect serves.
  _viewSize = (_scroller->viewport ? *_scroller->viewport : uiTransform()).rect().size();
  // Anchor and pivot sit on the left edge, so widening the content extends it to the right and
  // leaves the first page in place.
  content.SetAnchors({0, 0.5f});
  content.pivot = {0, 0.5f};
  content.anchoredPosition = {0, 0};
  content.SetSize(kVertical, _viewSize.y);
  _currentIndex = 0;
  _targetValue = 0;
  _isMove = false;
  _moveTime = 0;
  _moveDelta = 0;
  _scroller->horizontal = true;
  _scroller->vertical = false;
  _scroller->inertia = false;
  // RunTurn uses this copy, so a later change to turnRate takes effect only through ScrollToPage
  // with isRateFlexible set.
  _turnRate = turnRate;
  RefreshPages();
}

void PageView::OnLateUpdate() {
  if (!_scroller || !_scroller->content) return;
  // Catches children added or removed from outside. The methods below store the new count
  // themselves, so their own changes cause no rescan.
  if (_scroller->content->childCount() != _knownChildCount) RefreshPages();
  if (_isMove) RunTurn();
}

float PageView::spacingValue() {
  // Five pages lie 0.25 apart. With one page or none the result is 1, which keeps it usable as a
  // divisor in OnEndDrag.
  _spacingValue = GetPagesCount() > 1 ? 1.0f / static_cast<float>(GetPagesCount() - 1) : 1.0f;
  return _spacingValue;
}

void PageView::RefreshPages() {
  UiTransform& content = *_scroller->content;
  _pages.clear();
  for (int32_t child = 0; child < content.childCount(); ++child) {
    if (const auto page = UiTransform::Of(&content.Child(child))) _pages.emplace_back(*page);
  }
  // This counts children that were skipped as well; the page count would differ from it and cause
  // a rescan every frame.
  _knownChildCount = content.childCount();
  UpdateContentSize();
}

void PageView::UpdateContentSize() {
  _scroller->content->SetSize(kHorizontal, _viewSize.x * static_cast<float>(GetPagesCount()));
}

void PageView::InsertPage(UiTransform& page, int32_t index) {
  if (index < 0 || !_scroller || !_scroller->content) return;
  page.SetParent(&*_scroller->content, false);
  const auto at = _pages.begin() + std::min(index, GetPagesCount());
  _pages.emplace(at, page);
  // The order of the siblings is made to follow the list, since the layout goes by the siblings
  // and the indices by the list.
  for (int32_t position = 0; position < GetPagesCount(); ++position) {
    if (_pages[position]) _pages[position]->SetSiblingIndex(position);
  }
  _knownChildCount = _scroller->content->childCount();
  UpdateContentSize();
}

void PageView::RemovePage(int32_t index) {
  if (!InRange(index) || !_scroller) return;
  // The handle is copied because erasing the entry would leave a reference to it dangling.
  const Handle<UiTransform> page = _pages[index];
  _pages.erase(_pages.begin() + index);
  if (page) DestroyImmediate(page->object());
  _knownChildCount = _scroller->content->childCount();
  UpdateContentSize();
}

void PageView::RemoveAllPages() {
  if (!_scroller) return;
  std::vector<Handle<UiTransform>> pages;
  // The list is emptied before anything is destroyed, so code that runs during the destruction
  // finds no pages.
  pages.swap(_pages);
  for (const Handle<UiTransform>& page : pages) {
    if (page) DestroyImmediate(page->object());
  }
  _knownChildCount = _scroller->content->childCount();
  UpdateContentSize();
}

Ptr<UiTransform> PageView::GetPage(int32_t index) const { return InRange(index) ? _pages[index].get() : nullptr; }

void PageView::CalculateScroll() {
  _targetValue = std::clamp(static_cast<float>(_currentIndex) * spacingValue(), 0.0f, 1.0f);
  // Despite its name, _endValue holds where the turn starts; RunTurn adds a growing share of
  // _moveDelta to it.
  _endValue = normalizedPosition();
  _moveDelta = _targetValue - _endValue;
  if (std::abs(_moveDelta) <= 0.0001f) {
    _isMove = false;
    return;
  }
  _moveTime = 0;
  _isMove = true;
  // Raised also when a short drag falls back to the page it began on, because a turn starts then
  // too.
  changeEvent.Invoke();
}

void PageView::RunTurn() {
  if (_moveTime >= turnTime) {
    StopTurn();
    // The exact target is written last, so no rounding from the ease remains.
    SetNormalizedPosition(_targetValue);
    return;
  }
  _moveTime = _moveTime + Time().deltaTime();
  const float t = std::clamp(turnTime > 0 ? _moveTime / turnTime : 1.0f, 0.0f, 1.0f);
  // Halfway through the time, an exponent of 0.8 gives about 0.57 of the way: from 0.25 to 0.5 the
  // position is then about 0.39.
  SetNormalizedPosition(_endValue + std::pow(t, _turnRate) * _moveDelta);
}

void PageView::StopTurn() {
  _isMove = false;
  _moveTime = 0;
}

void PageView::ScrollToPage(int32_t index) {
  if (!InRange(index) || index == _currentIndex || !_scroller) return;
  if (isRateFlexible) {
    const int32_t pages = std::abs(_currentIndex - index);
    // With a turnRate of 0.8, one or two pages use 0.8, three to five 0.4, six to eight 0.2, and
    // more than eight a fixed 0.1.
    _turnRate = pages > 8 ? 0.1f : pages >= 6 ? turnRate * 0.25f : pages >= 3 ? turnRate * 0.5f : turnRate;
  }
  _currentIndex = index;
  CalculateScroll();
}

void PageView::SetCurrentPageIndex(int32_t index) {
  // The current index is accepted during a turn, which is how a running turn can be cut short.
  if (!InRange(index) || (index == _currentIndex && !_isMove) || !_scroller) return;
  _currentIndex = index;
  SetNormalizedPosition(static_cast<float>(index) * spacingValue());
  StopTurn();
  changeEvent.Invoke();
}

void PageView::OnBeginDrag(const PointerData&) {
  if (!_scroller) return;
  _beginValue = normalizedPosition();
  // Otherwise RunTurn would keep writing the position against the finger.
  StopTurn();
}

void PageView::OnEndDrag(const PointerData&) {
  if (!_scroller || _pages.empty()) return;
  const float position = normalizedPosition();
  const int32_t last = GetPagesCount() - 1;
  if (position < 0 || position > 1) {
    // The scroll container brings the content back by itself.
    const int32_t page = position < 0 ? 0 : last;
    if (std::exchange(_currentIndex.value, page) != page) changeEvent.Invoke();
    return;
  }
  // With five pages, a drag from 0.25 to 0.57 covers 1.28 pages. The part 0.28 exceeds a threshold
  // of 0.2, so two pages turn, from page 1 to page 3.
  const float pages = std::abs(position - _beginValue) / spacingValue();
  const float whole = std::trunc(pages);
  // The saturating cast and the 64-bit sum keep a huge distance from overflowing before the clamp.
  const int64_t turned = int64_t{SaturateCast<int32_t>(whole)} + (pages - whole > turnThreshold ? 1 : 0);
  // A drag begun during a turn may reach past either end.
  const int64_t page = _currentIndex + (position > _beginValue ? turned : -turned);
  _currentIndex = static_cast<int32_t>(std::clamp<int64_t>(page, 0, last));
  CalculateScroll();
}

bool PageView::Handles(PointerEventKind kind) const {
  return kind == PointerEventKind::BeginDrag || kind == PointerEventKind::EndDrag;
}

void PageView::OnPointerEvent(PointerEventKind kind, const PointerData& data) {
  if (kind == PointerEventKind::BeginDrag) OnBeginDrag(data);
  if (kind == PointerEventKind::EndDrag) OnEndDrag(data);
}

}  // namespace Brask
