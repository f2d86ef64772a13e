/*
 * Checks and repairs shared levels in two ways over one set of helpers. CheckUpload is strict: it
 * stops at the first problem and returns it as text. Sanitise is lenient: it parses a downloaded
 * level, mends or skips what it can, and gives up only when the text does not parse to an object
 * or the name, author or block list has the wrong type. Both judge blocks through ReadBlockId and
 * IsSoundCoordinate and text through CharLength and IsControl, so a change in those helpers moves
 * both sides at once. FitUploadText builds on CleanText to make text that CheckText accepts.
 */
#include "game/online/SharedLevelValidator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "db/DbValue.h"
#include "game/data/BuildingBlockId.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// ReadBlockId accepts 0 up to this value, so a block kind numbered above RopeWin is refused in
// uploads and skipped in downloads until this bound moves with it.
constexpr int64_t kMaxBlockId = static_cast<int64_t>(BuildingBlockId::RopeWin);
constexpr int64_t kMagicNumberEnd = 2147483647;  // exclusive
constexpr std::string_view kUploadMembers[] = {"name", "listBlocks", "author", "magicNumber"};
// A verified level's mark and its proof, which the server checks before it keeps the mark.
constexpr std::string_view kOptionalMembers[] = {"verified", "proof"};

// The length in bytes of the UTF-8 character starting at text[i], or 0 when the bytes there are not valid UTF-8.
std::size_t CharLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    uint32_t code = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid, which also keeps the loop below
    // from reading past the view.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 80 B9 goes from 0x2 to 0x80 to 0x2039.
        code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length: a code below the entry was written with more bytes than it needs. C0 80
    // decodes to 0, below 0x80, and is refused. Surrogates and codes above 0x10FFFF are refused
    // too.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// A control character at text[i] of the given UTF-8 length: C0, DEL, or C1 (U+0080 to U+009F, bytes C2 80-9F).
bool IsControl(std::string_view text, std::size_t i, std::size_t length) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Relies on a length from CharLength: the second byte then exists and is at least 0x80, so
    // only the upper end of C1 needs testing.
    if (length == 2 && byte == 0xC2) return static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    return byte < 0x20 || byte == 0x7F;
}

std::optional<std::string> CheckText(const Json& level, const char* member) {
    // at throws on a missing member, so CheckUpload confirms that the member is there before
    // calling this.
    const Json& text = level.at(member);
    const std::string where = std::string(member) + ": ";
    if (!text.is_string()) return where + "expected a string";
    const std::string& value = text.get_ref<const std::string&>();
    std::size_t characters = 0;
    // i moves by bytes and characters by one per code point, so 64 characters of three bytes each
    // (192 bytes) still pass.
    for (std::size_t i = 0; i < value.size(); ++characters) {
        const std::size_t length = CharLength(value, i);
        if (length == 0) return where + "not valid UTF-8";
        if (IsControl(value, i, length)) return where + "control characters are not allowed";
        // Testing one byte is enough, since in valid UTF-8 no byte of a longer character equals an
        // ASCII one.
        if (value[i] == '<' || value[i] == '>') return where + "markup ('<' or '>') is not allowed";
        i += length;
    }
    if (characters > SharedLevelValidator::kMaxTextLength) return where + "longer than 64 characters";
    return std::nullopt;
}

// A coordinate the game can hold: a finite number within the float range.
bool IsSoundCoordinate(const Json& value) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    // 1e300 is finite as a double but beyond the float range; refusing it here keeps the cast to
    // float in ReadDownloadedBlock within range.
    return std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max();
}

// Gives true only for an integer from 0 to kMaxBlockId. out may be written even on false (an id of
// -1 is stored, then refused), so callers use it only after true.
bool ReadBlockId(const Json& id, int64_t& out) {
    if (!id.is_number_integer() && !id.is_number_unsigned()) return false;
    if (id.is_number_unsigned() && id.get<uint64_t>() > static_cast<uint64_t>(kMaxBlockId)) return false;
    out = id.is_number_unsigned() ? static_cast<int64_t>(id.get<uint64_t>()) : id.get<int64_t>();
    return out >= 0 && out <= kMaxBlockId;
}

