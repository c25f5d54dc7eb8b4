/*
 * Turns sprite lists and SVG pictures into packed texture pages and checks the results at each
 * stage: list validation, rasterising, packing, the disk cache and the pixels drawn. Most tests
 * write pictures and a list into the fixture's folder, load the list and then draw, because
 * textures come into being at the first draw and not at loading. The density in texels per world
 * unit links the stages: the fixture's camera gives 20, so a one-unit sprite becomes 20 texels
 * wide. The cache tests rasterise directly instead and compare whole pages byte for byte with
 * pages made without a cache. The last test runs the game itself on a bad list.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/canvas.h"
#include "platform/sprite_renderer.h"
#include "platform/sprite_atlas.h"
#include "platform/file_test_support.h"
#include "render_fixture.h"
#include "support/game_run.h"

namespace render_test {
namespace {

class Render_atlas : public Render_fixture {};

TEST_F(Render_atlas, ShippedSpritesLoadAndRasterise) {
    std::string error;
    // A failed load leaves no sprites to find, so the test has to stop here: the lines below
    // dereference what find() returns.
    ASSERT_TRUE(atlas().load(std::string(SPOOKBALL_SOURCE_ASSETS) + "/sprites.toml", error))
        << error;
    for (const char* name :
         {"floor_tile", "wall_block", "ball", "ball_shadow", "ghost_front", "ring_particle", "star",
          "floor_hole", "ui_button", "ui_panel", "trail", "trail_fade"})
        EXPECT_NE(atlas().find(name), nullptr) << name;
    draw();
    ASSERT_EQ(atlas().rasterise_count(), 1);
    const platform::Sprite* ball = atlas().find("ball");
    EXPECT_NE(ball->texture, nullptr);
    EXPECT_EQ(ball->width, 10) << "0.5 units at 20 pixels per unit";
    const platform::Sprite* panel = atlas().find("ui_panel");
    // A border above zero shows that the optional border key of the shipped list reaches the
    // sprite.
    EXPECT_GT(panel->border_left, 0.0f);
}

TEST_F(Render_atlas, RasterisesAgainWhenTheDensityChanges) {
    write("sprites/white.svg", solid_svg("#ffffff"));
    load("[white]\nfile = 'white.svg'\nsize = [1, 1]\n");
    // This pointer is kept through every rasterising below: the atlas updates the sprite in place,
    // so components that hold it see the new texture and size without another lookup.
    const platform::Sprite* square = sprite("white");
    EXPECT_EQ(square->texture, nullptr) << "nothing is rasterised before the first draw";
    auto& r = harness->scene->create("square").add<platform::Sprite_renderer>();
    r.sprite = square;

    draw();
    EXPECT_EQ(atlas().rasterise_count(), 1);
    EXPECT_EQ(square->width, 20);
    draw();
    EXPECT_EQ(atlas().rasterise_count(), 1) << "same density, same textures";

    // 200 pixels over 2 * 5.02 units is 19.92 per unit, 0.4 % below 20. Such a small drift keeps
    // the old textures, so a slowly moving zoom does not rasterise at each draw.
    camera->orthographic_size = 5.02f;  // less than 1 % off
    draw();
    EXPECT_EQ(atlas().rasterise_count(), 1);

    // 400 / (2 * 5.02) is 39.84 per unit. The atlas takes that exact density, while the one-unit
    // sprite gets a whole number of texels, 40.
    open_target(400, 400);  // a window twice as large
    draw();
    EXPECT_EQ(atlas().rasterise_count(), 2);
    EXPECT_FLOAT_EQ(atlas().pixels_per_unit(), camera->pixels_per_unit());
    EXPECT_EQ(square->width, 40);
    EXPECT_EQ(square->height, 40);
    // The square reaches from -0.5 to 0.5, so 0.45 lies just inside its edge and 0.55 just
    // outside. The pair shows that more texels did not change the size on screen.
    EXPECT_TRUE(near_color(at({0.45f, 0.45f}), white));
    EXPECT_TRUE(near_color(at({0.55f, 0.0f}), black));

    // 400 / (2 * 2.5) gives 80 texels per unit.
    camera->orthographic_size = 2.5f;  // zoomed in
    draw();
    EXPECT_EQ(atlas().rasterise_count(), 3);
    EXPECT_EQ(square->width, 80);
}

TEST_F(Render_atlas, DetailRasterisesAPictureFinerAtTheSameSize) {
    write("sprites/white.svg", solid_svg("#ffffff"));
    // Both entries use one picture and one size, so detail is the sole cause of any difference: 1
    // unit * 20 per unit * 4 gives 80 texels against 20.
    load(
        "[plain]\nfile = 'white.svg'\nsize = [1, 1]\n"
        "[fine]\nfile = 'white.svg'\nsize = [1, 1]\ndetail = 4\n");
    auto& r = harness->scene->create("square").add<platform::Sprite_renderer>();
    r.sprite = sprite("fine");
    draw();
    EXPECT_EQ(sprite("plain")->width, 20);
    EXPECT_EQ(sprite("fine")->width, 80);
    EXPECT_EQ(sprite("fine")->world_size, sprite("plain")->world_size);
    // Drawn at its world size all the same.
    EXPECT_TRUE(near_color(at({0.45f, 0.45f}), white));
    // If the drawn size came from the texel count, the fine square would be 4 units across and
    // this point would be white.
    EXPECT_TRUE(near_color(at({0.55f, 0.0f}), black));
}

TEST_F(Render_atlas, ServesTheFinerOfCameraAndUiDensities) {
    write("sprites/white.svg", solid_svg("#ffffff"));
    load("[white]\nfile = 'white.svg'\nsize = [1, 1]\n");
    // No canvas exists yet, so the camera's density decides.
    draw();
    EXPECT_FLOAT_EQ(atlas().pixels_per_unit(), 20.0f) << "the camera alone";

    // A canvas at scale 1 draws a one-unit sprite 100 pixels across: the atlas follows it, so
    // an enlarged UI is not blurred, and the world draws the finer pictures scaled down.
    platform::Game_object& canvas = harness->scene->create("canvas");
    canvas.add<platform::Canvas>();
    draw();  // the canvas is laid out with the frame's pointer events, then drawn
    harness->frames(1);
    draw();
    EXPECT_FLOAT_EQ(atlas().pixels_per_unit(), 100.0f);
    EXPECT_EQ(sprite("white")->width, 100);

    // An inactive canvas no longer counts, and the density falls from 100 to 20 again: the atlas
    // follows the demand down as well as up.
    canvas.set_active(false);
    harness->frames(1);
    draw();
    EXPECT_FLOAT_EQ(atlas().pixels_per_unit(), 20.0f) << "back to the camera's density";
}

TEST_F(Render_atlas, PacksManySpritesWithoutOverlap) {
    // Twenty sprites of different sizes and colours; each must still show its own colour.
    std::string list;
    std::vector<glm::vec3> colors;
    for (int i = 0; i < 20; ++i) {
        char color[16];
        // The factors spread the colours so that a neighbour's texels would be noticed: i = 7
        // gives 259 % 256 = 3, 637 % 256 = 125 and 255 - 371 % 256 = 140, written as #037d8c.
        const int r = (i * 37) % 256, g = (i * 91) % 256, b = 255 - (i * 53) % 256;
        std::snprintf(color, sizeof color, "#%02x%02x%02x", r, g, b);
        colors.push_back(glm::vec3(r, g, b) / 255.0f);
        const std::string name = "s" + std::to_string(i);
        write("sprites/" + name + ".svg", solid_svg(color));
        // Seven sizes from 0.3 to 1.32 units, about 6 to 26 texels at 20 per unit, so that the
        // packer has to place uneven squares side by side.
        const float size = 0.3f + 0.17f * static_cast<float>(i % 7);
        // The sampled key keeps each picture's pixels in memory, which sample() below reads.
        list += "[" + name + "]\nfile = '" + name + ".svg'\nsize = [" + std::to_string(size) +
                ", " + std::to_string(size) + "]\nsampled = true\n";
    }
    load(list);
    draw();
    std::set<std::tuple<SDL_Texture*, int, int>> corners;
    for (int i = 0; i < 20; ++i) {
        const platform::Sprite* s = sprite(("s" + std::to_string(i)).c_str());
        // Texture and corner together identify a place. Two sprites put at the same spot would
        // collapse into one set entry and leave fewer than 20.
        corners.insert({s->texture, s->x, s->y});
        // The centre alone would miss an overlap of a few texels, so points 2 % in from two
        // opposite corners are sampled too.
        for (glm::vec2 uv :
             {glm::vec2(0.5f, 0.5f), glm::vec2(0.02f, 0.02f), glm::vec2(0.98f, 0.98f)}) {
            const glm::vec4 c = s->sample(uv);
            EXPECT_NEAR(c.x, colors[static_cast<std::size_t>(i)].x, 0.02f) << s->name;
            EXPECT_NEAR(c.y, colors[static_cast<std::size_t>(i)].y, 0.02f) << s->name;
            EXPECT_NEAR(c.z, colors[static_cast<std::size_t>(i)].z, 0.02f) << s->name;
            EXPECT_NEAR(c.w, 1.0f, 0.02f) << s->name;
        }
    }
    EXPECT_EQ(corners.size(), 20u);
}

TEST_F(Render_atlas, OverflowGoesToMorePages) {
    write("sprites/red.svg", solid_svg("#ff0000"));
    write("sprites/blue.svg", solid_svg("#0000ff"));
    write("sprites/green.svg", solid_svg("#00ff00"));
    load(
        "[red]\nfile = 'red.svg'\nsize = [5, 5]\nsampled = true\n"
        "[blue]\nfile = 'blue.svg'\nsize = [5, 5]\nsampled = true\n"
        "[green]\nfile = 'green.svg'\nsize = [20, 20]\nsampled = true\n");
    // The limit has to be set before the first draw, since that is when the pages are packed.
    atlas().max_page_size = 256;
    draw();  // 100 texels square at 20 per unit: four fit on a page of 256
    // Green asks for 20 * 20 = 400 texels and is shrunk to 252, four less than the page side. It
    // fills a page by itself while red and blue share the other, which makes two.
    EXPECT_EQ(sprite("green")->width, 252) << "too large for a page: fitted into one";
    EXPECT_EQ(atlas().page_count(), 2);
    EXPECT_NE(sprite("green")->texture, sprite("red")->texture);
    EXPECT_NEAR(sprite("red")->sample({0.5f, 0.5f}).x, 1.0f, 0.01f);
    EXPECT_NEAR(sprite("blue")->sample({0.5f, 0.5f}).z, 1.0f, 0.01f);
    EXPECT_NEAR(sprite("green")->sample({0.5f, 0.5f}).y, 1.0f, 0.01f);
}

TEST_F(Render_atlas, OnlySampledPicturesStayOnTheCpuOnceUploaded) {
    write("sprites/red.svg", solid_svg("#ff0000"));
    write("sprites/quarters.svg", quarters_svg());
    load(
        "[red]\nfile = 'red.svg'\nsize = [1, 1]\n"
        "[quarters]\nfile = 'quarters.svg'\nsize = [1, 1]\nsampled = true\n");
    // Just the unsampled sprite is put in the scene, so the red pixel checked below can come from
    // nowhere but the uploaded texture.
    auto& r = harness->scene->create("red").add<platform::Sprite_renderer>();
    r.sprite = sprite("red");
    draw();
    ASSERT_EQ(atlas().rasterise_count(), 1);
    // With keep_pages left unset, the page's surface is gone after the upload, but its size can
    // still be asked for.
    EXPECT_EQ(atlas().page_pixels(0), nullptr) << "the page lives in its texture only";
    EXPECT_GT(atlas().page_width(0), 0);
    EXPECT_EQ(sprite("red")->pixels, nullptr);
    EXPECT_TRUE(near_color(at({0.0f, 0.0f}), red)) << "drawn from the texture";
    const platform::Sprite* quarters = sprite("quarters");
    // A sampled sprite keeps a surface of its own, as wide as the sprite and not as the page.
    ASSERT_NE(quarters->pixels, nullptr);
    EXPECT_EQ(quarters->pixels->w, quarters->width);
    // The v coordinate counts upwards, so 0.75 is the upper half of the picture.
    EXPECT_NEAR(quarters->sample({0.25f, 0.75f}).x, 1.0f, 0.01f) << "top-left red";
    EXPECT_NEAR(quarters->sample({0.75f, 0.75f}).y, 1.0f, 0.01f) << "top-right green";
    EXPECT_NEAR(quarters->sample({0.25f, 0.25f}).z, 1.0f, 0.01f) << "bottom-left blue";
}

TEST_F(Render_atlas, BadEntriesStopLoadingWithAClearMessage) {
    struct Case {
        const char* what;
        const char* list;
        std::vector<std::string> expected;  // parts the message must hold
    };
    const std::string list = list_path();
    const Case cases[] = {
        {"no file key", "[ball]\nsize = [1, 1]\n", {"sprite 'ball'", "key 'file'", "missing"}},
        {"file is not a string",
         "[ball]\nfile = 3\nsize = [1, 1]\n",
         {"sprite 'ball'", "key 'file'", "expected a string"}},
        {"picture missing",
         "[ball]\nfile = 'nope.svg'\nsize = [1, 1]\n",
         {"sprite 'ball'", "key 'file'", "nope.svg", "no such file"}},
        {"not an SVG",
         "[ball]\nfile = 'garbage.svg'\nsize = [1, 1]\n",
         {"sprite 'ball'", "key 'file'", "garbage.svg", "not a readable SVG"}},
        {"an SVG without a size",
         "[ball]\nfile = 'sizeless.svg'\nsize = [1, 1]\n",
         {"sprite 'ball'", "key 'file'", "sizeless.svg", "not a readable SVG", "viewBox"}},
        {"an SVG with nothing in it",
         "[ball]\nfile = 'empty.svg'\nsize = [1, 1]\n",
         {"sprite 'ball'", "key 'file'", "empty.svg", "draws nothing"}},
        {"no size", "[ball]\nfile = 'good.svg'\n", {"sprite 'ball'", "key 'size'", "missing"}},
        {"size of the wrong type",
         "[ball]\nfile = 'good.svg'\nsize = 'big'\n",
         {"sprite 'ball'", "key 'size'", "two positive numbers"}},
        {"negative size",
         "[ball]\nfile = 'good.svg'\nsize = [1, -1]\n",
         {"key 'size'", "two positive numbers"}},
        {"size with the wrong aspect",
         "[ball]\nfile = 'good.svg'\nsize = [2, 1]\n",
         {"sprite 'ball'", "key 'size'", "width / height 2", "good.svg has 1"}},
        {"pivot with one number",
         "[ball]\nfile = 'good.svg'\nsize = [1, 1]\npivot = [0.5]\n",
         {"sprite 'ball'", "key 'pivot'", "two numbers"}},
        {"borders wider than the sprite",
         "[ball]\nfile = 'good.svg'\nsize = [1, 1]\nborder = [0.6, 0, 0.6, 0]\n",
         {"sprite 'ball'", "key 'border'", "larger than the sprite"}},
        {"detail out of range",
         "[ball]\nfile = 'good.svg'\nsize = [1, 1]\ndetail = 20\n",
         {"sprite 'ball'", "key 'detail'", "from 1 to 8"}},
        {"sampled not a flag",
         "[ball]\nfile = 'good.svg'\nsize = [1, 1]\nsampled = 1\n",
         {"sprite 'ball'", "key 'sampled'", "true or false"}},
        {"a misspelt key",
         "[ball]\nfile = 'good.svg'\nsize = [1, 1]\npviot = [0, 0]\n",
         {"sprite 'ball'", "key 'pviot'", "unknown key"}},
        {"not a table", "ball = 'good.svg'\n", {"sprite 'ball'", "expected a table"}},
        {"a syntax error", "[ball]\nfile = 'good.svg\nsize = [1, 1]\n", {list + ":2:"}},
        {"an empty list", "# nothing yet\n", {"lists no sprites"}},
        {"the second entry is checked too",
         "[a]\nfile = 'good.svg'\nsize = [1, 1]\n[b]\nfile = 'good.svg'\n",
         {"sprite 'b'", "key 'size'"}},
    };
    // These pictures are shared by all cases. The good one is square, so that lists using it fail
    // for the mistake under test and not for their aspect.
    write("sprites/good.svg", solid_svg("#ffffff"));
    write("sprites/garbage.svg", "this is not a picture");
    write("sprites/sizeless.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' width='8'><rect width='8' height='8'/></svg>");
    write("sprites/empty.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'></svg>");
    // Without a cache, then twice with one: checks kept there never let a bad entry by.
    for (const char* pass : {"no cache", "cache", "cache again"}) {
        // A default-constructed cache stands for no caching at all. The two later passes share one
        // folder, so the last one meets whatever the pass before it stored.
        atlas().cache = std::string(pass) == "no cache"
                            ? platform::Asset_cache()
                            : platform::Asset_cache((dir / "cache").string());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + pass);
            // Each case overwrites the same list file, so a result remembered by path alone would
            // show up as a wrong message.
            write("sprites.toml", c.list);
            std::string error;
            EXPECT_FALSE(atlas().load(list, error));
            // The message has to stay on one line and name the list file, whatever the mistake is.
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
            EXPECT_NE(error.find(list), std::string::npos) << error;
            for (const std::string& part : c.expected)
                EXPECT_NE(error.find(part), std::string::npos) << "'" << part << "' in: " << error;
            // A failed load leaves the atlas empty: not even entries that were valid can be found.
            EXPECT_FALSE(atlas().loaded());
            EXPECT_EQ(atlas().find("ball"), nullptr);
        }
    }

    std::string error;
    // A list that is absent altogether fails with a message of its own, before any entry is looked
    // at.
    EXPECT_FALSE(atlas().load((dir / "missing.toml").string(), error));
    EXPECT_NE(error.find("cannot read sprite list"), std::string::npos) << error;
}

/// Every page's pixels and every sprite's place, as the atlas holds them now.
struct Atlas_contents {
    // Whole rows including the pitch padding, so equality is stricter than equal visible texels.
    std::vector<std::vector<Uint8>> pages;
    // x, y, width and height of each sprite, in the order in which rasterise() asks for them.
    std::vector<std::array<int, 4>> places;
    bool operator==(const Atlas_contents&) const = default;
};

// Set-up for the cache tests: three pictures that differ in shape, size and detail, a cache inside
// the fixture's folder, and helpers to rasterise the list and find the stored entry. Tests that
// need a reference result replace the cache with an empty one first and set it back afterwards.
class Render_atlas_cache : public Render_fixture {
protected:
    void SetUp() override {
        Render_fixture::SetUp();
        write("sprites/quarters.svg", quarters_svg());
        write("sprites/red.svg", solid_svg("#ff0000"));
        write("sprites/wide.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 128 32'>"
              "<ellipse cx='64' cy='16' rx='60' ry='14' fill='#3080ff'/></svg>");
        list =
            "[quarters]\nfile = 'quarters.svg'\nsize = [1, 1]\n"
            "[red]\nfile = 'red.svg'\nsize = [0.5, 0.5]\ndetail = 3\n"
            "[wide]\nfile = 'wide.svg'\nsize = [4, 1]\n";
        atlas().cache = platform::Asset_cache(cache_dir());
        // Without this the pages would be dropped after the upload, page_pixels() would give null
        // and rasterise() would have nothing to compare.
        atlas().keep_pages = true;
    }
    std::string cache_dir() const { return (dir / "cache").string(); }

    /// Loads the list afresh and rasterises it at the fixture's density.
    Atlas_contents rasterise() {
        // Loading again makes the atlas start over. Otherwise the textures of an earlier call at
        // the same density could be kept, and neither the cache nor the pictures would be read.
        load(list);
        std::string error;
        EXPECT_TRUE(atlas().rasterise(backend->renderer(), 20.0f, error)) << error;
        Atlas_contents contents;
        for (const char* name : {"quarters", "red", "wide"}) {
            const platform::Sprite* s = sprite(name);
            // A missing sprite is left out instead of crashing the helper; callers notice it by
            // the number of places.
            if (s) contents.places.push_back({s->x, s->y, s->width, s->height});
        }
        for (int page = 0; page < atlas().page_count(); ++page) {
            const SDL_Surface* pixels = atlas().page_pixels(page);
            if (!pixels) continue;
            const auto* bytes = static_cast<const Uint8*>(pixels->pixels);
            // Copied out, because the next call replaces the surfaces while the test still
            // compares with these bytes.
            contents.pages.emplace_back(bytes, bytes + pixels->pitch * pixels->h);
        }
        // Pages without pixels were skipped above, so this keeps two incomplete results from
        // passing as equal.
        EXPECT_EQ(static_cast<int>(contents.pages.size()), atlas().page_count());
        return contents;
    }

    // Path of the first cache entry whose name starts with "atlas-", or an empty string if there
    // is none. Directory order is unspecified, so call it while there is a single such entry,
    // before a changed picture adds another.
    std::string atlas_file() const {
        for (const auto& entry : fs::directory_iterator(cache_dir()))
            if (entry.path().filename().string().rfind("atlas-", 0) == 0)
                return entry.path().string();
        return {};
    }

    std::string list;
};

TEST_F(Render_atlas_cache, PagesFromTheCacheAreThePagesRasterised) {
    // The reference has to be made without a cache; otherwise a wrong page stored once would be
    // compared with itself.
    atlas().cache = platform::Asset_cache();
    const Atlas_contents fresh = rasterise();
    ASSERT_EQ(fresh.places.size(), 3u);
    atlas().cache = platform::Asset_cache(cache_dir());
    // The same call twice: the first finds the cache folder without an entry and fills it, the
    // second can use what was stored. The check between them proves that an entry was written.
    EXPECT_EQ(rasterise(), fresh) << "rasterised, and stored";
    ASSERT_FALSE(atlas_file().empty());
    EXPECT_EQ(rasterise(), fresh) << "read from the cache";
    // What reaches the screen is the same too.
    auto& r = harness->scene->create("quarters").add<platform::Sprite_renderer>();
    r.sprite = sprite("quarters");
    // rasterise() used 20 per unit, which is also the camera's density, so this draw uses the
    // textures made from the cached pages.
    draw();
    EXPECT_TRUE(near_color(at({-0.25f, 0.25f}), red));
    EXPECT_TRUE(near_color(at({0.25f, -0.25f}), white));
}

TEST_F(Render_atlas_cache, ADamagedOrStaleEntryIsRasterisedAgain) {
    atlas().cache = platform::Asset_cache();
    const Atlas_contents fresh = rasterise();
    atlas().cache = platform::Asset_cache(cache_dir());
    // This call is made for its side effect: it stores the entry that is damaged below.
    rasterise();
    const std::string file = atlas_file();
    ASSERT_FALSE(file.empty());
    const std::string good = test::read_file(file);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // The kinds of damage cover a wrong length, a flipped byte in the middle, a flipped bit within
    // the last sprite's place, and an empty file.
    const Case cases[] = {
        {"cut short", [](std::string& f) { f.resize(f.size() - 7); }},
        {"a texel changed", [](std::string& f) { f[f.size() / 2] ^= 0x7f; }},
        {"a place changed", [](std::string& f) { f[f.size() - 3] ^= 0x01; }},
        {"emptied", [](std::string& f) { f.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the intact bytes, so damage does not add up.
        std::string bytes = good;
        c.damage(bytes);
        test::write_file(file, bytes);
        EXPECT_EQ(rasterise(), fresh);
        // The bad entry is replaced and not just skipped. Comparing with the first bytes also
        // requires that storing the same pages gives the same file.
        EXPECT_EQ(test::read_file(file), good) << "stored whole again";
    }
    // A whole entry of the right key (checksum and all) whose places lie off the pages, as
    // a bug or a hand could write one, is not used either.
    const std::string name = fs::path(file).filename().string();
    // The name is "atlas-", six characters, followed by 16 hexadecimal digits that hold the key.
    const std::uint64_t key = std::stoull(name.substr(6, 16), nullptr, 16);
    // The payload starts after a 40-byte header. The header is left out here because write() below
    // makes a new one that matches the altered payload.
    std::string payload = good.substr(40);
    const std::int32_t far = 1 << 20;
    // A place takes four 32-bit numbers, 16 bytes, and the last place ends the payload, so its x
    // lies 16 bytes before the end. The value 1 << 20 is 1048576, far beyond any page here.
    std::memcpy(payload.data() + payload.size() - 16, &far, sizeof far);  // the last x
    ASSERT_TRUE(atlas().cache.write(platform::Sprite_atlas::atlas_cache_kind, key, payload.data(),
                                    payload.size()));
    EXPECT_EQ(rasterise(), fresh);
    EXPECT_EQ(test::read_file(file), good);

    // A picture changed on disk is another key: the new picture shows, not the kept one.
    write("sprites/quarters.svg", solid_svg("#00ff00"));
    const Atlas_contents changed = rasterise();
    EXPECT_NE(changed, fresh);
    auto& r = harness->scene->create("quarters").add<platform::Sprite_renderer>();
    // The list was loaded again by rasterise(), so the sprite is looked up afresh.
    r.sprite = sprite("quarters");
    draw();
    // This quarter of the picture was red before the change.
    EXPECT_TRUE(near_color(at({-0.25f, 0.25f}), green));
}

TEST_F(Render_atlas_cache, APictureChangedAfterLoadingIsNotRasterisedUnchecked) {
    // Without a cache the next rasterising has to go back to the picture files.
    atlas().cache = platform::Asset_cache();
    rasterise();
    // The new picture has a 2:1 shape and draws nothing, two things that loading would refuse for
    // this entry.
    write("sprites/red.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 32'/>");
    std::string error;
    // A density of 40 forces new textures. The call fails as a whole and leaves the old density
    // and textures in place, so the caller can go on drawing with them.
    EXPECT_FALSE(atlas().rasterise(backend->renderer(), 40.0f, error));
    EXPECT_NE(error.find("red.svg changed since the sprite list was loaded"), std::string::npos)
        << error;
    EXPECT_FLOAT_EQ(atlas().pixels_per_unit(), 20.0f) << "the textures in use are kept";
    EXPECT_NE(sprite("red")->texture, nullptr);
}

TEST_F(Render_atlas, TheGameStopsWithExitCodeTwoOnABadList) {
    // The list itself is well formed, but ball.svg is never written, so the game fails on the
    // picture even in a headless run of one frame.
    write("sprites.toml", "[ball]\nfile = 'ball.svg'\nsize = [1, 1]\n");
    const test::Game_run run =
        test::run_game("--headless --frames 1 --data-dir " + (dir / "data").string(),
                       "SPOOKBALL_ASSETS=" + dir.string());
    const std::string& output = run.output;
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(output.find("spookball: "), std::string::npos) << output;
    EXPECT_NE(output.find("sprite 'ball': key 'file'"), std::string::npos) << output;
}

}  // namespace
}  // namespace render_test
