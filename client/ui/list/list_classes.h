// Publishes the lists and the page views to the scripts.
#pragma once

namespace Brask {

namespace Lua {
class Binder;
}

void PublishUiLists(Lua::Binder& binder);

}  // namespace Brask
