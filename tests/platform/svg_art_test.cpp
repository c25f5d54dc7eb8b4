// Every SVG picture in assets/ comes out of the game's rasteriser (SDL_image, the path every
// sprite takes) as a reference renderer (librsvg's rsvg-convert, from the librsvg2-bin
// package that test.sh installs) draws it, and uses no SVG feature the game's rasteriser
// skips or gets wrong.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "file_test_support.h"
#include "platform/svg_raster.h"

namespace {

namespace fs = std::filesystem;

// ---- Features the game's rasteriser cannot draw -----------------------------------------

/// An element's start tag: its name and attributes, as written.
struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;

    const std::string* find(const std::string& attribute) const {
        for (const auto& [key, value] : attributes)
            if (key == attribute) return &value;
        return nullptr;
    }
};

/// The start tags of an SVG text in order; comments, declarations and end tags are skipped.
std::vector<Tag> start_tags(const std::string& svg) {
    std::vector<Tag> tags;
    auto name_char = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '-' || c == '_';
    };
    std::size_t at = svg.find('<');
    while (at != std::string::npos) {
        if (svg.compare(at, 4, "<!--") == 0) {
            at = svg.find("-->", at);
            at = at == std::string::npos ? at : svg.find('<', at);
            continue;
        }
        if (at + 1 < svg.size() && !name_char(svg[at + 1])) {  // </..., <?..., <!...
            at = svg.find('<', at + 1);
            continue;
        }
        Tag tag;
        std::size_t i = at + 1;
        while (i < svg.size() && name_char(svg[i]))
            tag.name += svg[i++];
        while (i < svg.size() && svg[i] != '>') {
            if (!name_char(svg[i])) {
                ++i;
                continue;
            }
            std::string key;
            while (i < svg.size() && name_char(svg[i]))
                key += svg[i++];
            while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i])))
                ++i;
            std::string value;
            if (i < svg.size() && svg[i] == '=') {
                ++i;
                while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i])))
                    ++i;
                const char quote = i < svg.size() ? svg[i] : '"';
                const std::size_t end = svg.find(quote, i + 1);
                if (end == std::string::npos) break;
                value = svg.substr(i + 1, end - i - 1);
                i = end + 1;
            }
            tag.attributes.emplace_back(std::move(key), std::move(value));
        }
        tags.push_back(std::move(tag));
        at = svg.find('<', i);
    }
    return tags;
}

struct Unsupported {
    std::vector<std::string> elements;    // start tags that use the feature
    std::vector<std::string> attributes;  // attributes that do (also after a prefix, xlink:)
    const char* feature;
};

// SDL_image draws shapes, paths, groups with transforms, solid paint, fill and stroke
// opacities, strokes with caps, joins and dashes, and gradients that pad; it skips these or
// draws them otherwise than the SVG standard says.
const Unsupported unsupported[] = {
    {{"clipPath"}, {"clip-path"}, "clip paths"},
    {{"mask"}, {"mask"}, "masks"},
    {{"filter"}, {"filter"}, "filters"},
    {{"text", "tspan", "textPath"}, {}, "text"},
    {{"style"}, {"style", "class"}, "CSS"},
    {{"use", "image", "pattern", "marker", "symbol"},
     {"href"},
     "references (use, image, pattern, marker, symbol)"},
    // Applied to every fill and stroke on its own, not to the group or shape as a whole, so
    // where they overlap the picture comes out too opaque.
    {{}, {"opacity"}, "opacity (use fill-opacity and stroke-opacity)"},
    // A transform of a box-relative gradient is applied in user units.
    {{}, {"gradientTransform"}, "gradient transforms (give the gradient's end points)"},
};

const char* const reflecting_gradients = "gradients that reflect or repeat";
const char* const plain_gradient_numbers =
    "gradient units: box-relative coordinates as plain numbers (write them as percentages)";

