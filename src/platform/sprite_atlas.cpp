/*
 * Loads a list of SVG pictures, checks them with a small test rasterisation, and packs them at the
 * wanted density into pages that become SDL textures. load() creates the sprites; rasterise()
 * later fills in where they lie, so they have no texture between the two. rasterise() takes the
 * pages from the cache or builds them with make_layout(), makes the textures, and then swaps the
 * result into the atlas. Pictures are drawn on worker threads where there are threads, while
 * textures are made on the calling thread. Entries and places are matched by index, so their order
 * must not change in between.
 */
#include "platform/sprite_atlas.h"

#include "platform/svg_raster.h"

#include <SDL.h>
#include <SDL_image.h>
#include <toml++/toml.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <sstream>
#include <thread>

namespace platform {

namespace {

constexpr int probe_box = 128;      // pixels a picture is test-rasterised into at load
constexpr int padding = 2;          // texels around each picture, filled with its edge
constexpr int largest_page = 4096;  // even where the renderer allows more
// Relative change of density that is tolerated: from 100 to 100.5 (0.5%) the pages stay, at 102
// (2%) they are made again.
constexpr float density_slack = 0.01f;

/// Whether the text has an <svg> element that gives its size (a viewBox, or a width and a
/// height). SDL_image fails without one, and leaks a little on that path, so such text is
/// turned away here before it gets there.
bool svg_has_size(const std::string& svg) {
    const std::size_t open = svg.find("<svg");
    if (open == std::string::npos) return false;
    const std::size_t close = svg.find('>', open);
    if (close == std::string::npos) return false;
    const std::string_view tag = std::string_view(svg).substr(open, close - open);
    // Finds an attribute by plain text search and goes on after a false match: in stroke-width="2"
    // the "width" follows a '-' and is passed over. The tag starts with '<', which begins no name
    // looked for, so there is a character before each match.
    auto has = [tag](const char* attribute) {
        for (std::size_t at = tag.find(attribute); at != std::string_view::npos;
             at = tag.find(attribute, at + 1)) {
            // A whole attribute name: space before, "=" after (spaces allowed).
            const char before = tag[at - 1];
            std::size_t after = at + std::char_traits<char>::length(attribute);
            while (after < tag.size() && (tag[after] == ' ' || tag[after] == '\t'))
                ++after;
            if ((before == ' ' || before == '\t' || before == '\n' || before == '\r') &&
                after < tag.size() && tag[after] == '=')
                return true;
        }
        return false;
    };
    return has("viewBox") || (has("width") && has("height"));
}

// Expects four bytes per pixel with alpha last, as in RGBA32. Rows are stepped by pitch, since a
// surface may pad its rows beyond w * 4 bytes.
bool has_visible_pixel(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 0) return true;
    }
    return false;
}

/// Reads numbers of an array node; false unless it is an array of exactly count numbers.
bool read_numbers(const toml::node* node, std::size_t count, float* out) {
    const toml::array* array = node ? node->as_array() : nullptr;
    if (!array || array->size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        // Whole numbers are accepted as well, so [1, 2] reads like [1.0, 2.0]; TOML's inf and nan
        // are refused. On failure out may already hold the first few numbers.
        const std::optional<double> value = (*array)[i].value<double>();
        if (!value || !std::isfinite(*value)) return false;
        out[i] = static_cast<float>(*value);
    }
    return true;
}

/// Runs job(i) for every i below count on up to eight worker threads (here alone in a
/// browser) and returns when all ran. Each i is one picture: the jobs share nothing.
void run_parallel(std::size_t count, const std::function<void(std::size_t)>& job) {
#ifdef __EMSCRIPTEN__
    for (std::size_t i = 0; i < count; ++i)
        job(i);
#else
    // Threads draw their next index from one counter, so one that gets a quick picture goes on to
    // another at once. The lambda refers to locals, so the joins must come before the return.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;)
            job(i);
    };
    // The caller works too, so one thread fewer is started: 4 cores and 10 pictures give 3 workers
    // plus the caller. hardware_concurrency() may report 0, hence the 1. With no pictures, no
    // worker starts and work() returns at once.
    const std::size_t threads =
        std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), 8, count});
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();
#endif
}

