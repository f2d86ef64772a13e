// The verified mark of a shared level through the real level-share server: the server replays the proof on the
// real game and keeps the mark only when the proof wins the level it came with, in SQLite and in PostgreSQL.

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "db/DbValue.h"
#include "engine/data/JsonRecord.h"
#include "game/data/CustomLevelDataItem_Online.h"
#include "game/gameplay/Replay.h"
#include "game/solver/LevelProof.h"
#include "game/solver/LevelSolver.h"
#include "tests/server/TestServers.h"

namespace {

using engine::db::DbJson;
using game::BuildingBlockId;
using test::StoreKind;

using test::Steps;

// Claims the mark in every upload, whatever the proof, so a level stored without it shows that the
// server decided against the claim.
std::string Upload(const game::CustomLevelDataItem& level, const std::string& proof) {
    game::CustomLevelDataItem_Online online{level.name, level.listBlocks, "Maker", 7, true, proof};
    return engine::ToJsonText(online);
}

// Each test gets its own store, server and client, once per store kind. Requests carry the secret
// of device 1, so all writes of a test come from the same device.
class VerifiedMarkTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Postgres) REQUIRE_POSTGRES_OR_SKIP();
        store_ = test::FreshStore(GetParam(), folder_);
        server_ = std::make_unique<test::RunningServer>(store_);
        client_ = std::make_unique<httplib::Client>(server_->Url());
        // The tests read the verdict as soon as a write is answered, so the wait has to cover the
        // replay of a proof too.
        client_->set_read_timeout(60, 0);
        client_->set_default_headers({{"Authorization", test::Bearer(1)}});
    }
    static const std::string& RealProof() {
        // Solving is slow, so it happens once per test program and both store kinds share the
        // result. The proof belongs to Steps() with its default topX; the tests use it with other
        // blocks just to see it refused.
        static const std::string proof = [] {
            game::solver::SolveRequest request;
            request.level = game::solver::LevelSource::Custom(Steps());
            // At most two minutes of solving.
            request.budgetMs = 120'000.0;
            const game::solver::SolveResult found = game::solver::SolveLevel(request);
            EXPECT_TRUE(found.found) << found.message;
            return game::solver::ProofText(Steps(), found);
        }();
        return proof;
    }
    // Reads the level back through the API, as another client would see it. Null when no answer
    // came or its body is not JSON; the status is not looked at.
    DbJson Stored(const std::string& key) {
        const auto got = client_->Get("/custom-levels/" + key + ".json");
        std::string error;
        return got ? engine::db::ParseDbJson(got->body, error).value_or(DbJson()) : DbJson();
    }

    // Members go in reverse order: first the client, then the server, and the folder with the
    // SQLite file last, when nothing uses it any more.
    test::TempFolder folder_;
    std::string store_;
    std::unique_ptr<test::RunningServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_P(VerifiedMarkTest, OnlyAProofThatWinsItsLevelKeepsTheMark) {
    const std::string real = RealProof();
    ASSERT_FALSE(real.empty());
    std::string damaged = real;
    // Swaps one character in the middle for a different one, whatever stood there, so the length
    // stays and only the content is wrong.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    // Carries the identity of the very level it is uploaded with, so it cannot be turned away as a
    // proof for something else; it has to be refused because 1500 default steering states do not
    // win.
    const std::string idle = game::Replay::FromSteering(game::ReplayIdentity::Custom(Steps().ContentHash()), 1,
                                                        std::vector<game::SteerState>(1500))
                                 .ToText();
    // One upload that earns the mark and five that must lose it: no proof, a winning proof of
    // other blocks, a changed character, a replay that does not win, and bytes that are no replay
    // at all.
    const struct {
        const char* key;
        std::string body;
        bool kept;
    } cases[] = {
        {"real", Upload(Steps(), real), true},
        {"noproof", Upload(Steps(), ""), false},
        {"otherlevel", Upload(Steps(-3.0f), real), false},
        {"damaged", Upload(Steps(), damaged), false},
        {"loses", Upload(Steps(), idle), false},
        {"garbage", Upload(Steps(), "\x01\x02 not a replay"), false},
    };
    for (const auto& c : cases) {
        const auto put = client_->Put(std::string("/custom-levels/") + c.key + ".json", c.body, "application/json");
        ASSERT_TRUE(put) << c.key;
        EXPECT_EQ(put->status, 200) << c.key << ": " << put->body.substr(0, 200);  // the write itself goes on
        const DbJson stored = Stored(c.key);
        ASSERT_TRUE(stored.is_object()) << c.key;
        // A missing field counts as false here, so this holds whether the server stores false or
        // leaves the field out.
        EXPECT_EQ(stored.value("verified", false), c.kept) << c.key;
        // Proof and mark stay or go together; a refused proof is not kept beside the level.
        EXPECT_EQ(stored.contains("proof"), c.kept) << c.key;
        // Four bounce blocks and the rope: losing the mark must not cost the level its content.
        EXPECT_EQ(stored["listBlocks"].size(), 5u) << c.key;
    }
    // A level added under a new key is gated alike.
    const auto post = client_->Post("/custom-levels.json", Upload(Steps(-3.0f), real), "application/json");
    ASSERT_TRUE(post && post->status == 200);
    std::string error;
    // The answer to a POST names the key the server chose, which is needed to read the level back.
    const std::string key = engine::db::ParseDbJson(post->body, error).value_or(DbJson())["name"].get<std::string>();
    EXPECT_FALSE(Stored(key).value("verified", false));
}

