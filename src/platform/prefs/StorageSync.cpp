#include "platform/prefs/StorageSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void SyncStorage() {
#ifdef __EMSCRIPTEN__
  // The page's script (roadbrawl-pre.js) owns the mount and queues syncs that overlap.
  EM_ASM({
    if (Module.syncSave) Module.syncSave();
  });
#endif
}

}  // namespace engine
