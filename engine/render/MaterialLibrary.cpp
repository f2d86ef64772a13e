#include "engine/render/MaterialLibrary.h"

#include <functional>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace engine {

namespace {

// Map nodes never move, which is what keeps Find() pointers valid across registrations. Shared by every
// thread's game: registered at start-up, found as components wake.
struct Library {
    std::shared_mutex mutex;
    std::map<std::string, Material, std::less<>> entries;
};

Library& Entries() {
    static Library library;
    return library;
}

}  // namespace

const Material& MaterialLibrary::Register(Material material) {
    Library& library = Entries();
    const std::unique_lock lock(library.mutex);
    auto it = library.entries.find(material.name.Text());
    if (it != library.entries.end()) {
        it->second = std::move(material);
        return it->second;
    }
    std::string key = material.name.Text();
    return library.entries.emplace(std::move(key), std::move(material)).first->second;
}

const Material* MaterialLibrary::Find(std::string_view name) {
    Library& library = Entries();
    const std::shared_lock lock(library.mutex);
    auto it = library.entries.find(name);
    return it != library.entries.end() ? &it->second : nullptr;
}

size_t MaterialLibrary::Count() {
    Library& library = Entries();
    const std::shared_lock lock(library.mutex);
    return library.entries.size();
}

}  // namespace engine
