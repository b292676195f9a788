#include "config/catalogue.h"

namespace Brask {

void TableCatalogue::AddEquipTables() {}

}  // namespace Brask