/// The text of a picture; false when there is none to read.
bool read_picture(const std::filesystem::path& picture, std::string& text) {
    std::error_code code;
    std::ifstream in(picture, std::ios::binary);
    // On some systems a directory opens as a stream, so the kind of file is checked as well. An
    // empty file counts as read and fails later for want of an svg element.
    if (!std::filesystem::is_regular_file(picture, code) || !in) return false;
    std::stringstream read;
    read << in.rdbuf();
    text = read.str();
    return true;
}

std::uint64_t text_hash(const std::string& text) {
    return Content_hash().add(text).value();
}

/// What loading learns of a picture from its text and a small test rasterisation.
struct Probe {
    std::string text;
    bool readable = false;  // the file was there and read
    bool has_size = false;  // its <svg> element gives a size
    bool drawn = false;     // it rasterised
    bool visible = false;   // and drew at least one pixel
    int width = 0, height = 0;
    std::string error;  // why it did not rasterise
};

/// The SVG rasteriser is the system's SDL_image: another version may draw other pixels, so
/// what it drew before is not reused.
void add_rasteriser_version(Content_hash& hash) {
    const SDL_version* v = IMG_Linked_Version();
    hash.add_number(v->major).add_number(v->minor).add_number(v->patch);
}

/// Fills in every readable picture's checks: from the cache when it holds this very set
/// of pictures, else by rasterising each into a probe_box square on worker threads.
void check_pictures(std::vector<Probe>& probes, const Asset_cache& cache) {
    // The key covers the box size, the rasteriser's version and the texts in order. A picture
    // without a size adds just its flag, which holds its place, because it is not rasterised.
    Content_hash hash;
    hash.add("picture checks").add_number(probe_box).add_number(probes.size());
    add_rasteriser_version(hash);
    for (Probe& probe : probes) {
        probe.has_size = probe.readable && svg_has_size(probe.text);
        hash.add_number(probe.has_size);
        if (probe.has_size) hash.add(probe.text);
    }
    const std::uint64_t key = hash.value();
    constexpr const char* kind = "pictures";
    std::vector<std::byte> payload;
    if (cache.read(kind, key, payload)) {
        Payload_reader in(payload);
        bool ok = true;
        for (Probe& probe : probes) {
            // Pictures without a size have no record in the payload; the writing loop below skips
            // the same ones, which keeps records and probes in step.
            if (!probe.has_size) continue;
            std::int32_t w = 0, h = 0;
            std::uint8_t visible = 0;
            // A width or height of 0 would divide by zero in load()'s aspect check, so such a
            // record rejects the whole entry.
            ok = in.get(w) && in.get(h) && in.get(visible) && w > 0 && h > 0 && visible <= 1;
            if (!ok) break;
            probe.drawn = true;
            probe.width = w;
            probe.height = h;
            probe.visible = visible == 1;
        }
        if (ok && in.at_end()) return;
        // Results taken before the bad record are withdrawn, or a picture that now fails to draw
        // would still pass as drawn.
        for (Probe& probe : probes)
            probe.drawn = false;
    }
    run_parallel(probes.size(), [&probes](std::size_t i) {
        Probe& probe = probes[i];
        if (!probe.has_size) return;
        SDL_Surface* surface = rasterise_svg(probe.text, probe_box, probe_box);
        if (!surface) {
            // SDL keeps its error text per thread, so it is copied here, on the thread that
            // failed.
            probe.error = IMG_GetError();
            return;
        }
        probe.drawn = true;
        probe.width = surface->w;
        probe.height = surface->h;
        probe.visible = has_visible_pixel(surface);
        SDL_FreeSurface(surface);
    });
    // Only a set whose every picture drew is kept: a broken one is checked on every start.
    payload.clear();
    Payload_writer out(payload);
    for (const Probe& probe : probes) {
        if (!probe.has_size) continue;
        if (!probe.drawn) return;
        out.put(static_cast<std::int32_t>(probe.width));
        out.put(static_cast<std::int32_t>(probe.height));
        out.put(static_cast<std::uint8_t>(probe.visible ? 1 : 0));
    }
    cache.write(kind, key, payload.data(), payload.size());
}

