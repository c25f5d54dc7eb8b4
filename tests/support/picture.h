#pragma once

// Reading a screenshot back to check what it shows: the colours of boxes in it.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace test {

struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << static_cast<int>(c.r) << ", " << static_cast<int>(c.g) << ", "
               << static_cast<int>(c.b) << ")";
}

/// A box of a picture in fractions of its size from the top-left corner, as the input
/// scripts give presses.
struct Box {
    float left, top, right, bottom;
};

/// A PNG file read into memory; empty (ok() false) when it cannot be read.
class Picture final {
public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }

    /// The mean colour of the box's pixels.
    Rgb mean(const Box& box) const {
        Rgb sum;
        long count = 0;
        for_each(box, [&](const Uint8* p) {
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
            ++count;
        });
        if (count == 0) return sum;
        return {sum.r / count, sum.g / count, sum.b / count};
    }

    /// The share (0..1) of the box's pixels whose colour passes the test.
    template <typename Test>
    float share(const Box& box, Test test) const {
        long passed = 0;
        long count = 0;
        for_each(box, [&](const Uint8* p) {
            passed += test(Rgb{static_cast<float>(p[0]), static_cast<float>(p[1]),
                               static_cast<float>(p[2])})
                          ? 1
                          : 0;
            ++count;
        });
        return count ? static_cast<float>(passed) / static_cast<float>(count) : 0.0f;
    }

private:
    template <typename Visit>
    void for_each(const Box& box, Visit visit) const {
        if (!surface_) return;
        const int x0 = static_cast<int>(box.left * surface_->w);
        const int x1 = static_cast<int>(box.right * surface_->w);
        const int y0 = static_cast<int>(box.top * surface_->h);
        const int y1 = static_cast<int>(box.bottom * surface_->h);
        const auto* pixels = static_cast<const Uint8*>(surface_->pixels);
        for (int y = std::max(y0, 0); y < std::min(y1, surface_->h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, surface_->w); ++x)
                visit(pixels + y * surface_->pitch + x * 4);
    }

    SDL_Surface* surface_ = nullptr;
};

}  // namespace test