std::optional<std::string> CheckBlock(const Json& block) {
    if (!block.is_object()) return "expected an object";
    for (const auto& [key, value] : block.items()) {
        if (key != "id" && key != "pos") return "unknown member '" + key.substr(0, 40) + "'";
    }
    // Must come before the lookups below: operator[] on a const JSON object requires the key to
    // exist.
    if (!block.contains("id") || !block.contains("pos")) return "needs the members id and pos";
    int64_t id = 0;
    if (!ReadBlockId(block["id"], id)) return "id: unknown block kind " + block["id"].dump().substr(0, 40);
    const Json& pos = block["pos"];
    // Exactly two members, with both x and y among them, leaves no room for a third.
    if (!pos.is_object() || pos.size() != 2 || !pos.contains("x") || !pos.contains("y")) {
        return "pos: expected an object with the members x and y";
    }
    if (!IsSoundCoordinate(pos["x"]) || !IsSoundCoordinate(pos["y"])) return "pos: x and y must be finite numbers";
    return std::nullopt;
}

// A downloaded block read leniently (other members ignored); nothing when its kind or position is unusable.
std::optional<CustomLevelBlockDataItem> ReadDownloadedBlock(const Json& block) {
    if (!block.is_object() || !block.contains("id") || !block.contains("pos")) return std::nullopt;
    int64_t id = 0;
    const Json& pos = block["pos"];
    if (!ReadBlockId(block["id"], id) || !pos.is_object() || !pos.contains("x") || !pos.contains("y") ||
        !IsSoundCoordinate(pos["x"]) || !IsSoundCoordinate(pos["y"])) {
        return std::nullopt;
    }
    CustomLevelBlockDataItem item;
    // The cast relies on the range ReadBlockId has just confirmed.
    item.id = static_cast<BuildingBlockId>(id);
    item.pos = {static_cast<float>(pos["x"].get<double>()), static_cast<float>(pos["y"].get<double>())};
    return item;
}

// text with control characters as spaces, cut to the most characters allowed; notes say what changed.
std::string CleanText(const std::string& text, const char* member, std::vector<std::string>& notes) {
    std::string clean;
    std::size_t characters = 0;
    bool replaced = false;
    std::size_t i = 0;
    // The limit counts characters written, and a replaced one counts like any other.
    for (; i < text.size() && characters < SharedLevelValidator::kMaxTextLength; ++characters) {
        const std::size_t length = CharLength(text, i);
        if (length == 0 || IsControl(text, i, length)) {
            clean += ' ';
            replaced = true;
            // A broken byte has length 0 and must still advance by one, or the loop would never
            // end. A text ending in the cut-off bytes E2 80 gets two spaces, while the valid
            // control character C2 85 gets one.
            i += std::max<std::size_t>(length, 1);
            continue;
        }
        clean.append(text, i, length);
        i += length;
    }
    if (replaced) notes.push_back(std::string("replaced unprintable characters in the ") + member);
    // Bytes are left over only when the character limit ended the loop, so a text of exactly 64
    // characters adds no note.
    if (i < text.size()) notes.push_back(std::string("cut the ") + member + " to 64 characters");
    return clean;
}

}  // namespace

std::optional<std::string> SharedLevelValidator::CheckUpload(const Json& level) {
    if (!level.is_object()) return "a shared level must be a JSON object";
    // Unknown members are refused before missing ones are looked for, and the presence check after
    // this loop is what allows the direct lookups further down.
    for (const auto& [key, value] : level.items()) {
        if (std::find(std::begin(kUploadMembers), std::end(kUploadMembers), key) == std::end(kUploadMembers) &&
            std::find(std::begin(kOptionalMembers), std::end(kOptionalMembers), key) == std::end(kOptionalMembers)) {
            return "unknown member '" + key.substr(0, 40) + "'";
        }
    }
    for (std::string_view member : kUploadMembers) {
        if (!level.contains(member)) return "missing member '" + std::string(member) + "'";
    }
    if (auto problem = CheckText(level, "name")) return problem;
    if (auto problem = CheckText(level, "author")) return problem;
    const Json& magic = level["magicNumber"];
    // An unsigned value above INT64_MAX reads as negative in the first test and is too large for
    // the second, so it fails both.
    const bool magicOk =
        (magic.is_number_integer() && magic.get<int64_t>() >= 0 && magic.get<int64_t>() < kMagicNumberEnd) ||
        (magic.is_number_unsigned() && magic.get<uint64_t>() < kMagicNumberEnd);
    if (!magicOk) return "magicNumber: expected an integer from 0 to 2147483646";
    if (level.contains("verified") && !level["verified"].is_boolean()) return "verified: expected true or false";
    if (level.contains("proof")) {
        const Json& proof = level["proof"];
        if (!proof.is_string()) return "proof: expected a string";
        if (proof.get_ref<const std::string&>().size() > kMaxProofBytes) return "proof: longer than 65536 bytes";
    }
    const Json& blocks = level["listBlocks"];
    if (!blocks.is_array()) return "listBlocks: expected an array";
    // Tested before the reserve and the loop, so an oversized list costs no work per block.
    if (blocks.size() > kMaxBlocks) return "listBlocks: more than 2000 blocks";
    std::vector<CustomLevelBlockDataItem> items;
    items.reserve(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (auto problem = CheckBlock(blocks[i])) return "listBlocks[" + std::to_string(i) + "]: " + *problem;
        // Dereferenced without a test because CheckBlock has just applied every condition
        // ReadDownloadedBlock has. Loosening CheckBlock alone would break this.
        items.push_back(*ReadDownloadedBlock(blocks[i]));
    }
    // Comes last because CanShare works on the converted items, which exist only once every block
    // has passed.
    if (!CustomLevelRules::CanShare(items)) {
        return "listBlocks: a shared level has at least " + std::to_string(CustomLevelRules::kMinBlocksToShare) +
               " blocks, one of them a win rope";
    }
    return std::nullopt;
}

