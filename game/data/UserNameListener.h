#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

/// A listener told of every new display name. Two listeners are equal when they name the same method of the same
/// object (owner and method identity), so a listener made again later unregisters the one registered earlier.
/// Build one with Of<&Class::Method>(object); a listener on an engine object goes quiet once the object is gone.
struct UserNameListener {
    const void* owner = nullptr;   ///< the object the callback belongs to
    const void* method = nullptr;  ///< identifies the bound method; null for a plain function of the owner
    std::function<void(const std::string&)> callback;

    /// Calls obj.*Method(name) for every new name.
    template <auto Method, class T>
    [[nodiscard]] static UserNameListener Of(T& obj) {
        UserNameListener listener;
        listener.owner = &obj;
        listener.method = &MethodTag<Method>::tag;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            listener.callback = [ref = engine::Ref<T>(&obj)](const std::string& name) {
                if (T* target = ref.Get()) (target->*Method)(name);
            };
        } else {
            listener.callback = [target = &obj](const std::string& name) { (target->*Method)(name); };
        }
        return listener;
    }

    /// Whether there is anything to call.
    [[nodiscard]] bool HasCallback() const { return static_cast<bool>(callback); }
    /// Same owner and same method.
    [[nodiscard]] bool operator==(const UserNameListener& other) const {
        return owner == other.owner && method == other.method;
    }

private:
    // One distinct address per bound method: member pointers of different classes cannot be compared directly.
    template <auto Method>
    struct MethodTag {
        static inline char tag = 0;  // writable, so no linker folds two of them into one
    };
};

}  // namespace game
