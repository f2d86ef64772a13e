#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "game/data/Clock.h"
#include "game/data/MyStorage.h"
#include "game/online/MyOnlineDb.h"
#include "tests/db/AwaitTask.h"
#include "tests/game/editor/EditorFixture.h"
#include "tests/game/online/ControlledDatabase.h"

namespace onlinetest {

using Json = nlohmann::ordered_json;
using Id = game::BuildingBlockId;
using Level = std::shared_ptr<game::CustomLevelDataItem>;

/// A shared level in the uploaded form: `blocks` bounce blocks in a column and the win rope on top.
inline std::string LevelJson(const std::string& name, int blocks, int magicNumber, const std::string& author = "Ann") {
    Json level = {{"name", name}, {"listBlocks", Json::array()}, {"author", author}, {"magicNumber", magicNumber}};
    for (int i = 0; i < blocks; ++i) {
        level["listBlocks"].push_back({{"id", 0}, {"pos", {{"x", 0.0}, {"y", -6.0 + 3.0 * i}}}});
    }
    level["listBlocks"].push_back({{"id", 14}, {"pos", {{"x", 0.0}, {"y", -6.0 + 3.0 * blocks}}}});
    return level.dump();
}

/// Blocks of an eligible level: four bounce blocks and the win rope.
inline std::vector<game::CustomLevelBlockDataItem> EligibleBlocks() {
    std::vector<game::CustomLevelBlockDataItem> blocks;
    for (int i = 0; i < 4; ++i) blocks.push_back({Id::BounceBlockAzure, {0.0f, -6.0f + 3.0f * static_cast<float>(i)}});
    blocks.push_back({Id::RopeWin, {0.0f, 6.0f}});
    return blocks;
}

/// The real game at the menu, its sharing service on a ControlledDatabase, its log lines kept.
class OnlineFixture : public editortest::EditorFixture {
protected:
    /// Starts the game; prepare (if set) runs on the database before the service's first frame.
    void StartOnline(const std::function<void(ControlledDatabase&)>& prepare = {},
                     const std::filesystem::path& file = ":memory:") {
        game::GameConfig config;
        config.adsOffline = true;
        config.makeDatabase = [this, prepare, file] {
            auto db = std::make_unique<ControlledDatabase>(file);
            db_ = db.get();
            if (prepare) prepare(*db);
            return db;
        };
        Launch(config);
        ASSERT_NE(game::MyOnlineDb::Instance.Get(), nullptr);
        game::MyOnlineDb::Instance->log = [this](const std::string& line, bool isError) {
            log_.push_back(isError ? "error: " + line : line);
        };
        EnterMenu();
        // Headless frames run back to back, faster than the database's worker may start.
        if (!db_->holdCheck) {
            ASSERT_TRUE(StepUntil([this] { return Service().IsReady() || !log_.empty(); }, 3000));
        }
    }

    static game::MyOnlineDb& Service() { return *game::MyOnlineDb::Instance; }
    static game::OnlineLevelData& Online() { return game::MyStorage::Instance->OnlineLevelData(); }

    /// Writes a level straight into the store under a key (no checks on the way).
    void Put(const std::string& key, const std::string& json) {
        test::Await(db_->Inner().GetReference("custom-levels/" + key).SetRawJsonValue(json));
    }
    /// What the store holds at a path.
    Json Node(const std::string& path) { return test::AwaitResult(db_->Inner().GetReference(path).GetValue()).Value(); }
    /// Runs frames until done holds (false when it never does). Headless frames take no time of their own, so
    /// each waits a millisecond for the database's worker thread.
    bool StepUntil(const std::function<bool()>& done, int frames = 10000) {
        for (int i = 0; i < frames && !done(); ++i) {
            engine_.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// Shares a level through the service and waits for its outcome.
    bool Share(const Level& level) {
        std::optional<bool> outcome;
        Service().ShareCustomLvl(level, [&outcome](bool ok) { outcome = ok; });
        EXPECT_TRUE(StepUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(false);
    }
    /// Asks for a download and waits until no query is outstanding.
    void Download() {
        Service().DownloadCustomLevels();
        EXPECT_TRUE(StepUntil([] { return !Service().IsDownloading(); }));
    }
    /// Sets the game's clock to `hours` after the time of the last delivered batch.
    static void HoursAfterLastDownload(double hours) {
        const auto last = game::Clock::ParseLocal(Online().lastTimeDownload);
        ASSERT_TRUE(last.has_value());
        const auto at = *last + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                    std::chrono::duration<double, std::ratio<3600>>(hours));
        game::Clock::now = [at] { return at; };
    }
    [[nodiscard]] bool Logged(const std::string& line) const {
        return std::find(log_.begin(), log_.end(), line) != log_.end();
    }

    ControlledDatabase* db_ = nullptr;  // owned by the service, alive while the game is
    std::vector<std::string> log_;
};

}  // namespace onlinetest
