/*
 * Turns the tuning file into a checked Tuning and a list of racket items whose sprite and sound
 * names are resolved. A Reader walks the parsed tables and keeps the first problem, then
 * make_rackets looks the names up in the atlas and the clip library. Both steps fill local
 * objects, and load_game_tuning moves these into the process-wide state only when both succeeded,
 * so a failed load leaves the earlier values standing. The clips have to be in the audio library
 * before the load, since a name that finds nothing fails it.
 */
#include "content/tuning.h"

#include <toml++/toml.h>

#include <cstdint>
#include <limits>
#include <set>

#include "platform/assets.h"
#include "platform/audio_system.h"
#include "platform/sprite_atlas.h"

namespace {

// Used both for a missing key and for a malformed value, so the two messages name the same
// expectation.
constexpr const char* colour_type = "a colour string \"#rrggbb\" or \"#rrggbbaa\"";

/// Typed access to the tuning file that remembers the first problem as one line:
/// "<file>: key '<path>': expected <type>". Every getter returns false once a problem is
/// known, so a reader can run on and check ok() at the end.
class Reader final {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // The message doubles as the flag: fail builds a text that is never empty, so an empty one
    // means no problem so far.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    /// Records a problem with the value at key (the first one wins).
    bool fail(const std::string& key, const std::string& what) {
        // The constant false lets a getter report and leave in one statement; table and
        // array_of_tables use a comma expression to do the same with a null pointer.
        if (ok()) error_ = file_ + ": key '" + key + "': " + what;
        return false;
    }

    // First step of the typed getters: finds the key or reports it as missing, with type as the
    // wording of what was expected.
    const toml::node* node(const toml::table& table, const std::string& prefix,
                           std::string_view key, const char* type) {
        const toml::node* found = table.get(key);
        if (!found) fail(join(prefix, key), std::string("is missing; expected ") + type);
        // After an earlier problem even a key that exists is withheld. This is what turns the
        // remaining getters into no-ops, so their outputs keep the values they had.
        return ok() ? found : nullptr;
    }

    // The returned pointer refers into the parsed tree, so it lasts only as long as the root table
    // held by read_tuning.
    const toml::table* table(const toml::table& parent, const std::string& prefix,
                             std::string_view key) {
        const toml::node* n = node(parent, prefix, key, "a table");
        if (!n) return nullptr;
        if (!n->is_table()) return fail(join(prefix, key), "expected a table"), nullptr;
        return n->as_table();
    }

    const toml::array* array_of_tables(const toml::table& parent, const std::string& prefix,
                                       std::string_view key) {
        const toml::node* n = node(parent, prefix, key, "an array of tables");
        if (!n) return nullptr;
        const toml::array* array = n->as_array();
        // An empty array has no element type, so is_array_of_tables is false for it and it has to
        // be let through separately. The callers judge the count: read_rackets wants at least one
        // entry, read_match an exact number.
        if (!array || (!array->empty() && !array->is_array_of_tables()))
            return fail(join(prefix, key), "expected an array of tables"), nullptr;
        return array;
    }

    bool get(const toml::table& t, const std::string& prefix, std::string_view key, int& out) {
        const toml::node* n = node(t, prefix, key, "an integer");
        if (!n) return false;
        // value_exact does not convert, so 3.0 or "3" is refused where an integer is expected.
        const auto value = n->value_exact<std::int64_t>();
        if (!value) return fail(join(prefix, key), "expected an integer");
        // TOML integers have 64 bits, so the range is tested before the narrowing cast: 2147483648
        // is reported instead of turning into another number.
        if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
            return fail(join(prefix, key), "expected a 32-bit integer");
        out = static_cast<int>(*value);
        return true;
    }

    bool get(const toml::table& t, const std::string& prefix, std::string_view key, float& out) {
        const toml::node* n = node(t, prefix, key, "a number");
        if (!n) return false;
        // Unlike the integer getter this one takes both kinds of number, so a whole value may be
        // written as 3 or 3.0.
        if (!n->is_number()) return fail(join(prefix, key), "expected a number");
        out = static_cast<float>(n->value<double>().value_or(0.0));
        return true;
    }

