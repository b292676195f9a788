/*
 * Gives objects their identity and ends it. An object and its handles share a lifeline, and
 * clearing the pointer in it makes all those handles read as none at once. During cloning, the
 * innermost CloneScope swaps the lifelines of included originals for new ones, so copied handles
 * lead to the copies. Destruction tears down first, then clears the lifeline, then hands the
 * object to the Runtime.
 */
#include "platform/scene/object.h"

#include "platform/scene/cloning.h"
#include "platform/scene/runtime.h"

namespace Brask::Engine {
namespace Detail {
namespace {

const CloneScope* currentClone = nullptr;

LifelinePtr NewLifeline() {
  static int32_t lastId = 0;
  return std::make_shared<Lifeline>(Lifeline{.id = ++lastId});
}

}  // namespace

CloneScope::CloneScope() : outer_(std::exchange(currentClone, this)) {}

CloneScope::~CloneScope() { currentClone = outer_; }

// The new lifeline has no object until the copy is constructed, so handles copied earlier already
// share it. An original must therefore be included before anything that refers to it is copied.
void CloneScope::Include(const Object& original) { copies_[original.id()] = NewLifeline(); }

const LifelinePtr& CloneScope::CopyOf(const LifelinePtr& original) const {
  const auto copy = copies_.find(original->id);
  return copy == copies_.end() ? original : copy->second;
}

const LifelinePtr& Remapped(const LifelinePtr& lifeline) {
  return currentClone && lifeline ? currentClone->CopyOf(lifeline) : lifeline;
}

Object& Adopt(std::unique_ptr<Object> object) { return Runtime::Current().Adopt(std::move(object)); }

}  // namespace Detail

Object::Object() : lifeline_(Detail::NewLifeline()) { lifeline_->object = this; }

Object::Object(const Object& other)
    : hideFlags(other.hideFlags), lifeline_(Detail::Remapped(other.lifeline_)), name_(other.name_) {
  // The same lifeline came back, so no scope covers this object. Sharing it would take the
  // original's handles away from it.
  if (lifeline_ == other.lifeline_) lifeline_ = Detail::NewLifeline();
  lifeline_->object = this;
}

Object::~Object() {
  if (!destroyed()) lifeline_->object = nullptr;
}

void Destroy(const Handle<Object>& object, float delay) {
  if (object) Runtime::Current().DestroyLater(*object, delay);
}

void DestroyImmediate(Object& object) {
  // dying_ turns a second call from within TearDown into nothing.
  if (object.destroyed() || std::exchange(object.dying_, true)) return;
  object.TearDown();
  object.lifeline_->object = nullptr;
  Runtime::Current().Bury(object);
}

void ForEachObject(const std::function<void(Object&)>& visit) {
  // Walks a snapshot, so visit may create or destroy objects: new ones are not visited, destroyed
  // ones are skipped.
  for (const Handle<Object>& object : Runtime::Current().LiveObjects()) {
    if (object) visit(*object);
  }
}

}  // namespace Brask::Engine
