/*
 * Keeps component lists sorted by creation order and caches what each dynamic type matches. Add
 * appends a component to its type's lists and hook lists, Make fills a newly requested list from
 * the live components, and Remove only nulls entries, which Compact later erases.
 */
#include "platform/core/component_lists.h"

#include <algorithm>

#include "platform/core/object.h"

namespace eng::detail {

const TypeRecord::CastAnswer& TypeRecord::Learn(const void* key, std::ptrdiff_t (*probe)(Component&), Component& c) {
    // The table stays at most half full, so probing always meets an empty slot. With 16 slots the
    // eighth answer still fits; the ninth doubles the table to 32 and places the old keys afresh,
    // as the mask has changed.
    if ((castCount + 1) * 2 > casts.size()) {
        std::vector<CastAnswer> old(casts.size() * 2);
        old.swap(casts);
        const std::size_t mask = casts.size() - 1;
        for (const CastAnswer& a : old) {
            if (!a.key) continue;
            std::size_t i = SlotOf(a.key) & mask;
            while (casts[i].key) i = (i + 1) & mask;
            casts[i] = a;
        }
    }
    const std::size_t mask = casts.size() - 1;
    std::size_t i = SlotOf(key) & mask;
    while (casts[i].key && casts[i].key != key) i = (i + 1) & mask;
    if (!casts[i].key) ++castCount;
    casts[i] = {key, probe(c)};
    return casts[i];
}

// A dynamic type is tried against each asked-for type once, with its first component.
void ComponentLists::Add(Component& c) {
    auto& slot = types_[std::type_index(typeid(c))];
    if (!slot) slot = std::make_unique<TypeRecord>();
    TypeRecord& type = *slot;
    // Resumes where this type's last check stopped: after three lists, with two made since, just
    // indexes 3 and 4 are tried.
    for (; type.listsChecked < lists_.size(); ++type.listsChecked)
        if (lists_[type.listsChecked]->matches(c)) type.lists.push_back(lists_[type.listsChecked]);
    // A component with known hooks teaches them to its type, and a later one made without them
    // takes them over.
    if (!(c.hooks_ & kHooksUnknown))
        type.hooks = c.hooks_;
    else if (!(type.hooks & kHooksUnknown))
        c.hooks_ = type.hooks;
    c.type_ = &type;
    for (ComponentList* list : type.lists) list->members.push_back({c.order_, &c, list->adjust(c)});
    if (c.hooks_ & kHookFixedUpdate) fixedUpdaters.members.push_back({c.order_, &c, nullptr});
    if (c.hooks_ & kHookUpdate) updaters.members.push_back({c.order_, &c, nullptr});
    if (c.hooks_ & kHookLateUpdate) lateUpdaters.members.push_back({c.order_, &c, nullptr});
}

ComponentList& ComponentLists::Make(const void* key, bool (*matches)(Component&), void* (*adjust)(Component&)) const {
    auto owned = std::make_unique<ComponentList>();
    ComponentList& list = *owned;
    list.matches = matches;
    list.adjust = adjust;
    // The list is held by pointer, so its address survives a rehash of the map; type records and
    // lists_ rely on that.
    byKey_.emplace(key, std::move(owned));
    const std::size_t index = lists_.size();
    lists_.push_back(&list);
    // Every live type has been tried against the lists before this one; types with no
    // component now catch up when their next one is made.
    for (Component* c : all_) {
        if (!c) continue;
        TypeRecord& type = *c->type_;
        if (type.listsChecked == index) {
            ++type.listsChecked;
            if (matches(*c)) type.lists.push_back(&list);
        }
        // The new list can only be the last in a type's record, so checking the back is enough for
        // further components of that type.
        if (!type.lists.empty() && type.lists.back() == &list) list.members.push_back({c->order_, c, adjust(*c)});
    }
    return list;
}

void ComponentLists::Remove(Component& c) {
    auto drop = [&c](ComponentList& list) {
        auto& m = list.members;
        auto it = std::lower_bound(m.begin(), m.end(), c.order_,
                                   [](const ListMember& a, std::uint64_t order) { return a.order < order; });
        if (it != m.end() && it->component == &c) {
            // Nulling keeps positions and order numbers in place, so binary searches for other
            // components still work until Compact.
            it->component = nullptr;
            list.dirty = true;
        }
    };
    for (ComponentList* list : c.type_->lists) drop(*list);
    if (c.hooks_ & kHookFixedUpdate) drop(fixedUpdaters);
    if (c.hooks_ & kHookUpdate) drop(updaters);
    if (c.hooks_ & kHookLateUpdate) drop(lateUpdaters);
}

void ComponentLists::Compact() {
    auto compact = [](ComponentList& list) {
        if (!list.dirty) return;
        list.dirty = false;
        std::erase_if(list.members, [](const ListMember& m) { return !m.component; });
    };
    for (ComponentList* list : lists_) compact(*list);
    compact(fixedUpdaters);
    compact(updaters);
    compact(lateUpdaters);
}

}  // namespace eng::detail
