// Places rectangles of integer size on a page without overlap, keeping a list of maximal free rectangles. Each placed
// rectangle also carries a name, the image it holds and a release mark, which the dynamic atlas uses for its slots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace Brask {

// Recycled by the packer: a rectangle it gave out is only good until the next reset and packing.
struct IntegerRectangle {
  IntegerRectangle(int32_t x, int32_t y, int32_t width, int32_t height) { Set(x, y, width, height); }
  void Set(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight);

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t right = 0;   // x + width
  int32_t bottom = 0;  // y + height
  int32_t id = 0;
  std::string name;
  bool isRelease = false;
  Engine::Handle<Engine::Texture> texture;
};

// One rectangle waiting to be placed.
struct SortableSize {
  int32_t width = 0;
  int32_t height = 0;
  int32_t id = 0;
  std::string name;
  Engine::Handle<Engine::Texture> texture;
};

class RectanglePacker {
 public:
  static constexpr const char* VERSION = "1.3.0";

  RectanglePacker(int32_t width, int32_t height, int32_t padding);
  RectanglePacker(const RectanglePacker&) = delete;
  RectanglePacker& operator=(const RectanglePacker&) = delete;

  // Empties the page for a new layout. The sentinel keeps the size given at construction.
  void reset(int32_t width, int32_t height, int32_t padding);

  int32_t rectangleCount() const;
  int32_t packedWidth() const { return mPackedWidth; }
  int32_t packedHeight() const { return mPackedHeight; }
  int32_t padding() const { return mPadding; }

  void insertRectangle(int32_t width, int32_t height, int32_t id, const std::string& name,
                       Engine::Handle<Engine::Texture> texture);
  // Every waiting size is consumed; one that fits nowhere is dropped. Gives the new rectangle count.
  int32_t packRectangles(bool sort = true);

  // Copies the placement and image into `rectangle` and clears its release mark; raises an IndexError off the list.
  IntegerRectangle& getRectangle(int32_t index, IntegerRectangle& rectangle) const;
  int32_t getRectangleId(int32_t index) const;
  // The packer's own objects, in placement order.
  std::vector<IntegerRectangle*> getAllValidRectangles() const;
  IntegerRectangle* getValidRectangle(const std::string& name) const;
  // First fit, not best fit.
  IntegerRectangle* getReleaseRectangle(int32_t width, int32_t height) const;
  bool setRectangleIsRelease(const std::string& name);
  void LogInfo() const;

  // The free rectangles, in list order; they may overlap one another.
  std::vector<IntegerRectangle> freeAreas() const;

 private:
  IntegerRectangle* allocateRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
  void freeRectangle(IntegerRectangle* rectangle) { mRectangleStack.push_back(rectangle); }
  SortableSize* allocateSize(int32_t width, int32_t height, int32_t id, const std::string& name,
                             Engine::Handle<Engine::Texture> texture);
  void freeSize(SortableSize* size) { mSortableSizeStack.push_back(size); }

  int32_t getFreeAreaIndex(int32_t width, int32_t height) const;
  void generateNewFreeAreas(const IntegerRectangle& target, std::vector<IntegerRectangle*>& areas,
                            std::vector<IntegerRectangle*>& results);
  void generateDividedAreas(const IntegerRectangle& divider, IntegerRectangle* area,
                            std::vector<IntegerRectangle*>& results);
  void filterSelfSubAreas(std::vector<IntegerRectangle*>& areas);
  const IntegerRectangle& At(int32_t index) const;

  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int32_t mPadding = 8;
  int32_t mPackedWidth = 0;
  int32_t mPackedHeight = 0;
  std::vector<SortableSize*> mInsertList;
  std::vector<IntegerRectangle*> mInsertedRectangles;
  std::vector<IntegerRectangle*> mFreeAreas;
  std::vector<IntegerRectangle*> mNewFreeAreas;
  IntegerRectangle mOutsideRectangle;
  std::vector<SortableSize*> mSortableSizeStack;
  std::vector<IntegerRectangle*> mRectangleStack;

  // Every object the pools ever made; the lists above only point into these.
  std::vector<std::unique_ptr<IntegerRectangle>> ownedRectangles_;
  std::vector<std::unique_ptr<SortableSize>> ownedSizes_;
};

}  // namespace Brask
