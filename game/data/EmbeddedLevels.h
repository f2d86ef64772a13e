#pragma once

#include <string_view>
#include <vector>

namespace game {

/// A level file compiled into the program: its file name and its text.
struct EmbeddedFile {
    std::string_view name;
    std::string_view text;
};

/// Every file of assets/levels, sorted by name (level_01.json, level_01.trace.json, ...).
[[nodiscard]] const std::vector<EmbeddedFile>& EmbeddedLevelFiles();

}  // namespace game
