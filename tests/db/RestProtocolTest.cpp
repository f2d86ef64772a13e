// The REST protocol both network clients speak: the requests they send and what they take from an answer.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db/RestProtocol.h"

namespace {

using engine::db::DbJson;
using engine::db::DbPath;
using engine::db::DbQuerySpec;
using engine::db::DbUrl;
using engine::db::RestAnswer;
using engine::db::RestError;
using engine::db::RestProtocol;
using engine::db::RestRequest;

// A text that does not parse is recorded as a failure and yields a default DbUrl, so the test goes
// on instead of reading an empty result.
DbUrl Url(const std::string& text) {
    std::string error;
    auto url = DbUrl::Parse(text, error);
    EXPECT_TRUE(url) << text << ": " << error;
    return url.value_or(DbUrl{});
}

// Unwraps the parse result without a check, so only texts that parse belong here. The empty text
// is valid and names the root, whose request target is "/.json".
DbPath Path(const std::string& text) {
    return DbPath::Parse(text).value();
}

// Without a limit the request carries no limitToFirst and OrderChildren keeps every child.
DbQuerySpec Query(const std::string& child, std::optional<int64_t> limit) {
    return {Path(child), limit};
}

TEST(RestProtocol, RequestsNameTheNodeAndTheQueryAndCarryTheJson) {
    const DbUrl local = Url("http://127.0.0.1:8080");
    // A base URL with its own path: "/levels" must come before the node's path in each target. Its
    // port is left out here, yet the text used in errors spells out 443.
    const DbUrl below = Url("https://example.org/levels");
    struct Case {
        RestRequest request;
        std::string method, target, body, where;
    };
    // The orderBy value is a JSON string, so its quotes are part of the value and are escaped as
    // %22. Update is dereferenced because it may return no request, and its changes are sent as
    // one flat object whose keys are paths relative to the node, with null for a child to be
    // removed.
    const Case cases[] = {
        {RestProtocol::Set(local, Path("custom-levels/k1"), DbJson{{"a", 1}}), "PUT", "/custom-levels/k1.json",
         R"({"a":1})", "PUT http://127.0.0.1:8080/custom-levels/k1.json"},
        {RestProtocol::Push(local, Path("custom-levels"), DbJson("x")), "POST", "/custom-levels.json", R"("x")",
         "POST http://127.0.0.1:8080/custom-levels.json"},
        {RestProtocol::Get(local, Path(""), std::nullopt), "GET", "/.json", "", "GET http://127.0.0.1:8080/.json"},
        {RestProtocol::Get(below, Path("custom-levels"), Query("magicNumber", 25)), "GET",
         "/levels/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=25", "",
         "GET https://example.org:443/levels/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=25"},
        // A child deeper down is one value of the query: its '/' is escaped.
        {RestProtocol::Get(local, Path("a"), Query("meta/rank", std::nullopt)), "GET",
         "/a.json?orderBy=%22meta%2Frank%22", "", "GET http://127.0.0.1:8080/a.json?orderBy=%22meta%2Frank%22"},
        {*RestProtocol::Update(local, Path("custom-levels"), {{Path("k1/magicNumber"), 7}, {Path("k2"), nullptr}}),
         "PATCH", "/custom-levels.json", R"({"k1/magicNumber":7,"k2":null})",
         "PATCH http://127.0.0.1:8080/custom-levels.json"},
    };
    // The where text is the method and the full URL. It labels the other checks here, and the
    // error texts in the tests below begin with it.
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.method, c.method) << c.where;
        EXPECT_EQ(c.request.target, c.target) << c.where;
        EXPECT_EQ(c.request.body, c.body) << c.where;
        EXPECT_EQ(c.request.where, c.where);
    }
    EXPECT_FALSE(RestProtocol::Update(local, Path("custom-levels"), {})) << "nothing to change needs no request";
}

