/*
 * Checks a pager that turns whole pages by drag or by call, and a handler that splits drags
 * between a scrolling list and its own events. MakePager lays out pages 200 wide, so a drag's
 * length tells the pages crossed, and counts change events in the fixture. The normalized position
 * runs from 0 at the first page to 1 at the last. Tests let a frame pass after building a pager,
 * and more to see a turn through.
 */
#include "client/ui/page/page_view.h"

#include <cmath>

#include "client/ui/page/scroll_handler.h"
#include "platform/ui/image.h"
#include "tests/support/platform/engine_test.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;

const Vec2 kMiddle(960, 540);

class PageViewTest : public EngineTest {
 protected:
  // A pager 200 wide in the middle of the screen.
  PageView& MakePager(int32_t pages) {
    UiTransform& view = UiTransform::Create("pager", &canvas.transform(), {200, 300});
    view.object().AddComponent<Image>();
    auto& scroller = view.object().AddComponent<ScrollContainer>();
    scroller.viewport = view;
    scroller.content = UiTransform::Create("content", &view, {0, 0});
    for (int32_t page = 0; page < pages; ++page) MakePage(scroller.content.get());
    auto& pager = view.object().AddComponent<PageView>();
    pager.changeEvent.Add([this] { ++changes; });
    return pager;
  }

  UiTransform& MakePage(Ptr<Transform> parent) {
    UiTransform& page = UiTransform::Create("page", parent, {200, 300});
    auto& size = page.object().AddComponent<SizeElement>();
    size.preferredWidth = 200;
    size.preferredHeight = 300;
    return page;
  }

  static float Position(const PageView& pager) {
    return pager.object().GetComponent<ScrollContainer>()->NormalizedPosition(kHorizontal);
  }

  Canvas& canvas = SceneObject::Create("canvas").AddComponent<Canvas>();
  int changes = 0;
};

TEST_F(PageViewTest, ADragTurnsTheWholePagesDraggedAndOneMorePastTheThreshold) {
  // The drags start from page 1. 216 is one page and 16 over, too little for another, so it ends
  // at 2; 280 leaves 80 over and ends at 3. -40 stays and -70 goes back a page.
  const struct {
    float pixels;
    int32_t page;
  } cases[] = {{216, 2}, {280, 3}, {-40, 1}, {-70, 0}};
  for (const auto& [pixels, page] : cases) {
    PageView& pager = MakePager(5);
    Step();
    pager.SetCurrentPageIndex(1);
    Step();
    ASSERT_NEAR(Position(pager), 0.25f, 1e-5f);
    changes = 0;

    Drag(kMiddle, kMiddle - Vec2(pixels, 0));
    EXPECT_EQ(pager.GetCurrentPageIndex(), page) << pixels;
    StepFrames(20);
    EXPECT_NEAR(Position(pager), 0.25f * static_cast<float>(page), 1e-5f) << pixels;
    EXPECT_FALSE(pager.isMoving());
    // Returning to page 1 after -40 fires the event too.
    EXPECT_EQ(changes, 1) << pixels;
    DestroyImmediate(pager.object());
  }
}

TEST_F(PageViewTest, ADragReleasedPastAnEndSelectsTheEndPageWithoutATurn) {
  PageView& pager = MakePager(5);
  Step();
  pager.SetCurrentPageIndex(3);
  Step();
  changes = 0;

  Drag(kMiddle, kMiddle - Vec2(600, 0));

  EXPECT_EQ(pager.GetCurrentPageIndex(), 4);
  // The drag runs past the last page, so page 4 is taken at once and the event comes on release,
  // not at the end of a turn.
  EXPECT_FALSE(pager.isMoving());
  EXPECT_EQ(changes, 1);
  Step();
  EXPECT_NEAR(Position(pager), 1, 1e-5f);
}

TEST_F(PageViewTest, ADragDuringATurnStaysWithinThePages) {
  PageView& pager = MakePager(5);
  Step();
  pager.ScrollToPage(4);
  Step();
  ASSERT_LT(Position(pager), 0.2f);

  Drag(kMiddle, kMiddle - Vec2(60, 0));
  StepFrames(20);

  EXPECT_EQ(pager.GetCurrentPageIndex(), 4);
  EXPECT_NEAR(Position(pager), 1, 1e-5f);
}

