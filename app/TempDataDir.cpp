/*
 * Makes a uniquely named folder under the system's temporary folder and deletes it with its
 * contents on destruction. A failed creation leaves the path empty, which tells the destructor to
 * remove nothing.
 */
#include "app/TempDataDir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace app {

TempDataDir::TempDataDir(std::string& error) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = ec.message();
        return;
    }
    std::string pattern = (base / "upbounce-bot-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place.
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "'" + pattern + "': " + std::strerror(errno);
        return;
    }
    path_ = pattern;
}

TempDataDir::~TempDataDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);  // best effort: a folder left in the temporary folder harms nothing
}

}  // namespace app
