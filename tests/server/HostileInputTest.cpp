// Hostile requests sent straight to the level-share server, signed by the owner of the one stored level: each is
// refused with a 4xx and a JSON error, and the stored levels stay exactly as they were.

#include <gtest/gtest.h>
#include <httplib.h>

#include "db/DbValue.h"
#include "tests/server/TestServers.h"

namespace {

using engine::db::DbJson;

// Puts a comma before each copy except the first, so a count of 2 gives "[b,b]" and a count of 0
// gives "[]". The block is pasted as it stands, valid JSON or not.
std::string BlocksJson(int count, const std::string& block) {
    std::string blocks = "[";
    for (int i = 0; i < count; ++i) blocks += (i ? "," : "") + block;
    return blocks + "]";
}

// Pastes its arguments in as raw JSON text without quoting or escaping. A name must therefore
// bring its own quotes, as "x" does in the cases below, and extra must start with a comma because
// it lands right after the 12.
std::string Level(const std::string& name, const std::string& blocks, const std::string& extra = "") {
    return R"({"name":)" + name + R"(,"listBlocks":)" + blocks + R"(,"author":"Guest1","magicNumber":12)" + extra + "}";
}

// The block itself is acceptable: AllowedWritesStillWork stores a level holding 1999 copies of it.
constexpr const char* kBlock = R"({"id":0,"pos":{"x":0.0,"y":-4.0}})";

class HostileInputTest : public testing::Test {
protected:
    // Stores one level named kept and notes what the list then looks like, so that each test
    // begins from a known store.
    HostileInputTest() : server_(test::FreshStore(test::StoreKind::Sqlite, folder_)), client_(server_.Url()) {
        // A server that hangs on a request gives a result without a response after 30 seconds,
        // which ExpectRefused reports as "no answer".
        client_.set_read_timeout(30, 0);
        // The hostile requests carry the same token that stored kept, so none of them is turned
        // away merely for being unsigned.
        client_.set_default_headers({{"Authorization", test::Bearer(1)}});
        const auto put = client_.Put("/custom-levels/kept.json", test::LevelJson("Kept", 5, 3), "application/json");
        // EXPECT and not ASSERT, since ASSERT returns from the function on failure and a
        // constructor cannot do that.
        EXPECT_TRUE(put && put->status == 200);
        // Must come after the PUT, or the comparison in ExpectRefused would see kept itself as a
        // change.
        before_ = Tree();
    }

    // Reads the levels through an ordered and limited query, because the plain GET of the whole
    // list is itself one of the refused requests. The %22 are the quotes the order needs. A lost
    // server yields "unreachable", which does not match a list read earlier.
    std::string Tree() {
        const auto got = client_.Get("/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=100");
        return got ? got->body : "unreachable";
    }

    // A failed ASSERT in here leaves only this helper, so the caller's loop still goes on to its
    // next case.
    void ExpectRefused(const httplib::Result& result, const std::string& what) {
        ASSERT_TRUE(result) << what << ": no answer (" << httplib::to_string(result.error()) << ")";
        // The range is narrow on purpose: a 500 from a crash in a handler, or a 429 from a rate
        // limit, does not pass for a refusal of the content.
        EXPECT_TRUE(result->status >= 400 && result->status <= 405)
            << what << ": " << result->status << " " << result->body.substr(0, 200);
        std::string error;
        const auto body = engine::db::ParseDbJson(result->body, error);
        ASSERT_TRUE(body && body->is_object() && (*body)["error"].is_string()) << what << ": " << result->body;
        EXPECT_FALSE((*body)["error"].get<std::string>().empty());
        // Compared after each request, not once at the end, so a write that was answered with an
        // error but partly applied is pinned on the request that did it.
        EXPECT_EQ(Tree(), before_) << what << " changed the store";
    }

