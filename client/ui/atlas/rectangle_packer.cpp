/*
 * Places queued sizes on a page by keeping a list of free areas and cutting each placed rectangle
 * out of it. A packing call drains the queue, finds a free area for one size at a time, replaces
 * the areas around the placement with the strips left over, and widens the packed extent that the
 * next search reads. Released rectangles stay where they are and are found again by size.
 * Rectangles and sizes are pooled, so an object leaving a list goes to the pool or to another
 * list.
 */
#include "client/ui/atlas/rectangle_packer.h"

#include "core/base/error.h"
#include "core/base/format.h"
#include "core/containers/list_sort.h"
#include "platform/system/log.h"

namespace Brask {
namespace {

template <class T>
T Pop(std::vector<T>& list) {
  T last = list.back();
  list.pop_back();
  return last;
}

bool Inside(const IntegerRectangle& inner, const IntegerRectangle& outer) {
  // Shared edges count as inside, so two equal rectangles lie inside each other;
  // filterSelfSubAreas relies on this to drop duplicates.
  return inner.x >= outer.x && inner.y >= outer.y && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

}  // namespace

void IntegerRectangle::Set(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
  x = newX;
  y = newY;
  width = newWidth;
  height = newHeight;
  // The far edges are exclusive: x 31 and width 69 give right 100, the x where a neighbour may
  // start.
  right = newX + newWidth;
  bottom = newY + newHeight;
}

RectanglePacker::RectanglePacker(int32_t width, int32_t height, int32_t padding)
    : mOutsideRectangle(width + 1, height + 1, 0, 0) {
  reset(width, height, padding);
}

void RectanglePacker::reset(int32_t width, int32_t height, int32_t padding) {
  while (!mInsertedRectangles.empty()) freeRectangle(Pop(mInsertedRectangles));
  while (!mFreeAreas.empty()) freeRectangle(Pop(mFreeAreas));
  mWidth = width;
  mHeight = height;
  mPackedWidth = 0;
  mPackedHeight = 0;
  mFreeAreas.push_back(allocateRectangle(0, 0, width, height));
  while (!mInsertList.empty()) freeSize(Pop(mInsertList));
  mPadding = padding;
}

int32_t RectanglePacker::rectangleCount() const { return Count(mInsertedRectangles); }

void RectanglePacker::insertRectangle(int32_t width, int32_t height, int32_t id, const std::string& name,
                                      Engine::Handle<Engine::Texture> texture) {
  mInsertList.push_back(allocateSize(width, height, id, name, std::move(texture)));
}

int32_t RectanglePacker::packRectangles(bool sort) {
  // Ascending order, because the loop pops from the back: widths 10, 40, 20 become 10, 20, 40, and
  // 40 is placed first. Unsorted, the size inserted last goes first.
  if (sort)
    ListSort(mInsertList, [](const SortableSize* a, const SortableSize* b) { return Compare(a->width, b->width); });
  while (!mInsertList.empty()) {
    SortableSize* size = Pop(mInsertList);
    const int32_t index = getFreeAreaIndex(size->width, size->height);
    if (index >= 0) {
      const IntegerRectangle& free = *mFreeAreas[index];
      // The position has to be copied here: generateNewFreeAreas below cuts `free` up and may
      // recycle it.
      IntegerRectangle* target = allocateRectangle(free.x, free.y, size->width, size->height);
      // A pooled rectangle still holds the values of its last use, so id, name, image and mark are
      // all overwritten.
      target->id = size->id;
      target->name = size->name;
      target->texture = size->texture;
      target->isRelease = false;
      generateNewFreeAreas(*target, mFreeAreas, mNewFreeAreas);
      while (!mNewFreeAreas.empty()) mFreeAreas.push_back(Pop(mNewFreeAreas));
      mInsertedRectangles.push_back(target);
      mPackedWidth = std::max(mPackedWidth, target->right);
      mPackedHeight = std::max(mPackedHeight, target->bottom);
    }
    freeSize(size);
  }
  // Earlier and released rectangles count too, so a dropped size shows only as a count that grew
  // by less than expected.
  return rectangleCount();
}

const IntegerRectangle& RectanglePacker::At(int32_t index) const {
  if (index < 0 || index >= rectangleCount()) {
    throw IndexError(Format("RectanglePacker: no rectangle {0} of {1}", index, rectangleCount()));
  }
  return *mInsertedRectangles[index];
}

// The scratch object keeps its own right, bottom, id and name.
IntegerRectangle& RectanglePacker::getRectangle(int32_t index, IntegerRectangle& rectangle) const {
  const IntegerRectangle& placed = At(index);
  rectangle.x = placed.x;
  rectangle.y = placed.y;
  rectangle.width = placed.width;
  rectangle.height = placed.height;
  rectangle.texture = placed.texture;
  rectangle.isRelease = false;
  return rectangle;
}

int32_t RectanglePacker::getRectangleId(int32_t index) const { return At(index).id; }

std::vector<IntegerRectangle*> RectanglePacker::getAllValidRectangles() const {
  std::vector<IntegerRectangle*> valid;
  for (IntegerRectangle* rectangle : mInsertedRectangles) {
    if (!rectangle->isRelease) valid.push_back(rectangle);
  }
  return valid;
}

IntegerRectangle* RectanglePacker::getValidRectangle(const std::string& name) const {
  for (IntegerRectangle* rectangle : mInsertedRectangles) {
    if (!rectangle->isRelease && rectangle->name == name) return rectangle;
  }
  return nullptr;
}

IntegerRectangle* RectanglePacker::getReleaseRectangle(int32_t width, int32_t height) const {
  for (IntegerRectangle* rectangle : mInsertedRectangles) {
    if (rectangle->isRelease && rectangle->width >= width && rectangle->height >= height) return rectangle;
  }
  return nullptr;
}

bool RectanglePacker::setRectangleIsRelease(const std::string& name) {
  for (IntegerRectangle* rectangle : mInsertedRectangles) {
    if (rectangle->name == name) {
      // Only the mark changes. The free areas and the packed extent stay, so the space comes back
      // through getReleaseRectangle or a reset.
      rectangle->isRelease = true;
      return true;
    }
  }
  return false;
}

void RectanglePacker::LogInfo() const {
  std::string text;
  for (const IntegerRectangle* rectangle : mInsertedRectangles) {
    text += Format("x:{0} y:{1} width:{2} height{3} name:{4} release:{5}\n", rectangle->x, rectangle->y,
                   rectangle->width, rectangle->height, rectangle->name, rectangle->isRelease);
  }
  Engine::LogError(text);
}

std::vector<IntegerRectangle> RectanglePacker::freeAreas() const {
  std::vector<IntegerRectangle> areas;
  // Only the geometry of a copy is meaningful: a pooled area may still carry the name, id or image
  // of an earlier use.
  for (const IntegerRectangle* area : mFreeAreas) areas.push_back(*area);
  return areas;
}

IntegerRectangle* RectanglePacker::allocateRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
  IntegerRectangle* rectangle = nullptr;
  if (!mRectangleStack.empty()) {
    rectangle = Pop(mRectangleStack);
  } else {
    rectangle = ownedRectangles_.emplace_back(std::make_unique<IntegerRectangle>(0, 0, 0, 0)).get();
  }
  rectangle->Set(x, y, width, height);
  return rectangle;
}

SortableSize* RectanglePacker::allocateSize(int32_t width, int32_t height, int32_t id, const std::string& name,
                                            Engine::Handle<Engine::Texture> texture) {
  SortableSize* size = nullptr;
  if (!mSortableSizeStack.empty()) {
    size = Pop(mSortableSizeStack);
  } else {
    size = ownedSizes_.emplace_back(std::make_unique<SortableSize>()).get();
  }
  *size = {width, height, id, name, std::move(texture)};
  return size;
}

// The left-most free rectangle that fits; among equal x the one found first from the end of the list.
int32_t RectanglePacker::getFreeAreaIndex(int32_t width, int32_t height) const {
  // The sentinel lies one past the page width given at construction, so an area on that page is
  // always further left. An index still at -1 means that nothing fitted.
  const IntegerRectangle* best = &mOutsideRectangle;
  int32_t index = -1;
  const int32_t paddedWidth = width + mPadding;
  const int32_t paddedHeight = height + mPadding;
  for (int32_t i = Count(mFreeAreas) - 1; i >= 0; --i) {
    const IntegerRectangle& free = *mFreeAreas[i];
    // An area beyond the extent in both directions has no neighbour to its right or below and
    // needs no gap, so an empty page takes an image of its full size. Elsewhere the gap is
    // demanded: with padding 1, an area 69 wide takes an image of 68 but not of 69.
    const bool insideExtent = free.x < mPackedWidth || free.y < mPackedHeight;
    const int32_t needWidth = insideExtent ? paddedWidth : width;
    const int32_t needHeight = insideExtent ? paddedHeight : height;
    if (free.x >= best->x || free.width < needWidth || free.height < needHeight) continue;
    index = i;
    // An area used up exactly along its shorter side ends the search at once, even if an entry not
    // yet looked at lies further left.
    const bool fitsAcross = needWidth == free.width && free.width <= free.height && free.right < mWidth;
    const bool fitsDown = needHeight == free.height && free.height <= free.width;
    if (fitsAcross || fitsDown) break;
    best = &free;
  }
  return index;
}

void RectanglePacker::generateNewFreeAreas(const IntegerRectangle& target, std::vector<IntegerRectangle*>& areas,
                                           std::vector<IntegerRectangle*>& results) {
  IntegerRectangle* padded =
      mPadding == 0 ? nullptr
                    : allocateRectangle(target.x, target.y, target.width + mPadding, target.height + mPadding);
  const IntegerRectangle& divider = padded ? *padded : target;
  // This reaches one past the padded rectangle, so areas that merely touch its right or bottom
  // edge go through the results as well and are filtered against the new strips.
  const int32_t reachRight = target.right + 1 + mPadding;
  const int32_t reachBottom = target.bottom + 1 + mPadding;
  for (int32_t i = Count(areas) - 1; i >= 0; --i) {
    IntegerRectangle* area = areas[i];
    if (target.x < area->right && reachRight > area->x && target.y < area->bottom && reachBottom > area->y) {
      generateDividedAreas(divider, area, results);
      // The handled area leaves the list and the last entry takes its place. The walk runs
      // downwards, so that entry was already examined.
      IntegerRectangle* last = Pop(areas);
      if (i < Count(areas)) areas[i] = last;
    }
  }
  if (padded) freeRectangle(padded);
  filterSelfSubAreas(results);
}

void RectanglePacker::generateDividedAreas(const IntegerRectangle& divider, IntegerRectangle* area,
                                           std::vector<IntegerRectangle*>& results) {
  const size_t before = results.size();
  // Strips run the full height or width of the area, so they overlap one another. Cutting 31 by 21
  // out of the top left corner of a 100 by 100 page leaves (31, 0, 69, 100) and (0, 21, 100, 79).
  const int32_t rightWidth = area->right - divider.right;
  if (rightWidth > 0) results.push_back(allocateRectangle(divider.right, area->y, rightWidth, area->height));
  const int32_t leftWidth = divider.x - area->x;
  if (leftWidth > 0) results.push_back(allocateRectangle(area->x, area->y, leftWidth, area->height));
  const int32_t bottomHeight = area->bottom - divider.bottom;
  if (bottomHeight > 0) results.push_back(allocateRectangle(area->x, divider.bottom, area->width, bottomHeight));
  const int32_t topHeight = divider.y - area->y;
  if (topHeight > 0) results.push_back(allocateRectangle(area->x, area->y, area->width, topHeight));
  if (results.size() == before && (divider.width < area->width || divider.height < area->height)) {
    results.push_back(area);
  } else {
    freeRectangle(area);
  }
}

void RectanglePacker::filterSelfSubAreas(std::vector<IntegerRectangle*>& areas) {
  for (int32_t i = Count(areas) - 1; i >= 0; --i) {
    for (int32_t j = Count(areas) - 1; j >= 0; --j) {
      // Of two equal areas one survives: once the first is removed, the other has no twin left to
      // lie in.
      if (j == i || !Inside(*areas[i], *areas[j])) continue;
      freeRectangle(areas[i]);
      IntegerRectangle* last = Pop(areas);
      if (i < Count(areas)) areas[i] = last;
      break;
    }
  }
}

}  // namespace Brask
