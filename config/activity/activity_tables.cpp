#include "config/catalogue.h"

namespace Brask {

void TableCatalogue::AddActivityTables() {}

}  // namespace Brask