/// The unsupported features the text uses, by name, each once, in the order of the table.
std::vector<std::string> unsupported_features(const std::string& svg) {
    std::vector<std::string> found;
    auto add = [&found](const std::string& feature) {
        if (std::find(found.begin(), found.end(), feature) == found.end()) found.push_back(feature);
    };
    const std::vector<Tag> tags = start_tags(svg);
    for (const Unsupported& u : unsupported)
        for (const Tag& tag : tags) {
            bool uses =
                std::find(u.elements.begin(), u.elements.end(), tag.name) != u.elements.end();
            for (const auto& [key, value] : tag.attributes) {
                const std::size_t colon = key.find(':');
                const std::string local = colon == std::string::npos ? key : key.substr(colon + 1);
                uses = uses || std::find(u.attributes.begin(), u.attributes.end(), local) !=
                                   u.attributes.end();
            }
            if (uses) add(u.feature);
        }
    for (const Tag& tag : tags) {
        if (tag.name != "linearGradient" && tag.name != "radialGradient") continue;
        // Reflect and repeat come out as pad.
        const std::string* spread = tag.find("spreadMethod");
        if (spread && (*spread == "reflect" || *spread == "repeat")) add(reflecting_gradients);
        // Relative to the shape's box (the default), SDL_image reads a plain number in user
        // units instead of as a fraction of the box: x2="1" ends a ramp after one unit, while
        // x2="100%" is read right. In user space plain numbers are right.
        const std::string* units = tag.find("gradientUnits");
        if (units && *units == "userSpaceOnUse") continue;
        for (const char* coordinate : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
            const std::string* value = tag.find(coordinate);
            if (value && (value->empty() || value->back() != '%')) add(plain_gradient_numbers);
        }
    }
    return found;
}

TEST(Svg_features, AreNamedWhenTheGamesRasteriserCannotDrawThem) {
    struct Case {
        const char* svg;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"<svg viewBox='0 0 8 8'><circle cx='4' cy='4' r='3' fill='#fff' stroke='#000' "
         "stroke-dasharray='1 1' transform='rotate(3)'/></svg>",
         {}},
        {"<svg viewBox='0 0 8 8'><clipPath id='c'><rect width='4' height='4'/></clipPath>"
         "<rect width='8' height='8' clip-path='url(#c)'/></svg>",
         {"clip paths"}},
        {"<svg viewBox='0 0 8 8'><rect width='8' height='8' mask='url(#m)'/></svg>", {"masks"}},
        {"<svg viewBox='0 0 8 8'><filter id='f'/><rect width='8' height='8'/></svg>", {"filters"}},
        {"<svg viewBox='0 0 8 8'><text x='0' y='8'>1</text></svg>", {"text"}},
        {"<svg viewBox='0 0 8 8'><rect width='8' height='8' style='fill:red'/></svg>", {"CSS"}},
        {"<svg viewBox='0 0 8 8'><style>rect{fill:red}</style><rect class='a'/></svg>", {"CSS"}},
        {"<svg viewBox='0 0 8 8'><use href='#a'/></svg>",
         {"references (use, image, pattern, marker, symbol)"}},
        {"<svg viewBox='0 0 8 8'><rect xlink:href='#a'/></svg>",
         {"references (use, image, pattern, marker, symbol)"}},
        {"<svg viewBox='0 0 8 8'><!-- not <text>, style='' or opacity='1' --><rect/></svg>", {}},
        {"<svg viewBox='0 0 8 8'><text class='a' clip-path='url(#c)'>1</text></svg>",
         {"clip paths", "text", "CSS"}},
        {"<svg viewBox='0 0 8 8'><g opacity='0.5'><rect width='8' height='8'/></g></svg>",
         {"opacity (use fill-opacity and stroke-opacity)"}},
        {"<svg viewBox='0 0 8 8'><rect width='8' height='8' fill-opacity='0.5' "
         "stroke-opacity='0.5'/></svg>",
         {}},
        {"<svg viewBox='0 0 8 8'><linearGradient id='g' x1='0%' y1='0%' x2='100%' y2='0%' "
         "spreadMethod='pad'/><radialGradient id='h' cx='50%' cy='50%' r='50%'/></svg>",
         {}},
        {"<svg viewBox='0 0 8 8'><linearGradient id='g' x2='50%' spreadMethod='reflect'/></svg>",
         {reflecting_gradients}},
        {"<svg viewBox='0 0 8 8'><linearGradient id='g' x2='100%' "
         "gradientTransform='rotate(45 0.5 0.5)'/></svg>",
         {"gradient transforms (give the gradient's end points)"}},
        {"<svg viewBox='0 0 8 8'><linearGradient id='g' x1='0' x2='1'/></svg>",
         {plain_gradient_numbers}},
        {"<svg viewBox='0 0 8 8'><radialGradient id='g' cx='50%' cy='50%' r='0.5'/></svg>",
         {plain_gradient_numbers}},
        {"<svg viewBox='0 0 8 8'><linearGradient id='g' gradientUnits='objectBoundingBox' "
         "x2='1'/></svg>",
         {plain_gradient_numbers}},
        {"<svg viewBox='0 0 8 8'><linearGradient id='g' gradientUnits='userSpaceOnUse' "
         "x1='0' x2='8'/></svg>",
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unsupported_features(c.svg), c.expected) << c.svg;
}

