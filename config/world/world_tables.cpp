#include "config/catalogue.h"

namespace Brask {

void TableCatalogue::AddWorldTables() {}

}  // namespace Brask
