#include <gtest/gtest.h>

#include "db/DbPath.h"
#include "db/DbUrl.h"

namespace {

using engine::db::DbPath;
using engine::db::DbUrl;

TEST(DbPath, ReadsKeysAndRefusesAnythingThatCouldLeaveItsPlace) {
    struct Case {
        std::string text;
        bool valid;
        std::string normal;
    };
    const Case cases[] = {
        {"", true, ""},
        {"/", true, ""},
        {"custom-levels", true, "custom-levels"},
        {"/custom-levels/-Nabc_123/", true, "custom-levels/-Nabc_123"},
        {"a//b", false, ""},
        {"..", false, ""},
        {"a/../b", false, ""},
        {".", false, ""},
        {"a.json", false, ""},
        {"a?orderBy=x", false, ""},
        {"a#b", false, ""},
        {"a%2Fb", false, ""},
        {"a b", false, ""},
        {"a&b", false, ""},
        {"a\nb", false, ""},
        {"\xC3\xA9", false, ""},
        {std::string(128, 'k'), true, std::string(128, 'k')},
        {std::string(129, 'k'), false, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto path = DbPath::Parse(c.text, &error);
        EXPECT_EQ(path.has_value(), c.valid) << "'" << c.text << "'";
        if (path) {
            EXPECT_EQ(path->ToString(), c.normal);
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(DbPath, LimitsDepthAndKnowsWhatContainsWhat) {
    std::string deep;
    for (int i = 0; i < 32; ++i) deep += "k/";
    ASSERT_TRUE(DbPath::Parse(deep).has_value());
    EXPECT_FALSE(DbPath::Parse(deep + "k").has_value());
    EXPECT_FALSE(DbPath::Parse(deep)->Child("k").has_value());

    const DbPath levels = *DbPath::Parse("custom-levels");
    const DbPath level = *DbPath::Parse("custom-levels/abc");
    EXPECT_TRUE(levels.Contains(level));
    EXPECT_TRUE(level.Contains(level));
    EXPECT_FALSE(level.Contains(levels));
    EXPECT_FALSE(DbPath::Parse("custom")->Contains(level));
    EXPECT_EQ(level.Key(), "abc");
    EXPECT_EQ(level.Prefix(1), levels);
    EXPECT_EQ(level.Suffix(1).ToString(), "abc");
    EXPECT_FALSE(levels.Child("a/b").has_value());
}

TEST(DbUrl, AcceptsDatabaseAddressesOnly) {
    struct Case {
        std::string text;
        bool valid;
        std::string origin;
        std::string rootTarget;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", true, "http://127.0.0.1:8080", "/.json"},
        {"http://localhost:8080/", true, "http://localhost:8080", "/.json"},
        {"https://example.org/levels", true, "https://example.org:443", "/levels.json"},
        {"http://[::1]:9000", true, "http://[::1]:9000", "/.json"},
        {"http://host", true, "http://host:80", "/.json"},
        {"ftp://host", false, "", ""},
        {"host:8080", false, "", ""},
        {"http://user:secret@host", false, "", ""},
        {"http://host/a?x=1", false, "", ""},
        {"http://host/a#frag", false, "", ""},
        {"http://host:0", false, "", ""},
        {"http://host:99999", false, "", ""},
        {"http://host:", false, "", ""},
        {"http://ho st", false, "", ""},
        {"http://host/../etc", false, "", ""},
        {"http://", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto url = DbUrl::Parse(c.text, error);
        EXPECT_EQ(url.has_value(), c.valid) << c.text << " " << error;
        if (!url) continue;
        EXPECT_EQ(url->Origin(), c.origin);
        EXPECT_EQ(url->Target(DbPath()), c.rootTarget);
    }
    std::string error;
    EXPECT_EQ(DbUrl::Parse("http://h:1/base", error)->Target(*DbPath::Parse("custom-levels/k")),
              "/base/custom-levels/k.json");
}

}  // namespace