/// A picture's own copy of its rect on an atlas page.
template <class Place>
SDL_Surface* copy_region(const SDL_Surface* page, const Place& place) {
    // The rows are copied one by one because the two pitches differ: the page's rows are as long
    // as the page. The place is the picture without its padding. If no surface can be made the
    // result is null, and Sprite::sample then gives transparent black.
    SDL_Surface* copy =
        SDL_CreateRGBSurfaceWithFormat(0, place.width, place.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!copy) return nullptr;
    for (int row = 0; row < place.height; ++row)
        std::memcpy(
            static_cast<Uint8*>(copy->pixels) + row * copy->pitch,
            static_cast<const Uint8*>(page->pixels) + (place.y + row) * page->pitch + place.x * 4,
            static_cast<std::size_t>(place.width) * 4);
    return copy;
}

std::string format_number(float value) {
    std::ostringstream text;
    text.precision(3);
    text << value;
    return text.str();
}

}  // namespace

Sprite_atlas::Sprite_atlas() = default;

Sprite_atlas::~Sprite_atlas() {
    free_pages(pages_);
    free_samples();
}

// Works through entries_, so it has to run before they are cleared or given new sample surfaces.
// The sprites' pointers are reset with it, as sprites see these pixels through a pointer of their
// own.
void Sprite_atlas::free_samples() {
    for (Entry& entry : entries_) {
        if (entry.sample_pixels) SDL_FreeSurface(entry.sample_pixels);
        entry.sample_pixels = nullptr;
        entry.sprite->pixels = nullptr;
    }
}

// Also right for pages read from the cache: SDL doesn't free pixel memory that a surface was
// merely wrapped around, so the payload buffer stays with its vector.
void Sprite_atlas::free_pages(std::vector<Page>& pages) {
    for (Page& page : pages) {
        if (page.texture) SDL_DestroyTexture(page.texture);
        if (page.pixels) SDL_FreeSurface(page.pixels);
    }
    pages.clear();
}

// SDL destroys a renderer's textures along with it, so this belongs before the renderer's end. The
// pages stay listed without textures, which makes needs_rasterise() return true; the sprites keep
// their places but point to no texture.
void Sprite_atlas::release_textures() {
    for (Page& page : pages_) {
        if (page.texture) SDL_DestroyTexture(page.texture);
        page.texture = nullptr;
    }
    for (Entry& entry : entries_)
        entry.sprite->texture = nullptr;
    target_ = nullptr;
}

