// The object model: GameObject, Component (the lifecycle hooks, the enabled switch, routines
// and delayed calls), Behaviour and Transform. The Engine owns every GameObject; a GameObject
// owns its components. Create objects with Engine::CreateObject or Instantiate, never with
// new; Destroy only queues.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component_lists.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace eng {

class Engine;
class GameObject;
class Transform;
class Collider;
class Component;

namespace detail {
// True when T still has Component's own hook: the member pointer then names Component's
// function. A private or ambiguous override fails the check and counts as an override.
template <class T>
concept KeepsFixedUpdate = std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
template <class T>
concept KeepsUpdate = std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
concept KeepsLateUpdate = std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
}  // namespace detail

template <class T>
constexpr std::uint8_t HooksOf() {
    return static_cast<std::uint8_t>((detail::KeepsFixedUpdate<T> ? 0 : kHookFixedUpdate) |
                                     (detail::KeepsUpdate<T> ? 0 : kHookUpdate) |
                                     (detail::KeepsLateUpdate<T> ? 0 : kHookLateUpdate));
}

// Makes a component that knows which frame hooks its type has; factories that hand
// components to GameObject::AddComponent should make them with this.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

namespace detail {
// The component as a T, or null: what a dynamic_cast gives, answered from the engine's
// record of the component's type once it has one.
template <class T>
T* ComponentAs(Component& c);
}  // namespace detail

// Anything a Ref can name.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const Handle& handle() const { return handle_; }

protected:
    explicit Object(bool isComponent) : isComponent_(isComponent) {}

private:
    friend class Engine;
    template <class T>
    friend T* detail::ObjectAs(Object* o);
    Handle handle_;
    const bool isComponent_ = false;  // a Component (else a GameObject): Refs resolve without a dynamic_cast
};

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Readable type name for logs, e.g. "GameplayManager".
    std::string TypeName() const;
    // Rises with every component made, across the whole engine (stable event order).
    std::uint64_t creationOrder() const { return order_; }

    // Lifecycle hooks; see Engine for the order in which they come.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Runs the routine at once up to its first wait; it then resumes after Update.
    // Ends when stopped, when this component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls `operation` after `seconds` of scaled time, also while the object is inactive;
    // cancelled when this component is destroyed.
    void Invoke(std::function<void()> operation, float seconds);
    void CancelInvoke();
    bool IsInvoking() const;

protected:
    Component() : Object(true) {}

private:
    friend class Engine;
    friend class GameObject;
    friend class detail::ComponentLists;
    template <class T, class... Args>
    friend std::unique_ptr<T> MakeComponent(Args&&... args);
    template <class T>
    friend T* detail::ComponentAs(Component& c);
    GameObject* gameObject_ = nullptr;
    detail::TypeRecord* type_ = nullptr;  // the engine's record of this component's dynamic type
    std::uint64_t order_ = 0;  // creation order across the whole engine
    std::size_t listIndex_ = 0;  // place in the engine's component list
    std::uint8_t hooks_ = kHooksAll | kHooksUnknown;
    bool startQueued_ = false;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableReported_ = false;  // OnEnable has been called without a matching OnDisable
    bool started_ = false;
    bool destroyQueued_ = false;
};

// Base of the components a designer switches on and off and that run per frame (the game's
// own, the widgets, renderers, cameras ...). It adds nothing to Component: the `enabled`
// switch, the hooks and routines are all there. Plain data components (a clip, a mixer, a
// layout rectangle, colliders, bodies, joints) derive from Component directly.
class Behaviour : public Component {};

class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    // The world pose is kept once worked out, until this transform or one above it changes.
    Vector3 position() const { return World().position; }
    Quaternion rotation() const { return World().rotation; }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    // Product of the scales up the hierarchy (rotated scale is not modelled).
    Vector3 lossyScale() const { return World().scale; }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(rotation()) * world;
    }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    // Turns by euler angles about the local axes.
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    // With worldPositionStays the object keeps its world pose under the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return LiveChildren(); }
    int childCount() const { return static_cast<int>(children_.size() - goneChildren_); }
    Transform* GetChild(int i) const { return LiveChildren().at(static_cast<std::size_t>(i)); }
    Transform& root();
    bool IsChildOf(const Transform& other) const;

    // Rises on every change of this transform's local pose; physics uses it to notice
    // objects that code has moved.
    std::uint64_t version() const { return version_; }
    // Rises whenever one of the direct children moves, comes or goes (made, destroyed,
    // reparented), is switched on or off, or has a component added, destroyed, enabled or
    // disabled: with the versions up the parent chain it tells that none of a parent's many
    // children changed without visiting them (the 3D view keeps a field's tiles on the GPU so).
    std::uint64_t childrenVersion() const { return childrenVersion_; }
    // Marks this transform and those above it: from now on a change of pose or parent of
    // any of them also raises Engine::watchedPoseChanges() (physics watches the transforms
    // of its static colliders so, and looks for moved ones only after such a change).
    void WatchPose();

