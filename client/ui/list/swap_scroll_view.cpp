/*
 * Shows a long or endless sequence by recycling a window of item objects: an item that leaves one
 * end of the view jumps childCount indices and a script fills it anew. ReloadData settles the
 * window, the content size and the offset; after that a scroll event only raises a flag, and
 * OnLateUpdate does the swapping. lastRealIndex must stay the highest index placed, because
 * swapping and deleting work out the window's bounds from it. The carousel class moves the content
 * itself and relies on the same swapping to follow.
 */
#include "client/ui/list/swap_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "client/ui/list/lua/lua_source.h"
#include "core/base/arith.h"
#include "core/base/checked.h"
#include "platform/animation/tween.h"
#include "platform/system/application.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"

namespace Brask::UIControl {

using namespace Engine;

// Rounds down below zero, so that lines run on evenly through index 0: with maxRanks 3, index -1
// gives -3 / 3 = -1 and index -4 gives -6 / 3 = -2. maxRanks must not be 0.
int32_t UISwapScrollView::LineOf(int32_t index) const {
  return index >= 0 ? Div(index, maxRanks) : Div(index + 1 - maxRanks, maxRanks);
}

int32_t UISwapScrollView::PlaceOf(int32_t index) const { return std::abs(Rem(index, maxRanks)); }

Vec2 UISwapScrollView::PositionOf(int32_t index) const {
  const auto line = static_cast<float>(LineOf(index));
  const auto place = static_cast<float>(PlaceOf(index));
  const auto row = static_cast<float>(rowSpacing);
  const auto column = static_cast<float>(columnSpacing);
  if (mHorizontal) return {firstItemPos.x + line * column, firstItemPos.y - place * row};
  return {firstItemPos.x + place * column, firstItemPos.y - line * row};
}

void UISwapScrollView::OnCreate() {
  mScroller = object().GetComponent<ScrollContainer>();
  if (!mScroller) return;
  mScroller->valueChanged.Add(*this, [this](Vec2 position) { ScrollViewValueChanged(position); });
  mHorizontal = mScroller->horizontal;
}

void UISwapScrollView::OnLateUpdate() {
  if (!mRequiresRefresh) return;
  mRequiresRefresh = false;
  RefreshVisibleItems();
}

void UISwapScrollView::ScrollViewValueChanged(Vec2) {
  // A window that already holds the whole limited sequence has nothing to swap.
  if (maxCount < 1 || childCount < maxCount) mRequiresRefresh = true;
}

void UISwapScrollView::SetItemPosition(Item& target, int32_t index, bool update) {
  Tween::KillAll(*target.itemRect);
  target.itemRect->anchoredPosition = PositionOf(index);
  // With update false the item is only placed and keeps its realIndex; DeleteItem uses this to
  // give an animated move its starting point.
  if (!Application().isPlaying || !update) return;
  target.realIndex = index;
  UpdateItem(target);
}

void UISwapScrollView::MoveItemPosition(Item& target, int32_t index) {
  target.itemRect->TweenAnchoredPosition(PositionOf(index), MOVE_TIME);
  if (!Application().isPlaying) return;
  target.realIndex = index;
  UpdateItem(target);
}

void UISwapScrollView::UpdateItem(const Item& target) const {
  if (!luaComponent || !target.itemRect || !target.itemRect->object().activeSelf()) return;
  const Lua::Value table = SceneExtension::GetLuaObject(target.itemRect->object());
  if (table) {
    luaComponent->CallLuaFunction("UpdateItem", target.realIndex + 1, table);
  } else {
    luaComponent->CallLuaFunction("UpdateItem", target.realIndex + 1, target);
  }
}

void UISwapScrollView::UpdateItems() {
  // Walks a copy, since a script that fills an item may change mChildren.
  for (const Item& each : std::vector<Item>(mChildren)) UpdateItem(each);
}

// Grows the pool to count but does not shrink it; surplus items are switched off and kept for a
// longer list.
void UISwapScrollView::InitChildren(int32_t count) {
  const int32_t total = std::max(count, static_cast<int32_t>(mChildren.size()));
  for (int32_t k = 0; k < total; ++k) {
    if (k >= static_cast<int32_t>(mChildren.size())) {
      if (!item) throw StateError("A swap scroll view needs an item template");
      UiTransform& copy = CloneObjectOf(*item, &content());
      mChildren.push_back({copy, k});
    }
    UiTransform& rect = *mChildren[k].itemRect;
    rect.SetAnchors(anchor);
    rect.object().SetActive(k < count);
  }
}

void UISwapScrollView::UpdateLimitContentSize() {
  const float lines = std::ceil(static_cast<float>(maxCount) / static_cast<float>(maxRanks));
  content().SetSize(axis(), lines * axisSpacing());
}

// An endless sequence has no total length, so its content covers the first window plus a line of
// margin. Indices 0 to 4, one per line at spacing 100 from position 0, give reach 400 and size
// 1000.
void UISwapScrollView::InitContent(int32_t showIndex) {
  if (!endless()) {
    UpdateLimitContentSize();
    return;
  }
  const auto first = static_cast<float>(LineOf(showIndex));
  const auto last = static_cast<float>(LineOf(showIndex + childCount - 1));
  const float spacing = axisSpacing();
  // Reaches equally far on both sides of the content's pivot.
  const float reach =
      mHorizontal ? std::max(std::abs(firstItemPos.x + spacing * first), std::abs(firstItemPos.x + spacing * last))
                  : std::max(std::abs(firstItemPos.y - spacing * first), std::abs(firstItemPos.y - spacing * last));
  content().SetSize(axis(), 2 * (reach + spacing));
}

// Grows the content around an item placed near its edge: one at -900 with spacing 100 needs 2 *
// (900 + 100) = 2000.
void UISwapScrollView::UpdateUnlimitContentSize(const Item& moved) {
  if (!endless()) return;
  const float needed = 2 * (std::abs(moved.itemRect->localPosition()[axis()]) + axisSpacing());
  if (needed > content().rect().size()[axis()]) content().SetSize(axis(), needed);
}

void UISwapScrollView::ReloadData(int32_t showIndex) {
  if (!mScroller || !mScroller->content) return;
  int32_t window = childCount;
  if (!endless()) {
    if (showIndex < 0) {
      LogError(Format("Illegal parameter showIndex:{0}", showIndex));
      return;
    }
    if (const Lua::Value count = LuaSource::Ask(luaComponent.get(), "GetMaxCount"))
      maxCount = LuaSource::ToInt32(count);
    window = std::min(maxCount, childCount);
  }
  InitChildren(window);
  if (childCount >= 1) {
    const float lines = std::ceil(static_cast<float>(childCount) / static_cast<float>(maxRanks));
    // The distance from the view's centre at which an item swaps; 10 items with maxRanks 2 and
    // spacing 100 give 250.
    extents = lines * axisSpacing() * 0.5f;
  }
  if (window < 1) return;
  InitContent(showIndex);
  ResetPositionsToIndex(showIndex);
}

// Puts index i in slot i modulo the number of items; the double remainder keeps the slot of a
// negative index from going below 0. With 5 items, toIndex 7 and maxCount 10, slots 2 to 4 take 7
// to 9, and the other two take 5 and 6 instead of 10 and 11. lastRealIndex ends at 9.
void UISwapScrollView::ResetPositionsToIndex(int32_t toIndex) {
  if (!endless() && (toIndex < 0 || toIndex >= maxCount)) {
    LogError(Format("Illegal parameter index:{0}, maxCount is {1}", toIndex, maxCount));
    return;
  }
  const auto items = static_cast<int32_t>(mChildren.size());
  if (items == 0) return;
  const int32_t start = Rem(Rem(toIndex, items) + items, items);
  for (int32_t step = 0; step < items; ++step) {
    Item& slot = At(mChildren, Rem(start + step, items));
    const int32_t index = toIndex + step;
    if (endless() || index < maxCount) {
      lastRealIndex = index;
      SetItemPosition(slot, index, true);
    } else {
      // Past the end of the sequence the item waits before the window.
      lastRealIndex = maxCount - 1;
      SetItemPosition(slot, index - items, true);
    }
  }

  const Axis along = axis();
  // Brings the first slot to where index 0 sits in unscrolled content, but not past the end of a
  // limited list: with content 1000 long and 300 in view, index 9 at spacing 100 asks for 900 and
  // gets 700.
  float offset = firstItemPos[along] - At(mChildren, start).itemRect->anchoredPosition[along];
  if (!endless()) {
    const Vec2 size = content().rect().size();
    const Vec2 shown = viewport().rect().size();
    offset = mHorizontal ? std::max(offset, std::min(0.0f, -(size.x - shown.x)))
                         : std::min(offset, std::max(0.0f, size.y - shown.y));
  }
  content().anchoredPosition[along] = offset;
}

void UISwapScrollView::RefreshVisibleItems() {
  const Axis along = axis();
  const float viewCentre = viewport().rect().center()[along];
  // Filling an item runs a script, which may change the list: it is walked by index and read afresh.
  for (size_t k = 0; k < mChildren.size(); ++k) {
    Item& each = mChildren[k];
    if (!each.itemRect) continue;
    const UiTransform& rect = *each.itemRect;
    const float distance =
        rect.localPosition()[along] + content().localPosition()[along] + rect.rect().center()[along] - viewCentre;
    const bool gonePastStart = mHorizontal ? distance < -extents : distance > extents;
    const bool gonePastEnd = mHorizontal ? distance > extents : distance < -extents;
    // A limited list swaps only while that end has an index to show. With childCount 5 and
    // lastRealIndex 5 the window is 1 to 5, so 5 may become 0; at lastRealIndex 4 it already
    // starts at 0.
    if (gonePastStart && (endless() || lastRealIndex + 1 < maxCount)) {
      ++lastRealIndex;
      SetItemPosition(each, each.realIndex + childCount, true);
    } else if (gonePastEnd && (endless() || lastRealIndex + 1 > childCount)) {
      --lastRealIndex;
      SetItemPosition(each, each.realIndex - childCount, true);
    } else {
      continue;
    }
    if (k < mChildren.size() && mChildren[k].itemRect) UpdateUnlimitContentSize(mChildren[k]);
  }
}

void UISwapScrollView::MoveToIndex(int32_t index, float duration) {
  if (!mScroller || (!endless() && (index < 0 || index >= maxCount))) return;
  mScroller->StopMovement();
  Tween::KillAll(content());
  isTargetMoving = true;
  const auto line = static_cast<float>(LineOf(index));
  const Vec2 now = content().anchoredPosition;
  const Vec3 to = mHorizontal ? Vec3(-line * static_cast<float>(columnSpacing), now.y, 0)
                              : Vec3(now.x, line * static_cast<float>(rowSpacing), 0);
  Tween::LocalPosition(content(), to, duration).OnComplete([this] { isTargetMoving = false; });
}

// Later items move back one index and the deleted one's object is reused. With 5 items showing 5
// to 9 of 20, deleting 6 places its object at 10 and slides it to 9. Showing 5 to 9 of 10, it
// takes 4 instead and lastRealIndex falls to 8. With no index free at either end, the object is
// destroyed.
void UISwapScrollView::DeleteItem(int32_t deleteIndex) {
  if (deleteIndex < 0 || maxCount < 1 || deleteIndex >= maxCount || !mScroller) return;
  const auto items = static_cast<int32_t>(mChildren.size());
  if (deleteIndex <= lastRealIndex - items) --lastRealIndex;
  --maxCount;
  UpdateLimitContentSize();

  std::vector<size_t> gone;
  for (size_t k = 0; k < mChildren.size(); ++k) {
    Item& each = mChildren[k];
    if (each.realIndex > deleteIndex) {
      MoveItemPosition(each, each.realIndex - 1);
    } else if (each.realIndex == deleteIndex) {
      if (lastRealIndex < maxCount) {
        SetItemPosition(each, lastRealIndex + 1, false);
        MoveItemPosition(each, lastRealIndex);
      } else {
        if (lastRealIndex - items >= 0) {
          SetItemPosition(each, lastRealIndex - items, true);
        } else {
          if (each.itemRect) DestroyImmediate(each.itemRect->object());
          gone.push_back(k);
        }
        --lastRealIndex;
      }
    }
  }
  // Erased after the walk and from the back, so that the collected slot numbers stay right.
  for (auto k = gone.rbegin(); k != gone.rend(); ++k) {
    if (*k < mChildren.size()) mChildren.erase(mChildren.begin() + static_cast<ptrdiff_t>(*k));
  }
}

void UISwapScrollView::ClearChildrenList() {
  // Emptied before the objects are destroyed, so that code run by their destruction finds no item
  // here.
  std::vector<Item> items;
  items.swap(mChildren);
  for (const Item& each : items) {
    if (each.itemRect) DestroyImmediate(each.itemRect->object());
  }
}

Ptr<UiTransform> UISwapScrollView::GetChildByRealIndex(int32_t realIndex) const {
  for (const Item& each : mChildren) {
    if (each.realIndex == realIndex) return each.itemRect.get();
  }
  return nullptr;
}

void UISwapScrollView::CreateTestItem() {
  if (childCount <= 0 || !mScroller) return;
  maxCount = childCount;
  mHorizontal = mScroller->horizontal;
  InitChildren(childCount);
  UpdateLimitContentSize();
  ResetPositionsToIndex(0);
}

void UISwapMoveScrollView::OnCreate() {
  UISwapScrollView::OnCreate();
  isDrag = false;
  isTargetMoving = false;
  if (moveType == MoveType::BySpacing) remainTime = moveInterval;
}

bool UISwapMoveScrollView::Handles(PointerEventKind kind) const {
  return kind == PointerEventKind::BeginDrag || kind == PointerEventKind::EndDrag;
}

void UISwapMoveScrollView::OnPointerEvent(PointerEventKind kind, const PointerData& data) {
  if (kind == PointerEventKind::BeginDrag) OnBeginDrag(data);
  if (kind == PointerEventKind::EndDrag) OnEndDrag(data);
}

void UISwapMoveScrollView::OnBeginDrag(const PointerData&) {
  if (moveType == MoveType::BySpacing && mScroller) {
    startDragPos = content().localPosition();
    // Cleared by hand, so that OnUpdate does not wait for a move the drag has cut short.
    isTargetMoving = false;
    Tween::KillAll(content());
  }
  isDrag = true;
}

// Snaps onward in the direction of the drag: at spacing 100, a drag of +30 ending at 230 goes to
// 300, and one of -30 ending at 270 goes to 200. A drag of 5 units or less slides back to the old
// target.
void UISwapMoveScrollView::OnEndDrag(const PointerData&) {
  isDrag = false;
  if (moveType != MoveType::BySpacing || !mScroller) return;
  const Axis along = axis();
  const float position = content().localPosition()[along];
  const float dragged = position - startDragPos[along];
  const float spacing = axisSpacing();
  float& goal = targetPos[along];
  if (dragged > kSpringBack) goal = std::ceil(position / spacing) * spacing;
  if (dragged < -kSpringBack) goal = std::floor(position / spacing) * spacing;
  if (maxCount > 0) {
    const Vec2 size = content().rect().size();
    const Vec2 shown = viewport().rect().size();
    const float low = mHorizontal ? shown.x - size.x : 0;
    const float high = mHorizontal ? 0 : size.y - shown.y;
    if (dragged > 0) goal = std::min(goal, high);
    if (dragged < 0) goal = std::max(goal, low);
  }
  MoveToTarget();
}

void UISwapMoveScrollView::MoveToTarget() {
  isTargetMoving = true;
  mScroller->StopMovement();
  Tween::LocalPosition(content(), targetPos, kMoveTime).OnComplete([this] {
    mScroller->StopMovement();
    isTargetMoving = false;
    // The wait restarts on arrival, so automatic steps come moveInterval plus kMoveTime apart, 3.3
    // seconds with the defaults.
    remainTime = moveInterval;
    // Counts whole lines from the start, whichever sign the axis gives: a target of -300 at
    // spacing 100 is 3, and the script hears 4.
    const auto reached = SaturateCast<int32_t>(std::floor(std::abs(targetPos[axis()]) / axisSpacing()));
    if (luaComponent) luaComponent->CallLuaFunction("OnFinishSwap", reached + 1);
  });
}

void UISwapMoveScrollView::OnUpdate() {
  if (isDrag || isTargetMoving || !mScroller || !mScroller->content) return;
  const Axis along = axis();
  if (moveType == MoveType::BySpeed && moveSpeed != 0) {
    targetPos[along] += moveSpeed * Time().deltaTime();
    content().SetLocalPosition(targetPos);
    return;
  }
  if (moveType != MoveType::BySpacing || !autoMoveSpacingByInterval) return;
  remainTime -= Time().deltaTime();
  if (remainTime > 0) return;
  targetPos[along] += moveDirection == MoveDirection::forward ? axisSpacing() : -axisSpacing();
  MoveToTarget();
}

}  // namespace Brask::UIControl
