// A damaged settings file: any bytes at the store's path give a store that runs, and a write it reports as
// kept is found again when the file is opened anew (no failure passes for a success).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    // A memory-backed folder where there is one: the store syncs every write, which a disk makes slow.
    static const fs::path folder = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path path = base / ("upbounce-fuzz-settings-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

void Quiet(const std::string&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& folder = Folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
    const fs::path file = folder / "settings.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bool kept = false;
    {
        engine::SqliteSettingsStore store(file, Quiet);
        for (const auto& entry : store.Entries()) (void)entry;
        kept = store.SetInt("fuzz.stars", 7);
        store.SetString("fuzz.name", "Ana");
        store.DeleteKey("fuzz.gone");
        if (store.GetInt("fuzz.stars") != 7) __builtin_trap();  // readable this run whatever happened
        if (!kept && store.UnsavedKeys().empty() && !store.HasUnsaved() && !store.IsPersistent()) __builtin_trap();
    }
    if (kept) {
        const engine::SqliteSettingsStore again(file, Quiet);
        if (again.GetInt("fuzz.stars", -1) != 7) __builtin_trap();
    }
    return 0;
}