    // The order of these members matters: folder_ is built first because the store is made in it,
    // and server_ before client_, which needs its Url(). Destruction runs the other way, so the
    // server stops before its folder goes.
    test::TempFolder folder_;
    test::RunningServer server_;
    httplib::Client client_;
    std::string before_;
};

TEST_F(HostileInputTest, HostileLevelsAreRefusedWhole) {
    struct Case {
        std::string what;
        std::string body;
    };
    // The bodies are written as text because a JSON writer would not produce NaN, 1e999 or a
    // cut-off object. 1e999 is beyond even a double, while 1e300 fits a double and overflows only
    // a float, whose largest value is about 3.4e38. The 10,000 nested arrays are well-formed, so
    // they try the parser's depth and not its syntax.
    const Case cases[] = {
        {"block id 99", Level(R"("x")", R"([{"id":99,"pos":{"x":0,"y":0}}])")},
        {"block id -1", Level(R"("x")", R"([{"id":-1,"pos":{"x":0,"y":0}}])")},
        {"fractional block id", Level(R"("x")", R"([{"id":1.5,"pos":{"x":0,"y":0}}])")},
        {"NaN position", Level(R"("x")", R"([{"id":0,"pos":{"x":NaN,"y":0}}])")},
        {"infinite position", Level(R"("x")", R"([{"id":0,"pos":{"x":1e999,"y":0}}])")},
        {"position beyond a float", Level(R"("x")", R"([{"id":0,"pos":{"x":1e300,"y":0}}])")},
        {"text position", Level(R"("x")", R"([{"id":0,"pos":{"x":"0","y":0}}])")},
        {"100,000 blocks", Level(R"("x")", BlocksJson(100000, R"({"id":0,"pos":{"x":0,"y":0}})"))},
        {"2,001 blocks", Level(R"("x")", BlocksJson(2001, kBlock))},
        {"a 1 MB name", Level(test::Quoted(std::string(1u << 20, 'n')), "[]")},
        {"a 65-character name", Level(test::Quoted(std::string(65, 'n')), "[]")},
        {"a 65-character author",
         R"({"name":"x","listBlocks":[],"author":")" + std::string(65, 'a') + R"(","magicNumber":1})"},
        {"markup in the name", Level(R"("<color=red>Free</color>")", "[]")},
        {"markup in the author", R"({"name":"x","listBlocks":[],"author":"<b>me</b>","magicNumber":1})"},
        {"a line break in the name", Level(R"("a\nb")", "[]")},
        {"an unknown member", Level(R"("x")", "[]", R"j(,"script":"run()")j")},
        {"a missing member", R"({"name":"x","listBlocks":[],"author":"a"})"},
        {"a negative magic number", R"({"name":"x","listBlocks":[],"author":"a","magicNumber":-5})"},
        {"a magic number out of range", R"({"name":"x","listBlocks":[],"author":"a","magicNumber":2147483647})"},
        {"a block with extra members", Level(R"("x")", R"([{"id":0,"pos":{"x":0,"y":0},"hp":9}])")},
        {"not an object", R"(["x"])"},
        {"malformed JSON", R"({"name":"x",)"},
        {"deep nesting", std::string(10000, '[') + std::string(10000, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each body goes in by both ways of writing a level, to a key chosen by the client and to
        // the list itself, so a check made on one route only would show up.
        ExpectRefused(client_.Put("/custom-levels/evil.json", c.body, "application/json"), c.what + " (PUT)");
        ExpectRefused(client_.Post("/custom-levels.json", c.body, "application/json"), c.what + " (POST)");
    }
}

TEST_F(HostileInputTest, WritesThatWouldBreakTheSharedLevelsAreRefused) {
    struct Case {
        std::string what;
        std::string method;
        std::string target;
        std::string body;
    };
    // Made by the same helper and with the same block count as the level stored in the
    // constructor, so where a case uses it, the path or the method is what is wrong.
    const std::string valid = test::LevelJson("Fine", 5, 1);
    // Percent codes hide separators from a check made before decoding: %2E%2E is ".." and %2F is
    // "/". In the update with one bad path, kept/magicNumber is a path that AllowedWritesStillWork
    // may update, so the comparison of the tree also shows that the good half was not applied
    // alone. The 300,000 characters exceed 256 KB, which is 262,144 bytes.
    const Case cases[] = {
        {"escaping the path", "PUT", "/custom-levels/%2E%2E/x.json", valid},
        {"an encoded slash in a key", "PUT", "/custom-levels/a%2Fb%2Fc%2Fd.json", valid},
        {"a dot key", "PUT", "/custom-levels/a.b.json", valid},
        {"a path without .json", "PUT", "/custom-levels/x", valid},
        {"replacing every level", "PUT", "/custom-levels.json", R"({"x":)" + valid + "}"},
        {"replacing the root", "PUT", "/.json", R"({"other":1})"},
        {"deleting a level", "DELETE", "/custom-levels/kept.json", ""},
        {"deleting every level", "DELETE", "/custom-levels.json", ""},
        {"a level's name set to markup", "PUT", "/custom-levels/kept/name.json", R"("<b>x</b>")"},
        {"one bad path in an update", "PATCH", "/custom-levels.json", R"({"kept/magicNumber":5,"kept2/name":"x"})"},
        {"overlapping update paths", "PATCH", "/custom-levels.json", R"({"kept":)" + valid + R"(,"kept/name":"y"})"},
        {"an update path escaping", "PATCH", "/custom-levels.json", R"({"../x":1})"},
        {"a block id 99 by update", "PATCH", "/.json", R"({"custom-levels/kept/listBlocks/0/id":99})"},
        {"a plain value over the levels", "PUT", "/custom-levels.json", "5"},
        {"an unsupported query", "GET", "/custom-levels.json?orderBy=%22magicNumber%22&startAt=3", ""},
        {"limit without order", "GET", "/custom-levels.json?limitToFirst=3", ""},
        {"an unquoted order", "GET", "/custom-levels.json?orderBy=magicNumber&limitToFirst=3", ""},
        {"a zero limit", "GET", "/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=0", ""},
        {"an order path escaping", "GET", "/custom-levels.json?orderBy=%22..%2Fx%22", ""},
        {"a body over 256 KB elsewhere", "PUT", "/other.json", test::Quoted(std::string(300000, 'x'))},
        {"a body over the read limit", "PUT", "/other.json", test::Quoted(std::string(5u << 20, 'x'))},
        {"a write outside the levels", "PUT", "/notlevels/x.json", valid},
        {"a write below a member", "PUT", "/custom-levels/kept/listBlocks/0/id.json", "3"},
        {"a level without its win rope", "PUT", "/custom-levels/kept/listBlocks.json", BlocksJson(6, kBlock)},
        {"a level of four blocks", "PUT", "/custom-levels/new.json", test::LevelJson("Few", 3, 1)},
        {"a C1 control in the name", "PATCH", "/custom-levels/kept.json", R"({"name":"a\u0085b"})"},
        {"the whole list unasked for", "GET", "/custom-levels.json", ""},
        {"the root", "GET", "/.json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built by hand because the method is part of the case; one send() then serves GET, PUT,
        // PATCH and DELETE alike.
        httplib::Request request;
        request.method = c.method;
        request.path = c.target;
        request.body = c.body;
        if (!c.body.empty()) request.set_header("Content-Type", "application/json");
        ExpectRefused(client_.send(request), c.what);
    }
}

// The counterpart to the refusals: without it, a server that turned down everything after the
// first PUT would pass the tests above.
TEST_F(HostileInputTest, AllowedWritesStillWork) {
    // The magic-number update of an existing level: the server draws the number and says which.
    const auto patch = client_.Patch("/custom-levels.json", R"({"kept/magicNumber":99})", "application/json");
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->status, 200) << patch->body;
    const auto got = client_.Get("/custom-levels/kept/magicNumber.json");
    ASSERT_TRUE(got);
    // The answer is compared with what is stored and not with the 99 that was sent. Its key is the
    // whole path "kept/magicNumber", one flat member with a slash in its name, not an object
    // inside kept.
    EXPECT_EQ(DbJson::parse(patch->body)["kept/magicNumber"], DbJson::parse(got->body));
    // A level at the most blocks and the longest name is taken.
    const auto big = client_.Put("/custom-levels/big.json",
                                 Level(test::Quoted(std::string(64, 'n')),
                                       BlocksJson(1999, kBlock).substr(0, BlocksJson(1999, kBlock).size() - 1) +
                                           R"(,{"id":14,"pos":{"x":0,"y":9}}])"),
                                 "application/json");
    // The list sent above is 1999 blocks with the closing bracket cut off, then one block of id 14
    // and a new bracket: 2000 in all. With its name of 64 characters it sits just under the
    // refused cases of 2,001 blocks and 65 characters.
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 200) << big->body.substr(0, 200);
}

}  // namespace
