/*
 * Reads a folder into a map from relative name to bytes and entity tag, which Find then answers
 * from without the disk. Load walks the folder from its canonical path, resolves links and notes
 * in leftOut_ those entries it cannot take. A read error or a passed limit gives up the whole
 * load, so a caller gets a complete set or none. The set is const once returned, so threads can
 * read it without a lock.
 */
#include "server/WebFiles.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "server/ContentNegotiation.h"

namespace levelshare {

namespace fs = std::filesystem;

namespace {

// Compares names only, without the disk, so both paths must be canonical. From /a/web, /a/web/js/x
// gives js/x and passes; /a/other gives ../other and the root itself gives ".", and both fail.
bool Inside(const fs::path& root, const fs::path& target) {
    const fs::path relative = target.lexically_relative(root);
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

// A size that differs from the one measured before counts as a failure, so a file that grows or
// shrinks meanwhile is not kept.
bool ReadWhole(const fs::path& path, std::uintmax_t size, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad() && bytes.size() == size;
}

}  // namespace

std::shared_ptr<const WebFiles> WebFiles::Load(const fs::path& dir, std::string& error, std::size_t maxBytes) {
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (!fs::exists(status)) {
        error = dir.string() + " does not exist (the browser build is made by scripts/web, into build/web)";
        return nullptr;
    }
    if (!fs::is_directory(status)) {
        error = dir.string() + " is not a folder";
        return nullptr;
    }
    const fs::path root = fs::canonical(dir, ec);
    if (ec) {
        error = "cannot read " + dir.string() + ": " + ec.message();
        return nullptr;
    }
    std::shared_ptr<WebFiles> files(new WebFiles());
    fs::recursive_directory_iterator it(root, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const fs::path relative = entry.path().lexically_relative(root);
        const std::string name = relative.generic_string();
        if (relative.filename().string().starts_with(".")) {
            // Without this the walk would enter a hidden folder and load files whose own names
            // have no dot in front.
            it.disable_recursion_pending();
            continue;
        }
        fs::path source = entry.path();
        if (entry.is_symlink(ec)) {
            // Links are followed only to regular files inside the folder (links to folders are never entered).
            source = fs::canonical(entry.path(), ec);
            if (ec || !Inside(root, source)) {
                files->leftOut_.push_back(name + ": a link that leads out of the folder");
                ec.clear();
                continue;
            }
        } else if (entry.is_directory(ec)) {
            continue;
        }
        if (!fs::is_regular_file(source, ec)) {
            files->leftOut_.push_back(name + ": not a regular file");
            ec.clear();
            continue;
        }
        const std::uintmax_t size = fs::file_size(source, ec);
        if (ec) break;
        // Subtracting cannot wrap, since totalBytes_ never passes maxBytes. With 250 of 256 MB
        // loaded, a file of 6 MB still fits and one of 7 MB ends the load.
        if (size > maxBytes - files->totalBytes_ || files->files_.size() >= kMaxFiles) {
            error = dir.string() + " holds more than " + std::to_string(maxBytes >> 20) + " MB or " +
                    std::to_string(kMaxFiles) + " files; is it the browser build (build/web)?";
            return nullptr;
        }
        File file;
        if (!ReadWhole(source, size, file.bytes)) {
            error = "cannot read " + (dir / relative).string();
            return nullptr;
        }
        file.etag = EntityTag(file.bytes);
        // Counted before the next line moves the bytes away.
        files->totalBytes_ += file.bytes.size();
        files->files_.emplace(name, std::move(file));
    }
    // The loop stops on an error as well as at the end; ec tells the two apart.
    if (ec) {
        error = "cannot read " + dir.string() + ": " + ec.message();
        return nullptr;
    }
    if (!files->Find("index.html")) {
        error = dir.string() + " has no index.html (the browser build is made by scripts/web, into build/web)";
        return nullptr;
    }
    return files;
}

const WebFiles::File* WebFiles::Find(const std::string& name) const {
    const auto found = files_.find(name);
    return found == files_.end() ? nullptr : &found->second;
}

}  // namespace levelshare