// ---- Comparing two drawings of a picture ------------------------------------------------

/// A drawing as premultiplied RGBA, so the colour of fully transparent pixels (which each
/// rasteriser fills as it likes) never counts.
struct Drawing {
    int width = 0, height = 0;
    std::vector<int> rgba;

    int at(int x, int y, int channel) const {
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + channel];
    }
};

/// The pixels of a surface of any format, premultiplied; frees the surface.
Drawing take(SDL_Surface* surface) {
    Drawing drawing;
    if (!surface) return drawing;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return drawing;
    drawing.width = rgba->w;
    drawing.height = rgba->h;
    drawing.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const int alpha = row[x * 4 + 3];
            int* out = &drawing.rgba[(static_cast<std::size_t>(y) * rgba->w + x) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = (row[x * 4 + c] * alpha + 127) / 255;
            out[3] = alpha;
        }
    }
    SDL_FreeSurface(rgba);
    return drawing;
}

/// How far a's pixel (x, y) lies outside the range of b's values in the 3 × 3 pixels around
/// (x, y), in its worst channel. Rasterisers place edges and weigh their coverage a little
/// differently; a pixel within that range differs by anti-aliasing only.
int outside_neighbourhood(const Drawing& a, const Drawing& b, int x, int y) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) {
        int low = 255, high = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // Around the picture is nothing: an edge on its border may fall either side.
                const int nx = x + dx, ny = y + dy;
                const bool inside = nx >= 0 && ny >= 0 && nx < b.width && ny < b.height;
                const int value = inside ? b.at(nx, ny, c) : 0;
                low = std::min(low, value);
                high = std::max(high, value);
            }
        const int value = a.at(x, y, c);
        worst = std::max({worst, low - value, value - high});
    }
    return worst;
}

/// Channel values from 0 to 255, compared pixel by pixel (a pixel's difference is that of
/// its worst channel).
struct Difference {
    double mean = 0.0;
    int worst = 0;
    /// What anti-aliasing does not explain: the share of pixels more than edge_slack outside
    /// what the other drawing has around them, and the mean distance outside.
    double share_beyond = 0.0;
    double mean_beyond = 0.0;
};

constexpr int edge_slack = 24;
/// Beyond these a picture is drawn wrong: a shape or gradient that is missing, moved or
/// misread covers more pixels, a wrong colour or opacity shifts the mean.
constexpr double most_share_beyond = 0.005;
constexpr double most_mean_beyond = 3.0;

Difference compare(const Drawing& a, const Drawing& b) {
    Difference d;
    long total = 0, beyond = 0, total_beyond = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            int pixel = 0;
            for (int c = 0; c < 4; ++c)
                pixel = std::max(pixel, std::abs(a.at(x, y, c) - b.at(x, y, c)));
            total += pixel;
            d.worst = std::max(d.worst, pixel);
            if (pixel == 0) continue;  // then nothing lies outside either neighbourhood
            const int outside =
                std::max(outside_neighbourhood(a, b, x, y), outside_neighbourhood(b, a, x, y));
            total_beyond += outside;
            if (outside > edge_slack) ++beyond;
        }
    const double count = static_cast<double>(a.width) * a.height;
    d.mean = static_cast<double>(total) / count;
    d.share_beyond = static_cast<double>(beyond) / count;
    d.mean_beyond = static_cast<double>(total_beyond) / count;
    return d;
}

// ---- Drawing pictures with both rasterisers ---------------------------------------------

/// Every picture is drawn into two boxes: about a sprite's size on a phone, and large enough
/// that a wrong shape or gradient cannot hide among the edges.
constexpr int boxes[] = {64, 256};

