// The type registry: every component type that scene and template files may name, with its
// factory, its designer fields (name, member, kind) and its bindable operations (no argument
// or one integer). Each folder fills it in one registration function called by
// platform/assembly; the engine owns it as a service. Read by the content loader and by bound button calls.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/engine.h"
#include "platform/data/binding.h"

namespace eng {

enum class FieldKind {
    Bool,
    Int,
    Enum,  // an enum member written as its integer value
    Float,
    String,
    Vector3,
    Quaternion,  // written as euler degrees [pitch, yaw, roll] or [x, y, z, w]
    Color,
    StringList,
    ObjectRef,
    ComponentRef,
    ObjectRefList,
    ComponentRefList,
    Template,
    Binding,
    BindingList,
    Vector2,  // written [x, y]
    TemplateList,
    IntList,    // written [1, 2, 3]
    FloatList,  // written [0.5, 1, 2.25]
};
const char* ToString(FieldKind kind);

// A field value on its way into a component, references already made into objects.
using FieldValue = std::variant<bool, int, float, std::string, Vector3, Quaternion, Color,
                                std::vector<std::string>, Object*, std::vector<Object*>, TemplateRef,
                                Binding, std::vector<Binding>, Vector2, std::vector<TemplateRef>,
                                std::vector<int>, std::vector<float>>;

struct FieldInfo {
    std::string name;
    const char* label = "";  // "<Component>.<field>", given to every Ref loaded into it
    FieldKind kind = FieldKind::Int;
    int enumCount = 0;  // enums: the values are 0..enumCount-1 (0: any integer)
    // Writes a value of the field's kind (Object* for references, null = unset).
    std::function<void(Component&, FieldValue&&)> assign;
    // Reference fields: labels the Refs the member holds (also those a file leaves unset).
    std::function<void(Component&)> labelRefs;
    // Component references: the type the field holds, and whether a component is one.
    std::type_index target = typeid(void);
    std::string targetName;  // its class name, for messages
    std::function<bool(const Component&)> accepts;
    // String fields that name a file of their own (a model): false with `error` when the
    // file's text names something that does not load.
    std::function<bool(const std::string& text, std::string& error)> checkText;
    // String-list fields whose texts have a form of their own (curve keys): false with
    // `error` when the list as the file gives it cannot be used.
    std::function<bool(const std::vector<std::string>& texts, std::string& error)> checkTexts;
};

struct OperationInfo {
    std::string name;
    bool takesInt = false;
    std::function<void(Component&, int)> call;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    // Null for types that files may refer to but not add (Transform comes with every object).
    std::function<std::unique_ptr<Component>()> create;
    std::deque<FieldInfo> fields;  // a deque: FieldInfo addresses stay put as fields are added
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view name) const;
    const OperationInfo* FindOperation(std::string_view name) const;
    // Whether `c` is exactly of this type.
    bool Is(const Component& c) const { return std::type_index(typeid(c)) == type; }
};

// Text kept for the whole run of the program (Ref labels must outlive every engine, since
// static `instance` Refs do). Equal texts share one copy.
const char* PermanentText(std::string_view text);

namespace detail {
template <class M>
struct IsRefT : std::false_type {};
template <class U>
struct IsRefT<Ref<U>> : std::true_type {
    using target = U;
};
template <class M>
struct IsVectorT : std::false_type {};
template <class E>
struct IsVectorT<std::vector<E>> : std::true_type {
    using element = E;
};
}  // namespace detail

class TypeRegistry;

// Adds the fields and operations of one type; returned by TypeRegistry::Register.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(ComponentType& type) : type_(type) {}

    // A designer field; its kind follows the member's C++ type.
    template <class M, class C>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type");
        FieldInfo& f = type_.fields.emplace_back();
        f.name = name;
        f.label = PermanentText(type_.name + "." + name);
        Bind<M>(f, [member](Component& c) -> M& { return static_cast<T&>(c).*member; });
        return *this;
    }
    // An enum field whose values are 0..count-1.
    template <class M, class C>
    TypeBuilder& Field(const char* name, M C::*member, int count) {
        static_assert(std::is_enum_v<M>, "only enum fields take a value count");
        Field(name, member);
        type_.fields.back().enumCount = count;
        return *this;
    }
    template <class C>
    TypeBuilder& Operation(const char* name, void (C::*op)()) {
        static_assert(std::is_base_of_v<C, T>);
        type_.operations.push_back({name, false, [op](Component& c, int) { (static_cast<T&>(c).*op)(); }});
        return *this;
    }
    template <class C>
    TypeBuilder& Operation(const char* name, void (C::*op)(int)) {
        static_assert(std::is_base_of_v<C, T>);
        type_.operations.push_back({name, true, [op](Component& c, int v) { (static_cast<T&>(c).*op)(v); }});
        return *this;
    }

