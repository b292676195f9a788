#include "config/catalogue.h"

namespace Brask {

void TableCatalogue::AddHeroTables() {}

}  // namespace Brask
