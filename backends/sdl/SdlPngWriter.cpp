#include "backends/sdl/SdlPngWriter.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace backends {

namespace {

namespace fs = std::filesystem;

/// An SDL stream that collects what is written into memory, so every byte can be checked on its way to disk.
struct MemorySink {
    std::vector<unsigned char> bytes;
    size_t position = 0;
};

MemorySink& SinkOf(SDL_RWops* stream) {
    return *static_cast<MemorySink*>(stream->hidden.unknown.data1);
}

Sint64 SDLCALL SinkSize(SDL_RWops* stream) {
    return static_cast<Sint64>(SinkOf(stream).bytes.size());
}

Sint64 SDLCALL SinkSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    MemorySink& sink = SinkOf(stream);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink.position)
                                                : static_cast<Sint64>(sink.bytes.size());
    if (base + offset < 0) return -1;
    sink.position = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(sink.position);
}

size_t SDLCALL SinkRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t SDLCALL SinkWrite(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    MemorySink& sink = SinkOf(stream);
    if (size != 0 && count > SIZE_MAX / size) return 0;
    const size_t bytes = size * count;
    if (sink.bytes.size() < sink.position + bytes) sink.bytes.resize(sink.position + bytes);
    std::memcpy(sink.bytes.data() + sink.position, data, bytes);
    sink.position += bytes;
    return count;
}

int SDLCALL SinkClose(SDL_RWops*) {
    return 0;
}

std::optional<std::vector<unsigned char>> EncodePng(SDL_Surface* surface) {
    MemorySink sink;
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) return std::nullopt;
    stream->size = SinkSize;
    stream->seek = SinkSeek;
    stream->read = SinkRead;
    stream->write = SinkWrite;
    stream->close = SinkClose;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &sink;
    const bool encoded = IMG_SavePNG_RW(surface, stream, 0) == 0;
    SDL_FreeRW(stream);
    if (!encoded || sink.bytes.empty()) return std::nullopt;
    return std::move(sink.bytes);
}

/// The path in quotes, for messages.
std::string Quoted(const fs::path& path) {
    std::string text;
    text.reserve(path.native().size() + 2);
    text.append(1, '\'').append(path.native()).append(1, '\'');
    return text;
}

/// Why a screenshot may not be put at target, or nothing when it is missing or a regular file.
std::optional<std::string> RefusalFor(const fs::path& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return "cannot look at " + Quoted(target) + ": " + std::strerror(errno);
    }
    if (S_ISREG(info.st_mode)) return std::nullopt;
    // A rename would replace a device node, a pipe or a link (and whatever relied on it) with a picture.
    const char* kind = S_ISLNK(info.st_mode)                            ? "a symbolic link"
                       : S_ISDIR(info.st_mode)                          ? "a folder"
                       : S_ISFIFO(info.st_mode)                         ? "a named pipe"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                        : "a special file";
    return Quoted(target) + " is " + kind + "; a screenshot only replaces a regular file";
}

std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

/// Writes every byte to a new file at path and syncs it; on failure the file is removed.
std::optional<std::string> WriteWholeFile(const fs::path& path, const std::vector<unsigned char>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return ErrnoText("cannot create " + Quoted(path));
    std::optional<std::string> problem;
    size_t done = 0;
    while (!problem && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            problem = n < 0 ? ErrnoText("writing " + Quoted(path) + " failed") : "writing " + Quoted(path) + " stalled";
        } else {
            done += static_cast<size_t>(n);
        }
    }
    if (!problem && ::fsync(fd) != 0) problem = ErrnoText("syncing " + Quoted(path) + " failed");
    struct stat info {};
    if (!problem && (::fstat(fd, &info) != 0 || static_cast<size_t>(info.st_size) != bytes.size())) {
        problem =
            Quoted(path) + " holds " + std::to_string(info.st_size) + " of " + std::to_string(bytes.size()) + " bytes";
    }
    if (::close(fd) != 0 && !problem) problem = ErrnoText("closing " + Quoted(path) + " failed");
    if (problem) ::unlink(path.c_str());
    return problem;
}

void SyncFolder(const fs::path& folder) {
    // Makes the rename itself durable; a file system that cannot sync folders keeps the file anyway.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::optional<std::string> SaveChecked(SDL_Surface* surface, const std::string& path) {
    if (surface == nullptr) return "there is no picture to write";
    if (path.empty()) return "the path is empty";
    if (path.find('\0') != std::string::npos) return "the path holds a NUL byte";
    const fs::path target(path);
    if (!target.has_filename()) return Quoted(target) + " names a folder, not a file";
    if (target.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (ec) return "cannot make the folder " + Quoted(target.parent_path()) + ": " + ec.message();
    }
    if (auto refusal = RefusalFor(target)) return refusal;
    const auto png = EncodePng(surface);
    if (!png) return std::string("cannot encode the picture: ") + SDL_GetError();

    // Written beside the target under a name of its own, then renamed: a failure never leaves a partial PNG
    // under the real name, nor touches the file that was there.
    static std::atomic<unsigned> counter{0};
    fs::path temporary;
    std::error_code ec;
    do {  // a name nothing has, not even a leftover of a run that was killed
        temporary = path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    } while (fs::exists(fs::symlink_status(temporary, ec)));
    if (auto problem = WriteWholeFile(temporary, *png)) return problem;
    // Looked at again just before the rename, in case something took the name meanwhile.
    std::optional<std::string> problem = RefusalFor(target);
    if (!problem && ::rename(temporary.c_str(), target.c_str()) != 0) {
        problem = ErrnoText("cannot rename to " + Quoted(target));
    }
    if (problem) {
        ::unlink(temporary.c_str());
        return problem;
    }
    SyncFolder(target.parent_path());
    return std::nullopt;
}

}  // namespace

bool SdlPngWriter::Save(SDL_Surface* surface, const std::string& path, std::string* error) {
    const std::optional<std::string> problem = SaveChecked(surface, path);
    if (error != nullptr) *error = problem.value_or(std::string());
    return !problem;
}

}  // namespace backends