const Sprite* Sprite_atlas::find(std::string_view name) const {
    const auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

int Sprite_atlas::page_width(int page) const {
    return page >= 0 && page < page_count() ? pages_[static_cast<std::size_t>(page)].width : 0;
}

int Sprite_atlas::page_height(int page) const {
    return page >= 0 && page < page_count() ? pages_[static_cast<std::size_t>(page)].height : 0;
}

const SDL_Surface* Sprite_atlas::page_pixels(int page) const {
    return page >= 0 && page < page_count() ? pages_[static_cast<std::size_t>(page)].pixels
                                            : nullptr;
}

// Empties the atlas first and fills entries_ only after the whole list has passed, so a failed
// load leaves no sprites. Pointers from find() end with the old entries.
bool Sprite_atlas::load(const std::string& list_path, std::string& error) {
    free_pages(pages_);
    free_samples();
    entries_.clear();
    by_name_.clear();
    target_ = nullptr;
    pixels_per_unit_ = 0.0f;
    layout_kept_ = false;

    namespace fs = std::filesystem;
    std::error_code code;
    if (!fs::is_regular_file(list_path, code)) {
        error = "cannot read sprite list " + list_path + ": no such file";
        return false;
    }
    toml::table table;
    try {
        table = toml::parse_file(list_path);
    } catch (const toml::parse_error& e) {
        error = list_path + ":" + std::to_string(e.source().begin.line) + ": " +
                std::string(e.description());
        return false;
    }
    const fs::path picture_dir = fs::path(list_path).parent_path() / "sprites";

    // Every picture is rasterised once, small, so a broken one stops start-up here and not
    // mid-game. The results of a set of pictures already checked come from the cache, and
    // the others are checked on worker threads before the entries are read in order.
    std::vector<Probe> probes;
    // One probe per table entry, even for one that isn't a table or has no file: it stays
    // unreadable, and the second loop finds its probe by position and reports the reason.
    for (const auto& [key, node] : table) {
        Probe& probe = probes.emplace_back();
        const toml::table* entry = node.as_table();
        const std::optional<std::string> file =
            entry ? (*entry)["file"].value<std::string>() : std::nullopt;
        probe.readable = file && !file->empty() && read_picture(picture_dir / *file, probe.text);
    }
    check_pictures(probes, cache);

    std::vector<Entry> entries;
    std::size_t index = 0;
    for (const auto& [key, node] : table) {
        Probe& probe = probes[index++];
        const std::string name(key.str());
        const std::string where = list_path + ": sprite '" + name + "': ";
        auto fail = [&](const char* field, const std::string& reason) {
            error = where + "key '" + field + "': " + reason;
            return false;
        };
        const toml::table* entry = node.as_table();
        if (!entry) {
            error = where + "expected a table [" + name + "] with file and size";
            return false;
        }
        for (const auto& [field, value] : *entry) {
            const std::string_view f = field.str();
            if (f != "file" && f != "size" && f != "pivot" && f != "border" && f != "detail" &&
                f != "sampled")
                return fail(std::string(f).c_str(),
                            "unknown key (expected file, size, pivot, border, detail, sampled)");
        }

        auto sprite = std::make_unique<Sprite>();
        sprite->name = name;

        const std::optional<std::string> file = (*entry)["file"].value<std::string>();
        if (!file) {
            return fail("file", (*entry)["file"] ? "expected a string naming an SVG picture"
                                                 : "missing (the SVG picture to draw)");
        }
        const fs::path picture = picture_dir / *file;
        if (!probe.readable) {
            return fail("file", "cannot read " + picture.string() + ": no such file");
        }

        float size[2];
        if (!(*entry)["size"]) return fail("size", "missing (world width and height)");
        if (!read_numbers((*entry)["size"].node(), 2, size) || size[0] <= 0.0f || size[1] <= 0.0f)
            return fail("size", "expected two positive numbers [width, height]");
        sprite->world_size = {size[0], size[1]};

        if ((*entry)["pivot"]) {
            float pivot[2];
            if (!read_numbers((*entry)["pivot"].node(), 2, pivot))
                return fail("pivot", "expected two numbers [x, y] (fractions of the picture)");
            sprite->pivot = {pivot[0], pivot[1]};
        }
        if ((*entry)["detail"]) {
            const std::optional<double> detail = (*entry)["detail"].value<double>();
            // Written as a negated range so that nan, which fails both comparisons, is refused
            // too.
            if (!detail || !(*detail >= 1.0 && *detail <= 8.0))
                return fail("detail", "expected a number from 1 to 8");
            sprite->detail = static_cast<float>(*detail);
        }
        bool sampled = false;
        if ((*entry)["sampled"]) {
            const toml::value<bool>* flag = (*entry)["sampled"].as_boolean();
            if (!flag) return fail("sampled", "expected true or false");
            sampled = flag->get();
        }
        if ((*entry)["border"]) {
            float border[4];
            if (!read_numbers((*entry)["border"].node(), 4, border) ||
                std::any_of(border, border + 4, [](float b) { return b < 0.0f; }))
                return fail("border", "expected four numbers >= 0 [left, bottom, right, top]");
            if (border[0] + border[2] > size[0] || border[1] + border[3] > size[1])
                return fail("border", "insets larger than the sprite's size");
            // Insets are listed in world units like size, but stored as fractions of the picture:
            // 0.5 on a sprite 2 wide becomes 0.25.
            sprite->border_left = border[0] / size[0];
            sprite->border_bottom = border[1] / size[1];
            sprite->border_right = border[2] / size[0];
            sprite->border_top = border[3] / size[1];
        }

        if (!probe.has_size) {
            return fail("file", picture.string() +
                                    " is not a readable SVG picture (no <svg> element with a "
                                    "viewBox, or a width and a height)");
        }
        if (!probe.drawn) {
            return fail("file",
                        picture.string() + " is not a readable SVG picture (" + probe.error + ")");
        }
        const bool visible = probe.visible;
        const float picture_aspect =
            static_cast<float>(probe.width) / static_cast<float>(probe.height);
        // One pixel of the probe's shorter side, relative to it. Rounding to whole pixels can
        // shift the aspect by about this much.
        const float step = 1.0f / static_cast<float>(std::min(probe.width, probe.height));
        if (!visible) {
            return fail("file", picture.string() + " draws nothing (no shape in it could be read)");
        }
        const float size_aspect = size[0] / size[1];
        // For size [2, 1] and a probe of 128 x 62, the aspect is 2.065, off by 3.2%, within the
        // limit of 2% + 2/62 = 5.2%. At 128 x 60 it is off by 6.7% against 5.3% and fails.
        if (std::fabs(picture_aspect / size_aspect - 1.0f) > 0.02f + 2.0f * step) {
            return fail("size", "[" + format_number(size[0]) + ", " + format_number(size[1]) +
                                    "] has width / height " + format_number(size_aspect) + " but " +
                                    *file + " has " + format_number(picture_aspect));
        }
        const std::uint64_t hash = text_hash(probe.text);
        entries.push_back(
            Entry{std::move(sprite), picture.string(), std::move(probe.text), hash, sampled});
    }
    if (entries.empty()) {
        error = list_path + ": lists no sprites";
        return false;
    }
    // Entries own their sprites through pointers, so moving the vector leaves the sprites where
    // they are and the addresses put into by_name_ stay good.
    entries_ = std::move(entries);
    for (Entry& entry : entries_)
        by_name_.emplace(entry.sprite->name, entry.sprite.get());
    return true;
}

bool Sprite_atlas::needs_rasterise(SDL_Renderer* target, float pixels_per_unit) const {
    if (!loaded()) return false;
    if (pages_.empty() || target != target_ || pixels_per_unit_ <= 0.0f) return true;
    for (const Page& page : pages_)
        if (!page.texture) return true;
    return std::fabs(pixels_per_unit / pixels_per_unit_ - 1.0f) > density_slack;
}

bool Sprite_atlas::rasterise(SDL_Renderer* target, float pixels_per_unit, std::string& error) {
    if (!loaded()) {
        error = "no sprite list loaded";
        return false;
    }
    if (!target || !(pixels_per_unit > 0.0f) || !std::isfinite(pixels_per_unit)) {
        error = "cannot rasterise sprites without a target and a positive density";
        return false;
    }
    SDL_RendererInfo info;
    // At least 64, so make_layout() has room left after taking off the padding. The renderer may
    // lower it; a reported 0 sets no limit.
    int max_page = std::max(64, max_page_size);
    if (SDL_GetRendererInfo(target, &info) == 0) {
        if (info.max_texture_width > 0) max_page = std::min(max_page, info.max_texture_width);
        if (info.max_texture_height > 0) max_page = std::min(max_page, info.max_texture_height);
    }

    Layout layout;
    const std::uint64_t key = layout_key(pixels_per_unit, max_page);
    const bool cached = read_layout(key, max_page, layout);
    if (!cached && !make_layout(pixels_per_unit, max_page, layout, error)) return false;

    // The textures are made before the sprites or the old pages are touched, so a failure here
    // leaves the old atlas in use.
    bool ok = true;
    for (std::size_t p = 0; p < layout.pages.size() && ok; ++p) {
        Page& page = layout.pages[p];
        page.texture = SDL_CreateTextureFromSurface(target, page.pixels);
        if (!page.texture) {
            error = std::string("cannot make an atlas texture: ") + SDL_GetError();
            ok = false;
            break;
        }
        SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(page.texture, SDL_ScaleModeLinear);
    }
    if (!ok) {
        free_pages(layout.pages);
        return false;
    }
    // Only the first density after a load is kept: the next start asks for it again, while the
    // sizes a window passes through as it is dragged or made fullscreen rarely come back.
    if (!cached && !layout_kept_) write_layout(key, layout);
    // Also set when the layout came from the cache, so later densities aren't written in that case
    // either; load() resets it. Writing has to come before the page pixels are dropped below.
    layout_kept_ = true;

    free_samples();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        Sprite& sprite = *entry.sprite;
        const Place& place = layout.places[i];
        const Page& home = layout.pages[static_cast<std::size_t>(place.page)];
        sprite.texture = home.texture;
        sprite.page_width = home.width;
        sprite.page_height = home.height;
        sprite.x = place.x;
        sprite.y = place.y;
        sprite.width = place.width;
        sprite.height = place.height;
        if (entry.sampled) {
            entry.sample_pixels = copy_region(home.pixels, place);
            sprite.pixels = entry.sample_pixels;
        }
    }
    // The textures hold the pages now; only the sampled pictures stay on the CPU.
    if (!keep_pages) {
        for (Page& page : layout.pages) {
            SDL_FreeSurface(page.pixels);
            page.pixels = nullptr;
        }
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity. For a cached layout the pages pointed into this buffer, so they are dropped
        // first.
        std::vector<std::byte>().swap(layout.storage);
    } else if (cached) {
        // Kept pages get pixels of their own: the payload they point into goes now.
        for (Page& page : layout.pages) {
            SDL_Surface* owned = SDL_DuplicateSurface(page.pixels);
            SDL_FreeSurface(page.pixels);
            page.pixels = owned;
        }
    }
    free_pages(pages_);
    pages_ = std::move(layout.pages);
    target_ = target;
    pixels_per_unit_ = pixels_per_unit;
    ++rasterise_count_;
    // The pictures' text is read again should the density change and the cache not hold it.
    for (Entry& entry : entries_)
        std::string().swap(entry.svg);
    return true;
}