    bool get(const toml::table& t, const std::string& prefix, std::string_view key,
             std::string& out) {
        const toml::node* n = node(t, prefix, key, "a string");
        if (!n) return false;
        const auto value = n->value_exact<std::string>();
        // An empty string counts as a problem just like a wrong type, so the names that reach
        // make_rackets have at least one character.
        if (!value || value->empty()) return fail(join(prefix, key), "expected a non-empty string");
        out = *value;
        return true;
    }

    bool get_colour(const toml::table& t, const std::string& prefix, std::string_view key,
                    glm::vec4& out) {
        const toml::node* n = node(t, prefix, key, colour_type);
        if (!n) return false;
        const auto value = n->value_exact<std::string>();
        if (!value || !parse_colour(*value, out))
            return fail(join(prefix, key), std::string("expected ") + colour_type);
        return true;
    }

    /// An array of integers, of at least min_count entries (each 1 or more when positive).
    bool get_ints(const toml::table& t, const std::string& prefix, std::string_view key,
                  std::vector<int>& out, std::size_t min_count, bool positive) {
        // Built before the lookup so that a missing key, a short array and a bad element share one
        // wording. With min_count 4 and positive set it reads "an array of at least 4 positive
        // integers".
        const std::string type = min_count > 0
                                     ? "an array of at least " + std::to_string(min_count) +
                                           (positive ? " positive" : "") + " integers"
                                     : std::string("an array of integers");
        const toml::node* n = node(t, prefix, key, type.c_str());
        if (!n) return false;
        const toml::array* array = n->as_array();
        if (!array || array->size() < min_count) return fail(join(prefix, key), "expected " + type);
        // Collected aside and moved to out after the last element passed, so a bad third entry
        // does not leave the first two behind in out.
        std::vector<int> values;
        for (const toml::node& element : *array) {
            const auto value = element.value_exact<std::int64_t>();
            if (!value || *value < std::numeric_limits<int>::min() ||
                *value > std::numeric_limits<int>::max() || (positive && *value < 1))
                return fail(join(prefix, key), "expected " + type);
            values.push_back(static_cast<int>(*value));
        }
        out = std::move(values);
        return true;
    }

    /// An array of exactly count colour strings.
    bool get_colours(const toml::table& t, const std::string& prefix, std::string_view key,
                     std::vector<glm::vec4>& out, std::size_t count) {
        const std::string type =
            "an array of " + std::to_string(count) + " colour strings \"#rrggbb\" or \"#rrggbbaa\"";
        const toml::node* n = node(t, prefix, key, type.c_str());
        if (!n) return false;
        const toml::array* array = n->as_array();
        // The count must match exactly, so a surplus colour is refused as well as a missing one.
        if (!array || array->size() != count) return fail(join(prefix, key), "expected " + type);
        std::vector<glm::vec4> values;
        for (const toml::node& element : *array) {
            const auto value = element.value_exact<std::string>();
            glm::vec4 colour{1.0f};
            if (!value || !parse_colour(*value, colour))
                return fail(join(prefix, key), "expected " + type);
            values.push_back(colour);
        }
        out = std::move(values);
        return true;
    }

    // Builds the dotted path shown in messages: "match" and "keyframes" give "match.keyframes",
    // while an empty prefix, used for the root table, gives the bare key.
    static std::string join(const std::string& prefix, std::string_view key) {
        return prefix.empty() ? std::string(key) : prefix + "." + std::string(key);
    }

private:
    // Reads two hex digits per channel. For "#ff8000" the pairs give 15*16+15 = 255, 8*16+0 = 128
    // and 0, so red is 1.0, green about 0.502 and blue 0.0; alpha keeps its initial 1.0 because
    // there is no fourth pair. Out is written only once the whole text has been accepted.
    static bool parse_colour(const std::string& text, glm::vec4& out) {
        // The two lengths guarantee complete pairs and three or four channels, which keeps text[j]
        // and channels[c] within bounds in the loop below.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
            int byte = 0;
            for (std::size_t j = i; j < i + 2; ++j) {
                const char h = text[j];
                // Stays -1 for a character that is no hex digit, which rejects the whole string.
                int digit = -1;
                if (h >= '0' && h <= '9') digit = h - '0';
                if (h >= 'a' && h <= 'f') digit = h - 'a' + 10;
                if (h >= 'A' && h <= 'F') digit = h - 'A' + 10;
                if (digit < 0) return false;
                byte = byte * 16 + digit;
            }
            channels[c] = static_cast<float>(byte) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }

