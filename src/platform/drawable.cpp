#include "platform/drawable.h"

#include "platform/engine.h"
#include "platform/renderer.h"

namespace platform {

void Drawable::on_enable() {
    // Kept, because on_disable may run while the engine is being torn down.
    renderer_ = &Engine::get().renderer();
    renderer_->add_drawable(*this);
}

void Drawable::on_disable() {
    if (renderer_) renderer_->remove_drawable(*this);
    renderer_ = nullptr;
}

}  // namespace platform
