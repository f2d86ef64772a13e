#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

/// A short text that the engine compares often (an object's tag, a material or parameter name):
/// interned once, so names compare as integers, while it still reads and compares as text where
/// code writes text. Names are the same on every thread.
class Name {
public:
    /// The empty name.
    constexpr Name() = default;
    /// The name with this text (interned on first use; "" is the empty name).
    Name(std::string_view text);                                     // NOLINT(google-explicit-constructor)
    Name(const char* text) : Name(std::string_view(text)) {}         // NOLINT(google-explicit-constructor)
    Name(const std::string& text) : Name(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)

    /// The name with this text if it was ever interned, the empty name otherwise (interns nothing).
    [[nodiscard]] static Name Lookup(std::string_view text);

    /// The text.
    [[nodiscard]] const std::string& Text() const;
    /// The text, for code that reads a name as a string.
    operator const std::string&() const { return Text(); }  // NOLINT(google-explicit-constructor)
    operator std::string_view() const { return Text(); }    // NOLINT(google-explicit-constructor)
    /// Whether this is the empty name.
    [[nodiscard]] bool empty() const { return id_ == 0; }
    /// The interned number (0 for the empty name); equal numbers mean equal texts.
    [[nodiscard]] uint32_t Id() const { return id_; }

    friend bool operator==(Name a, Name b) { return a.id_ == b.id_; }
    friend bool operator==(Name a, std::string_view b) { return a.Text() == b; }
    friend bool operator==(Name a, const char* b) { return a.Text() == std::string_view(b); }
    friend bool operator==(Name a, const std::string& b) { return a.Text() == b; }
    friend std::ostream& operator<<(std::ostream& out, Name name);

private:
    uint32_t id_ = 0;
};

}  // namespace engine
