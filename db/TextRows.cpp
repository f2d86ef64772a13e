#include "db/TextRows.h"

#include <algorithm>
#include <string_view>

namespace engine::db {

namespace {

// The object that rows (ascending by path, which keeps the rows below any one key together) make, written from
// their text: each row's path after its first skip characters names where its value goes.
std::string SplicedRows(const std::vector<StoredRow>& rows, std::size_t skip) {
    std::size_t total = 2;
    for (const StoredRow& row : rows) total += row.path.size() + row.value.size() + 8;
    std::string out;
    out.reserve(total);
    out += '{';
    std::vector<std::string_view> open;  // the keys of the objects being written, outermost first
    std::vector<bool> filled{false};     // whether each open object (and the outer one) has a member yet
    std::vector<std::string_view> keys;
    const auto member = [&](std::string_view key) {
        if (filled.back()) out += ',';
        filled.back() = true;
        out += '"';
        out += key;  // keys are letters, digits, '-' and '_': nothing to escape
        out += "\":";
    };
    for (const StoredRow& row : rows) {
        keys.clear();
        std::string_view rest = std::string_view(row.path).substr(std::min(skip, row.path.size()));
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            keys.push_back(rest.substr(0, slash));
            rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        }
        if (keys.empty()) continue;
        std::size_t same = 0;
        while (same < open.size() && same + 1 < keys.size() && open[same] == keys[same]) ++same;
        for (; open.size() > same; open.pop_back(), filled.pop_back()) out += '}';
        for (std::size_t i = same; i + 1 < keys.size(); ++i) {
            member(keys[i]);
            out += '{';
            open.push_back(keys[i]);
            filled.push_back(false);
        }
        member(keys.back());
        out += row.value;
    }
    out.append(open.size() + 1, '}');
    return out;
}

}  // namespace

DbPath StoredRowPath(const std::string& text) {
    std::string error;
    auto path = DbPath::Parse(text, &error);
    if (!path) throw DbStoreError("a stored row has an invalid path: " + error);
    return *path;
}

DbJson ParseStoredRow(const std::string& text) {
    std::string error;
    auto value = ParseDbJson(text, error);
    if (!value) throw DbStoreError("a stored row is damaged: " + error);
    return std::move(*value);
}

std::string TextRows::Text() && {
    if (made_) return std::move(*made_);
    if (query_) {
        // One damaged row must not make every query of its siblings fail: it is left out, as a child that is not
        // there (reading it on its own still reports the damage).
        std::erase_if(rows_, [](const StoredRow& row) { return !DbJson::accept(row.value); });
        return rows_.empty() ? "null" : SplicedRows(rows_, path_.ToString().size() + 1);
    }
    if (rows_.empty()) return "null";
    const std::size_t depth = path_.Depth();
    const std::size_t rowDepth = StoredRowPath(rows_.front().path).Depth();
    if (rowDepth >= depth) {
        for (const StoredRow& row : rows_) {
            if (!DbJson::accept(row.value)) throw DbStoreError("a stored row is damaged");
        }
        if (rows_.size() == 1 && rowDepth == depth) return std::move(rows_.front().value);
        return SplicedRows(rows_, path_.IsRoot() ? 0 : path_.ToString().size() + 1);
    }
    // A path inside one row: the row is read to find it.
    const DbJson row = ParseStoredRow(rows_.front().value);
    const DbJson* node = FindDbChild(row, path_.Suffix(rowDepth));
    return node != nullptr ? DumpDbJson(*node) : "null";
}

}  // namespace engine::db
