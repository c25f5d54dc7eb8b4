/*
 * Drives the renderer from callbacks on an animation sequence. awake registers them once,
 * on_enable restarts the sequence, and update advances it until it finishes and the picture is
 * hidden.
 */
#include "effects/flip_book.h"

#include <cstddef>

#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"

void Flip_book::show(int sprite_index) {
    if (!renderer || sprite_index < 0 || sprite_index >= static_cast<int>(sprites.size())) return;
    renderer->sprite = sprites[static_cast<std::size_t>(sprite_index)];
}

void Flip_book::awake() {
    animation.start_callback = [this] {
        index = 0;
        show(0);
    };
    for (std::size_t i = 1; i < sprites.size(); ++i)
        animation.next_keyframe({}, [this] {
            // Counts in the member rather than capturing i, so the start callback must reset it
            // for a replay. Three sprites give two keyframes and the pictures 0, 1, 2.
            ++index;
            show(index);
        });
}

void Flip_book::on_enable() {
    animation.start();
    if (renderer) renderer->set_enabled(true);
    if (random_rotation)
        transform().set_local_euler_angles(
            {0.0f, 0.0f, static_cast<float>(platform::Random::range(0, 360))});
}

void Flip_book::update() {
    animation.update();
    if (animation.finished() && renderer) renderer->set_enabled(false);
}