std::string SharedLevelValidator::FitUploadText(const std::string& text) {
    std::vector<std::string> notes;
    // Cleaning and cutting come first; the notes are dropped. Swapping the brackets afterwards
    // replaces one character with one, so the limit still holds though the bytes grow: "a<b" goes
    // from 3 bytes to 5 but stays 3 characters.
    const std::string clean = CleanText(text, "text", notes);
    std::string fitted;
    fitted.reserve(clean.size());
    for (const char c : clean) {
        if (c == '<') {
            fitted += "\xE2\x80\xB9";  // U+2039
        } else if (c == '>') {
            fitted += "\xE2\x80\xBA";  // U+203A
        } else {
            fitted += c;
        }
    }
    return fitted;
}

std::optional<CustomLevelDataItem_Online> SharedLevelValidator::Sanitise(std::string_view rawJson,
                                                                         std::vector<std::string>& notes) {
    std::string error;
    auto parsed = engine::db::ParseDbJson(rawJson, error);
    if (!parsed) {
        notes.push_back("unreadable level: " + error.substr(0, 200));
        return std::nullopt;
    }
    const Json& level = *parsed;
    if (!level.is_object()) {
        notes.push_back("unreadable level: not a JSON object");
        return std::nullopt;
    }
    CustomLevelDataItem_Online out;
    for (const char* member : {"name", "author"}) {
        const auto it = level.find(member);
        // An absent or null name or author is no error: the field keeps its default.
        if (it == level.end() || it->is_null()) continue;
        if (!it->is_string()) {
            notes.push_back(std::string("unreadable level: ") + member + " is not a string");
            return std::nullopt;
        }
        (std::string_view(member) == "name" ? out.name : out.author) =
            CleanText(it->get_ref<const std::string&>(), member, notes);
    }
    if (const auto it = level.find("magicNumber"); it != level.end() && it->is_number_integer()) {
        const int64_t magic = it->get<int64_t>();
        // A number out of range or of another type is passed over without a note, and the field
        // keeps its default.
        if (magic >= 0 && magic < kMagicNumberEnd) out.magicNumber = static_cast<int32_t>(magic);
    }
    // The mark as the server kept it; a proof too long to be one is dropped with it.
    const auto verified = level.find("verified");
    const auto proof = level.find("proof");
    // Mark and proof are taken only as a pair; if either is unusable, both keep their defaults and
    // the level itself is still read.
    if (verified != level.end() && verified->is_boolean() && verified->get<bool>() && proof != level.end() &&
        proof->is_string() && proof->get_ref<const std::string&>().size() <= kMaxProofBytes) {
        out.verified = true;
        out.proof = proof->get<std::string>();
    }
    const auto blocks = level.find("listBlocks");
    // A level without a block list is returned with an empty one, not refused.
    if (blocks == level.end() || blocks->is_null()) return out;
    if (!blocks->is_array()) {
        notes.push_back("unreadable level: listBlocks is not an array");
        return std::nullopt;
    }
    std::size_t skipped = 0;
    bool cut = false;
    for (const Json& block : *blocks) {
        auto item = ReadDownloadedBlock(block);
        if (!item) {
            ++skipped;
            continue;
        }
        // Tested only once a further usable block turns up, so skipped blocks take no room: a full
        // list followed by nothing but unusable blocks is not reported as cut.
        if (out.listBlocks.size() == kMaxBlocks) {
            cut = true;
            break;
        }
        out.listBlocks.push_back(*item);
    }
    if (skipped > 0) {
        notes.push_back("skipped " + std::to_string(skipped) +
                        " block(s) of unknown kind or without a finite position");
    }
    if (cut) notes.push_back("cut the block list to 2000 blocks");
    return out;
}

}  // namespace game
