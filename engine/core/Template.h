#pragma once

#include <functional>
#include <string>
#include <utility>

namespace engine {

class GameObject;

/// A named, reusable recipe that builds an object tree with its components and their settings.
/// Its address is its identity (pools key their lists by it).
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    /// The template's name; instances take it as their name.
    [[nodiscard]] const std::string& Name() const { return name_; }
    /// Fills a fresh root object (called by Engine::Instantiate).
    void Build(GameObject& root) const {
        if (builder_) builder_(root);
    }

private:
    std::string name_;
    Builder builder_;
};

}  // namespace engine