// Covers what decides the pages: density, page limit, padding, and each picture's text, world size
// and detail, in entry order because places are stored by index. Pivots, borders and the sampled
// flag don't alter a pixel, so editing them keeps the entry valid.
std::uint64_t Sprite_atlas::layout_key(float pixels_per_unit, int max_page) const {
    Content_hash hash;
    hash.add("atlas pages").add_number(layout_version).add_number(pixels_per_unit);
    add_rasteriser_version(hash);
    hash.add_number(max_page).add_number(padding).add_number(entries_.size());
    for (const Entry& entry : entries_) {
        const Sprite& sprite = *entry.sprite;
        hash.add_number(entry.svg_hash).add_number(sprite.world_size.x);
        hash.add_number(sprite.world_size.y).add_number(sprite.detail);
    }
    return hash.value();
}

bool Sprite_atlas::make_layout(float pixels_per_unit, int max_page, Layout& layout,
                               std::string& error) {
    // The text of the pictures, read again where it was let go after an earlier rasterise.
    for (Entry& entry : entries_) {
        // A text is empty here only after it was let go: load() refuses a picture without an svg
        // element.
        if (!entry.svg.empty()) continue;
        if (!read_picture(entry.file, entry.svg)) {
            error = "cannot read " + entry.file + ": no such file";
            return false;
        }
        // The layout key was built from the old hash, so pages drawn from a changed file would be
        // cached under the wrong key. The text is dropped so that the next try reads the file
        // afresh.
        if (text_hash(entry.svg) != entry.svg_hash) {
            std::string().swap(entry.svg);
            error = entry.file + " changed since the sprite list was loaded";
            return false;
        }
    }

    // Rasterise every picture at this density; oversized ones are fitted to one page.
    std::vector<SDL_Surface*> pictures(entries_.size(), nullptr);
    std::vector<std::string> errors(entries_.size());
    auto free_pictures = [&pictures] {
        for (SDL_Surface* s : pictures)
            if (s) SDL_FreeSurface(s);
    };
    // The padding on both sides must fit into the page too: a page of 4096 leaves 4092 for the
    // picture.
    const float limit = static_cast<float>(max_page - 2 * padding);
    run_parallel(entries_.size(), [&](std::size_t i) {
        const Sprite& sprite = *entries_[i].sprite;
        float w = std::max(1.0f, sprite.world_size.x * pixels_per_unit * sprite.detail);
        float h = std::max(1.0f, sprite.world_size.y * pixels_per_unit * sprite.detail);
        // One factor for both sides keeps the aspect: 5000 x 1000 against a limit of 4092 gives
        // 0.8184 and so 4092 x 818. Below the limit the factor is 1, so nothing is enlarged.
        const float fit = std::min({1.0f, limit / w, limit / h});
        w *= fit;
        h *= fit;
        pictures[i] = rasterise_svg(entries_[i].svg, std::max(1, static_cast<int>(std::lround(w))),
                                    std::max(1, static_cast<int>(std::lround(h))));
        if (!pictures[i]) errors[i] = IMG_GetError();
    });
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!pictures[i]) {
            error = "cannot rasterise " + entries_[i].file + ": " + errors[i];
            free_pictures();
            return false;
        }
    }

    // Shelf packing, tallest first, into square pages no larger than needed.
    std::vector<std::size_t> order(entries_.size());
    // Indices are sorted, not pictures, since entries, pictures and places share one index. The
    // stable sort keeps pictures of equal height in list order, so the same input gives the same
    // layout.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return pictures[a]->h > pictures[b]->h; });
    long area = 0;
    for (SDL_Surface* s : pictures)
        area += static_cast<long>(s->w + 2 * padding) * (s->h + 2 * padding);
    // Doubles until the square holds the padded area plus a quarter for gaps: an area of 300000
    // asks for 375000, which 512 x 512 (262144) misses and 1024 x 1024 meets.
    int side = 256;
    while (side < max_page && static_cast<long>(side) * side < area + area / 4)
        side *= 2;
    side = std::min(side, max_page);

    std::vector<Place>& places = layout.places;
    places.assign(entries_.size(), Place{});
    std::vector<int> page_heights;
    // x and y are where the next picture goes on the current page, padding included; shelf is the
    // height of the tallest picture in the row so far.
    int page = 0, x = 0, y = 0, shelf = 0;
    page_heights.push_back(0);
    for (std::size_t i : order) {
        const int w = pictures[i]->w + 2 * padding;
        const int h = pictures[i]->h + 2 * padding;
        // With a side of 256, three 100 x 50 pictures take 104 x 54 each. Two fill the row to 208;
        // the third would reach 312, so it opens a shelf at y = 54.
        if (x + w > side) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (y + h > side) {
            ++page;
            page_heights.push_back(0);
            x = y = shelf = 0;
        }
        // Stored without the padding, so texture coordinates cover the picture alone. The three
        // pictures above lie at (2, 2), (106, 2) and (2, 56).
        places[i] = {page, x + padding, y + padding, pictures[i]->w, pictures[i]->h};
        x += w;
        shelf = std::max(shelf, h);
        // Pages are cut to the height in use, so a half-filled one takes no more memory than it
        // needs; the width stays side.
        page_heights.back() = std::max(page_heights.back(), y + h);
    }

    std::vector<Page>& pages = layout.pages;
    pages.resize(page_heights.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        pages[p].pixels =
            SDL_CreateRGBSurfaceWithFormat(0, side, page_heights[p], 32, SDL_PIXELFORMAT_RGBA32);
        if (!pages[p].pixels) {
            error = std::string("cannot make an atlas page: ") + SDL_GetError();
            free_pictures();
            free_pages(pages);
            return false;
        }
        SDL_FillRect(pages[p].pixels, nullptr, 0);
        pages[p].width = side;
        pages[p].height = page_heights[p];
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Copy the picture with its edge texels repeated into the padding, so filtering
        // at a sprite's edge never picks up a neighbour.
        const SDL_Surface* src = pictures[i];
        SDL_Surface* dst = pages[static_cast<std::size_t>(places[i].page)].pixels;
        for (int dy = -padding; dy < src->h + padding; ++dy) {
            // A picture 10 high runs dy from -2 to 11, and the clamp turns -2 and -1 into row 0
            // and 10 and 11 into row 9. Places start at least padding from the page's edge, so
            // negative steps stay on the page.
            const int sy = std::clamp(dy, 0, src->h - 1);
            // Pixels are copied as whole 32-bit values, so pitch, which is in bytes, is divided by
            // 4, and picture and page must share one pixel format.
            const auto* src_row = static_cast<const Uint32*>(src->pixels) + sy * (src->pitch / 4);
            auto* dst_row = static_cast<Uint32*>(dst->pixels) +
                            (places[i].y + dy) * (dst->pitch / 4) + places[i].x;
            for (int dx = -padding; dx < src->w + padding; ++dx)
                dst_row[dx] = src_row[std::clamp(dx, 0, src->w - 1)];
        }
    }
    free_pictures();
    return true;
}

