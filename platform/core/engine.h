// The engine context: owns every object, the frame loop, time, routines and delayed calls,
// templates and Instantiate, scenes and their loading, the engine systems (physics,
// animation, drawing, audio) and the services (prefs, ads, analytics ...). One Engine is
// current at a time; tests make a fresh one per case. The frame order lives in
// Engine::Frame and nowhere else.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component_lists.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace eng {

// A part of the engine with its own place in the frame (physics, animation pass, drawing).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Once per fixed step, after every FixedUpdate: advance the simulation and deliver
    // what it found (trigger enter/exit).
    virtual void OnFixedStep(float /*dt*/) {}
    // After LateUpdate: the animators' inverse-kinematics pass.
    virtual void OnAnimationPass() {}
    // Draws (or mixes) what the frame left; null in headless runs.
    virtual void OnDraw() {}
    // Before a scene's objects are destroyed on a scene change.
    virtual void OnSceneUnload() {}
    // Last in the frame, after drawing: services' own upkeep (saving what could not be saved).
    virtual void OnFrameEnd() {}
};

// A data file or code that builds a copy of an object tree; see Engine::Instantiate.
class Template {
public:
    virtual ~Template() = default;
    virtual std::string name() const = 0;
    // Creates the objects inside the engine's open creation batch and returns the root.
    virtual GameObject& Build(Engine& engine) const = 0;
};
using TemplateRef = std::shared_ptr<const Template>;

// A template written in code, for tests and small built-in objects.
class CodeTemplate final : public Template {
public:
    CodeTemplate(std::string name, std::function<GameObject&(Engine&)> build)
        : name_(std::move(name)), build_(std::move(build)) {}
    std::string name() const override { return name_; }
    GameObject& Build(Engine& engine) const override { return build_(engine); }

private:
    std::string name_;
    std::function<GameObject&(Engine&)> build_;
};

// Progress of an asynchronous scene load: `progress` climbs to 0.9 while loading, and the
// scene replaces the current one in the next frame, when `isDone` is set.
struct SceneLoad {
    std::string sceneName;
    float progress = 0;
    bool isDone = false;
    bool failed = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game is running in; null when there is none.
    static Engine* Current() { return current_; }

