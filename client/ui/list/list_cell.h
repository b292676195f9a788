// What the cells of every virtualised list share: a reuse identifier, a size element and a fade.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"

namespace Brask {

class ListCell : public Engine::UiComponent {
 public:
  // The identifier given in the template, else the name of the cell's class.
  virtual std::string reuseIdentifier() const;

  // Made on first use.
  Engine::AlphaGroup& alphaGroup();
  void PlayFadeInAnimation(float duration);
  void PlayFadeOutAnimation(float duration);
  // Makes no alpha group.
  void ResetAlpha();

  std::string _identifier;

 protected:
  // Makes sure the size element exists, and sets its preferred size when the value changed.
  void ApplySize(Engine::Axis axis, float value, float& stored);

 private:
  Engine::SizeElement& sizeElement();

  Engine::Handle<Engine::SizeElement> _sizeElement;
  Engine::Handle<Engine::AlphaGroup> _alphaGroup;
};

// Inactive cells kept for reuse, by reuse identifier; the most recently stored comes out first.
template <std::derived_from<ListCell> Cell>
class CellPool {
 public:
  // A cell without an identifier is destroyed instead.
  void Store(Cell& cell) {
    const std::string identifier = cell.reuseIdentifier();
    if (identifier.empty()) {
      Engine::Destroy(cell.object());
      return;
    }
    pools_[identifier].push_front(cell);
    cell.ResetAlpha();
    cell.object().SetActive(false);
  }

  // Activated; none when the pool is empty.
  Ptr<Cell> Take(const std::string& identifier) {
    const auto pool = pools_.find(identifier);
    while (pool != pools_.end() && !pool->second.empty()) {
      const Engine::Handle<Cell> cell = pool->second.front();
      pool->second.pop_front();
      if (!cell) continue;
      cell->object().SetActive(true);
      return cell.get();
    }
    return nullptr;
  }

  int32_t size() const {
    int32_t cells = 0;
    for (const auto& [identifier, pool] : pools_) cells += static_cast<int32_t>(pool.size());
    return cells;
  }

 private:
  std::map<std::string, std::deque<Engine::Handle<Cell>>> pools_;
};

}  // namespace Brask
