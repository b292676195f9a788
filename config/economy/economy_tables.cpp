#include "config/catalogue.h"

namespace Brask {

void TableCatalogue::AddEconomyTables() {}

}  // namespace Brask
