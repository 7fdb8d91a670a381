/*
 * Looks up registered component types, decides which of them a reference field can hold, and runs
 * the operation a Binding names. Add puts each type into an owning list and into two maps of raw
 * pointers, by name and by C++ type, which the Find overloads read. Accepts answers from a cache
 * that it fills on first request. Invoke turns the names in a Binding into a live component and an
 * operation through those same lookups, then makes the call.
 */
#include "platform/data/registry.h"

#include <unordered_set>

namespace eng {

const char* ToString(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Enum: return "enum";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vector3: return "Vector3";
        case FieldKind::Quaternion: return "Quaternion";
        case FieldKind::Color: return "Color";
        case FieldKind::StringList: return "string list";
        case FieldKind::ObjectRef: return "object reference";
        case FieldKind::ComponentRef: return "component reference";
        case FieldKind::ObjectRefList: return "object reference list";
        case FieldKind::ComponentRefList: return "component reference list";
        case FieldKind::Template: return "template";
        case FieldKind::Binding: return "binding";
        case FieldKind::BindingList: return "binding list";
        case FieldKind::Vector2: return "Vector2";
        case FieldKind::TemplateList: return "template list";
        case FieldKind::IntList: return "integer list";
        case FieldKind::FloatList: return "number list";
    }
    return "?";
}

// Callers may keep the pointer: the set is static, entries are never erased, and an unordered_set
// does not move its elements when it rehashes.
const char* PermanentText(std::string_view text) {
    static std::unordered_set<std::string> texts;
    return texts.emplace(text).first->c_str();
}

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// The pointer leads into a vector, so adding an operation to this type later can invalidate it.
const OperationInfo* ComponentType::FindOperation(std::string_view n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

TypeRegistry::TypeRegistry() = default;

ComponentType& TypeRegistry::Add(std::shared_ptr<ComponentType> type) {
    ComponentType& ref = *type;
    if (auto it = byName_.find(ref.name); it != byName_.end()) {
        // Registering a name again replaces the earlier entry (a test may swap a type in).
        std::erase_if(types_, [&](auto& t) { return t.get() == it->second; });
        byType_.erase(it->second->type);
    }
    byName_[ref.name] = &ref;
    // A C++ type registered under two names is found by either name, but lookup by C++ type gives
    // the later entry.
    byType_[ref.type] = &ref;
    types_.push_back(std::move(type));
    return ref;
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Scans the owning list because the maps hold raw pointers; the returned share keeps the type
// alive even if its name is registered again.
std::shared_ptr<const ComponentType> TypeRegistry::Share(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t;
    return nullptr;
}

// An exact type match needs no instance. Derived types are settled by a dynamic_cast inside
// `accepts`, which needs a real object, hence the probe.
bool TypeRegistry::Accepts(const FieldInfo& field, const ComponentType& type) const {
    if (!field.accepts) return false;
    if (field.target == type.type) return true;
    auto key = std::make_pair(&field, &type);
    if (auto it = accepted_.find(key); it != accepted_.end()) return it->second;
    bool ok = false;
    auto& probe = probes_[&type];
    if (!probe) {
        if (type.create)
            probe = type.create();
        else if (type.type == std::type_index(typeid(Transform)))
            probe = std::make_unique<Transform>();
    }
    // A type with neither a factory nor the Transform fallback has no probe, so it is refused
    // unless it is the field's exact target.
    if (probe) ok = field.accepts(*probe);
    accepted_[key] = ok;
    return ok;
}

bool TypeRegistry::Invoke(const Binding& binding) const {
    Engine* engine = Engine::Current();
    if (!engine) return false;
    Component* target = nullptr;
    const OperationInfo* op = nullptr;
    // Resolving comes first, in a guarded call of its own, so a missing object, component or
    // operation ends here and the operation is never started.
    bool found = engine->SafeCall(nullptr, "bound call", [&] {
        GameObject& go = *binding.object;  // throws MissingReference naming the field
        const ComponentType* type = Find(binding.component);
        if (!type) throw MissingReference("component type " + binding.component + " is not registered");
        // Takes the first component of exactly the named type; a derived class does not match, and
        // one queued for destruction is passed over.
        for (auto& c : go.components())
            if (type->Is(*c) && !c->gameObject().destroyQueued()) {
                target = c.get();
                break;
            }
        if (!target)
            throw MissingReference(binding.component + " on \"" + go.name + "\" is not there");
        op = type->FindOperation(binding.operation);
        if (!op) throw MissingReference(binding.component + " has no operation " + binding.operation);
    });
    if (!found) return false;
    std::string what = op->name;
    return engine->SafeCall(target, PermanentText(what), [&] { op->call(*target, binding.argument); });
}

}  // namespace eng