struct Job {
    std::string name;  // shown in messages
    std::string path;  // the SVG file
    int box = 0;
    Drawing game;  // SDL_image's drawing
    std::string reference_png;
};

/// Draws every job with SDL_image and with rsvg-convert, which fits the picture into the same
/// box (keeping its aspect, size rounded up) as SDL_image does. Several references are drawn
/// at a time. Returns what went wrong, or "".
std::string draw(std::vector<Job>& jobs, const test::Temp_folder& folder) {
    std::ofstream list(folder.at("jobs"));
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        Job& job = jobs[i];
        job.game = take(platform::rasterise_svg(test::read_file(job.path), job.box, job.box));
        if (job.game.width == 0) return job.name + ": SDL_image cannot draw it: " + IMG_GetError();
        job.reference_png = folder.at(std::to_string(i) + ".png");
        list << job.box << " '" << job.path << "' '" << job.reference_png << "'\n";
    }
    list.close();
    if (std::system("command -v rsvg-convert > /dev/null") != 0)
        return "rsvg-convert is missing: ./test.sh installs it (Debian package librsvg2-bin)";
    const std::string command =
        "xargs -P 8 -n 3 sh -c 'rsvg-convert -a -w \"$0\" -h \"$0\" \"$1\" -o \"$2\"' < '" +
        folder.at("jobs") + "'";
    if (std::system(command.c_str()) != 0) return "rsvg-convert failed on a picture";
    return "";
}

/// What differs beyond anti-aliasing between the two drawings of a job, or "". The drawings
/// of a picture that differs are kept in keep_dir for a look.
std::string judge(const Job& job, const std::string& keep_dir) {
    const Drawing reference = take(IMG_Load(job.reference_png.c_str()));
    const std::string where =
        job.name + " at " + std::to_string(job.game.width) + "x" + std::to_string(job.game.height);
    if (reference.width != job.game.width || reference.height != job.game.height)
        return where + ": the reference drawing is " + std::to_string(reference.width) + "x" +
               std::to_string(reference.height);
    const Difference d = compare(job.game, reference);
    if (d.share_beyond <= most_share_beyond && d.mean_beyond <= most_mean_beyond) return "";

    std::string kept;
    if (!keep_dir.empty()) {
        std::error_code code;
        fs::create_directories(keep_dir, code);
        std::string stem = (fs::path(job.name).parent_path() / fs::path(job.name).stem()).string();
        std::replace(stem.begin(), stem.end(), '/', '_');
        stem += "_" + std::to_string(job.box);
        const std::string game_png = keep_dir + "/" + stem + "_game.png";
        const std::string reference_png = keep_dir + "/" + stem + "_reference.png";
        SDL_Surface* game = platform::rasterise_svg(test::read_file(job.path), job.box, job.box);
        if (game && IMG_SavePNG(game, game_png.c_str()) == 0 &&
            fs::copy_file(job.reference_png, reference_png, fs::copy_options::overwrite_existing,
                          code))
            kept = "; drawings in " + game_png + " and " + reference_png;
        if (game) SDL_FreeSurface(game);
    }
    char text[200];
    std::snprintf(text, sizeof text,
                  ": mean difference %.1f, worst %d (of 255); %.1f %% of pixels differ beyond "
                  "anti-aliasing, by %.1f on average over the picture",
                  d.mean, d.worst, 100.0 * d.share_beyond, d.mean_beyond);
    return where + text + kept;
}

std::vector<std::string> svg_files(const std::string& assets) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(assets))
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            names.push_back(fs::relative(entry.path(), assets).string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Svg_art, UsesOnlyWhatTheGamesRasteriserDraws) {
    const std::string assets = SPOOKBALL_SOURCE_ASSETS;
    const std::vector<std::string> names = svg_files(assets);
    ASSERT_FALSE(names.empty()) << "no SVG pictures under " << assets;
    for (const std::string& name : names) {
        std::string list;
        for (const std::string& feature :
             unsupported_features(test::read_file(assets + "/" + name)))
            list += (list.empty() ? "" : ", ") + feature;
        EXPECT_EQ(list, "") << name << " uses what the game's rasteriser cannot draw";
    }
}

