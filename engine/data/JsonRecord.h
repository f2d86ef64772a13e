#pragma once

// Plain structs as JSON records: declare the struct, then UPB_JSON_RECORD(Type, member...) in the same namespace.
// Members are written in declared order under their own names; reading matches by name, keeps the current value
// of a member that is missing (or null) in the text, ignores unknown members and rejects members of the wrong type.

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/compat/FloatChars.h"
#include "engine/core/Math.h"

namespace engine {

/// Raised while reading a record when a member has the wrong type; the message starts with the member's path.
class JsonRecordError : public std::runtime_error {
public:
    /// An error at path (e.g. "listBlocks[1].pos.x"; empty for the record itself).
    JsonRecordError(std::string path, std::string problem)
        : std::runtime_error(path.empty() ? problem : path + ": " + problem),
          path_(std::move(path)),
          problem_(std::move(problem)) {}

    /// Where in the record the problem is.
    [[nodiscard]] const std::string& Path() const { return path_; }
    /// The same error seen from the enclosing member or array element (a name, or "[index]").
    [[nodiscard]] JsonRecordError WithParent(std::string_view parent) const {
        std::string path(parent);
        if (!path_.empty() && path_.front() != '[') path += '.';
        return {path + path_, problem_};
    }

private:
    std::string path_;
    std::string problem_;
};

namespace json_detail {

/// Whether T is a std::vector (members of vector type are written as arrays).
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// Reports that in is not of the expected JSON type.
[[noreturn]] inline void ThrowWrongType(std::string_view expected, const nlohmann::ordered_json& in) {
    throw JsonRecordError({}, "expected " + std::string(expected) + ", got " + in.type_name());
}

/// A float as the shortest decimal that reads back to it; NaN and infinity have no JSON form and become null.
[[nodiscard]] inline nlohmann::ordered_json ShortestFloat(float value) {
    if (!std::isfinite(value)) return nullptr;
    // Widening the float itself would print 0.1f as 0.10000000149011612; the double nearest "0.1" prints as 0.1.
    char buffer[32];
    double widened = static_cast<double>(value);  // kept should the text fail to read back
    if (const char* end = compat::FloatToChars(buffer, buffer + sizeof buffer, value)) {
        (void)compat::CharsToDouble(buffer, end, widened);
    }
    return widened;
}

/// Reads any integer type, rejecting fractions and values out of its range.
template <class T>
void ReadInteger(const nlohmann::ordered_json& in, T& value) {
    if (in.is_number_unsigned()) {
        const auto raw = in.get<std::uint64_t>();
        if (!std::in_range<T>(raw)) throw JsonRecordError({}, "integer " + in.dump() + " is out of range");
        value = static_cast<T>(raw);
    } else if (in.is_number_integer()) {
        const auto raw = in.get<std::int64_t>();
        if (!std::in_range<T>(raw)) throw JsonRecordError({}, "integer " + in.dump() + " is out of range");
        value = static_cast<T>(raw);
    } else if (in.is_number_float()) {
        // Some writers print whole numbers as 3.0; accept those, reject fractions.
        const double raw = in.get<double>();
        const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lower = std::is_signed_v<T> ? -upper : 0.0;
        if (raw != std::trunc(raw) || !(raw >= lower && raw < upper)) {
            throw JsonRecordError({}, "expected integer, got " + in.dump());
        }
        value = static_cast<T>(raw);
    } else {
        ThrowWrongType("integer", in);
    }
}

/// Writes one value of any supported member type.
template <class T>
void WriteValue(nlohmann::ordered_json& out, const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        out = ShortestFloat(value);
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (IsVector<T>::value) {
        out = nlohmann::ordered_json::array();
        for (const auto& item : value) {
            nlohmann::ordered_json element;
            WriteValue<typename T::value_type>(element, item);
            out.push_back(std::move(element));
        }
    } else if constexpr (requires { ToJson(out, value); }) {
        ToJson(out, value);  // a record, found by argument-dependent lookup
    } else {
        out = value;
    }
}

/// Reads one value of any supported member type, throwing JsonRecordError on a type mismatch.
template <class T>
void ReadValue(const nlohmann::ordered_json& in, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) ThrowWrongType("boolean", in);
        value = in.get<bool>();
    } else if constexpr (std::is_same_v<T, float>) {
        if (!in.is_number()) ThrowWrongType("number", in);
        const double raw = in.get<double>();
        // Beyond this a double no longer rounds to a finite float.
        if (std::fabs(raw) >= 0x1.ffffffp+127) throw JsonRecordError({}, in.dump() + " is out of range for a float");
        value = static_cast<float>(raw);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!in.is_number()) ThrowWrongType("number", in);
        value = in.get<T>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadInteger(in, raw);
        value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(in, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string()) ThrowWrongType("string", in);
        value = in.get_ref<const std::string&>();
    } else if constexpr (IsVector<T>::value) {
        if (!in.is_array()) ThrowWrongType("array", in);
        T items;
        items.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            typename T::value_type item{};
            try {
                if (!in[i].is_null()) ReadValue(in[i], item);
            } catch (const JsonRecordError& error) {
                throw error.WithParent("[" + std::to_string(i) + "]");
            }
            items.push_back(std::move(item));
        }
        value = std::move(items);
    } else if constexpr (requires { FromJson(in, value); }) {
        FromJson(in, value);
    } else {
        try {
            value = in.get<T>();
        } catch (const nlohmann::ordered_json::exception& error) {
            throw JsonRecordError({}, error.what());
        }
    }
}