TEST_F(PageViewTest, AFlexibleTurnEasesFasterTheFurtherItGoes) {
  PageView& pager = MakePager(11);
  pager.isRateFlexible = true;
  pager.turnTime = 0.2f;
  Step();
  // Longer turns use smaller exponents. Halfway through, page 9 is at 0.5^0.1 * 0.9, about 0.84,
  // and page 2 at 0.5^0.8 * 0.2, about 0.115.
  const struct {
    int32_t page;
    float exponent;
  } cases[] = {{9, 0.1f}, {8, 0.8f * 0.25f}, {6, 0.8f * 0.25f}, {5, 0.8f * 0.5f}, {3, 0.8f * 0.5f}, {2, 0.8f}};
  for (const auto& [page, exponent] : cases) {
    pager.SetCurrentPageIndex(0);
    Step();
    pager.ScrollToPage(page);
    // Half the turn time: the eased fraction is 0.5 to the exponent.
    Step(0.1f);
    EXPECT_NEAR(Position(pager), std::pow(0.5f, exponent) * 0.1f * static_cast<float>(page), 1e-5f) << page;
  }

  // The last turn, to page 2, is still running.
  changes = 0;
  pager.ScrollToPage(2);
  EXPECT_EQ(changes, 0);
  ASSERT_TRUE(pager.isMoving());
  // Setting the page ends the running turn, jumps to the page and fires the event, which the
  // repeated ScrollToPage did not.
  pager.SetCurrentPageIndex(2);
  EXPECT_FALSE(pager.isMoving());
  EXPECT_NEAR(Position(pager), 0.2f, 1e-5f);
  EXPECT_EQ(changes, 1);
}

TEST_F(PageViewTest, PagesFollowTheListAndTheContentIsAsWideAsThey) {
  PageView& pager = MakePager(1);
  Step();
  // Pages lie 1 / (count - 1) apart; a single page gives 1, where that formula would divide by
  // zero.
  EXPECT_FLOAT_EQ(pager.spacingValue(), 1);

  UiTransform& second = MakePage(nullptr);
  UiTransform& first = MakePage(nullptr);
  pager.AddPage(second);
  pager.InsertPage(first, 0);
  // An index of -1 adds nothing: the count stays at 3. Removing page 7 below is ignored as well.
  pager.InsertPage(MakePage(nullptr), -1);
  EXPECT_EQ(pager.GetPagesCount(), 3);
  EXPECT_EQ(pager.GetPage(0), &first);
  EXPECT_EQ(first.siblingIndex(), 0);
  EXPECT_EQ(second.siblingIndex(), 2);
  EXPECT_FALSE(pager.GetPage(3));
  EXPECT_FLOAT_EQ(pager.spacingValue(), 0.5f);

  pager.RemovePage(0);
  pager.RemovePage(7);
  Step();
  EXPECT_EQ(pager.GetPagesCount(), 2);
  EXPECT_EQ(pager.GetPage(1), &second);
  EXPECT_FLOAT_EQ(UiTransform::Of(second.parent())->rect().width, 400);

  // Children added by other means are read as pages after the frame's updates.
  MakePage(second.parent());
  Step();
  EXPECT_EQ(pager.GetPagesCount(), 3);
  // The handle turns false once its object is destroyed, so it tells destroyed pages from ones
  // just taken off the list.
  const Handle<UiTransform> kept = second;
  pager.RemoveAllPages();
  EXPECT_EQ(pager.GetPagesCount(), 0);
  EXPECT_FALSE(kept);
}

class ScrollHandlerTest : public PageViewTest {
 protected:
  ScrollHandlerTest() {
    UiTransform& view = UiTransform::Create("list", &canvas.transform(), {200, 300});
    view.object().AddComponent<Image>();
    scroller = &view.object().AddComponent<ScrollContainer>();
    scroller->horizontal = false;
    UiTransform& content = UiTransform::Create("content", &view, {200, 1000});
    content.SetAnchors(content.pivot = {0.5f, 1});
    scroller->content = content;
    auto& handler = view.object().AddComponent<ScrollHandler>();
    handler._beginEvent.Add([this](const PointerData&) { events.push_back("begin"); });
    handler._dragEvent.Add([this](const PointerData&) { events.push_back("drag"); });
    // The container's state is noted at the moment of the event: the swipe test expects it off
    // here, and on again once the drag is over.
    handler._endEvent.Add(
        [this](const PointerData& data) { events.push_back(scroller->enabled() ? "end while on" : "end"); });
    Step();
  }

  ScrollContainer* scroller = nullptr;
  std::vector<std::string> events;
};

TEST_F(ScrollHandlerTest, ASidewaysSwipeGoesToTheEventsAndAnyOtherScrolls) {
  // Equal parts sideways and up do not make a sideways swipe, so the list scrolls by the 100 up.
  Drag(kMiddle, kMiddle + Vec2(100, 100));
  EXPECT_TRUE(events.empty());
  EXPECT_NEAR(scroller->content->anchoredPosition.y, 100, 1e-3f);

  Drag(kMiddle, kMiddle + Vec2(-120, 40));
  EXPECT_THAT(events, ElementsAre("begin", "drag", "drag", "end"));
  EXPECT_TRUE(scroller->enabled());
  // The 40 up must not reach the list, which stays at 100 from the first drag.
  EXPECT_NEAR(scroller->content->anchoredPosition.y, 100, 1e-3f);
}

}  // namespace
}  // namespace Brask
