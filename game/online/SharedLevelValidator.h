#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/CustomLevelDataItem_Online.h"
#include "game/data/CustomLevelRules.h"

namespace game {

/// The rules of shared levels, in their uploaded JSON form {"name","listBlocks","author","magicNumber"}. The
/// level-share server refuses uploads that break them; the game applies the same limits to levels it downloads,
/// cutting or skipping what does not fit instead of refusing the whole level.
class SharedLevelValidator {
public:
    /// The node under the database root that holds one child per shared level.
    static constexpr std::string_view kSharedLevelsNode = "custom-levels";
    /// Most blocks a shared level may have.
    static constexpr std::size_t kMaxBlocks = CustomLevelRules::kMaxBlocks;
    /// Most characters (Unicode code points) of a name or an author.
    static constexpr std::size_t kMaxTextLength = CustomLevelRules::kMaxNameChars;
    /// Longest proof (a replay's text) a verified level may carry.
    static constexpr std::size_t kMaxProofBytes = 64 * 1024;
    /// Largest request body the server reads.
    static constexpr std::size_t kMaxBodyBytes = 256 * 1024;

    /// Why an uploaded level must be refused (naming the member at fault), or nothing when it is exactly the
    /// uploaded form: those four members and, for a verified level, "verified" (true or false) and "proof" (a text
    /// of at most kMaxProofBytes), and no others, known block kinds, finite positions, blocks that may be shared
    /// (CustomLevelRules::CanShare) and at most kMaxBlocks of them, name and author of at most kMaxTextLength
    /// characters without markup or control characters (C0, DEL and C1), and a magicNumber in [0, 2147483647).
    [[nodiscard]] static std::optional<std::string> CheckUpload(const nlohmann::ordered_json& level);

    /// A downloaded level made safe to play: blocks of unknown kinds or without a finite position are skipped,
    /// the list is cut to kMaxBlocks, name and author are cut to kMaxTextLength characters with control
    /// characters turned into spaces (markup stays: names are drawn as plain text). Nothing when the text is not
    /// a level at all (malformed JSON, not an object, a name, author or block list of the wrong type). Each thing
    /// skipped or cut adds a line to notes.
    /// A player's text (a level's name, an author) made to pass CheckUpload: cut to kMaxTextLength characters,
    /// control characters and broken UTF-8 as spaces, and '<' and '>' as the look-alike quotes U+2039 and U+203A,
    /// which no label reads as markup.
    [[nodiscard]] static std::string FitUploadText(const std::string& text);

    [[nodiscard]] static std::optional<CustomLevelDataItem_Online> Sanitise(std::string_view rawJson,
                                                                            std::vector<std::string>& notes);
};

}  // namespace game
