// Building a checked tree into an engine: objects in file order inside one creation batch,
// then every field, so references may point anywhere in the file.
#include "platform/data/content.h"

namespace eng {

namespace {

// Turns a checked tree into live objects in two passes. The first creates each object, or an
// instance of its template, adds its components and remembers both by tree index. The second
// converts the stored field values and assigns them, with the helpers here turning tree indices
// into pointers through the table the first pass filled. Both passes run inside one creation
// batch, which is closed on failure too.
Component* FindComponent(GameObject& go, const RefDesc& r, const FieldInfo& f) {
    for (auto& c : go.components())
        if (r.component ? r.component->Is(*c) : (f.accepts && f.accepts(*c))) return c.get();
    return nullptr;
}

// A negative index stands for a null reference; any other must be a valid tree index, since made
// is indexed directly. Object fields get the object itself, the rest a component searched for on
// it.
Object* Target(const std::vector<GameObject*>& made, const RefDesc& r, const FieldInfo& f) {
    if (r.object < 0) return nullptr;
    GameObject* go = made[static_cast<std::size_t>(r.object)];
    if (f.kind == FieldKind::ObjectRef || f.kind == FieldKind::ObjectRefList) return go;
    return FindComponent(*go, r, f);
}

// A binding has no null form, unlike a reference, so b.object must be a valid index into made.
Binding MakeBinding(const std::vector<GameObject*>& made, const BindingDesc& b, const FieldInfo& f) {
    Binding out;
    out.object = Ref<GameObject>(made[static_cast<std::size_t>(b.object)]);
    out.object.Label(f.label);
    out.component = b.component;
    out.operation = b.operation;
    out.hasArgument = b.hasArgument;
    out.argument = b.argument;
    return out;
}

FieldValue Convert(const std::vector<GameObject*>& made, const FieldSetting& s) {
    const FieldInfo& f = *s.field;
    // Only references and bindings depend on the created objects; the last branch passes every
    // other stored type through as it is.
    return std::visit(
        [&](auto& v) -> FieldValue {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, RefDesc>) {
                return Target(made, v, f);
            } else if constexpr (std::is_same_v<V, std::vector<RefDesc>>) {
                std::vector<Object*> list;
                list.reserve(v.size());
                // A null reference keeps its place as a null entry, so positions in the list match
                // the file.
                for (auto& r : v) list.push_back(Target(made, r, f));
                return list;
            } else if constexpr (std::is_same_v<V, BindingDesc>) {
                return MakeBinding(made, v, f);
            } else if constexpr (std::is_same_v<V, std::vector<BindingDesc>>) {
                std::vector<Binding> list;
                for (auto& b : v) list.push_back(MakeBinding(made, b, f));
                return list;
            } else {
                return v;
            }
        },
        s.value);
}

}  // namespace

GameObject* BuildObjects(Engine& engine, const ObjectTree& tree, Transform* parent) {
    engine.BeginCreation();
    std::vector<GameObject*> made(tree.objects.size(), nullptr);
    // comps[i][c] is the component made from tree.objects[i].components[c]. Components that come
    // with a template are not recorded, so the second pass sets fields only on those the file
    // adds.
    std::vector<std::vector<Component*>> comps(tree.objects.size());
    try {
        for (std::size_t i = 0; i < tree.objects.size(); ++i) {
            const ObjectDesc& d = tree.objects[i];
            // Parents must precede their children in the tree, or made would still hold null here.
            // Objects without a parent go under the one passed in, if there is one.
            Transform* p = d.parent >= 0 ? &made[static_cast<std::size_t>(d.parent)]->transform() : parent;
            GameObject* go;
            if (d.instanceOf) {
                go = &d.instanceOf->Build(engine);
                if (p) go->transform().SetParent(p, false);
                // An instance keeps its template's value unless the file wrote the key. Name,
                // position and rotation have no such flag and are set below in either case.
                if (d.hasTag) go->tag = d.tag;
                if (d.hasLayer) go->layer = d.layer;
                if (d.hasScale) go->transform().SetLocalScale(d.scale);
                if (d.hasActive) go->SetActive(d.active);
            } else {
                go = &engine.CreateObject(d.name, p);
                go->tag = d.tag;
                go->layer = d.layer;
                go->transform().SetLocalScale(d.scale);
                if (!d.active) go->SetActive(false);
            }
            go->name = d.name;
            go->transform().SetLocalPosition(d.position);
            go->transform().SetLocalRotation(d.rotation);
            made[i] = go;
            for (auto& cd : d.components) {
                Component& c = go->AddComponent(cd.type->create());
                // References the file leaves unset still name their field when used.
                for (auto& f : cd.type->fields)
                    if (f.labelRefs) f.labelRefs(c);
                if (!cd.enabled) c.SetEnabled(false);
                comps[i].push_back(&c);
            }
        }
        // Fields once every object exists, so references may point anywhere in the file.
        for (std::size_t i = 0; i < tree.objects.size(); ++i) {
            const ObjectDesc& d = tree.objects[i];
            for (std::size_t c = 0; c < d.components.size(); ++c)
                for (auto& s : d.components[c].fields) s.field->assign(*comps[i][c], Convert(made, s));
        }
    } catch (...) {
        engine.EndCreation();
        throw;
    }
    engine.EndCreation();
    // The first object can have no earlier parent, so it is a root; for a template, which has
    // exactly one root, it is that root.
    return made.empty() ? nullptr : made.front();
}

}  // namespace eng