TEST(Svg_art, LooksAsTheReferenceRendererDrawsIt) {
    const std::string assets = SPOOKBALL_SOURCE_ASSETS;
    const std::string keep_dir = std::string(SPOOKBALL_TEST_HELPERS) + "/svg-art-differences";
    std::error_code code;
    fs::remove_all(keep_dir, code);
    std::vector<Job> jobs;
    for (const std::string& name : svg_files(assets))
        for (int box : boxes)
            jobs.push_back(Job{name, assets + "/" + name, box, {}, {}});
    ASSERT_FALSE(jobs.empty()) << "no SVG pictures under " << assets;
    test::Temp_folder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string problem = draw(jobs, folder);
    ASSERT_EQ(problem, "");
    for (const Job& job : jobs)
        EXPECT_EQ(judge(job, keep_dir), "");
}

/// SDL_image's drawing of a picture with every block it allocates filled with bytes from
/// fill (glibc's malloc perturbation), so a drawing that reads memory it never wrote shows it.
Drawing draw_in_memory_filled_from(const std::string& svg, int box, int fill) {
    mallopt(M_PERTURB, fill);
    Drawing drawing = take(platform::rasterise_svg(svg, box, box));
    mallopt(M_PERTURB, 0);
    return drawing;
}

TEST(Svg_art, DrawsTheSameWhateverTheRasterisersMemoryHeld) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer's allocator fills memory its own way and ignores M_PERTURB";
#endif
    const std::string assets = SPOOKBALL_SOURCE_ASSETS;
    for (const std::string& name : svg_files(assets)) {
        const std::string svg = test::read_file(assets + "/" + name);
        for (int box : boxes) {
            const Drawing a = draw_in_memory_filled_from(svg, box, 0xaa);
            const Drawing b = draw_in_memory_filled_from(svg, box, 0x01);
            ASSERT_GT(a.width, 0) << name;
            long differ = 0;
            for (std::size_t i = 0; i < a.rgba.size() && a.rgba.size() == b.rgba.size(); i += 4)
                if (!std::equal(&a.rgba[i], &a.rgba[i] + 4, &b.rgba[i])) ++differ;
            EXPECT_EQ(differ, 0) << name << " at " << a.width << "x" << a.height
                                 << ": SDL_image draws it from memory it never wrote (these "
                                    "pixels change with what that memory held)";
        }
    }
}

// The comparison itself: it must tell a misread picture from anti-aliasing.
TEST(Svg_art, ComparisonTellsAMisreadGradientFromAntiAliasing) {
    struct Case {
        const char* name;
        const char* svg;
        bool differs;
    };
    const Case cases[] = {
        {"ramp in plain numbers",
         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 16'><linearGradient id='g' "
         "x1='0' y1='0' x2='1' y2='0'><stop offset='0' stop-color='#fff' stop-opacity='0'/>"
         "<stop offset='1' stop-color='#fff'/></linearGradient>"
         "<rect width='64' height='16' fill='url(#g)'/></svg>",
         true},
        {"ramp in percentages",
         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 16'><linearGradient id='g' "
         "x1='0%' y1='0%' x2='100%' y2='0%'><stop offset='0' stop-color='#fff' "
         "stop-opacity='0'/><stop offset='1' stop-color='#fff'/></linearGradient>"
         "<rect width='64' height='16' fill='url(#g)'/></svg>",
         false},
        {"thin outlines and curves",
         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 256 256'><circle cx='128' "
         "cy='128' r='101' fill='#ffd166' stroke='#1d1b2e' stroke-width='7'/><path d='M 40 200 "
         "Q 128 20 216 200' fill='none' stroke='#ef476f' stroke-width='5' "
         "stroke-linecap='round'/></svg>",
         false},
    };
    test::Temp_folder folder;
    ASSERT_FALSE(folder.path().empty());
    std::vector<Job> jobs;
    for (const Case& c : cases) {
        const std::string path = folder.at(std::string(c.name) + ".svg");
        std::ofstream(path) << c.svg;
        for (int box : boxes)
            jobs.push_back(Job{c.name, path, box, {}, {}});
    }
    ASSERT_EQ(draw(jobs, folder), "");
    for (std::size_t i = 0; i < jobs.size(); ++i)
        EXPECT_EQ(judge(jobs[i], "") != "", cases[i / std::size(boxes)].differs)
            << jobs[i].name << " at " << jobs[i].box << ": " << judge(jobs[i], "");
}

}  // namespace
