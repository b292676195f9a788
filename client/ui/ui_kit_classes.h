// Publishes the interface kit to the scripts: the atlas, the image effects and masks, the theme, the small
// controls, the placement helpers and the languages.
#pragma once

namespace Brask {

namespace Lua {
class Binder;
}

void PublishUiKit(Lua::Binder& binder);

}  // namespace Brask