    std::string file_;
    std::string error_;
};

// Reads the rackets in file order and stops at the first one with a problem; a racket is added
// only after its five fields and its id have passed.
void read_rackets(Reader& reader, const toml::table& root, Tuning& tuning) {
    const toml::array* list = reader.array_of_tables(root, "", "rackets");
    if (!list) return;
    if (list->empty()) {
        reader.fail("rackets", "expected at least one racket");
        return;
    }
    std::set<int> ids;
    // Leaves only the file's rackets in the list, whatever the Tuning started with.
    tuning.rackets.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
        // array_of_tables has already established that the elements are tables, so as_table does
        // not return null here.
        const toml::table& t = *list->get(i)->as_table();
        const std::string prefix = "rackets[" + std::to_string(i) + "]";
        Tuning::Racket racket;
        reader.get(t, prefix, "id", racket.id);
        reader.get(t, prefix, "sprite", racket.sprite);
        reader.get(t, prefix, "golden", racket.golden);
        reader.get(t, prefix, "hands_width", racket.hands_width);
        reader.get(t, prefix, "sound", racket.sound);
        // A failed getter leaves its field untouched, so the id rules below run only on an id that
        // really came from the file.
        if (!reader.ok()) return;
        // The id names the racket's records: a negative or repeated one would make two
        // rackets share (or mangle) their saved progress.
        if (racket.id < 0) {
            reader.fail(prefix + ".id", "expected an integer of 0 or more");
            return;
        }
        // insert reports whether the id was new. With ids 0, 1, 1 the third call returns false and
        // the message points at rackets[2].id.
        if (!ids.insert(racket.id).second) {
            reader.fail(prefix + ".id", "expected an id no other racket has (" +
                                            std::to_string(racket.id) + " is used twice)");
            return;
        }
        tuning.rackets.push_back(std::move(racket));
    }
}

// No check is needed between the getters: once one fails, the others return without writing.
void read_colors(Reader& reader, const toml::table& root, Tuning& tuning) {
    const toml::table* colors = reader.table(root, "", "colors");
    if (!colors) return;
    reader.get_colour(*colors, "colors", "gold_dot", tuning.gold_dot);
    reader.get_colour(*colors, "colors", "empty_dot", tuning.empty_dot);
    reader.get_colour(*colors, "colors", "racket_locked_color", tuning.racket_locked_color);
}

void read_difficulty(Reader& reader, const toml::table& t, const std::string& prefix,
                     Match_tuning::Difficulty& d) {
    // A minimum of 0 and positive off mean that this list may be empty and may hold zero or
    // negative numbers, unlike the keyframe lists.
    reader.get_ints(t, prefix, "balls_change_rounds", d.balls_change_rounds, 0, false);
    reader.get(t, prefix, "nasty_prob_start", d.nasty_prob_start);
    reader.get(t, prefix, "nasty_prob_end", d.nasty_prob_end);
    reader.get(t, prefix, "blue_lazy_start", d.blue_lazy_start);
    reader.get(t, prefix, "blue_lazy_end", d.blue_lazy_end);
    reader.get(t, prefix, "max_nasty", d.max_nasty);
    reader.get(t, prefix, "start_lazy", d.start_lazy);
}

