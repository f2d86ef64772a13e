#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/data/CustomLevelDataItem.h"

namespace game {

/// A custom level as a short text a player can copy, send and paste: "UB:" and then, in base64url,
/// a version byte, the level's name and blocks packed (positions kept exactly: a coordinate that is a
/// whole number of hundredths is written as the difference from the block before, any other float as
/// its own 32 bits) and a CRC-32 of all of it. Nothing else of the record travels: the one who pastes
/// it gets a level of their own (no uid, no stars collected, their own name as the author), as when a
/// shared level is copied. It needs no server.
class LevelShareCode {
public:
    /// What a code starts with, so a pasted text can be told from anything else.
    static constexpr std::string_view kPrefix = "UB:";
    /// The version of the packed form written now; a reader refuses newer ones (it could not know them).
    static constexpr int kVersion = 1;

    /// Why a text holds no level.
    enum class Fault {
        None,
        Empty,     ///< nothing but white space
        NotACode,  ///< it does not start like a level code
        Damaged,   ///< characters or bytes are missing, extra or changed (the checksum does not match)
        Newer,     ///< a version of the form this game does not know
        Unusable,  ///< it decodes, but to a level the game will not build (see CustomLevelRules)
    };

    /// What reading a text gave.
    struct Reading {
        std::optional<CustomLevelDataItem> level;  ///< the name and blocks, when the text holds a level
        Fault fault = Fault::None;
    };

    /// The code of a level's name and blocks. A level the rules refuse (CustomLevelRules) still gets its
    /// code, which readers then refuse as Unusable.
    [[nodiscard]] static std::string Encode(const CustomLevelDataItem& level);
    /// Reads a code; white space anywhere in it (a chat program's line breaks) is skipped.
    [[nodiscard]] static Reading Decode(std::string_view text);
    /// A sentence for the player about a fault (Fault::None gives an empty one).
    [[nodiscard]] static std::string Message(Fault fault);
};

}  // namespace game
