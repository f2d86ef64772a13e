#pragma once

#include <string>

namespace app {

/// A data folder of the program's own under the system's temporary folder, removed with everything in it when
/// this goes: for runs (the bot's) that must leave the player's data alone.
class TempDataDir {
public:
    /// Makes the folder; on failure Path() is empty and `error` says why.
    explicit TempDataDir(std::string& error);
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    [[nodiscard]] const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace app
