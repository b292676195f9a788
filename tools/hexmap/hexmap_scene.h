// The test scene of the hexagon map tool.
#pragma once

namespace Brask::HexagonMaps {

// The sample map seen from above. A click blocks or frees the cell under the pointer, S saves the map into the
// persistent folder and L loads it from there.
void BuildHexMapScene();

}  // namespace Brask::HexagonMaps
