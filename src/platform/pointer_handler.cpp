/*
 * Makes the event system drop a handler being destroyed, provided the engine still exists.
 */
#include "platform/pointer_handler.h"

#include "platform/engine.h"

namespace platform {

Pointer_handler::~Pointer_handler() {
    if (Engine::exists()) Engine::get().ui().event_system().forget(*this);
}

}  // namespace platform
