/*
 * Checks a scroll view that shows a long or endless sequence through a small window of items, and
 * a carousel variant that snaps to whole items. ReloadData creates the items and sizes the
 * content; drags then move the content, and items that leave at one end are filled anew for the
 * other. The script notes fills and finished moves in Calls, so tests empty that list before the
 * part they measure.
 */
#include "client/ui/list/swap_scroll_view.h"

#include "core/base/format.h"
#include "tests/client/ui/list/list_scene.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;
using UIControl::UISwapMoveScrollView;
using UIControl::UISwapScrollView;

// Items are filled with the index counted from 1 and the item's record.
constexpr const char* kItems = R"(
  return {
    GetMaxCount = function(self) return MaxCount end,
    UpdateItem = function(self, index, item) Calls[#Calls + 1] = index .. ':' .. item.realIndex end,
    OnFinishSwap = function(self, index) Calls[#Calls + 1] = 'finish' .. index end,
  })";

class SwapScrollViewTest : public ListScene {
 protected:
  template <class View = UISwapScrollView>
  View& Build(Axis axis, int32_t maxCount, int32_t childCount, const Vec2& viewSize = {300, 300}) {
    RunLua(Format("MaxCount = {0}", maxCount));
    ScrollContainer& scroller = MakeScroller(viewSize, axis);
    auto& script = AttachScript(scroller.object(), kItems);
    SceneObject& itemTemplate = SceneObject::CreateTemplate("item");
    UiTransform& itemRect = itemTemplate.AddComponent<UiTransform>();
    itemRect.sizeDelta = {100, 100};
    return scroller.object().AddComponent<View>([&](View& view) {
      view.luaComponent = script;
      view.item = itemRect;
      view.childCount = childCount;
      // A negative count goes straight into the field and makes the sequence endless; any other
      // starts at 0 and is taken from the script's GetMaxCount on loading, as the recycling test
      // sees with 20.
      view.maxCount = maxCount < 0 ? maxCount : 0;
    });
  }

  static std::vector<int32_t> Indices(const UISwapScrollView& view) {
    std::vector<int32_t> indices;
    for (const auto& item : view.GetChildrenList()) indices.push_back(item.realIndex);
    return indices;
  }
};

TEST_F(SwapScrollViewTest, AnEndlessWindowStartsWithTheShownIndexAtTheFirstPosition) {
  auto& view = Build(kHorizontal, -1, 5);
  view.ReloadData(-3);

  // An item's place in the list is its index modulo 5, so -3 lands in place 2 and 1 in place 1.
  EXPECT_THAT(Indices(view), ElementsAre(0, 1, -3, -2, -1));
  EXPECT_EQ(TakeCalls(), "-2:-3 -1:-2 0:-1 1:0 2:1");
  EXPECT_FLOAT_EQ(view.object().GetComponent<ScrollContainer>()->content->rect().width, 800);
  EXPECT_FLOAT_EQ(view.object().GetComponent<ScrollContainer>()->content->anchoredPosition.x, 300);
  // The content's shift of 300 cancels this -300, which puts item -3 at the first position.
  EXPECT_THAT(view.GetChildByRealIndex(-3)->anchoredPosition, IsCloseTo(Vec2(-300, 0)));
  EXPECT_EQ(view.lastRealIndex, 1);
}

TEST_F(SwapScrollViewTest, LinesHoldMaxRanksItemsFromTheFirstPosition) {
  auto& view = Build(kVertical, -1, 4);
  view.maxRanks = 3;
  // Index 3 opens the second line, 100 lower. Below zero the lines go up, and the place in a line
  // is the remainder of the distance from zero: -4 leaves 1, so it stands at 100, two lines up.
  const struct {
    int32_t index;
    Vec2 position;
  } cases[] = {{0, {0, 0}},      {1, {100, 0}},  {2, {200, 0}},   {3, {0, -100}},
               {-1, {100, 100}}, {-3, {0, 100}}, {-4, {100, 200}}};
  for (const auto& [index, position] : cases) EXPECT_THAT(view.PositionOf(index), IsCloseTo(position)) << index;
}

TEST_F(SwapScrollViewTest, ItemsThatScrollOutAtOneEndComeBackAtTheOther) {
  auto& view = Build(kVertical, 20, 5);
  view.firstItemPos = {50, -50};
  view.ReloadData(0);
  Step();
  EXPECT_EQ(view.maxCount, 20);
  EXPECT_FLOAT_EQ(view.object().GetComponent<ScrollContainer>()->content->rect().height, 2000);
  TakeCalls();

  // An item is recycled once its centre is more than half the window, 250, from the viewport's centre.
  Drag(kMiddle, kMiddle + Vec2(0, 260));
  // Item i has its centre 50 + 100 i below the content's top. After 260 units item 1 is 150 - 260
  // - 150 = -260 from the middle and leaves, as item 0 does; item 2, at -160, stays.
  EXPECT_THAT(Indices(view), ElementsAre(5, 6, 2, 3, 4));
  EXPECT_EQ(view.lastRealIndex, 6);
  EXPECT_EQ(TakeCalls(), "6:5 7:6");

  Drag(kMiddle, kMiddle - Vec2(0, 260));
  EXPECT_THAT(Indices(view), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_EQ(view.lastRealIndex, 4);
}

TEST_F(SwapScrollViewTest, AShortLimitedSequenceMakesOnlyItsItemsAndShrinksOnDelete) {
  auto& view = Build(kVertical, 3, 5);
  view.ReloadData(-1);
  EXPECT_THAT(TakeLog(LogLevel::Error), ElementsAre("Illegal parameter showIndex:-1"));
  view.ReloadData(0);
  UiTransform& content = *view.object().GetComponent<ScrollContainer>()->content;
  EXPECT_EQ(view.GetChildrenList().size(), 3u);
  EXPECT_FLOAT_EQ(content.rect().height, 300);
  TakeCalls();

  view.MoveToIndex(7, 0.5f);
  EXPECT_FALSE(view.isMoving());
  view.DeleteItem(2);
  view.DeleteItem(5);
  EXPECT_EQ(view.GetChildrenList().size(), 2u);
  EXPECT_EQ(view.maxCount, 2);
  EXPECT_FLOAT_EQ(content.rect().height, 200);
  EXPECT_FALSE(view.GetChildByRealIndex(2));

  // The window holds every item, so scrolling recycles nothing.
  content.anchoredPosition.y = 150;
  StepFrames(2);
  EXPECT_THAT(Indices(view), ElementsAre(0, 1));
  EXPECT_EQ(TakeCalls(), "");
}

TEST_F(SwapScrollViewTest, TheCarouselSnapsToWholeItemsAndStepsOnItsOwn) {
  auto& view = Build<UISwapMoveScrollView>(kHorizontal, 10, 10);
  view.ReloadData(0);
  UiTransform& content = *view.object().GetComponent<ScrollContainer>()->content;
  const float start = content.localPosition().x;
  TakeCalls();

  // Past 5 units the target is the next multiple of the spacing in the drag's direction.
  Drag(kMiddle, kMiddle - Vec2(130, 0));
  EXPECT_TRUE(view.isMoving());
  StepFrames(20);
  // The drag lowers x, so the target is the multiple below: from a start of -150, -280 would go to
  // -300, and the script would hear 300 / 100 + 1 = 4.
  const float snapped = std::floor((start - 130) / 100) * 100;
  EXPECT_FLOAT_EQ(content.localPosition().x, snapped);
  EXPECT_EQ(TakeCalls(), Format("finish{0}", -snapped / 100 + 1));

  view.OnBeginDrag({});
  // Four units stay within the 5, so the content returns to where it was.
  content.anchoredPosition.x += 4;
  view.OnEndDrag({});
  StepFrames(20);
  EXPECT_FLOAT_EQ(content.localPosition().x, snapped);
  TakeCalls();

  view.autoMoveSpacingByInterval = true;
  // The finishes at steps 6 and 12 of 0.5 seconds are 3 seconds apart, and each move shifts the
  // content by 100.
  std::vector<int> finishedAt;
  for (int step = 1; step <= 12; ++step) {
    Step(0.5f);
    if (!TakeCalls().empty()) finishedAt.push_back(step);
  }
  EXPECT_THAT(finishedAt, ElementsAre(6, 12));
  EXPECT_FLOAT_EQ(content.localPosition().x, snapped + 200);
}

}  // namespace
}  // namespace Brask
