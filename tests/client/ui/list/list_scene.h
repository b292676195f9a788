// A canvas with a scroll container, its content and cell templates, for the list tests.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/scroll_container.h"
#include "tests/support/client/client_test.h"

namespace Brask {

class ListScene : public ClientTest {
 protected:
  ListScene() {
    StartClient();
    RunLua("Calls = {}");
  }

  // A view of that size in the middle of the screen, whose content runs along the axis from the top or the left edge.
  // Drags on it scroll.
  Engine::ScrollContainer& MakeScroller(const Engine::Vec2& size, Engine::Axis axis) {
    Engine::UiTransform& view = Engine::UiTransform::Create("list", &canvas.transform(), size);
    view.object().AddComponent<Engine::Image>();
    auto& scroller = view.object().AddComponent<Engine::ScrollContainer>();
    scroller.viewport = view;
    scroller.horizontal = axis == Engine::kHorizontal;
    scroller.vertical = axis == Engine::kVertical;
    Engine::UiTransform& content = Engine::UiTransform::Create("content", &view, size);
    if (axis == Engine::kVertical) {
      content.anchorMin = {0, 1};
      content.anchorMax = {1, 1};
      content.pivot = {0.5f, 1};
    } else {
      content.anchorMin = {0, 0};
      content.anchorMax = {0, 1};
      content.pivot = {0, 0.5f};
    }
    content.sizeDelta = {0, 0};
    content.anchoredPosition = {};
    scroller.content = content;
    return scroller;
  }

  // A cell template of that size with a reuse identifier.
  template <class Cell>
  Cell& MakeTemplate(const Engine::Vec2& size, const std::string& identifier = "cell") {
    Engine::SceneObject& object = Engine::SceneObject::CreateTemplate("template");
    object.AddComponent<Engine::UiTransform>().sizeDelta = size;
    auto& cell = object.AddComponent<Cell>();
    cell._identifier = identifier;
    return cell;
  }

  // The calls that the scripts noted in the global list Calls, joined with blanks; the list is emptied.
  std::string TakeCalls() const { return RunLua("local text = table.concat(Calls, ' ') Calls = {} return text"); }

  template <class Map>
  static std::vector<int32_t> KeysOf(const Map& map) {
    std::vector<int32_t> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
  }

  static constexpr Engine::Vec2 kMiddle{960, 540};

  Engine::Canvas& canvas = Engine::SceneObject::Create("canvas").AddComponent<Engine::Canvas>();
};

}  // namespace Brask
