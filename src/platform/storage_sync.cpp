#include "platform/storage_sync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

void records_saved() {
#ifdef __EMSCRIPTEN__
    // web/pre.js mounts the folder and merges syncs that overlap.
    EM_ASM({
        if (Module.spookballSyncRecords) Module.spookballSyncRecords();
    });
#endif
}

}  // namespace platform
