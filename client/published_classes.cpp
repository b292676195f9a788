/*
 * Passes one binder for the given interpreter to each module in turn, the engine first, so that
 * they publish their classes to the scripts. A further module needs its own call here.
 */
#include "client/published_classes.h"

#include "client/framework/publish/framework_classes.h"
#include "client/lua/binder.h"
#include "client/lua/engine/engine_classes.h"
#include "client/net/net_classes.h"
#include "client/ui/list/list_classes.h"
#include "client/ui/ui_kit_classes.h"
#include "client/view/view_classes.h"

namespace Brask {

void PublishClasses(const Lua::Interpreter& interpreter) {
  Lua::Binder binder(interpreter);
  Lua::PublishEngine(binder);
  PublishFramework(binder);
  PublishNetworking(binder);
  PublishUiLists(binder);
  PublishUiKit(binder);
  PublishPresentation(binder);
}

}  // namespace Brask