private:
    template <class M, class Get>
    static void Bind(FieldInfo& f, Get get) {
        if constexpr (std::is_same_v<M, bool>) {
            f.kind = FieldKind::Bool;
            f.assign = [get](Component& c, FieldValue&& v) { get(c) = std::get<bool>(v); };
        } else if constexpr (std::is_enum_v<M>) {
            f.kind = FieldKind::Enum;
            f.assign = [get](Component& c, FieldValue&& v) { get(c) = static_cast<M>(std::get<int>(v)); };
        } else if constexpr (std::is_same_v<M, int>) {
            f.kind = FieldKind::Int;
            f.assign = [get](Component& c, FieldValue&& v) { get(c) = std::get<int>(v); };
        } else if constexpr (std::is_same_v<M, float>) {
            f.kind = FieldKind::Float;
            f.assign = [get](Component& c, FieldValue&& v) { get(c) = std::get<float>(v); };
        } else if constexpr (std::is_same_v<M, std::string>) {
            f.kind = FieldKind::String;
            f.assign = [get](Component& c, FieldValue&& v) { get(c) = std::move(std::get<std::string>(v)); };
        } else if constexpr (std::is_same_v<M, Vector3>) {
            f.kind = FieldKind::Vector3;
            f.assign = [get](Component& c, FieldValue&& v) { get(c) = std::get<Vector3>(v); };
        } else if constexpr (std::is_same_v<M, Vector2>) {
            f.kind = FieldKind::Vector2;
            f.assign = [get](Component& c, FieldValue&& v) { get(c) = std::get<Vector2>(v); };
        } else if constexpr (std::is_same_v<M, Quaternion>) {
            f.kind = FieldKind::Quaternion;
            f.assign = [get](Component& c, FieldValue&& v) { get(c) = std::get<Quaternion>(v); };
        } else if constexpr (std::is_same_v<M, Color>) {
            f.kind = FieldKind::Color;
            f.assign = [get](Component& c, FieldValue&& v) { get(c) = std::get<Color>(v); };
        } else if constexpr (std::is_same_v<M, std::vector<std::string>>) {
            f.kind = FieldKind::StringList;
            f.assign = [get](Component& c, FieldValue&& v) {
                get(c) = std::move(std::get<std::vector<std::string>>(v));
            };
        } else if constexpr (std::is_same_v<M, std::vector<int>>) {
            f.kind = FieldKind::IntList;
            f.assign = [get](Component& c, FieldValue&& v) { get(c) = std::move(std::get<std::vector<int>>(v)); };
        } else if constexpr (std::is_same_v<M, std::vector<float>>) {
            f.kind = FieldKind::FloatList;
            f.assign = [get](Component& c, FieldValue&& v) { get(c) = std::move(std::get<std::vector<float>>(v)); };
        } else if constexpr (std::is_same_v<M, std::vector<TemplateRef>>) {
            f.kind = FieldKind::TemplateList;
            f.assign = [get](Component& c, FieldValue&& v) {
                get(c) = std::move(std::get<std::vector<TemplateRef>>(v));
            };
        } else if constexpr (std::is_same_v<M, TemplateRef>) {
            f.kind = FieldKind::Template;
            f.assign = [get](Component& c, FieldValue&& v) { get(c) = std::move(std::get<TemplateRef>(v)); };
        } else if constexpr (std::is_same_v<M, Binding>) {
            f.kind = FieldKind::Binding;
            f.assign = [get](Component& c, FieldValue&& v) { get(c) = std::move(std::get<Binding>(v)); };
            const char* label = f.label;
            f.labelRefs = [get, label](Component& c) { get(c).object.Label(label); };
        } else if constexpr (std::is_same_v<M, std::vector<Binding>>) {
            f.kind = FieldKind::BindingList;
            f.assign = [get](Component& c, FieldValue&& v) {
                get(c) = std::move(std::get<std::vector<Binding>>(v));
            };
        } else if constexpr (detail::IsRefT<M>::value) {
            using U = typename detail::IsRefT<M>::target;
            BindRef<U>(f, FieldKind::ObjectRef, FieldKind::ComponentRef);
            const char* label = f.label;
            f.assign = [get, label](Component& c, FieldValue&& v) {
                get(c) = Ref<U>(dynamic_cast<U*>(std::get<Object*>(v)));
                get(c).Label(label);
            };
            f.labelRefs = [get, label](Component& c) { get(c).Label(label); };
        } else if constexpr (detail::IsVectorT<M>::value && detail::IsRefT<typename detail::IsVectorT<M>::element>::value) {
            using U = typename detail::IsRefT<typename detail::IsVectorT<M>::element>::target;
            BindRef<U>(f, FieldKind::ObjectRefList, FieldKind::ComponentRefList);
            const char* label = f.label;
            f.assign = [get, label](Component& c, FieldValue&& v) {
                auto& list = get(c);
                list.clear();
                for (Object* o : std::get<std::vector<Object*>>(v)) {
                    list.push_back(Ref<U>(dynamic_cast<U*>(o)));
                    list.back().Label(label);
                }
            };
            f.labelRefs = [get, label](Component& c) {
                for (auto& r : get(c)) r.Label(label);
            };
        } else {
            static_assert(sizeof(M) == 0, "this member type cannot be a designer field");
        }
    }
    template <class U>
    static void BindRef(FieldInfo& f, FieldKind objectKind, FieldKind componentKind) {
        if constexpr (std::is_same_v<U, GameObject>) {
            f.kind = objectKind;
        } else {
            static_assert(std::is_base_of_v<Component, U>, "references name objects or components");
            f.kind = componentKind;
            f.target = typeid(U);
            f.targetName = TypeNameOf(typeid(U));
            f.accepts = [](const Component& c) { return dynamic_cast<const U*>(&c) != nullptr; };
        }
    }

    ComponentType& type_;
};