TEST_P(VerifiedMarkTest, TheMarkCannotBeSetWithoutAProofThatWins) {
    ASSERT_TRUE(client_->Put("/custom-levels/lvl.json", Upload(Steps(), ""), "application/json"));
    // The default is true on purpose: a missing field would fail here, so the level must hold an
    // explicit false. The checks below rely on the same.
    ASSERT_FALSE(Stored("lvl").value("verified", true));
    // Keys with a slash reach below the level in one PATCH. Tried are the mark alone, a proof
    // alone and both together.
    for (const std::string& body : {std::string(R"({"lvl/verified":true})"), std::string(R"({"lvl/proof":"x"})"),
                                    std::string(R"({"lvl/verified":true,"lvl/proof":"x"})")}) {
        const auto patch = client_->Patch("/custom-levels.json", body, "application/json");
        ASSERT_TRUE(patch) << body;
        // The claim is dropped without an error: the write is answered 200 and the level stays as
        // it was.
        EXPECT_EQ(patch->status, 200) << body;
        EXPECT_FALSE(Stored("lvl").value("verified", true)) << body;
        EXPECT_FALSE(Stored("lvl").contains("proof")) << body;
    }
    // Here the mark is text instead of a boolean, which is answered 400, unlike a mere unproven
    // claim, which gets 200.
    const auto typed = client_->Put("/custom-levels/typed.json",
                                    R"({"name":"x","listBlocks":[],"author":"a","magicNumber":1,"verified":"yes"})",
                                    "application/json");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->status, 400);
    EXPECT_FALSE(Stored("lvl").value("verified", true));
    // The sort number is still written alone, as the game does after every download.
    const auto magic = client_->Patch("/custom-levels.json", R"({"lvl/magicNumber":99})", "application/json");
    ASSERT_TRUE(magic);
    EXPECT_EQ(magic->status, 200);
}

TEST_P(VerifiedMarkTest, TheMarkFollowsItsBlocks) {
    const std::string real = RealProof();
    // Both block lists are cut out of an uploaded level, so they have just the form the server
    // stores and compares.
    const DbJson otherBlocks = DbJson::parse(Upload(Steps(-3.0f), real))["listBlocks"];
    const DbJson sameBlocks = DbJson::parse(Upload(Steps(), real))["listBlocks"];
    // Each row is one write on a level that has its mark. Names, the sort number and identical
    // blocks leave it alone; other blocks remove it at whatever depth the path starts, even when
    // the old proof is sent along. In the row at "/.json" the proof is replayed against blocks
    // written by the same request, so the mark stays.
    const struct {
        const char* what;
        std::string method;
        std::string target;
        std::string body;
        bool kept;
    } cases[] = {
        {"a new name", "PATCH", "/custom-levels/lvl.json", R"({"name":"Renamed"})", true},
        {"the same blocks", "PUT", "/custom-levels/lvl/listBlocks.json", sameBlocks.dump(), true},
        {"a PUT of other blocks", "PUT", "/custom-levels/lvl/listBlocks.json", otherBlocks.dump(), false},
        {"a PATCH of other blocks", "PATCH", "/custom-levels/lvl.json", DbJson{{"listBlocks", otherBlocks}}.dump(),
         false},
        {"a multi-path PATCH of other blocks", "PATCH", "/custom-levels.json",
         DbJson{{"lvl/listBlocks", otherBlocks}, {"lvl/name", "x"}}.dump(), false},
        {"other blocks with a proof that loses on them", "PATCH", "/custom-levels.json",
         DbJson{{"lvl/listBlocks", otherBlocks}, {"lvl/proof", real}}.dump(), false},
        {"the blocks again with their proof", "PATCH", "/.json",
         DbJson{{"custom-levels/lvl/listBlocks", sameBlocks}, {"custom-levels/lvl/proof", real}}.dump(), true},
        {"the sort-number update", "PATCH", "/custom-levels.json", R"({"lvl/magicNumber":5})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the level back with its mark before each row, since an earlier row may have removed
        // it.
        const auto put = client_->Put("/custom-levels/lvl.json", Upload(Steps(), real), "application/json");
        ASSERT_TRUE(put && put->status == 200);
        ASSERT_TRUE(Stored("lvl").value("verified", false));
        // Built by hand because the method comes from the table.
        httplib::Request request;
        request.method = c.method;
        request.path = c.target;
        request.body = c.body;
        request.set_header("Content-Type", "application/json");
        const auto answer = client_->send(request);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200) << answer->body.substr(0, 200);
        const DbJson stored = Stored("lvl");
        EXPECT_EQ(stored.value("verified", false), c.kept);
        EXPECT_EQ(stored.contains("proof"), c.kept);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, VerifiedMarkTest, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         test::StoreKindName);

}  // namespace