// Reads what write_layout() wrote, in the same order, and checks the numbers as it goes. The pages
// point into layout.storage, so that buffer must stay untouched as long as their pixels are in
// use.
bool Sprite_atlas::read_layout(std::uint64_t key, int max_page, Layout& layout) {
    std::vector<std::byte>& payload = layout.storage;
    if (!cache.read(atlas_cache_kind, key, payload)) return false;
    Payload_reader in(payload);
    std::uint32_t page_count = 0;
    bool ok = in.get(page_count) && page_count >= 1 && page_count <= entries_.size();
    for (std::uint32_t p = 0; ok && p < page_count; ++p) {
        std::int32_t w = 0, h = 0;
        ok = in.get(w) && in.get(h) && w >= 1 && h >= 1 && w <= max_page && h <= max_page &&
             in.left() >= static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        if (!ok) break;
        // The page's pixels stay in the payload: no copy until the texture is made.
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
            payload.data() + (payload.size() - in.left()), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        if (!pixels) {
            ok = false;
            break;
        }
        layout.pages.push_back(Page{nullptr, pixels, w, h});
        in.skip(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    }
    layout.places.assign(entries_.size(), Place{});
    for (Place& place : layout.places) {
        if (!ok) break;
        ok = in.get(place.page) && in.get(place.x) && in.get(place.y) && in.get(place.width) &&
             in.get(place.height) && place.page >= 0 &&
             place.page < static_cast<std::int32_t>(layout.pages.size()) && place.width >= 1 &&
             place.height >= 1 && place.x >= 0 && place.y >= 0;
        if (!ok) break;
        const SDL_Surface* page = layout.pages[static_cast<std::size_t>(place.page)].pixels;
        // A place past its page's edge would make copy_region() read outside the page's pixels.
        ok = place.x + place.width <= page->w && place.y + place.height <= page->h;
    }
    if (ok && in.at_end()) return true;
    // The surfaces go before the payload they point into. What is left is an empty layout, as
    // make_layout() needs: it fills pages by index and would lose surfaces still there.
    free_pages(layout.pages);
    layout.places.clear();
    payload.clear();
    return false;
}

// An entry holds the page count, then each page's width, height and rows, then the places in entry
// order. A change to this format needs a new layout_version, which is part of the key, so older
// entries are no longer found.
void Sprite_atlas::write_layout(std::uint64_t key, const Layout& layout) const {
    if (!cache.enabled()) return;
    std::vector<std::byte> payload;
    std::size_t size = sizeof(std::uint32_t) + layout.places.size() * sizeof(Place);
    for (const Page& page : layout.pages)
        size += 8 + static_cast<std::size_t>(page.pixels->w) * page.pixels->h * 4;
    payload.reserve(size);
    Payload_writer out(payload);
    out.put(static_cast<std::uint32_t>(layout.pages.size()));
    for (const Page& page : layout.pages) {
        const SDL_Surface* pixels = page.pixels;
        out.put(static_cast<std::int32_t>(pixels->w));
        out.put(static_cast<std::int32_t>(pixels->h));
        // Rows are written without the pitch's padding, because read_layout() wraps the pixels
        // with a pitch of exactly w * 4.
        for (int row = 0; row < pixels->h; ++row)
            out.put_bytes(static_cast<const Uint8*>(pixels->pixels) + row * pixels->pitch,
                          static_cast<std::size_t>(pixels->w) * 4);
    }
    for (const Place& place : layout.places) {
        out.put(place.page);
        out.put(place.x);
        out.put(place.y);
        out.put(place.width);
        out.put(place.height);
    }
    cache.write(atlas_cache_kind, key, payload.data(), payload.size());
}

}  // namespace platform
