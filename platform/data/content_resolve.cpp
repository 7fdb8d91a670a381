// References inside a file: object ids, component types and bound operations, resolved to
// tree indices once every object of the file is read and checked against what the target
// will carry.
#include <string>
#include <typeindex>

#include "platform/data/content_checker.h"

namespace eng {

using namespace content_detail;

// The component types an object will carry, its template's root ones included.
void FileChecker::AddCarried(const ObjectDesc& d, std::vector<const ComponentType*>& out) {
    // Recurses before adding the object's own components, so the innermost template root's types
    // come first. Without a template, or with one that is not a DataTemplate, only the object's
    // own are added.
    if (d.instanceOf)
        if (auto* dt = dynamic_cast<const DataTemplate*>(d.instanceOf.get()))
            AddCarried(dt->tree().objects.front(), out);  // its root may itself be a copy
    for (auto& c : d.components) out.push_back(c.type.get());
}

// Components read for an object of this file wait in its RawObject, so they are appended to what
// the descriptor gives; a null `raw` leaves the descriptor alone. A type may appear twice, which
// does not matter to callers that only test for presence.
std::vector<const ComponentType*> FileChecker::Carried(const ObjectDesc& d, const RawObject* raw) {
    std::vector<const ComponentType*> out;
    AddCarried(d, out);
    if (raw)
        for (auto& c : raw->components) out.push_back(c.desc.type.get());
    return out;
}

// On false, `out` may already hold entries of earlier list items, so Resolve uses it only after
// success.
bool FileChecker::ResolveRef(const FieldInfo& f, const PendingRef& p, int self, int copy, bool list,
                             std::vector<RefDesc>& out, std::string& err) {
    if (p.null) {
        // A null still yields one entry: a list keeps its place for it, and a single field has the
        // front() that Resolve reads.
        out.push_back({});
        return true;
    }
    std::vector<int> targets;
    if (!Targets(p.id, self, copy, list, targets, err)) return false;
    bool component = f.kind == FieldKind::ComponentRef || f.kind == FieldKind::ComponentRefList;
    const ComponentType* named = nullptr;
    if (component && !p.component.empty()) {
        named = lib_.types().Find(p.component);
        if (!named) {
            err = "unknown component " + p.component;
            return false;
        }
        if (!lib_.types().Accepts(f, *named)) {
            err = p.component + " does not fit this field";
            return false;
        }
    }
    for (int t : targets) {
        if (component) {
            const RawObject* traw = RawOf(t);
            auto carried = Carried(traw->desc, traw);
            // Transform counts as present without a search, since every object has one and it is
            // not listed among the components.
            bool isTransform = named ? named->type == std::type_index(typeid(Transform))
                                     : f.target == std::type_index(typeid(Transform));
            bool has = isTransform;
            // A written component name must match the very same registry entry; without a name,
            // any carried type the field accepts will do.
            for (auto* c : carried)
                if (named ? c == named : lib_.types().Accepts(f, *c)) has = true;
            if (!has) {
                // Find gives null when the field's class is not registered itself, and the message
                // then falls back on the class name kept in the field.
                const ComponentType* wanted = named ? named : lib_.types().Find(f.target);
                err = "object " + Quote(traw->desc.id) + " has no component " +
                      (wanted ? wanted->name : f.targetName);
                return false;
            }
        }
        out.push_back({t, named, component && !named});
    }
    return true;
}

// Called by Expand for each copy, because a reference to the object's own id resolves differently
// in each. On false the caller drops the field; `report` only decides whether the fault is
// written.
bool FileChecker::Resolve(const RawObject& raw, int self, int copy, const PendingComponent& pc,
                          const PendingField& pf, FieldSetting& s, bool report) {
    const FieldInfo& f = *pf.field;
    std::string err;
    bool ok = true;
    switch (f.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            std::vector<RefDesc> out;
            ok = ResolveRef(f, pf.refs.front(), self, copy, false, out, err);
            if (ok) s.value = out.front();
            break;
        }
        case FieldKind::ObjectRefList:
        case FieldKind::ComponentRefList: {
            std::vector<RefDesc> out;
            // Stops at the first bad item, so `err` keeps its zero-based index. One item can give
            // several entries: a plain id repeated 2 x 3 followed by an unrepeated one makes 7.
            for (std::size_t i = 0; ok && i < pf.refs.size(); ++i) {
                ok = ResolveRef(f, pf.refs[i], self, copy, true, out, err);
                if (!ok) err = "item " + std::to_string(i) + ": " + err;
            }
            if (ok) s.value = std::move(out);
            break;
        }
        case FieldKind::Binding:
        case FieldKind::BindingList: {
            std::vector<BindingDesc> out;
            for (std::size_t i = 0; ok && i < pf.bindings.size(); ++i) {
                // Targets is asked for a single object even in a binding list, so a repeated id
                // needs its "#n" unless the object names itself.
                ok = ResolveBinding(pf.bindings[i], self, copy, out, err);
                if (!ok && f.kind == FieldKind::BindingList) err = "item " + std::to_string(i) + ": " + err;
            }
            if (ok) {
                if (f.kind == FieldKind::Binding)
                    s.value = out.front();
                else
                    s.value = std::move(out);
            }
            break;
        }
        // Other kinds were already read in full; the value is copied, not moved, since later
        // copies of a repeat rule need it again.
        default: s.value = pf.value; break;
    }
    if (!ok && report) {
        const std::string what = At(raw, pc.desc.type->name) + "field " + Quote(f.name) + ": " + err;
        if (pf.origin >= 0) FaultAt(pf.origin, what); else Fault(what);
    }
    return ok;
}

bool FileChecker::ResolveBinding(const PendingBinding& b, int self, int copy, std::vector<BindingDesc>& out,
                                 std::string& err) {
    std::vector<int> targets;
    if (!Targets(b.id, self, copy, false, targets, err)) return false;
    const ComponentType* type = lib_.types().Find(b.component);
    if (!type) {
        err = "unknown component " + b.component;
        return false;
    }
    int t = targets.front();
    const RawObject* traw = RawOf(t);
    bool has = false;
    // Compares registry entries exactly, so naming a base type of a carried component fails here,
    // unlike a reference field without a component name.
    for (auto* c : Carried(traw->desc, traw)) has = has || c == type;
    if (!has) {
        err = "object " + Quote(traw->desc.id) + " has no component " + b.component;
        return false;
    }
    const OperationInfo* op = type->FindOperation(b.operation);
    if (!op) {
        err = b.component + " has no operation " + Quote(b.operation);
        return false;
    }
    if (op->takesInt && !b.hasArgument) {
        err = b.component + "." + b.operation + " needs an integer \"argument\"";
        return false;
    }
    if (!op->takesInt && b.hasArgument) {
        err = b.component + "." + b.operation + " takes no \"argument\"";
        return false;
    }
    // The target is now a tree index, while component and operation stay as names, already known
    // to exist.
    out.push_back({t, b.component, b.operation, b.hasArgument, b.argument});
    return true;
}

}  // namespace eng