// Fills tuning.match in three stages: the plain values, the keyframe lists and the difficulties.
// None of the keys is optional; leaving one out is an error, not a request for a default.
void read_match(Reader& reader, const toml::table& root, Tuning& tuning) {
    const toml::table* t = reader.table(root, "", "match");
    if (!t) return;
    const std::string p = "match";
    Match_tuning& m = tuning.match;
    reader.get(*t, p, "field_width", m.field_width);
    reader.get(*t, p, "field_height", m.field_height);
    reader.get(*t, p, "freeze_frames", m.freeze_frames);
    reader.get(*t, p, "spawner_time", m.spawner_time);
    // The string is the spelling the file must use and the one errors show. It differs from the
    // field here and in a few other places, such as acc_time for acceleration_time, so renaming a
    // field does not call for a change to the file.
    reader.get(*t, p, "prng_value", m.ramp_value);
    reader.get(*t, p, "power_up_prng_value", m.power_up_ramp_value);
    reader.get_colours(*t, p, "ball_colors", m.ball_colors, 4);
    reader.get(*t, p, "cam_follow_factor", m.camera_follow_factor);
    reader.get(*t, p, "camera_lerp", m.camera_lerp);
    reader.get(*t, p, "screen_shake_value", m.screen_shake_value);
    reader.get(*t, p, "stick_radius_inch", m.stick_radius_inch);
    reader.get(*t, p, "stick_head_size", m.stick_head_size);
    reader.get(*t, p, "stick_dead_zone", m.stick_dead_zone);
    reader.get(*t, p, "ball_bounce_timer", m.ball_bounce_timer);
    reader.get(*t, p, "ball_floating_height", m.ball_floating_height);
    reader.get(*t, p, "ball_floating_time", m.ball_floating_time);
    reader.get(*t, p, "max_honing_angle", m.max_honing_angle);
    reader.get(*t, p, "honing_radius", m.honing_radius);
    reader.get(*t, p, "max_honing_speed", m.max_honing_speed);
    reader.get(*t, p, "swing_angle", m.swing_angle);
    reader.get(*t, p, "swing_tilt_angle", m.swing_tilt_angle);
    reader.get(*t, p, "racket_cooldown", m.racket_cooldown);
    reader.get(*t, p, "max_speed", m.max_speed);
    reader.get(*t, p, "acc_time", m.acceleration_time);
    reader.get(*t, p, "jump_length", m.jump_length);
    reader.get(*t, p, "jump_squash", m.jump_squash);
    reader.get(*t, p, "bounce_back_squash", m.bounce_back_squash);
    reader.get(*t, p, "float_anim_frames", m.float_animation_frames);
    reader.get(*t, p, "invincible_time", m.invincible_time);
    reader.get(*t, p, "invinc_blink_alpha", m.invincible_blink_alpha);
    reader.get(*t, p, "min_direction_change", m.min_direction_change);
    reader.get(*t, p, "max_direction_change", m.max_direction_change);
    reader.get(*t, p, "float_time", m.float_time);
    reader.get(*t, p, "float_height", m.float_height);
    reader.get(*t, p, "ghost_sensor_radius", m.ghost_sensor_radius);
    reader.get(*t, p, "ghost_lazyness", m.ghost_lazyness);
    reader.get(*t, p, "lazyness_start_seconds", m.lazyness_start_seconds);
    reader.get(*t, p, "ghost_spawn_angle", m.ghost_spawn_angle);
    reader.get(*t, p, "transp_alpha", m.transparent_alpha);
    reader.get(*t, p, "knife_reach_angle", m.knife_reach_angle);
    // Leaving here only saves work: with a problem known, the next table call would return null
    // anyway.
    if (!reader.ok()) return;

    const toml::table* k = reader.table(*t, p, "keyframes");
    if (!k) return;
    const std::string kp = "match.keyframes";
    // The numbers are lower bounds, so longer lists are accepted, and the final true refuses
    // entries below 1.
    reader.get_ints(*k, kp, "appear", m.appear_keyframes, 4, true);
    reader.get_ints(*k, kp, "start", m.start_keyframes, 1, true);
    reader.get_ints(*k, kp, "end_round", m.end_round_keyframes, 4, true);
    reader.get_ints(*k, kp, "game_over", m.game_over_keyframes, 1, true);
    reader.get_ints(*k, kp, "highscore", m.highscore_keyframes, 3, true);
    reader.get_ints(*k, kp, "pause_countdown", m.pause_countdown_keyframes, 5, true);
    if (!reader.ok()) return;

    const toml::array* list = reader.array_of_tables(*t, p, "difficulties");
    if (!list) return;
    // The loop below writes m.difficulties by the list's index, so the sizes must agree first. The
    // order of the tables in the file decides which difficulty each one fills.
    if (list->size() != m.difficulties.size()) {
        reader.fail("match.difficulties", "expected three difficulties (easy, normal, hard)");
        return;
    }
    for (std::size_t i = 0; i < list->size() && reader.ok(); ++i)
        read_difficulty(reader, *list->get(i)->as_table(),
                        "match.difficulties[" + std::to_string(i) + "]", m.difficulties[i]);
}

