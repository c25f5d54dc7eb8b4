#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_test_support.h"
#include "platform/leaderboard_service.h"
#include "platform/pref_store.h"
#include "progression/records.h"
#include "support/harness.h"

namespace test {

/// A leaderboard that records what the game asks of it and answers only when told to.
class Fake_leaderboard final : public platform::Leaderboard_service {
public:
    struct Request {
        std::string board;
        Score_callback callback;
    };

    bool up = false;
    std::vector<std::pair<std::string, std::int64_t>> reports;
    std::vector<Request> requests;

    void initialise() override { up = true; }
    bool is_initialised() const override { return up; }
    void report_score(std::string_view board, std::int64_t score) override {
        reports.emplace_back(std::string(board), score);
    }
    void load_local_user_score(std::string_view board, Score_callback callback) override {
        requests.push_back({std::string(board), std::move(callback)});
    }
    void show_leaderboard_screen() override {}

    /// Answers the request for board (as the service would, between frames).
    void answer(const std::string& board, bool ok, std::int64_t score) {
        for (Request& request : requests)
            if (request.board == board) request.callback(ok, score);
    }
};

/// The records over a fresh engine with its own data folder. The records are static, so
/// every test starts and ends with them back at their defaults.
class Records_fixture : public ::testing::Test {
protected:
    Records_fixture() { Records::reset_for_tests(); }
    ~Records_fixture() override {
        h.reset();
        Records::reset_for_tests();
    }

    /// Writes records into the data folder as an earlier run would have saved them.
    void previous_run(const std::vector<std::pair<std::string, std::int32_t>>& records) {
        platform::Pref_store store(folder.path());
        for (const auto& [key, value] : records)
            store.set_int(key, value);
        ASSERT_TRUE(store.save());
    }

    /// Starts the engine on the data folder, with the fake leaderboard in place.
    void start() {
        h = std::make_unique<Harness>(folder.path());
        h->engine.events().keep_copy = true;
        auto service = std::make_unique<Fake_leaderboard>();
        board = service.get();
        h->engine.set_leaderboard(std::move(service));
    }

    platform::Pref_store& prefs() { return h->engine.prefs(); }
    /// The events written so far.
    const std::string& events() {
        h->engine.events().flush();
        return h->engine.events().copy();
    }
    bool has_event(const std::string& fragment) {
        return events().find(fragment) != std::string::npos;
    }

    static constexpr int racket_ids[] = {0, 4, 9};

    Temp_folder folder;
    std::unique_ptr<Harness> h;
    Fake_leaderboard* board = nullptr;
};

}  // namespace test