private:
    friend class Engine;
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    const WorldPose& World() const {
        if (!worldKnown_) WorkOutWorld();
        return world_;
    }
    void WorkOutWorld() const;
    // Drops the kept world pose here and below. A transform knows its world pose only while
    // its parent does, so the walk stops at one that knows none: those below it know none.
    void ForgetWorld();
    void PoseChanged();
    // Children destroyed while the engine flushes its destroy queue leave a null in their
    // parent's list, found through their own index there; the list closes up once, when it
    // is next read or the flush ends, so clearing thousands of siblings stays linear.
    const std::vector<Transform*>& LiveChildren() const {
        if (goneChildren_ > 0) CloseUpChildren();
        return children_;
    }
    void CloseUpChildren() const;
    void AddChild(Transform& child);
    void RemoveChild(Transform& child);
    // True when the child's entry was found and left as a gap (not yet closed up).
    bool LeaveGap(Transform& child);
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    mutable std::vector<Transform*> children_;
    mutable std::size_t goneChildren_ = 0;
    std::size_t siblingIndex_ = 0;  // where this transform is in its parent's children_
    std::uint64_t version_ = 0;
    std::uint64_t childrenVersion_ = 0;
    bool watched_ = false;
    mutable bool worldKnown_ = false;
    mutable WorldPose world_;
};

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() const { return *transform_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // The scene the object lives in; 0 for objects kept across scene changes.
    std::uint32_t scene() const { return scene_; }
    bool destroyQueued() const { return destroyQueued_; }

    // Adds a component; on an active object it gets Awake and OnEnable at once (after the
    // current creation batch, when one is open).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = MakeComponent<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (T* t = detail::ComponentAs<T>(*c)) return t;
        return nullptr;
    }
    // The component of type T; throws MissingReference when the object has none.
    template <class T>
    T& GetRequiredComponent() const {
        if (T* t = GetComponent<T>()) return *t;
        throw MissingReference(TypeNameOf(typeid(T)) + " on \"" + name + "\" is not there");
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (T* t = detail::ComponentAs<T>(*c)) out.push_back(t);
        return out;
    }
    // Depth first, this object included.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree([&](const GameObject& go) {
            if (found || (!includeInactive && !go.activeInHierarchy())) return;
            found = go.GetComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree([&](const GameObject& go) {
            if (!includeInactive && !go.activeInHierarchy()) return;
            for (T* t : go.GetComponents<T>()) out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->parentObject())
            if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    GameObject* parentObject() const;
    void VisitSubtree(const std::function<void(const GameObject&)>& visit) const;

private:
    friend class Engine;
    friend class Transform;
    Component& Attach(std::unique_ptr<Component> component);

    Engine* engine_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t scene_ = 0;
    std::uint64_t order_ = 0;
    std::size_t listIndex_ = 0;  // place in the engine's object list
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object enters the world
    bool destroyQueued_ = false;
    bool inBatch_ = false;  // created in an open creation batch, not yet awoken
};

// In the header: every component's frame code asks these, many times a frame.
inline Transform& Component::transform() const { return gameObject_->transform(); }
inline bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

namespace detail {
// Where a T sits in `c` (kNotA when c is no T); asked once per component type and T.
template <class T>
std::ptrdiff_t ProbeAs(Component& c) {
    T* t = dynamic_cast<T*>(&c);
    if (!t) return TypeRecord::kNotA;
    return reinterpret_cast<char*>(t) - reinterpret_cast<char*>(&c);
}

template <class T>
T* ComponentAs(Component& c) {
    if (!c.type_) return dynamic_cast<T*>(&c);
    const void* key = &typeKey<std::remove_cv_t<T>>;
    const TypeRecord::CastAnswer* answer = c.type_->Answer(key);
    if (!answer) answer = &c.type_->Learn(key, &ProbeAs<T>, c);
    if (answer->offset == TypeRecord::kNotA) return nullptr;
    if constexpr (requires(Component* p) { static_cast<T*>(p); })
        return static_cast<T*>(&c);
    else  // an interface beside Component: at the same place in every component of the type
        return reinterpret_cast<T*>(reinterpret_cast<char*>(&c) + answer->offset);
}

template <class T>
T* ObjectAs(Object* o) {
    if (!o) return nullptr;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, GameObject>) {
        return o->isComponent_ ? nullptr : static_cast<GameObject*>(o);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return o->isComponent_ ? ComponentAs<T>(*static_cast<Component*>(o)) : nullptr;
    } else {
        return o->isComponent_ ? ComponentAs<T>(*static_cast<Component*>(o)) : dynamic_cast<T*>(o);
    }
}
}  // namespace detail

template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<Component&>(*c).hooks_ = HooksOf<T>();
    return c;
}

}  // namespace eng
