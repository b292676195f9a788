// Keeps table rows alive across reloads.
#pragma once

#include <memory>

namespace Brask {

// While a lease exists, no row or view of any table is freed, so its holder may keep plain pointers to them.
// A battle holds one for its whole life.
class TableLease {
 public:
  TableLease();

  // Hands what a reload replaces to the leases that exist; without any it is freed.
  static void Retire(std::shared_ptr<const void> generation);

 private:
  std::shared_ptr<const void> retired_;
};

}  // namespace Brask
