// Handles to engine objects. A Ref<T> names a GameObject or Component by slot and
// generation, so it becomes absent (false) when its target is destroyed, when the target
// belonged to a replaced scene, or when it was made by an earlier engine instance.
// Using an absent Ref throws MissingReference; the engine catches it around every hook.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace eng {

class Object;
class Engine;

struct Handle {
    std::uint32_t engine = 0;  // serial of the engine that made it; 0 = unset
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

// Thrown when code uses a reference whose target is not there.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what);
};

// Readable name of a C++ type, without the engine namespace.
std::string TypeNameOf(const std::type_info& info);

namespace detail {
Object* Resolve(const Handle& h);
Handle HandleOf(const Object* o);
[[noreturn]] void ThrowMissing(const char* label, const std::type_info& type);
// The object as a T, or null; defined with the object model (object.h).
template <class T>
T* ObjectAs(Object* o);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(detail::HandleOf(target)) {}
    Ref(T& target) : handle_(detail::HandleOf(&target)) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.handle()), label_(other.label()) {}

    // The target, or nullptr when it is absent.
    T* get() const {
        if constexpr (std::is_same_v<T, Object>) {
            return detail::Resolve(handle_);
        } else {
            return detail::ObjectAs<T>(detail::Resolve(handle_));
        }
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* p = get();
        if (!p) detail::ThrowMissing(label_, typeid(T));
        return *p;
    }

    // The target viewed as a related type; absent when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(detail::ObjectAs<U>(get()));
    }

    void Reset() { handle_ = {}; }
    const Handle& handle() const { return handle_; }
    // Name used in the MissingReference message, e.g. the designer field it was loaded into.
    // Must point at text that lives as long as the program (a literal or registry name).
    const char* label() const { return label_; }
    Ref& Label(const char* label) {
        label_ = label;
        return *this;
    }

    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(const T* p) const { return get() == p; }

private:
    Handle handle_;
    const char* label_ = nullptr;
};

}  // namespace eng