    // --- objects -------------------------------------------------------------------
    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Copy of a template at a world pose, parented under `parent` when given.
    GameObject& Instantiate(const Template& source, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // Queued; takes effect at the end of the frame. Destroying twice is harmless.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Keeps the object's root across scene changes.
    void DontDestroyOnLoad(GameObject& object);

    // While a creation batch is open, new objects are not yet awoken; closing the outermost
    // batch gives every object created in it Awake and OnEnable, in creation order.
    void BeginCreation();
    void EndCreation();

    // Every live component of a type, in creation order. The engine keeps a list per type
    // asked for, so this touches only the matches.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObjectOfType<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
        return out;
    }
    // FindObjectsOfType without the vector, for passes that run every frame. Components
    // added while it runs wait for the next call.
    template <class T, class F>
    void ForEachObjectOfType(F&& visit, bool includeInactive = false) const {
        const ComponentList& list = ListOf<T>();
        const std::size_t n = list.members.size();
        for (std::size_t i = 0; i < n; ++i) {
            const ListMember m = list.members[i];
            if (!m.component || m.component->destroyQueued_) continue;
            if (!includeInactive && !m.component->gameObject_->activeInHierarchy_) continue;
            visit(*static_cast<T*>(m.asType));
        }
    }
    // The first live component of a type in creation order, or null.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const ListMember& m : ListOf<T>().members)
            if (m.component && !m.component->destroyQueued_ &&
                (includeInactive || m.component->gameObject_->activeInHierarchy_))
                return static_cast<T*>(m.asType);
        return nullptr;
    }
    std::size_t objectCount() const;
    // Rises whenever an object or component is made or removed, an object is switched on or
    // off or moved to another parent, or a component is enabled or disabled: what is worked
    // out from the tree (the widgets' drawing order, the controls on screen) stays valid
    // while it holds.
    std::uint64_t structureVersion() const { return structureVersion_; }
    // Rises whenever a watched transform (see Transform::WatchPose) changes pose or parent.
    std::uint64_t watchedPoseChanges() const { return watchedPoseChanges_; }

    // --- frames --------------------------------------------------------------------
    // One frame of `unscaledDelta` seconds of real time, in the documented order.
    void Frame(float unscaledDelta);

    // --- scenes --------------------------------------------------------------------
    using SceneBuilder = std::function<bool(Engine&, const std::string& sceneName)>;
    // A scene made by code, by name.
    void RegisterScene(const std::string& name, SceneBuilder build);
    using SceneExists = std::function<bool(const std::string& sceneName)>;
    // Builds scenes not registered by name (the data layer's scene files); returns false
    // when it has no such scene or the scene has faults (having logged them). `check`, when
    // given, is asked first, before the current scene goes: a scene with faults then leaves
    // the current one standing. `exists` answers HasScene for the source's names; without
    // it the source is taken to have every name.
    void SetSceneSource(SceneBuilder source, SceneBuilder check = {}, SceneExists exists = {}) {
        sceneSource_ = std::move(source);
        sceneCheck_ = std::move(check);
        sceneExists_ = std::move(exists);
    }
    // Whether a scene of this name can be loaded: registered in code, or known to the source.
    bool HasScene(const std::string& name) const;
    // Starts loading a scene over the next frames; see SceneLoad.
    std::shared_ptr<const SceneLoad> LoadSceneAsync(const std::string& name);
    // Replaces the current scene now (for programs and tests, outside a frame).
    bool LoadSceneImmediate(const std::string& name);
    const std::string& activeSceneName() const { return activeSceneName_; }
    // The last scene change that was refused or failed, with the errors it logged (file,
    // object and field of each fault), until a player dismisses it; the scene that was
    // there keeps running meanwhile.
    struct SceneFault {
        std::string scene;
        std::vector<std::string> lines;
    };
    const std::optional<SceneFault>& sceneFault() const { return sceneFault_; }
    void DismissSceneFault() { sceneFault_.reset(); }
    std::uint32_t activeScene() const { return activeScene_; }

    // --- time, input, log ------------------------------------------------------------
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    InputState& input() { return input_; }
    EngineLog& log() { return log_; }

    // --- systems and services -----------------------------------------------------------
    // Adds a system or service, owned by the engine; one of each type. Systems also get
    // their frame calls in the order they were added.
    template <class T>
    T& Add(std::unique_ptr<T> service) {
        T& ref = *service;
        if constexpr (std::is_base_of_v<EngineSystem, T>) systems_.push_back(&ref);
        services_.push_back({&detail::typeKey<std::remove_cv_t<T>>, std::shared_ptr<void>(std::move(service))});
        return ref;
    }
    template <class T>
    T* Find() const {
        for (auto& s : services_)
            if (s.type == &detail::typeKey<std::remove_cv_t<T>>) return static_cast<T*>(s.object.get());
        return nullptr;
    }
    template <class T>
    T& Get() const {
        if (T* t = Find<T>()) return *t;
        throw MissingReference("engine service " + TypeNameOf(typeid(T)));
    }

    // Runs one hook, routine step or bound call: a MissingReference (or any other error)
    // is logged with `what` and stops only that call.
    bool SafeCall(const Component* owner, const char* what, const std::function<void()>& call);

    std::uint32_t serial() const { return serial_; }

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend Object* detail::Resolve(const Handle&);

    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    struct RoutineEntry {
        std::uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool running = false;
        bool cancelled = false;
    };
    struct InvokeEntry {
        std::uint64_t id;
        Component* owner;
        double due;
        std::function<void()> operation;
        bool cancelled = false;
    };
    struct ServiceEntry {
        const void* type;  // the type's key: found by address, with no type name compared
        std::shared_ptr<void> object;
    };
    struct PendingStart {
        std::uint64_t order;
        Handle handle;
    };

    using ListMember = detail::ListMember;
    using ComponentList = detail::ComponentList;
    template <class T>
    ComponentList& ListOf() const {
        return lists_.Of<T>();
    }
    void QueueStart(Component& c);
    static bool MadeLater(const PendingStart& a, const PendingStart& b);  // heap order: earliest on top

    void Register(Object& o);
    void Unregister(Object& o);
    Object* Lookup(const Handle& h) const;
    void Adopt(Component& c, GameObject& owner);
    void Awaken(GameObject& go);
    void RefreshActive(GameObject& go, bool parentActive);
    // Raises the childrenVersion of the object's parent.
    static void ChildChanged(GameObject& go);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void SetComponentEnabled(Component& c, bool enabled);
    void EndRoutinesOf(const Component& c);
    RoutineHandle StartRoutineFor(Component& owner, Routine routine);
    void StopRoutineFor(const Component& owner, RoutineHandle h);
    // `at` is where the entry is expected in routines_ (checked; searched when it moved).
    bool ResumeRoutine(RoutineEntry& e, std::size_t at = SIZE_MAX);
    void AddInvoke(Component& owner, std::function<void()> op, float seconds);
    void CancelInvokesOf(const Component& c);
    bool HasInvokes(const Component& c) const;
    void RunStarts();
    void RunInvokesAndRoutines();
    void FlushDestroyed();
    void DestroyNow(GameObject& go);
    void DestroyOne(GameObject& go);
    void DestroyComponentNow(Component& c);
    void CompactLists();
    void AdvanceSceneLoads();
    bool ReplaceScene(const std::string& name);
    bool BuildScene(const std::string& name);
    void NoteSceneFault(const std::string& name, std::size_t firstLogLine);
    template <class F>
    void ForEachLiveComponent(ComponentList& list, F&& f);

    static inline Engine* current_ = nullptr;
    static inline std::uint32_t nextSerial_ = 1;

    std::uint32_t serial_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null = removed
    std::vector<Component*> components_;                // creation order; null = removed
    std::uint64_t nextOrder_ = 1;
    int batchDepth_ = 0;
    std::vector<GameObject*> batch_;
    std::vector<Handle> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Handle> gappedParents_;  // transforms whose child lists have gaps to close
    bool listsDirty_ = false;
    std::uint64_t structureVersion_ = 0;
    std::uint64_t watchedPoseChanges_ = 0;
    detail::ComponentLists lists_{components_};
    std::vector<PendingStart> startQueue_;  // a heap, earliest made first
    std::vector<PendingStart> startDeferred_;

    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    std::uint64_t nextRoutineId_ = 1;

    std::unordered_map<std::string, SceneBuilder> scenes_;
    SceneBuilder sceneSource_;
    SceneBuilder sceneCheck_;
    SceneExists sceneExists_;
    std::vector<std::shared_ptr<SceneLoad>> sceneLoads_;
    std::string activeSceneName_;
    std::optional<SceneFault> sceneFault_;
    std::uint32_t activeScene_ = 1;
    std::uint32_t nextScene_ = 2;

    TimeState time_;
    InputState input_;
    EngineLog log_;
    std::vector<EngineSystem*> systems_;
    std::vector<ServiceEntry> services_;
};

// Free functions that read like the engine scripting API.
inline GameObject& Instantiate(const Template& source, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
    return Engine::Current()->Instantiate(source, position, rotation, parent);
}
inline void Destroy(GameObject& object) { object.engine().Destroy(object); }
inline void DontDestroyOnLoad(GameObject& object) { object.engine().DontDestroyOnLoad(object); }

}  // namespace eng