/// Writes one member under its name (used by UPB_JSON_RECORD).
template <class T>
void WriteMember(nlohmann::ordered_json& record, const char* name, const T& member) {
    WriteValue(record[name], member);
}

/// Reads one member if present and not null (used by UPB_JSON_RECORD).
template <class T>
void ReadMember(const nlohmann::ordered_json& record, const char* name, T& member) {
    const auto it = record.find(name);
    if (it == record.end() || it->is_null()) return;
    try {
        ReadValue(*it, member);
    } catch (const JsonRecordError& error) {
        throw error.WithParent(name);
    }
}

/// Rejects anything but an object where a record is expected (used by UPB_JSON_RECORD).
inline void RequireObject(const nlohmann::ordered_json& record) {
    if (!record.is_object()) ThrowWrongType("object", record);
}

}  // namespace json_detail

}  // namespace engine

// Applies macro to each argument; four levels of rescanning allow up to 256 members.
#define UPB_JSON_PARENS ()
#define UPB_JSON_EXPAND(...) UPB_JSON_EXPAND3(UPB_JSON_EXPAND3(UPB_JSON_EXPAND3(UPB_JSON_EXPAND3(__VA_ARGS__))))
#define UPB_JSON_EXPAND3(...) UPB_JSON_EXPAND2(UPB_JSON_EXPAND2(UPB_JSON_EXPAND2(UPB_JSON_EXPAND2(__VA_ARGS__))))
#define UPB_JSON_EXPAND2(...) UPB_JSON_EXPAND1(UPB_JSON_EXPAND1(UPB_JSON_EXPAND1(UPB_JSON_EXPAND1(__VA_ARGS__))))
#define UPB_JSON_EXPAND1(...) __VA_ARGS__
#define UPB_JSON_FOR_EACH(macro, ...) __VA_OPT__(UPB_JSON_EXPAND(UPB_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define UPB_JSON_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(UPB_JSON_FOR_EACH_AGAIN UPB_JSON_PARENS(macro, __VA_ARGS__))
#define UPB_JSON_FOR_EACH_AGAIN() UPB_JSON_FOR_EACH_STEP

#define UPB_JSON_WRITE_MEMBER(member) ::engine::json_detail::WriteMember(json, #member, record.member);
#define UPB_JSON_READ_MEMBER(member) ::engine::json_detail::ReadMember(json, #member, record.member);

/// Makes Type a JSON record: defines ToJson/FromJson (and nlohmann's to_json/from_json) for the listed members.
/// Place it after the struct, at namespace scope in the struct's namespace; FromJson throws JsonRecordError.
#define UPB_JSON_RECORD(Type, ...)                                            \
    inline void ToJson(nlohmann::ordered_json& json, const Type& record) {    \
        json = nlohmann::ordered_json::object();                              \
        UPB_JSON_FOR_EACH(UPB_JSON_WRITE_MEMBER, __VA_ARGS__)                 \
    }                                                                         \
    inline void FromJson(const nlohmann::ordered_json& json, Type& record) {  \
        ::engine::json_detail::RequireObject(json);                           \
        UPB_JSON_FOR_EACH(UPB_JSON_READ_MEMBER, __VA_ARGS__)                  \
    }                                                                         \
    inline void to_json(nlohmann::ordered_json& json, const Type& record) {   \
        ToJson(json, record);                                                 \
    }                                                                         \
    inline void from_json(const nlohmann::ordered_json& json, Type& record) { \
        FromJson(json, record);                                               \
    }

namespace engine {

UPB_JSON_RECORD(Vector2, x, y)
UPB_JSON_RECORD(Vector3, x, y, z)

/// The record as compact JSON text (no spaces); invalid UTF-8 in strings is replaced rather than thrown on.
template <class T>
[[nodiscard]] std::string ToJsonText(const T& record) {
    nlohmann::ordered_json json;
    ToJson(json, record);
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

/// Reads a record from JSON text; on malformed text, a non-object or a wrongly typed member it returns false,
/// leaves out untouched and describes the problem in *error (when given).
template <class T>
[[nodiscard]] bool TryFromJsonText(std::string_view text, T& out, std::string* error = nullptr) {
    const auto fail = [error](std::string message) {
        if (error != nullptr) *error = std::move(message);
        return false;
    };
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::ordered_json::exception& parseError) {
        return fail(parseError.what());
    }
    if (!json.is_object()) return fail(std::string("expected an object at the top level, got ") + json.type_name());
    // Read into a copy so a failure halfway leaves the caller's record as it was.
    T copy = out;
    try {
        FromJson(json, copy);
    } catch (const JsonRecordError& recordError) {
        return fail(recordError.what());
    } catch (const nlohmann::ordered_json::exception& jsonError) {
        return fail(jsonError.what());
    }
    out = std::move(copy);
    return true;
}

}  // namespace engine
