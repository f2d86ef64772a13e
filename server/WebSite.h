#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "server/HttpMessage.h"
#include "server/WebFiles.h"

namespace levelshare {

/// The browser build served beside the REST API: GET and HEAD of the files of a folder, read into memory by Load
/// (see WebFiles), "/" being index.html. A file NAME with NAME.br or NAME.gz beside it is sent compressed when the
/// request accepts it. Every answer says no-cache (the names are not versioned) and carries a strong ETag, so a
/// browser revalidates each time and gets 304 for what it has. Thread-safe; Load may run while requests are served.
class WebSite {
public:
    explicit WebSite(std::filesystem::path dir) : dir_(std::move(dir)) {}

    /// Reads the folder (again). When it cannot, the files served so far stay and error says why.
    bool Load(std::string& error);
    /// What Load read last (nullptr before it succeeded once).
    [[nodiscard]] std::shared_ptr<const WebFiles> Files() const;
    [[nodiscard]] const std::filesystem::path& Dir() const { return dir_; }

    /// Answers a request for a path outside the API: 405 for methods other than GET and HEAD, 400 for a path that
    /// is not a plain file name (".." or "." segments, encoded slashes, backslashes, control characters), 404 for
    /// a name the folder does not hold.
    void Answer(const HttpRequest& request, HttpResponse& response) const;

    /// The file name a request target asks for ("/" and "/dir/" name their index.html), or nothing when the target
    /// is not a plain path under the root.
    [[nodiscard]] static std::optional<std::string> FileName(std::string_view target);
    /// The Content-Type of a file, from its name.
    [[nodiscard]] static std::string_view ContentType(std::string_view name);

private:
    std::filesystem::path dir_;
    mutable std::mutex mutex_;
    std::shared_ptr<const WebFiles> files_;
};

}  // namespace levelshare
