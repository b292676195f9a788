#include "config/table/table_lease.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Brask {
namespace {

using Retired = std::vector<std::shared_ptr<const void>>;

// Scripts reload their tables on another thread than the one that runs battles.
constinit std::mutex leaseMutex;
constinit std::weak_ptr<Retired> leased;

}  // namespace

TableLease::TableLease() {
  const std::lock_guard lock(leaseMutex);
  std::shared_ptr<Retired> retired = leased.lock();
  if (!retired) leased = retired = std::make_shared<Retired>();
  retired_ = std::move(retired);
}

void TableLease::Retire(std::shared_ptr<const void> generation) {
  const std::lock_guard lock(leaseMutex);
  if (const std::shared_ptr<Retired> retired = leased.lock()) retired->push_back(std::move(generation));
}

}  // namespace Brask
