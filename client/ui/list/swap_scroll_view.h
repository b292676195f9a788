// Shows a long or endless sequence with a small fixed set of item objects, which swap ends as the content scrolls.
#pragma once

#include <cstdint>
#include <vector>

#include "client/framework/script/lua_components.h"
#include "platform/ui/scroll_container.h"

namespace Brask::UIControl {

// One item object of the window, and the data index it shows; endless sequences have negative indices too.
struct Item {
  Engine::Handle<Engine::UiTransform> itemRect;
  int32_t realIndex = 0;
};

// On a scroll container's object. Items are laid out in lines of `maxRanks` along the scroll axis, anchored at the
// content's top left corner. The table bound to `luaComponent` answers "GetMaxCount" and fills items through
// "UpdateItem", with indices counted from 1.
class UISwapScrollView : public Engine::UiComponent {
 public:
  static constexpr float MOVE_TIME = 0.2f;  // Seconds of an item's animated move.

  // Builds the window and shows the item `showIndex` at the first position.
  void ReloadData(int32_t showIndex);
  void MoveToIndex(int32_t index, float duration);
  // From a limited sequence; the gap closes with animation.
  void DeleteItem(int32_t deleteIndex);
  // Asks the scripts to fill every item again.
  virtual void UpdateItems();
  const std::vector<Item>& GetChildrenList() const { return mChildren; }
  void ClearChildrenList();
  Ptr<Engine::UiTransform> GetChildByRealIndex(int32_t realIndex) const;
  bool isMoving() const { return isTargetMoving; }
  // A preview that shows the window as a limited sequence of `childCount` items from index 0.
  void CreateTestItem();

  // The line and the place in the line of an index.
  int32_t LineOf(int32_t index) const;
  int32_t PlaceOf(int32_t index) const;
  Engine::Vec2 PositionOf(int32_t index) const;

  Engine::Handle<LuaSceneComponent> luaComponent;
  int32_t maxRanks = 1;  // Items per line.
  int32_t rowSpacing = 100;
  int32_t columnSpacing = 100;
  int32_t maxCount = 0;                      // Negative: endless.
  int32_t childCount = 0;                    // Item objects in the window.
  Engine::Handle<Engine::UiTransform> item;  // The item template.
  Engine::Vec2 firstItemPos;                 // Where the item with index 0 is anchored.
  int32_t lastRealIndex = 0;                 // The highest data index placed.

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;
  virtual void ScrollViewValueChanged(Engine::Vec2 position);
  virtual void RefreshVisibleItems();
  virtual void SetItemPosition(Item& target, int32_t index, bool update);

  bool endless() const { return maxCount < 0; }
  Engine::Axis axis() const { return mHorizontal ? Engine::kHorizontal : Engine::kVertical; }
  float axisSpacing() const { return static_cast<float>(mHorizontal ? columnSpacing : rowSpacing); }
  Engine::UiTransform& content() const { return *mScroller->content; }
  Engine::UiTransform& viewport() const { return mScroller->view(); }
  void MoveItemPosition(Item& target, int32_t index);
  void UpdateItem(const Item& target) const;

  Engine::Transient<bool> isTargetMoving;
  Engine::Handle<Engine::ScrollContainer> mScroller;
  bool mHorizontal = false;
  float extents = 0;  // Half the window's length along the axis.
  Engine::Transient<std::vector<Item>> mChildren;
  Engine::Transient<bool> mRequiresRefresh;
  Engine::Vec2 anchor{0, 1};  // Of every item: the content's top left corner.

 private:
  void InitChildren(int32_t count);
  void InitContent(int32_t showIndex);
  void UpdateLimitContentSize();
  void UpdateUnlimitContentSize(const Item& moved);
  void ResetPositionsToIndex(int32_t toIndex);
};

// Adds a carousel: snapping to whole items after a drag, stepping one item every few seconds, or drifting at a speed.
// "OnFinishSwap" hears which item it stopped on, counted from 1.
class UISwapMoveScrollView : public UISwapScrollView, public Engine::PointerHandler {
 public:
  enum class MoveType { BySpacing = 0, BySpeed = 1 };
  enum class MoveDirection { forward = 0, backward = 1 };

  void OnBeginDrag(const Engine::PointerData& eventData);
  void OnEndDrag(const Engine::PointerData& eventData);
  bool Handles(Engine::PointerEventKind kind) const override;
  void OnPointerEvent(Engine::PointerEventKind kind, const Engine::PointerData& data) override;
  const Engine::Vec3& target() const { return targetPos; }

  MoveType moveType = MoveType::BySpacing;
  float moveSpeed = 0;  // Content units a second.
  bool autoMoveSpacingByInterval = false;
  float moveInterval = 3;  // Seconds.
  MoveDirection moveDirection = MoveDirection::forward;
  float remainTime = 3;  // Seconds.

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  static constexpr float kMoveTime = 0.3f;  // Seconds of a move to the target.
  static constexpr float kSpringBack = 5;   // A shorter drag keeps the target.

  void MoveToTarget();

  Engine::Vec3 startDragPos;
  Engine::Vec3 targetPos;
  Engine::Transient<bool> isDrag;
};

}  // namespace Brask::UIControl