// Holds a default-constructed Tuning until the first successful load.
Tuning loaded_tuning;
// Empty until the first successful load. A later one replaces the items, so pointers to the
// earlier ones must not be kept across it.
std::deque<Racket_item> loaded_rackets;

}  // namespace

// Changes tuning only on success and error only on failure. A syntax error is reported with its
// line in the file, a wrong or missing value with its key path.
bool read_tuning(const std::string& path, Tuning& tuning, std::string& error) {
    toml::table root;
    try {
        // A file that cannot be opened also ends up in the handler below, as toml++ reports it
        // with the same exception type.
        root = toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        const auto& where = e.source().begin;
        error = path + ":" + std::to_string(where.line) + ": " + std::string(e.description());
        return false;
    }
    Reader reader(path);
    Tuning read;
    // The three readers can run in a row unchecked, because after a problem in one the others find
    // nothing and return. The error reported is therefore the first in this order, not necessarily
    // the first in the file.
    read_rackets(reader, root, read);
    read_colors(reader, root, read);
    read_match(reader, root, read);
    if (!reader.ok()) {
        error = reader.error();
        return false;
    }
    tuning = std::move(read);
    return true;
}

// Makes one item per tuning racket, in the same order, and replaces rackets only when the three
// names of each racket were found. The path serves only for the error text.
bool make_rackets(const Tuning& tuning, const platform::Sprite_atlas& atlas,
                  const platform::Audio_system& audio, const std::string& path,
                  std::deque<Racket_item>& rackets, std::string& error) {
    std::deque<Racket_item> made;
    for (std::size_t i = 0; i < tuning.rackets.size(); ++i) {
        const Tuning::Racket& r = tuning.rackets[i];
        // Ends inside the open quote: the messages below add the field name and close it, giving
        // for example key 'rackets[2].sprite'.
        const std::string prefix = path + ": key 'rackets[" + std::to_string(i) + "].";
        Racket_item& item = made.emplace_back();
        item.id = r.id;
        item.hands_width = r.hands_width;
        item.sprite = atlas.find(r.sprite);
        item.golden = atlas.find(r.golden);
        item.audio = audio.find_clip(r.sound);
        // The names are tested in a fixed order, so a racket with several unknown names is
        // reported for its sprite first, then golden, then sound.
        if (!item.sprite) {
            error = prefix + "sprite': expected the name of a sprite; there is no '" + r.sprite +
                    "' in the sprite list";
            return false;
        }
        if (!item.golden) {
            error = prefix + "golden': expected the name of a sprite; there is no '" + r.golden +
                    "' in the sprite list";
            return false;
        }
        if (!item.audio) {
            error = prefix + "sound': expected the name of a sound; there is no '" + r.sound + "'";
            return false;
        }
    }
    rackets = std::move(made);
    return true;
}

bool load_game_tuning(const platform::Sprite_atlas& atlas, const platform::Audio_system& audio,
                      std::string& error) {
    const std::string path = platform::assets_dir() + "/tuning.toml";
    Tuning tuning;
    std::deque<Racket_item> rackets;
    // The order matters: make_rackets needs the tuning that read_tuning fills, and the short
    // circuit skips it when reading failed, which keeps the first error text.
    if (!read_tuning(path, tuning, error) ||
        !make_rackets(tuning, atlas, audio, path, rackets, error))
        return false;
    // Reached only when both parts are complete, so the tuning and the racket items come from the
    // same reading of the file.
    loaded_tuning = std::move(tuning);
    loaded_rackets = std::move(rackets);
    return true;
}

// Returns the shared object itself, so a reference kept by a caller shows the new values after
// another successful load.
const Tuning& game_tuning() {
    return loaded_tuning;
}

const std::deque<Racket_item>& racket_catalogue() {
    return loaded_rackets;
}