class TypeRegistry {
public:
    TypeRegistry();

    // Registers a component type under the name files use for it. Types that are abstract or
    // not default-constructible get no factory: files may refer to them but not add them.
    template <class T>
    TypeBuilder<T> Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        auto type = std::make_shared<ComponentType>();
        type->name = name;
        type->type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                      !std::is_same_v<T, Transform>)
            type->create = [] { return std::unique_ptr<Component>(MakeComponent<T>()); };
        ComponentType& ref = Add(std::move(type));
        return TypeBuilder<T>(ref);
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(const std::type_info& type) const { return Find(std::type_index(type)); }
    const ComponentType* Find(std::type_index type) const;
    std::shared_ptr<const ComponentType> Share(std::string_view name) const;
    const std::vector<std::shared_ptr<ComponentType>>& types() const { return types_; }

    // Whether components of `type` can go into the component reference field `field`.
    bool Accepts(const FieldInfo& field, const ComponentType& type) const;

    // Calls a bound operation on the current engine, through Engine::SafeCall: an absent
    // object or component is logged as a MissingReference and the call is skipped. True
    // when the operation ran to its end.
    bool Invoke(const Binding& binding) const;

private:
    ComponentType& Add(std::shared_ptr<ComponentType> type);

    std::vector<std::shared_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
    // Accepts() decides with one default-made instance of each type, made when first asked.
    mutable std::unordered_map<const ComponentType*, std::unique_ptr<Component>> probes_;
    mutable std::map<std::pair<const FieldInfo*, const ComponentType*>, bool> accepted_;
};

// Adds a field that cannot be bound by member pointer (a member of a nested struct, a vector
// kept in another form) to an already registered type: the file's value of `kind` is handed
// to `assign`. Returns the new field (for its checks), or null when the type is not registered.
template <class T>
FieldInfo* AddCustomField(TypeRegistry& registry, const std::string& typeName, const char* name, FieldKind kind,
                          std::function<void(T&, FieldValue&&)> assign, int enumCount = 0) {
    for (auto& type : registry.types()) {
        if (type->name != typeName) continue;
        FieldInfo& f = type->fields.emplace_back();
        f.name = name;
        f.label = PermanentText(typeName + "." + name);
        f.kind = kind;
        f.enumCount = enumCount;
        f.assign = [assign](Component& c, FieldValue&& v) { assign(static_cast<T&>(c), std::move(v)); };
        return &f;
    }
    return nullptr;
}

}  // namespace eng
