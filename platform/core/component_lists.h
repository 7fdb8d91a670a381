// The engine's lists of components: one per type asked for (FindObjectsOfType and friends)
// and one per frame hook (FixedUpdate, Update, LateUpdate), each in creation order, and
// what is known of each dynamic component type (the lists it goes in, which types it can be
// seen as), so that neither a lookup by type nor GetComponent needs a dynamic_cast.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

class Component;

// Which of the per-frame hooks a component type overrides; the frame calls only those.
enum HookBits : std::uint8_t {
    kHookFixedUpdate = 1,
    kHookUpdate = 2,
    kHookLateUpdate = 4,
    kHooksAll = kHookFixedUpdate | kHookUpdate | kHookLateUpdate,
    kHooksUnknown = 8,  // made without MakeComponent: every hook is called
};

namespace detail {

template <class T>
inline constexpr char typeKey = 0;  // its address names T in the lists and the answers below

// A list of components in creation order: those of one asked-for type, or those whose type
// overrides one frame hook. Removed members stay as null until the lists are compacted.
struct ListMember {
    std::uint64_t order;
    Component* component;
    void* asType;  // the component seen as the list's type
};
struct ComponentList {
    std::vector<ListMember> members;
    bool (*matches)(Component&) = nullptr;
    void* (*adjust)(Component&) = nullptr;
    bool dirty = false;
};

// What is known of one dynamic component type.
struct TypeRecord {
    std::vector<ComponentList*> lists;  // the lists its components go in
    std::size_t listsChecked = 0;       // how many lists this type has been tried against
    std::uint8_t hooks = kHooksAll | kHooksUnknown;
    // Whether this type is a T, by T's key, and where in the component the T sits: each
    // answer is found with one dynamic_cast, the first time it is asked, and kept for every
    // later component of the type (an open-addressed table that grows, so no answer is
    // ever asked again).
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    struct CastAnswer {
        const void* key = nullptr;
        std::ptrdiff_t offset = kNotA;  // from the Component to the T; kNotA: not a T
    };
    std::vector<CastAnswer> casts = std::vector<CastAnswer>(16);
    std::size_t castCount = 0;

    // The kept answer for `key`, or null when it has not been asked yet.
    const CastAnswer* Answer(const void* key) const {
        const std::size_t mask = casts.size() - 1;
        for (std::size_t i = SlotOf(key) & mask;; i = (i + 1) & mask) {
            if (casts[i].key == key) return &casts[i];
            if (!casts[i].key) return nullptr;
        }
    }
    // Keeps the answer for `key`, asked of `c` (a component of this type) through `probe`.
    const CastAnswer& Learn(const void* key, std::ptrdiff_t (*probe)(Component&), Component& c);

    static std::size_t SlotOf(const void* key) {
        auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 40);
    }
};

// Every list by type and by hook, kept up to date as components are made and destroyed.
class ComponentLists {
public:
    // `all` is the engine's every component in creation order (null = removed); a list made
    // late starts with the matches among them.
    explicit ComponentLists(const std::vector<Component*>& all) : all_(all) {}

    // T's list, made the first time it is asked for.
    template <class T>
    ComponentList& Of() const {
        if (auto it = byKey_.find(&typeKey<T>); it != byKey_.end()) return *it->second;
        auto matches = [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; };
        auto adjust = [](Component& c) -> void* {
            // Only called on components known to be a T.
            if constexpr (requires(Component* p) { static_cast<T*>(p); })
                return static_cast<T*>(&c);
            else
                return dynamic_cast<T*>(&c);
        };
        return Make(&typeKey<T>, matches, adjust);
    }
    // A new component goes in the lists of every type it is and of the hooks its type has.
    void Add(Component& c);
    // A destroyed one is left as null in its lists until Compact.
    void Remove(Component& c);
    void Compact();

    ComponentList fixedUpdaters, updaters, lateUpdaters;

private:
    ComponentList& Make(const void* key, bool (*matches)(Component&), void* (*adjust)(Component&)) const;

    const std::vector<Component*>& all_;
    mutable std::unordered_map<const void*, std::unique_ptr<ComponentList>> byKey_;
    mutable std::vector<ComponentList*> lists_;  // in the order they were made
    std::unordered_map<std::type_index, std::unique_ptr<TypeRecord>> types_;
};

}  // namespace detail
}  // namespace eng
