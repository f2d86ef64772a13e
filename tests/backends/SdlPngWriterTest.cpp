/*
 * Checks saving a surface as PNG from the file system's side: which target paths are written,
 * which are refused, and what a failed save leaves on disk. The tests share one noisy picture, and
 * each works in a folder of its own, so counting the entries afterwards shows whether a temporary
 * file stayed behind. Refusals are told apart by words in the error text that Save fills in. The
 * last test goes through HeadlessRenderer instead, to see that the same reason reaches its caller.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/HeadlessRenderer.h"
#include "backends/sdl/SdlPngWriter.h"
#include "tests/engine/data/SettingsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using settingstest::ReadFile;
using settingstest::ScopedFileSizeLimit;
using settingstest::TempFolder;
using settingstest::WriteFile;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// A picture whose PNG is some kilobytes: noise does not compress.
SurfacePtr NoisySurface() {
    // The loop below treats the pixels as one run of 96 * 96 values. That needs rows without
    // padding: at 4 bytes a pixel a row takes 384 bytes, which leaves no gap before the next one.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 96, 96, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    Uint32 state = 12345;
    for (int i = 0; i < 96 * 96; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so the fixed start value gives the same picture
        // on every run.
        state = state * 1664525u + 1013904223u;
        // Fills the top byte, which is the alpha in ARGB8888: the picture is opaque and the noise
        // is in the colour bytes.
        pixels[i] = state | 0xFF000000u;
    }
    return surface;
}

// Counts the direct entries of a folder, whatever their type; a link, a pipe or a subfolder is one
// entry. The folder must exist, because the iterator throws otherwise.
size_t EntriesIn(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(SdlPngWriter, WritesANewFileOrReplacesARegularOne) {
    const TempFolder folder;
    const SurfacePtr surface = NoisySurface();
    // The test does not create "shots", so the first save has to make the missing folder as well.
    const fs::path shot = folder.Path() / "shots" / "a.png";
    std::string error;
    ASSERT_TRUE(backends::SdlPngWriter::Save(surface.get(), shot.string(), &error)) << error;
    WriteFile(folder.Path() / "old.png", "an older screenshot");
    ASSERT_TRUE(backends::SdlPngWriter::Save(surface.get(), (folder.Path() / "old.png").string(), &error)) << error;
    for (const fs::path& written : {shot, folder.Path() / "old.png"}) {
        // Decoding the file again shows that it is a whole picture and not just a file with the
        // right name.
        SurfacePtr back(IMG_Load(written.c_str()));
        ASSERT_NE(back, nullptr) << written;
        EXPECT_EQ(back->w, 96);
    }
    EXPECT_EQ(EntriesIn(folder.Path() / "shots"), 1u) << "no temporary file is left behind";
}

/// Something at the target path that a screenshot must not replace.
struct Target {
    const char* name;
    std::function<bool(const fs::path&)> make;  // false when it cannot be made here
};

TEST(SdlPngWriter, RefusesToReplaceAnythingButARegularFile) {
    const TempFolder folder;
    const fs::path elsewhere = folder.Path() / "elsewhere.txt";
    // Each entry puts its own kind of object at the path it is given. The link to a file also
    // writes `elsewhere`: a save that followed the link would overwrite that text, which the last
    // line of the test would notice.
    const std::vector<Target> targets = {
        {"a named pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        {"a link to a file",
         [&](const fs::path& p) {
             WriteFile(elsewhere, "keep me");
             fs::create_symlink(elsewhere, p);
             return true;
         }},
        {"a link to nothing",
         [](const fs::path& p) {
             // A check that follows links would report that nothing exists at this path, so this
             // case needs a look at the link itself.
             fs::create_symlink(p.parent_path() / "nothing", p);
             return true;
         }},
        {"a folder",
         [](const fs::path& p) {
             fs::create_directories(p / "inside");
             return true;
         }},
        {"a device like /dev/full",
         [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0; }},
    };
    const SurfacePtr surface = NoisySurface();
    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        const fs::path dir = folder.Path() / "shots";
        // Each case starts from an empty folder, so the target is its only entry and the count at
        // the end has to be 1.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path path = dir / "shot.png";
        // Making a device node usually needs special rights, so a case that cannot be set up is
        // passed over and does not fail the test.
        if (!target.make(path)) {
            std::cout << "skipped (cannot be made here): " << target.name << "\n";
            continue;
        }
        // symlink_status looks at the link and not at what it points to. Were a link replaced by a
        // regular file, the type read after the save would differ from this one.
        const fs::file_type kind = fs::symlink_status(path).type();
        std::string error;
        EXPECT_FALSE(backends::SdlPngWriter::Save(surface.get(), path.string(), &error));
        EXPECT_NE(error.find("regular file"), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(path).type(), kind) << "left as it was";
        EXPECT_EQ(EntriesIn(dir), 1u) << "no temporary file is left behind";
    }
    EXPECT_EQ(ReadFile(elsewhere), "keep me");
}

TEST(SdlPngWriter, RefusesPathsWithANulByteAndEmptyOnes) {
    const TempFolder folder;
    const SurfacePtr surface = NoisySurface();
    const std::string cut = (folder.Path() / "a.png").string();
    std::string error;
    // The length 5 is needed because the literal begins with a NUL and would otherwise give an
    // empty string. A C function handed the joined path would stop at that byte and see only the
    // path in `cut`.
    EXPECT_FALSE(backends::SdlPngWriter::Save(surface.get(), cut + std::string("\0.txt", 5), &error));
    EXPECT_NE(error.find("NUL"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(cut)) << "nothing is written where the path would be cut";
    EXPECT_FALSE(backends::SdlPngWriter::Save(surface.get(), "", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(EntriesIn(folder.Path()), 0u);
}

TEST(SdlPngWriter, AFullDiskIsAFailureAndLeavesNoFile) {
    const TempFolder folder;
    const SurfacePtr surface = NoisySurface();
    const fs::path path = folder.Path() / "shot.png";
    WriteFile(folder.Path() / "earlier.png", "an earlier screenshot");
    std::string error;
    {
        // Both saves run while this limit is alive. One goes to a new path, where a partial PNG
        // could remain, the other to an existing file, which could be lost if it were overwritten
        // in place.
        const ScopedFileSizeLimit full(1024);  // the PNG of the noise is far larger
        EXPECT_FALSE(backends::SdlPngWriter::Save(surface.get(), path.string(), &error));
        EXPECT_FALSE(backends::SdlPngWriter::Save(surface.get(), (folder.Path() / "earlier.png").string(), &error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ReadFile(folder.Path() / "earlier.png"), "an earlier screenshot") << "the old file stays whole";
    // The one entry is earlier.png.
    EXPECT_EQ(EntriesIn(folder.Path()), 1u) << "no temporary file is left behind";
}

TEST(SdlPngWriter, TheRendererTellsWhyAScreenshotFailed) {
    const TempFolder folder;
    backends::HeadlessRenderer renderer(8, 8);
    renderer.BeginFrame({0.0f, 0.0f, 1.0f, 1.0f});
    renderer.EndFrame();
    const fs::path pipe = folder.Path() / "pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(renderer.SavePng(pipe.string()));
    EXPECT_NE(renderer.LastSaveError().find("regular file"), std::string::npos) << renderer.LastSaveError();
    // A save that works has to clear the reason left by the failed one, or a caller would go on
    // showing an old error.
    EXPECT_TRUE(renderer.SavePng((folder.Path() / "ok.png").string()));
    EXPECT_TRUE(renderer.LastSaveError().empty());
}

}  // namespace
