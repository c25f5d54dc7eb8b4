#pragma once

#include "platform/behaviour.h"
#include "platform/sorting_layer.h"

namespace platform {

class Render_context;
class Renderer;

/// Base of everything the world renderer draws. While live (enabled on an active object)
/// it is registered with the engine's Renderer, which draws live drawables back to front
/// by sorting layer, then sorting order, then creation.
class Drawable : public Behaviour {
public:
    Sorting_layer sorting_layer = Sorting_layer::default_;
    /// Higher is drawn later (in front) within the layer.
    int sorting_order = 0;

    /// Draws into ctx. Called by Renderer::draw only, after the frame's logic; must not
    /// change objects or allocate once warm.
    virtual void draw(Render_context& ctx) = 0;

    /// Registers with the renderer. Subclasses that override it must call it.
    void on_enable() override;
    /// Leaves the renderer. Subclasses that override it must call it.
    void on_disable() override;

private:
    Renderer* renderer_ = nullptr;
};

}  // namespace platform
