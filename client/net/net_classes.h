// Publishes networking to the scripts.
#pragma once

namespace Brask {

namespace Lua {
class Binder;
}

void PublishNetworking(Lua::Binder& binder);

}  // namespace Brask