// Runs four ways of reading an answer against good and bad answers. Each reading also gets the
// request it belongs to, because the error text must say which request failed.
TEST(RestProtocol, OnlyA2xxAnswerWithTheJsonTheRequestExpectsCounts) {
    const DbUrl url = Url("http://127.0.0.1:8080");
    const RestRequest put = RestProtocol::Set(url, Path("custom-levels/k1"), DbJson{{"a", 1}});
    const RestRequest post = RestProtocol::Push(url, Path("custom-levels"), DbJson{{"a", 1}});
    // The same query goes into the request and into the reading of its answer, since ReadSnapshot
    // orders the children again on the client.
    const auto query = Query("magicNumber", 25);
    const RestRequest get = RestProtocol::Get(url, Path("custom-levels"), query);
    // A read without a query accepts any JSON value, such as the bare string in the cases below,
    // while a query accepts an object or null.
    const RestRequest plainGet = RestProtocol::Get(url, Path("custom-levels/k1/name"), std::nullopt);
    // What each reading makes of an answer: its result as text, or "error: " and the error text.
    const std::function<std::string(const RestAnswer&)> written = [&](const RestAnswer& answer) {
        // ReadWritten reports failure by throwing, so reaching the next line is the success and
        // "written" stands for it.
        RestProtocol::ReadWritten(put, answer);
        return std::string("written");
    };
    const std::function<std::string(const RestAnswer&)> pushed = [&](const RestAnswer& answer) {
        return RestProtocol::ReadPushKey(post, answer);
    };
    // The raw JSON of the snapshot shows the order of the children as well as their values, so
    // this reading also proves the sorting.
    const std::function<std::string(const RestAnswer&)> queried = [&](const RestAnswer& answer) {
        return RestProtocol::ReadSnapshot(get, answer, Path("custom-levels"), query).GetRawJsonValue();
    };
    const std::function<std::string(const RestAnswer&)> read = [&](const RestAnswer& answer) {
        return RestProtocol::ReadSnapshot(plainGet, answer, Path("custom-levels/k1/name"), std::nullopt)
            .GetRawJsonValue();
    };
    // A network's sign-in page can arrive with status 200 in place of the server's answer. The
    // status alone therefore proves nothing, and the body must parse as JSON too.
    const std::string portal = "<html><body>Sign in to the hotel's network</body></html>";
    struct Case {
        // Points at one of the four local functions above, which outlive the table.
        const std::function<std::string(const RestAnswer&)>* reading;
        RestAnswer answer;
        std::string outcome;  // the result, or the start of the error text after "error: "
    };
    // Both conditions are tried apart: 204 is a 2xx status but its empty body is not JSON, while
    // 503 carries valid JSON and is still an error. The text after the status comes from the
    // "error" member if there is one, with its newline turned into a space, or else from the body
    // itself. A pushed key must be a string under "name" that is valid as a key, so "a/b" and 5
    // both fail. In the queried object k2 moves ahead of k1, because its magicNumber is 1 against
    // 2.
    const Case cases[] = {
        {&written, {200, R"({"a":1})"}, "written"},
        {&written, {200, portal}, "error: PUT http://127.0.0.1:8080/custom-levels/k1.json: the answer is not JSON"},
        {&written, {204, ""}, "error: PUT http://127.0.0.1:8080/custom-levels/k1.json: the answer is not JSON"},
        {&written,
         {503, R"({"error":"down for\nmaintenance"})"},
         "error: PUT http://127.0.0.1:8080/custom-levels/k1.json answered HTTP 503: down for maintenance"},
        {&written, {404, portal}, "error: PUT http://127.0.0.1:8080/custom-levels/k1.json answered HTTP 404: <html>"},
        {&pushed, {200, R"({"name":"-Nabc_12"})"}, "-Nabc_12"},
        {&pushed,
         {200, R"({"name":"a/b"})"},
         "error: POST http://127.0.0.1:8080/custom-levels.json: the answer names no valid key"},
        {&pushed,
         {200, R"({"name":5})"},
         "error: POST http://127.0.0.1:8080/custom-levels.json: the answer names no valid key"},
        {&pushed,
         {200, R"({"key":"-Nabc"})"},
         "error: POST http://127.0.0.1:8080/custom-levels.json: the answer names no valid key"},
        {&pushed, {200, "null"}, "error: POST http://127.0.0.1:8080/custom-levels.json: the answer names no valid key"},
        {&pushed, {200, portal}, "error: POST http://127.0.0.1:8080/custom-levels.json: the answer is not JSON"},
        {&pushed, {302, ""}, "error: POST http://127.0.0.1:8080/custom-levels.json answered HTTP 302: "},
        {&queried, {200, "null"}, "null"},
        {&queried,
         {200, R"({"k1":{"magicNumber":2},"k2":{"magicNumber":1}})"},
         R"({"k2":{"magicNumber":1},"k1":{"magicNumber":2}})"},
        {&queried, {200, "[1,2]"}, "error: GET http://127.0.0.1:8080/custom-levels.json?orderBy=%22magicNumber%22&"},
        {&queried, {200, R"("custom-levels")"}, "error: GET http://127.0.0.1:8080/custom-levels.json?orderBy="},
        {&queried, {200, portal}, "error: GET http://127.0.0.1:8080/custom-levels.json?orderBy="},
        {&read, {200, R"("Sky Road")"}, R"("Sky Road")"},
        {&read,
         {200, "{\"a\":"},
         "error: GET http://127.0.0.1:8080/custom-levels/k1/name.json: the answer is not JSON (invalid JSON"},
        {&read,
         {500, R"({"error":"the store failed; try again later"})"},
         "error: GET http://127.0.0.1:8080/custom-levels/k1/name.json answered HTTP 500: the store failed; try again "
         "later"},
    };
    for (const Case& c : cases) {
        std::string outcome;
        // Only RestError is turned into text. Another exception type would leave the loop and fail
        // the test, so a JSON library error must not escape from the readings.
        try {
            outcome = (*c.reading)(c.answer);
        } catch (const RestError& error) {
            outcome = std::string("error: ") + error.what();
        }
        // Only the start is compared, which lets a case leave out the parser's own wording and the
        // tail of a long URL. An outcome shorter than expected still fails, as substr then returns
        // all of it.
        EXPECT_EQ(outcome.substr(0, c.outcome.size()), c.outcome) << "HTTP " << c.answer.status << " " << c.answer.body;
        // Limited to the page sent with status 200, where the complaint is about the JSON and the
        // excerpt is the reader's one hint of what answered.
        if (outcome.rfind("error: ", 0) == 0 && c.answer.body == portal && c.answer.status == 200) {
            EXPECT_NE(outcome.find("Sign in to the hotel"), std::string::npos) << "the error shows what came instead";
        }
    }
}

