#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/asset_cache.h"
#include "platform/sprite.h"

struct SDL_Renderer;

namespace platform {

/// Every sprite of the game, rasterised from SVG pictures into a few atlas textures.
///
/// The sprite list (a TOML file) has one table per sprite:
///     [ball]
///     file = "ball.svg"         # picture in the "sprites" folder beside the list
///     size = [0.5, 0.5]         # world size (width, height); must match the picture's aspect
///     pivot = [0.5, 0.5]        # optional, fraction from the bottom-left; centre by default
///     border = [l, b, r, t]     # optional insets for sliced drawing, in world units
///     detail = 4                # optional, 1 to 8: rasterised that many times finer
///     sampled = true            # optional: its pixels stay on the CPU for Sprite::sample
/// The pictures are rasterised at the screen's pixels per world unit, so they are crisp at
/// any window size, and again whenever that density changes. With a cache, the checks of a
/// set of pictures and the pages of each density are kept there, keyed by the pictures'
/// text and sizes, and read back on later starts instead of being made again.
class Sprite_atlas final {
public:
    Sprite_atlas();
    ~Sprite_atlas();
    Sprite_atlas(const Sprite_atlas&) = delete;
    Sprite_atlas& operator=(const Sprite_atlas&) = delete;

    /// Reads the sprite list and checks every entry and picture. On the first problem returns
    /// false with "list: sprite 'name': key 'key': reason" and leaves the atlas empty.
    /// Replaces what was loaded before (earlier Sprite pointers die with it).
    bool load(const std::string& list_path, std::string& error);
    bool loaded() const { return !entries_.empty(); }

    /// The sprite of that name, or nullptr. A sprite keeps its address until the next load;
    /// rasterising only updates its region and texture.
    const Sprite* find(std::string_view name) const;
    std::size_t size() const { return entries_.size(); }

    /// True when rasterise is due: never done, a different target, or a density more than
    /// 1 % away from the one rasterised at.
    bool needs_rasterise(SDL_Renderer* target, float pixels_per_unit) const;
    /// Rasterises every picture at pixels_per_unit and packs them into atlas textures made
    /// on target. Allocates; call at start-up and on density changes only. On failure
    /// returns false with a reason and keeps the previous textures.
    bool rasterise(SDL_Renderer* target, float pixels_per_unit, std::string& error);

    /// Largest side of an atlas page in texels; the renderer's own limit applies too.
    int max_page_size = 4096;
    /// Where checked pictures and rasterised pages are kept between runs (none by default).
    Asset_cache cache;
    /// Bumped when the packing or the rasterising changes what a page holds.
    static constexpr std::uint32_t layout_version = 1;
    /// The cache's kind of entries of atlas pages.
    static constexpr const char* atlas_cache_kind = "atlas";

    /// Density of the current textures (0 before the first rasterise).
    float pixels_per_unit() const { return pixels_per_unit_; }
    int page_count() const { return static_cast<int>(pages_.size()); }
    /// Size of one page in texels.
    int page_width(int page) const;
    int page_height(int page) const;
    /// A page's pixels, kept on the CPU only with keep_pages (else null once uploaded).
    const SDL_Surface* page_pixels(int page) const;
    /// Keeps every page's pixels after making its texture (tests and tools); by default only
    /// the sprites listed as sampled keep theirs.
    bool keep_pages = false;
    /// Number of successful rasterisations so far.
    int rasterise_count() const { return rasterise_count_; }

    /// Frees the textures (keeps the list). Call before the SDL renderer they were made on
    /// is destroyed; the next rasterise makes them again.
    void release_textures();

private:
    struct Entry {
        std::unique_ptr<Sprite> sprite;
        std::string file;            // path of the picture
        std::string svg;             // its text until rasterised (read again when needed)
        std::uint64_t svg_hash = 0;  // of the text as loaded
        bool sampled = false;
        SDL_Surface* sample_pixels = nullptr;  // the picture's own copy, when sampled
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // until uploaded, unless keep_pages
        int width = 0, height = 0;
    };
    /// Where a picture lies: its page and its rect there, in texels.
    struct Place {
        std::int32_t page = 0, x = 0, y = 0, width = 0, height = 0;
    };
    /// Pages with their pixels (no textures yet) and every entry's place on them; pages
    /// read from the cache keep their pixels in storage.
    struct Layout {
        std::vector<Page> pages;
        std::vector<Place> places;
        std::vector<std::byte> storage;
    };

    void free_pages(std::vector<Page>& pages);
    void free_samples();
    std::uint64_t layout_key(float pixels_per_unit, int max_page) const;
    bool make_layout(float pixels_per_unit, int max_page, Layout& layout, std::string& error);
    bool read_layout(std::uint64_t key, int max_page, Layout& layout);
    void write_layout(std::uint64_t key, const Layout& layout) const;

    std::vector<Entry> entries_;
    std::map<std::string, Sprite*, std::less<>> by_name_;
    std::vector<Page> pages_;
    SDL_Renderer* target_ = nullptr;
    float pixels_per_unit_ = 0.0f;
    int rasterise_count_ = 0;
    /// The pages of a density since the last load are in the cache (or were there).
    bool layout_kept_ = false;
};

}  // namespace platform
