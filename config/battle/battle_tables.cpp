#include "config/catalogue.h"

namespace Brask {

void TableCatalogue::AddBattleTables() {}

}  // namespace Brask
