#include "engine/render/MaterialLibrary.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

namespace {

// Map nodes never move, which is what keeps Find() pointers valid across registrations.
std::map<std::string, Material, std::less<>>& Entries() {
    static std::map<std::string, Material, std::less<>> entries;
    return entries;
}

}  // namespace

const Material& MaterialLibrary::Register(Material material) {
    auto& entries = Entries();
    auto it = entries.find(material.name.Text());
    if (it != entries.end()) {
        it->second = std::move(material);
        return it->second;
    }
    std::string key = material.name.Text();
    return entries.emplace(std::move(key), std::move(material)).first->second;
}

const Material* MaterialLibrary::Find(std::string_view name) {
    const auto& entries = Entries();
    auto it = entries.find(name);
    return it != entries.end() ? &it->second : nullptr;
}

size_t MaterialLibrary::Count() {
    return Entries().size();
}

}  // namespace engine
