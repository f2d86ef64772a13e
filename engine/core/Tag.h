#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

/// What an object is, for contact rules ("bounce", "wall", ...). A tag's text is interned once,
/// so tags compare as integers; it still reads and compares as text where the game writes text.
class Tag {
public:
    /// The empty tag.
    constexpr Tag() = default;
    /// The tag with this text (interned on first use; "" is the empty tag).
    Tag(std::string_view text);                                    // NOLINT(google-explicit-constructor)
    Tag(const char* text) : Tag(std::string_view(text)) {}         // NOLINT(google-explicit-constructor)
    Tag(const std::string& text) : Tag(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)

    /// The tag whose text this is, if any object was ever given it; the empty tag otherwise.
    [[nodiscard]] static Tag Lookup(std::string_view text);

    /// The tag's text.
    [[nodiscard]] const std::string& Name() const;
    /// The text, for code that reads a tag as a string.
    operator const std::string&() const { return Name(); }  // NOLINT(google-explicit-constructor)
    /// Whether this is the empty tag.
    [[nodiscard]] bool empty() const { return id_ == 0; }
    /// The interned number (0 for the empty tag); equal numbers mean equal texts.
    [[nodiscard]] uint32_t Id() const { return id_; }

    friend bool operator==(Tag a, Tag b) { return a.id_ == b.id_; }
    friend bool operator==(Tag a, std::string_view b) { return a.Name() == b; }
    friend bool operator==(Tag a, const char* b) { return a.Name() == std::string_view(b); }
    friend bool operator==(Tag a, const std::string& b) { return a.Name() == b; }
    friend std::ostream& operator<<(std::ostream& out, Tag tag);

private:
    uint32_t id_ = 0;
};

}  // namespace engine
