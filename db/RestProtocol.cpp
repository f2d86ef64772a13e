/*
 * Turns database calls into HTTP requests as plain data and turns the answers back into values,
 * doing no I/O and keeping no state. The builders all end in MakeRequest, which also fixes the
 * text that later names the request in errors. The readers all start with ReadJson, which settles
 * status and syntax, and then check the shape their own method expects. A reader therefore needs
 * the same request that produced the answer, and ReadWritten even parses its body again to compare
 * it with what came back.
 */
#include "db/RestProtocol.h"

#include <algorithm>

#include "db/ChildOrder.h"

namespace engine::db {

namespace {

// Builds the error label first, because method and target are moved from in the return.
RestRequest MakeRequest(const DbUrl& url, std::string method, std::string target, std::string body) {
    std::string where = method + " " + url.Origin() + target;
    return {std::move(method), std::move(target), std::move(body), std::move(where)};
}

// What a non-2xx answer says: the "error" text of a JSON body, or the start of the body.
std::string ErrorOfAnswer(const std::string& body) {
    std::string ignored;
    // A body that is not JSON, such as an HTML error page, is no second failure here: the parse
    // error is dropped and the raw text is quoted instead.
    if (auto json = ParseDbJson(body, ignored); json && json->is_object()) {
        if (auto it = json->find("error"); it != json->end() && it->is_string()) {
            return RestProtocol::Excerpt(it->get<std::string>());
        }
    }
    return RestProtocol::Excerpt(body);
}

// The JSON body of a 2xx answer; anything else throws with what went wrong.
DbJson ReadJson(const RestRequest& request, const RestAnswer& answer) {
    // The status is judged before the body is parsed, so a 404 with an HTML page reports its
    // status and not a JSON syntax error.
    if (answer.status < 200 || answer.status > 299) {
        throw RestError(request.where + " answered HTTP " + std::to_string(answer.status) + ": " +
                        ErrorOfAnswer(answer.body));
    }
    std::string error;
    auto json = ParseDbJson(answer.body, error);
    if (!json)
        throw RestError(request.where + ": the answer is not JSON (" + error +
                        "): " + RestProtocol::Excerpt(answer.body));
    return std::move(*json);
}

}  // namespace

RestRequest RestProtocol::Set(const DbUrl& url, const DbPath& path, const DbJson& value) {
    return MakeRequest(url, "PUT", url.Target(path), DumpDbJson(value));
}

RestRequest RestProtocol::Push(const DbUrl& url, const DbPath& path, const DbJson& value) {
    return MakeRequest(url, "POST", url.Target(path), DumpDbJson(value));
}

std::optional<RestRequest> RestProtocol::Update(const DbUrl& url, const DbPath& base,
                                                const std::vector<PathValue>& values) {
    if (values.empty()) return std::nullopt;
    DbJson patch = DbJson::object();
    // Each path becomes one flat member name, "a/b" and not a nested object, which is what
    // ReadWritten compares against. When a path occurs twice, the later value replaces the earlier
    // one.
    for (const PathValue& value : values) patch[value.path.ToString()] = value.value;
    return MakeRequest(url, "PATCH", url.Target(base), DumpDbJson(patch));
}

RestRequest RestProtocol::Get(const DbUrl& url, const DbPath& path, const std::optional<DbQuerySpec>& query) {
    std::string target = url.Target(path);
    if (query) {
        // Keys hold no character that needs escaping; '/' between them is escaped to stay inside the value.
        std::string child = query->orderByChild.ToString();
        // Turns "a/b" into "a%2Fb". The inserted text holds no '/', so searching on from the same
        // position always ends.
        for (std::size_t at = child.find('/'); at != std::string::npos; at = child.find('/', at)) {
            child.replace(at, 1, "%2F");
        }
        // The %22 on both sides are the escaped quotes that make the child path a JSON string.
        target += "?orderBy=%22" + child + "%22";
        if (query->limitToFirst) target += "&limitToFirst=" + std::to_string(*query->limitToFirst);
    }
    return MakeRequest(url, "GET", std::move(target), {});
}

std::optional<std::string> RestProtocol::Authorization(const RestRequest& request, const std::string& deviceSecret) {
    if (deviceSecret.empty() || request.method == "GET" || request.method == "HEAD") return std::nullopt;
    return "Bearer " + deviceSecret;
}

// Compares the answer with the request's own body. Members are matched by name only, so a value
// the server changed under a sent name is accepted.
void RestProtocol::ReadWritten(const RestRequest& request, const RestAnswer& answer) {
    const DbJson written = ReadJson(request, answer);
    std::string ignored;
    const auto sent = ParseDbJson(request.body, ignored);
    if (!sent) return;
    const auto notTheAnswer = [&] {
        return RestError(request.where + ": the answer is not what was written: " + Excerpt(answer.body));
    };
    if (request.method == "PATCH" || sent->is_object()) {
        if (!written.is_object()) throw notTheAnswer();
        for (const auto& [key, value] : written.items()) {
            if (!sent->contains(key)) throw notTheAnswer();
        }
        // After a PUT of {"a":1} the answer {} is refused, while a PATCH answered with {} passes.
        if (request.method == "PUT" && !sent->empty() && written.empty()) throw notTheAnswer();
    } else if (written.type() != sent->type() && !(written.is_number() && sent->is_number())) {
        throw notTheAnswer();
    }
}

std::string RestProtocol::ReadPushKey(const RestRequest& request, const RestAnswer& answer) {
    const DbJson json = ReadJson(request, answer);
    if (json.is_object()) {
        if (auto it = json.find("name");
            it != json.end() && it->is_string() && DbPath::IsValidKey(it->get_ref<const std::string&>())) {
            return it->get<std::string>();
        }
    }
    throw RestError(request.where + ": the answer names no valid key: " + Excerpt(answer.body));
}

DataSnapshot RestProtocol::ReadSnapshot(const RestRequest& request, const RestAnswer& answer, const DbPath& path,
                                        const std::optional<DbQuerySpec>& query) {
    DbJson value = ReadJson(request, answer);
    // A plain read takes whatever JSON the node holds, a bare number or null included; the object
    // check below is for queries.
    if (!query) return DataSnapshot(path.Key(), std::move(value));
    // Null stands for a node without children and goes on to OrderChildren, which gives null back.
    if (!value.is_object() && !value.is_null()) {
        throw RestError(request.where +
                        ": the answer to a query is not an object of children: " + Excerpt(answer.body));
    }
    return DataSnapshot(path.Key(), OrderChildren(std::move(value), *query));
}

std::string RestProtocol::TooLargeText(const RestRequest& request, std::size_t maxBytes) {
    return request.where + ": the answer is larger than " + std::to_string(maxBytes) + " bytes";
}

std::string RestProtocol::Excerpt(std::string_view text) {
    std::string shown(text.substr(0, kExcerptChars));
    // The cast to unsigned char keeps UTF-8 text intact: where char is signed, bytes from 0x80 up
    // would be negative and count as control characters.
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return text.size() > kExcerptChars ? shown + "..." : shown;
}

// Sorts pairs of sort key and child key, so children with equal sort keys follow their own keys.
// The pairs hold copies of the keys, which lets the children be moved out of value afterwards.
DbJson RestProtocol::OrderChildren(DbJson value, const DbQuerySpec& query) {
    if (!value.is_object()) return DbJson();
    std::vector<std::pair<SortKey, std::string>> order;
    order.reserve(value.size());
    for (const auto& [key, child] : value.items()) {
        order.emplace_back(SortKeyOf(FindDbChild(child, query.orderByChild)), key);
    }
    std::sort(order.begin(), order.end());
    // Compared as signed numbers, so a limit below zero also cuts: with 3 children, a limit of 2
    // keeps 2, and a limit of -1 is raised to 0 and keeps none.
    if (query.limitToFirst && static_cast<int64_t>(order.size()) > *query.limitToFirst) {
        order.resize(static_cast<std::size_t>(std::max<int64_t>(*query.limitToFirst, 0)));
    }
    DbJson ordered = DbJson::object();
    for (const auto& [sortKey, key] : order) ordered[key] = std::move(value[key]);
    // No children left gives null and not {}, the same result as for an absent node.
    return ordered.empty() ? DbJson() : ordered;
}

}  // namespace engine::db
