#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace levelshare {

/// The files of a browser build, read into memory once: serving them never touches the filesystem, so no request
/// can reach a path outside the folder, a directory or a file that changed under it. Names are relative to the
/// folder with '/' between folders ("index.html", "icons/192.png").
class WebFiles {
public:
    /// A file's bytes and its strong entity tag (quoted, from its size and contents).
    struct File {
        std::string bytes;
        std::string etag;
    };

    /// What a folder may hold at most, so that a wrong folder is refused at start-up instead of filling memory.
    static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;
    static constexpr std::size_t kMaxFiles = 10000;

    /// Reads every regular file under dir. Hidden files and folders (".name") are left out, and so are links that
    /// lead out of dir or to something other than a regular file (named in LeftOut). Nothing, with the reason in
    /// error, when dir does not exist, is not a folder, has no index.html, holds more than maxBytes or kMaxFiles,
    /// or cannot be read.
    [[nodiscard]] static std::shared_ptr<const WebFiles> Load(const std::filesystem::path& dir, std::string& error,
                                                              std::size_t maxBytes = kMaxBytes);

    /// The file of that name, or nullptr.
    [[nodiscard]] const File* Find(const std::string& name) const;
    [[nodiscard]] std::size_t Count() const { return files_.size(); }
    [[nodiscard]] std::size_t TotalBytes() const { return totalBytes_; }
    /// The entries that were not loaded, each with the reason.
    [[nodiscard]] const std::vector<std::string>& LeftOut() const { return leftOut_; }

private:
    WebFiles() = default;

    std::map<std::string, File, std::less<>> files_;
    std::size_t totalBytes_ = 0;
    std::vector<std::string> leftOut_;
};

}  // namespace levelshare