TEST(RestProtocol, AQueryAnswerIsOrderedAndCutAsTheQueryAsked) {
    // Servers may send the children in any order; missing and null sort first, then false, true, numbers, strings,
    // objects; ties go by key.
    const DbJson answer = DbJson::parse(R"({
        "str": {"m": "b"}, "num2": {"m": 2}, "obj": {"m": {"x": 1}}, "none": {}, "num1b": {"m": 1},
        "yes": {"m": true}, "num1a": {"m": 1}, "no": {"m": false}, "nil": {"m": null}, "strA": {"m": "a"}})");
    // Lists the keys in the order the value holds them, which is how OrderChildren hands over its
    // result. A value that is not an object gives an empty list.
    const auto keys = [](const DbJson& value) {
        std::vector<std::string> out;
        if (value.is_object()) {
            for (const auto& [key, child] : value.items()) out.push_back(key);
        }
        return out;
    };
    // The missing and the null value rank the same, so "nil" comes before "none" by key, and num1a
    // before num1b for the same reason. The value counts before the key: strA holds "a" and
    // precedes str, which holds "b", although "str" is the smaller key.
    EXPECT_EQ(keys(RestProtocol::OrderChildren(answer, Query("m", std::nullopt))),
              (std::vector<std::string>{"nil", "none", "no", "yes", "num1a", "num1b", "num2", "strA", "str", "obj"}));
    // The cut comes after the sorting. Taking the first three as sent would give str, num2 and obj
    // instead.
    EXPECT_EQ(keys(RestProtocol::OrderChildren(answer, Query("m", 3))),
              (std::vector<std::string>{"nil", "none", "no"}));
    EXPECT_TRUE(RestProtocol::OrderChildren(answer, Query("m", 0)).is_null()) << "nothing left is no node";
    // A limit above the ten children present drops nothing and is no error.
    EXPECT_EQ(RestProtocol::OrderChildren(answer, Query("m", 100)).size(), answer.size());
    EXPECT_EQ(RestProtocol::OrderChildren(answer, Query("m", 2))["none"], DbJson::object())
        << "a child goes along whole";
}

TEST(RestProtocol, ErrorTextsShowAShortPrintableExcerptOfWhatTheServerSent) {
    // Each control character becomes one space, so "\r\n" leaves two. Runs are not merged.
    EXPECT_EQ(RestProtocol::Excerpt("a\r\nb\tc"), "a  b c");
    const std::string longText(RestProtocol::kExcerptChars + 50, 'x');
    // The dots are added after the kExcerptChars kept characters, so a cut excerpt is three
    // characters longer than that limit.
    EXPECT_EQ(RestProtocol::Excerpt(longText), std::string(RestProtocol::kExcerptChars, 'x') + "...");
    const DbUrl url = Url("http://127.0.0.1:8080");
    const RestRequest put = RestProtocol::Set(url, Path("a"), DbJson(1));
    try {
        // A message taken from the "error" member is cut like a raw body, so a server cannot make
        // the error text grow without bound.
        RestProtocol::ReadWritten(put, {400, R"({"error":")" + longText + R"("})"});
        // Reached only if ReadWritten returned. Without it, the test would pass with no error
        // thrown.
        ADD_FAILURE() << "a refusal is an error";
    } catch (const RestError& error) {
        EXPECT_EQ(std::string(error.what()), "PUT http://127.0.0.1:8080/a.json answered HTTP 400: " +
                                                 std::string(RestProtocol::kExcerptChars, 'x') + "...");
    }
    // Built from the request and the limit alone, so it needs no complete answer.
    EXPECT_EQ(RestProtocol::TooLargeText(put, 1024),
              "PUT http://127.0.0.1:8080/a.json: the answer is larger than 1024 bytes");
}

}  // namespace
