// The lifecycle and the frame are written here once. Frame order:
//   scene loads → time → Start → fixed steps (FixedUpdate, physics, triggers) → Start →
//   Update → delayed calls and routines → LateUpdate → IK pass → drawing → destruction →
//   services' upkeep.
#include "platform/core/engine.h"

#include <algorithm>
#include <cstdio>

namespace eng {

// --- handles ----------------------------------------------------------------------------

namespace detail {

// Handles are resolved against whichever engine is current, so with no engine they all come back
// null. Lookup also rejects a handle that was issued by a different engine.
Object* Resolve(const Handle& h) {
    Engine* e = Engine::Current();
    return e ? e->Lookup(h) : nullptr;
}

Handle HandleOf(const Object* o) { return o ? o->handle() : Handle{}; }

// Without a current engine the clocks read zero instead of failing, so this is callable before one
// exists.
double ScaledNow() { return Engine::Current() ? Engine::Current()->time().time : 0.0; }
double UnscaledNow() { return Engine::Current() ? Engine::Current()->time().unscaledTime : 0.0; }
std::int64_t FrameNow() { return Engine::Current() ? Engine::Current()->time().frameCount : 0; }

}  // namespace detail

// --- engine -----------------------------------------------------------------------------

Engine::Engine() : serial_(nextSerial_++) {
    slots_.push_back({});  // index 0 is never used, so a zero handle is never valid
    // The newest engine becomes the current one; Frame and LoadSceneImmediate make theirs current
    // again.
    current_ = this;
}

// Starting from the roots is enough, since DestroyNow takes each root's descendants with it. It
// empties their entries in objects_ without shrinking the list, so the loop simply meets nulls
// where they were.
Engine::~Engine() {
    // Objects first (their OnDestroy may still reach services), then services in reverse.
    for (auto& go : objects_)
        if (go && !go->transform().parent()) DestroyNow(*go);
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    objects_.clear();
    while (!services_.empty()) services_.pop_back();
    // Another engine may have become current since; its pointer must be left alone.
    if (current_ == this) current_ = nullptr;
}

// Gives the object a slot and a handle naming engine, slot and generation. Freed slots are reused
// before the table grows, which is why the index alone cannot identify an object.
void Engine::Register(Object& o) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = &o;
    o.handle_ = {serial_, index, slots_[index].generation};
}

// Returns null for a stale handle. If slot 5 was at generation 2 when the handle was made,
// Unregister moved it to 3, so the old handle no longer matches even when a new object sits in
// slot 5.
Object* Engine::Lookup(const Handle& h) const {
    if (h.engine != serial_ || h.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[h.index];
    return slot.generation == h.generation ? slot.object : nullptr;
}

void Engine::Unregister(Object& o) {
    auto& slot = slots_[o.handle_.index];
    slot.object = nullptr;
    // Raised at release rather than at reuse, so that old handles die at once.
    ++slot.generation;
    freeSlots_.push_back(o.handle_.index);
}

// Leaves out both the gaps that destruction leaves in objects_ until CompactLists and the objects
// waiting to be destroyed.
std::size_t Engine::objectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return o && !o->destroyQueued_; }));
}

// Creates the object with its Transform already in place, since parenting and activation both read
// it. Outside a batch the hooks run before this returns; inside one they wait for EndCreation.
GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>();
    GameObject& go = *owned;
    go.name = std::move(name);
    go.engine_ = this;
    go.order_ = nextOrder_++;
    go.scene_ = activeScene_;
    Register(go);
    go.listIndex_ = objects_.size();
    objects_.push_back(std::move(owned));

    // The Transform goes through Adopt rather than Attach, so nothing is activated before the
    // parent is known.
    auto t = MakeComponent<Transform>();
    go.transform_ = t.get();
    Adopt(*t, go);
    go.components_.push_back(std::move(t));

    if (parent) {
        go.transform_->parent_ = parent;
        parent->AddChild(*go.transform_);
        // A child belongs to its parent's scene, which need not be the active one.
        go.scene_ = parent->gameObject().scene_;
    }
    bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    if (batchDepth_ > 0) {
        go.inBatch_ = true;
        // The state is stored without any hook being called; EndCreation works it out again and
        // calls them.
        go.activeInHierarchy_ = parentActive && go.activeSelf_;
        batch_.push_back(&go);
    } else {
        RefreshActive(go, parentActive);
    }
    return go;
}

// Enters a component in the engine's tables without calling any hook. Its order_ comes from the
// same rising counter as the objects' and decides the order of Start calls; listIndex_ lets
// destruction clear its entry without a search.
void Engine::Adopt(Component& c, GameObject& owner) {
    c.gameObject_ = &owner;
    c.order_ = nextOrder_++;
    Register(c);
    c.listIndex_ = components_.size();
    components_.push_back(&c);
    ++structureVersion_;
    ChildChanged(owner);
    lists_.Add(c);
}

void Engine::ChildChanged(GameObject& go) {
    if (Transform* parent = go.transform_ ? go.transform_->parent_ : nullptr) ++parent->childrenVersion_;
}

// The object takes ownership. The component is registered and listed before its Awake can run, so
// the hook finds it fully attached. On an inactive or batched object the hooks come later, through
// Awaken.
Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    engine_->Adopt(c, *this);
    components_.push_back(std::move(component));
    if (!inBatch_ && activeInHierarchy_ && !destroyQueued_) engine_->ActivateComponent(c);
    return c;
}

void Engine::BeginCreation() { ++batchDepth_; }

// Batches nest, and only the outermost end calls hooks: after two BeginCreation calls the first
// EndCreation lowers the depth to 1 and returns, the second reaches 0 and wakes the objects. A
// call without an open batch does nothing.
void Engine::EndCreation() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // The whole batch is released before the first Awake, so a hook that switches or extends
    // another object of the batch acts on it as on any ordinary object.
    for (GameObject* go : batch_) go->inBatch_ = false;
    // Taken out of the member first, because a hook may open a batch of its own and fill batch_
    // again while this one is being walked.
    auto batch = std::move(batch_);
    batch_.clear();
    for (GameObject* go : batch) {
        if (go->destroyQueued_) continue;
        // Worked out again for each object, since the Awake of an earlier one may have deactivated
        // it or its parent.
        bool parentActive = !go->transform_->parent_ || go->transform_->parent_->gameObject().activeInHierarchy_;
        go->activeInHierarchy_ = parentActive && go->activeSelf_;
        if (go->activeInHierarchy_) Awaken(*go);
    }
}

// Gives an object that has just become active in the hierarchy its Awake/OnEnable calls.
void Engine::Awaken(GameObject& go) {
    // Walked by index because an Awake may attach components and so reallocate the list. Those are
    // reached here too, but the flags in ActivateComponent keep their hooks from running twice.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        // Checked before every component: a hook of the previous one may have deactivated or
        // destroyed the object.
        if (!go.activeInHierarchy_ || go.destroyQueued_) return;
        ActivateComponent(c);
    }
}

// May be called repeatedly. Each flag is set before its hook runs, so a hook that leads back here
// does not trigger itself again. Awake runs even for a disabled component, while OnEnable needs it
// enabled.
void Engine::ActivateComponent(Component& c) {
    if (c.destroyQueued_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        SafeCall(&c, "Awake", [&] { c.Awake(); });
    }
    // The hierarchy state is read again here because Awake may just have switched the object off.
    if (c.enabled_ && !c.enableReported_ && c.gameObject_->activeInHierarchy_) {
        c.enableReported_ = true;
        SafeCall(&c, "OnEnable", [&] { c.OnEnable(); });
    }
    // Queued even when disabled; RunStarts drops it in that case, and enabling it later queues it
    // again.
    if (c.awoken_ && !c.started_) QueueStart(c);
}

// OnDisable is sent only to a component that was sent OnEnable, so the two stay paired however
// often this is called.
void Engine::DeactivateComponent(Component& c) {
    if (c.enableReported_) {
        c.enableReported_ = false;
        SafeCall(&c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// Recomputes activeInHierarchy below `go` and sends the hooks each change calls for.
void Engine::RefreshActive(GameObject& go, bool parentActive) {
    bool now = parentActive && go.activeSelf_;
    bool was = go.activeInHierarchy_;
    if (now != was) {
        ++structureVersion_;
        ChildChanged(go);
    }
    // Hooks go out only on a real change outside a batch. Switching on an object whose parent is
    // inactive leaves both values false, so nothing is called until the parent is activated.
    if (now != was && !go.inBatch_) {
        go.activeInHierarchy_ = now;
        if (now) {
            Awaken(go);
        } else {
            for (auto& c : go.components_) {
                DeactivateComponent(*c);
                // Deactivation ends the routines but leaves the delayed calls, which are cancelled
                // only by CancelInvoke or destruction.
                EndRoutinesOf(*c);
            }
        }
    } else {
        go.activeInHierarchy_ = now;
    }
    // Copy: a hook above may reparent or create children.
    auto children = go.transform_->LiveChildren();
    // The object's state is read afresh for each child, as a hook may have switched the object
    // again in the meantime.
    for (Transform* child : children) RefreshActive(child->gameObject(), go.activeInHierarchy_);
}

// Records the object's own wish even under an inactive parent; RefreshActive combines the two when
// the parent changes.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent();
    engine_->RefreshActive(*this, !p || p->gameObject().activeInHierarchy());
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

void GameObject::VisitSubtree(const std::function<void(const GameObject&)>& visit) const {
    // Parents before children, in order, with a stack of its own: a chain of 100,000 parents
    // would overflow the thread's by recursion.
    visit(*this);
    // Each entry holds a transform and the index of its next child to visit.
    std::vector<std::pair<const Transform*, std::size_t>> stack{{transform_, 0}};
    while (!stack.empty()) {
        auto& [parent, next] = stack.back();
        const std::vector<Transform*>& children = parent->children();
        if (next >= children.size()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before the push below, which may reallocate the stack and leave the
        // references into it dangling.
        const Transform* child = children[next++];
        visit(child->gameObject());
        stack.emplace_back(child, 0);
    }
}

// The flag is stored whatever the object's state. If the object is inactive or not yet awake, no
// hook runs now and ActivateComponent reads the flag later.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    ++gameObject_->engine().structureVersion_;
    Engine::ChildChanged(*gameObject_);
    gameObject_->engine().SetComponentEnabled(*this, enabled);
}

void Engine::SetComponentEnabled(Component& c, bool enabled) {
    if (!c.awoken_ || !c.gameObject_->activeInHierarchy_ || c.gameObject_->inBatch_) return;
    if (enabled)
        ActivateComponent(c);
    else
        DeactivateComponent(c);  // routines keep running: only deactivation ends them
}

std::string Component::TypeName() const { return TypeNameOf(typeid(*this)); }

GameObject& Engine::Instantiate(const Template& source, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    // The batch holds back every Awake until parent, position and rotation are set, so the hooks
    // see the object where it will stand.
    BeginCreation();
    GameObject* root = nullptr;
    try {
        root = &source.Build(*this);
    } catch (...) {
        // The depth must come back down even on failure, or the hooks of every object created
        // later would stay held back.
        EndCreation();
        throw;
    }
    if (parent) root->transform().SetParent(parent, false);
    root->transform().SetPositionAndRotation(position, rotation);
    EndCreation();
    return *root;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves to scene number 0, starting from its root. BuildScene picks what to
    // unload by the scene number of roots, so changing the object alone would still let it go with
    // its root.
    Transform& root = object.transform().root();
    root.gameObject().VisitSubtree([](const GameObject& go) { const_cast<GameObject&>(go).scene_ = 0; });
}

// --- destruction --------------------------------------------------------------------------

void Engine::Destroy(GameObject& object) {
    // Only marks and queues; the objects stay alive until FlushDestroyed. The whole subtree is
    // marked, but only its top is queued, since DestroyNow brings the rest along.
    if (object.destroyQueued_) return;
    object.VisitSubtree([](const GameObject& go) { const_cast<GameObject&>(go).destroyQueued_ = true; });
    destroyQueue_.push_back(object.handle());
}

void Engine::Destroy(Component& component) {
    // An object cannot do without its Transform, so destroying that destroys the whole object.
    if (&component == component.gameObject_->transform_) {
        Destroy(*component.gameObject_);
        return;
    }
    if (component.destroyQueued_) return;
    component.destroyQueued_ = true;
    componentDestroyQueue_.push_back(&component);
}

// Runs the final hooks while the component can still be found through its handle, then takes it
// out of the tables. The memory is released by the caller, FlushDestroyed, when it erases the
// owning pointer.
void Engine::DestroyComponentNow(Component& c) {
    DeactivateComponent(c);
    // A component that never had Awake gets no OnDestroy either.
    if (c.awoken_) SafeCall(&c, "OnDestroy", [&] { c.OnDestroy(); });
    EndRoutinesOf(c);
    CancelInvokesOf(c);
    // Left as a gap rather than erased, so the listIndex_ of the components behind it stays right
    // until CompactLists.
    components_[c.listIndex_] = nullptr;
    ++structureVersion_;
    ChildChanged(c.gameObject());
    lists_.Remove(c);
    Unregister(c);
    listsDirty_ = true;
}

void Engine::DestroyNow(GameObject& root) {
    // Children first, so a parent's OnDestroy still sees its object whole. They leave the
    // parent's list all at once rather than one by one, which would cost the square of
    // their number under a parent of thousands (a field's tiles); each keeps its parent
    // until it is gone. The tree is walked with a stack of its own, not by recursion: a
    // chain of 100,000 parents (which a scene file may hold) would overflow the thread's.
    struct Level {
        GameObject* object;
        // Taken over from the transform, whose own list is empty from then on.
        std::vector<Transform*> children;
        std::size_t next = 0;
    };
    std::vector<Level> stack;
    auto enter = [&stack](GameObject& go) {
        // Its children leave its list here, so a later move of it could not reach them.
        go.transform_->ForgetWorld();
        // Closes any gaps first, because the list taken over below is followed without null
        // checks.
        go.transform_->LiveChildren();
        Level level{&go, std::move(go.transform_->children_)};
        go.transform_->children_.clear();
        stack.push_back(std::move(level));
    };
    enter(root);
    while (!stack.empty()) {
        Level& top = stack.back();
        if (top.next < top.children.size()) {
            // The index is advanced before enter pushes, since the push may move the levels and
            // invalidate top. For a root A with children B and C, and D under B, the objects go in
            // the order D, B, C, A.
            enter(top.children[top.next++]->gameObject());
            continue;
        }
        // Kept outside the level, which pop_back removes before the object is destroyed.
        GameObject& go = *top.object;
        stack.pop_back();
        DestroyOne(go);
    }
}

// One object whose children are gone already: its hooks, its place under its parent, its slot.
void Engine::DestroyOne(GameObject& go) {
    // Objects reached from the engine's destructor were not marked by Destroy. With the mark set,
    // a component attached by one of the hooks below is not activated.
    go.destroyQueued_ = true;
    if (go.activeInHierarchy_)
        for (auto& c : go.components_) DeactivateComponent(*c);
    // A second pass, so that every component has had its OnDisable before the first OnDestroy
    // runs.
    for (auto& c : go.components_) {
        if (c->awoken_) SafeCall(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        EndRoutinesOf(*c);
        CancelInvokesOf(*c);
    }
    if (Transform* p = go.transform_->parent_) {
        // The parent's handle is noted only when its count of gone children reaches 1, at its
        // first gap, so a thousand destroyed siblings do not queue it a thousand times.
        ++p->childrenVersion_;
        // A gap now, closed up with the others at the end of the flush: siblings destroyed
        // one by one in a frame (a harvester clearing a row) would each shift the rest.
        if (p->LeaveGap(*go.transform_) && p->goneChildren_ == 1) gappedParents_.push_back(p->handle());
        go.transform_->parent_ = nullptr;
        go.transform_->ForgetWorld();
    }
    // The components leave the tables only after all hooks have run, so an OnDestroy can still
    // reach its siblings through their handles.
    for (auto& c : go.components_) {
        components_[c->listIndex_] = nullptr;
        ++structureVersion_;
        lists_.Remove(*c);
        Unregister(*c);
    }
    Unregister(go);
    // Frees the object together with its components, so everything that reads go must come before
    // this.
    objects_[go.listIndex_].reset();
    listsDirty_ = true;
}

void Engine::FlushDestroyed() {
    // Repeats until both queues are empty, because an OnDestroy may destroy further things. Each
    // round works on queues moved out of the members, so such additions do not disturb the loops.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            if (c->gameObject_->destroyQueued_) continue;  // goes with its object
            GameObject& owner = *c->gameObject_;
            DestroyComponentNow(*c);
            auto& list = owner.components_;
            // This erase frees the component, so it must follow DestroyComponentNow.
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                       list.end());
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const Handle& h : objects) {
            // Objects already removed with a destroyed ancestor no longer have their slot.
            if (auto* go = static_cast<GameObject*>(Lookup(h))) DestroyNow(*go);
        }
    }
    // Handles are used because a parent noted here may itself have been destroyed later in the
    // same flush.
    for (const Handle& h : gappedParents_)
        if (auto* t = static_cast<Transform*>(Lookup(h))) t->LiveChildren();
    gappedParents_.clear();
    CompactLists();
}

// Closes the gaps and renumbers: a list of A, gap, C becomes A, C, and the listIndex_ of C drops
// from 2 to 1. Destruction writes through these indices, so they must match the lists again before
// the next one.
void Engine::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->listIndex_ = i;
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->listIndex_ = i;
    lists_.Compact();
}

// --- hooks --------------------------------------------------------------------------------

bool Engine::SafeCall(const Component* owner, const char* what, const std::function<void()>& call) {
    // A lambda, so the text is put together only when something has failed.
    auto where = [&] {
        std::string s = what;
        // For example, Mover.Update on "Cart".
        if (owner) s = owner->TypeName() + "." + what + " on \"" + owner->gameObject().name + "\"";
        return s;
    };
    try {
        call();
        return true;
    } catch (const MissingReference& e) {
        log_.Write(LogLevel::Error, "MissingReference in " + where() + ": " + e.what(), time_.time);
    } catch (const std::exception& e) {
        log_.Write(LogLevel::Error, "Error in " + where() + ": " + e.what(), time_.time);
    }
    return false;
}

namespace {
// The hook passes of every frame call hooks through this rather than through SafeCall's
// std::function, which would cost more than most hooks; failures are logged by SafeCall.
template <class F>
void RunHook(Engine& engine, Component& c, const char* what, F&& call) {
    try {
        call();
    } catch (...) {
        auto error = std::current_exception();
        // Thrown again inside SafeCall so that its catch clauses choose the message.
        engine.SafeCall(&c, what, [&] { std::rethrow_exception(error); });
    }
}
}  // namespace

template <class F>
void Engine::ForEachLiveComponent(ComponentList& list, F&& f) {
    // Index loop over the size at the start: components added during the pass wait for
    // the next one (they have not had Start yet anyway).
    std::size_t n = list.members.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read from the list on each turn, as a hook may add components and reallocate it. An
        // entry may be null when its component was removed.
        Component* c = list.members[i].component;
        // Requiring started_ is what guarantees Start before the first Update, FixedUpdate or
        // LateUpdate.
        if (!c || c->destroyQueued_ || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_)
            continue;
        f(*c);
    }
}

// Every component that may be due for Start is queued (at Awake/OnEnable); a pass starts
// them in creation order. One that becomes due during a pass starts in it when it was made
// after the component being started, as a scan in creation order would find it; otherwise
// it waits for the next pass.
bool Engine::MadeLater(const PendingStart& a, const PendingStart& b) { return a.order > b.order; }

void Engine::QueueStart(Component& c) {
    // Keeps a component from being queued twice when it is activated several times before the next
    // pass.
    if (c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back({c.order_, c.handle_});
    // The standard heap keeps its greatest element in front; comparing with MadeLater turns that
    // round, so the earliest made comes out first.
    std::push_heap(startQueue_.begin(), startQueue_.end(), MadeLater);
}

void Engine::RunStarts() {
    std::uint64_t reached = 0;
    while (!startQueue_.empty()) {
        std::pop_heap(startQueue_.begin(), startQueue_.end(), MadeLater);
        PendingStart next = startQueue_.back();
        startQueue_.pop_back();
        auto* c = static_cast<Component*>(Lookup(next.handle));
        if (!c) continue;
        // With reached at 12, a component of order 7 enabled by that Start is put off, while one
        // of order 15 still starts in this pass.
        if (next.order < reached) {
            startDeferred_.push_back(next);
            continue;
        }
        reached = next.order;
        // Cleared before the checks, so that a component dropped here can be queued again.
        c->startQueued_ = false;
        // Not due now: it is queued again when it is next enabled or activated.
        if (c->started_ || c->destroyQueued_ || !c->awoken_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_ ||
            c->gameObject_->inBatch_)
            continue;
        // Set before the call, so a Start that throws is logged once and not repeated.
        c->started_ = true;
        SafeCall(c, "Start", [c] { c->Start(); });
    }
    // Put back only after the loop; returned at once, an entry would be popped and put off again
    // without end.
    for (const PendingStart& p : startDeferred_) {
        startQueue_.push_back(p);
        std::push_heap(startQueue_.begin(), startQueue_.end(), MadeLater);
    }
    startDeferred_.clear();
}

void Engine::Frame(float unscaledDelta) {
    current_ = this;
    // Comes before the clock moves, so a scene swapped in now gets its Start calls and first
    // Update in this same frame.
    AdvanceSceneLoads();

    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += unscaledDelta;
    // The cap applies before the scale: a delta of 0.5 with a maximum of 0.1 and a scale of 2
    // gives 0.2. After a long stall this limits how many fixed steps follow.
    float scaled = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = scaled;
    // Moves a fifth of the way towards the new delta: from 0.02, a frame of 0.03 gives 0.022. The
    // first frame has nothing to smooth and takes its delta as it is.
    t.smoothDeltaTime = t.frameCount == 1 ? scaled : t.smoothDeltaTime + (scaled - t.smoothDeltaTime) * 0.2f;
    double frameEnd = t.time + scaled;

    RunStarts();

    // Fixed steps catch scaled time up with the frame; each one sees time and deltaTime as
    // the step's own.
    if (t.timeScale > 0) {
        // With a step of 0.02 and fixedTime at 0, a frame ending at 0.05 runs steps at 0.02 and
        // 0.04; the remaining 0.01 counts towards the next frame. The small tolerance keeps
        // rounding from putting off a step that falls right on the frame's end.
        while (t.fixedTime + t.fixedDeltaTime <= frameEnd + 1e-9) {
            t.fixedTime += t.fixedDeltaTime;
            t.time = t.fixedTime;
            t.inFixedStep = true;
            t.deltaTime = t.fixedDeltaTime;
            ForEachLiveComponent(lists_.fixedUpdaters, [this](Component& c) { RunHook(*this, c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
            for (EngineSystem* s : systems_) s->OnFixedStep(t.fixedDeltaTime);
            t.inFixedStep = false;
        }
    }
    // The steps left their own time and delta behind; Update must see the frame's.
    t.time = frameEnd;
    t.deltaTime = scaled;

    // Components that became due during the fixed steps get their Start before this frame's
    // Update.
    RunStarts();
    ForEachLiveComponent(lists_.updaters, [this](Component& c) { RunHook(*this, c, "Update", [&] { c.Update(); }); });
    RunInvokesAndRoutines();
    ForEachLiveComponent(lists_.lateUpdaters, [this](Component& c) { RunHook(*this, c, "LateUpdate", [&] { c.LateUpdate(); }); });
    // One loop per phase, so every system finishes its animation pass before any of them draws.
    for (EngineSystem* s : systems_) s->OnAnimationPass();
    for (EngineSystem* s : systems_) s->OnDraw();
    FlushDestroyed();
    for (EngineSystem* s : systems_) s->OnFrameEnd();
    // Last, so that button presses and releases stay visible to every hook of the frame.
    input_.EndFrame();
}

// --- routines and delayed calls ------------------------------------------------------------

RoutineHandle Component::StartRoutine(Routine routine) {
    return gameObject_->engine().StartRoutineFor(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { gameObject_->engine().StopRoutineFor(*this, handle); }
void Component::StopAllRoutines() { gameObject_->engine().EndRoutinesOf(*this); }
void Component::Invoke(std::function<void()> operation, float seconds) {
    gameObject_->engine().AddInvoke(*this, std::move(operation), seconds);
}
void Component::CancelInvoke() { gameObject_->engine().CancelInvokesOf(*this); }
bool Component::IsInvoking() const { return gameObject_->engine().HasInvokes(*this); }

RoutineHandle Engine::StartRoutineFor(Component& owner, Routine routine) {
    // From here on this function owns the coroutine frame and must either destroy it or hand it to
    // routines_.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.gameObject_->activeInHierarchy_ || owner.destroyQueued_) {
        log_.Write(LogLevel::Warning,
                   "A routine of " + owner.TypeName() + " on inactive object \"" + owner.gameObject_->name +
                       "\" was not started",
                   time_.time);
        h.destroy();
        return {};
    }
    std::uint64_t id = nextRoutineId_++;
    // Listed before its first step runs, so that the routine can already be stopped from within
    // that step.
    routines_.push_back({id, &owner, h});
    // The entry may move while the routine runs (it can start others), so find it by id.
    RoutineEntry copy = routines_.back();
    bool alive = ResumeRoutine(copy);
    auto it = std::find_if(routines_.begin(), routines_.end(), [id](auto& e) { return e.id == id; });
    if (it != routines_.end()) {
        if (!alive || it->cancelled) {
            if (it->handle) it->handle.destroy();
            routines_.erase(it);
        }
    }
    // A routine that finishes or is stopped within its first step yields an empty handle, as there
    // is nothing left to stop.
    return alive ? RoutineHandle{id} : RoutineHandle{};
}

// Runs one step; false when the routine is over (finished, failed or stopped meanwhile).
bool Engine::ResumeRoutine(RoutineEntry& e, std::size_t at) {
    // Looking the entry up by position first keeps a frame of many waking routines linear.
    auto find = [this, at](std::uint64_t id) {
        if (at < routines_.size() && routines_[at].id == id) return routines_.begin() + static_cast<long>(at);
        return std::find_if(routines_.begin(), routines_.end(), [id](auto& r) { return r.id == id; });
    };
    // While this is set, the stop functions only mark the entry. Destroying a coroutine frame that
    // is still executing would be undefined behaviour.
    if (auto it = find(e.id); it != routines_.end()) it->running = true;
    Routine::Handle h = e.handle;
    // Clears the wait that has just ended; the routine sets a new one if it waits again.
    h.promise().wait = {};
    h.resume();
    // Looked up again because the resumed code may have started or ended routines and moved the
    // entries.
    auto it = find(e.id);
    if (it != routines_.end()) it->running = false;
    bool cancelled = it == routines_.end() || it->cancelled;
    // The promise keeps what the routine threw; it is rethrown inside SafeCall to be logged under
    // the owner's name. Returning false leaves the caller to destroy the frame.
    if (h.promise().error) {
        Component* owner = e.owner;
        auto error = h.promise().error;
        h.promise().error = nullptr;
        SafeCall(owner, "routine", [&] { std::rethrow_exception(error); });
        return false;
    }
    return !h.done() && !cancelled;
}

void Engine::StopRoutineFor(const Component& owner, RoutineHandle handle) {
    // The owner must match too, so a component cannot stop another's routine by its handle.
    for (auto& e : routines_)
        if (e.id == handle.id && e.owner == &owner) e.cancelled = true;
    listsDirty_ = true;
    // Not running: end it now. Running: it is destroyed once it suspends.
    for (auto& e : routines_)
        if (e.cancelled && !e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
}

// Entries are marked and their frames destroyed, but they stay in the list, because a pass over
// routines_ may be under way. RunInvokesAndRoutines erases them at its end.
void Engine::EndRoutinesOf(const Component& c) {
    for (auto& e : routines_) {
        if (e.owner != &c || e.cancelled) continue;
        e.cancelled = true;
        if (!e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
}

void Engine::AddInvoke(Component& owner, std::function<void()> op, float seconds) {
    // The time is scaled: at time 3, a delay of 1.5 is due at 4.5, and while the scale is 0 it
    // does not get any closer.
    invokes_.push_back({nextRoutineId_++, &owner, time_.time + seconds, std::move(op)});
}

// Marked rather than erased, since the caller may itself be a delayed call running inside the loop
// over invokes_.
void Engine::CancelInvokesOf(const Component& c) {
    for (auto& i : invokes_)
        if (i.owner == &c) i.cancelled = true;
}

bool Engine::HasInvokes(const Component& c) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&c](auto& i) { return i.owner == &c && !i.cancelled; });
}

void Engine::RunInvokesAndRoutines() {
    const double now = time_.time + 1e-9;
    // Delayed calls due by now, in the order they were made; new ones wait for a later pass.
    std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || invokes_[i].due > now) continue;
        // Marked before it runs, so that IsInvoking no longer counts the call from inside its own
        // operation.
        invokes_[i].cancelled = true;
        // Moved out because the operation may add delayed calls and reallocate the list it was
        // stored in.
        auto op = std::move(invokes_[i].operation);
        Component* owner = invokes_[i].owner;
        SafeCall(owner, "Invoke", op);
    }
    std::erase_if(invokes_, [](auto& i) { return i.cancelled; });

    n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= routines_.size()) break;
        // A copy, as the resumed routine may start others and move the entries.
        RoutineEntry e = routines_[i];
        if (e.cancelled || !e.handle) continue;
        const WaitState& w = e.handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::None: ready = true; break;
            case WaitKind::Scaled: ready = w.until <= now; break;
            // Measured on the unscaled clock, so this wait also ends while the scale is 0.
            case WaitKind::Unscaled: ready = w.until <= time_.unscaledTime + 1e-9; break;
            // A wait that holds frame 10 is over from frame 11 on.
            case WaitKind::Frame: ready = time_.frameCount > w.frame; break;
        }
        if (!ready) continue;
        if (!ResumeRoutine(e, i)) {
            auto it = i < routines_.size() && routines_[i].id == e.id
                          ? routines_.begin() + static_cast<long>(i)
                          : std::find_if(routines_.begin(), routines_.end(), [&](auto& r) { return r.id == e.id; });
            if (it != routines_.end()) {
                // The entry stays until the erase below, so the positions of the routines still to
                // be visited do not shift.
                it->cancelled = true;
                if (it->handle) {
                    it->handle.destroy();
                    it->handle = {};
                }
            }
        }
    }
    // Catches routines that were stopped while they were running, whose frames could not be
    // destroyed at that moment.
    for (auto& e : routines_)
        if (e.cancelled && e.handle && !e.running) {
            e.handle.destroy();
            e.handle = {};
        }
    std::erase_if(routines_, [](auto& e) { return e.cancelled && !e.handle; });
}

// --- scenes -------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder build) { scenes_[name] = std::move(build); }

// A registered builder is enough. Otherwise the scene source decides, and with no existence test
// set, every name counts as present.
bool Engine::HasScene(const std::string& name) const {
    if (scenes_.count(name) > 0) return true;
    if (!sceneSource_) return false;
    return !sceneExists_ || sceneExists_(name);
}

// Only queues the request; the caller watches progress through the shared object while
// AdvanceSceneLoads works on it.
std::shared_ptr<const SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoad>();
    op->sceneName = name;
    sceneLoads_.push_back(op);
    return op;
}

// Each frame a load moves on by a step; at 0.9 the next frame swaps the scene in.
void Engine::AdvanceSceneLoads() {
    if (sceneLoads_.empty()) return;
    auto op = sceneLoads_.front();
    // Only the first load in the queue advances. From 0 it shows 0.3, 0.6 and 0.9 on three frames,
    // and the swap comes on the fourth. The margin allows for rounding in the sums.
    if (op->progress < 0.9f - 1e-4f) {
        op->progress = std::min(0.9f, op->progress + 0.3f);
        return;
    }
    // Taken off the queue before the swap, because hooks run during it may request another load.
    sceneLoads_.erase(sceneLoads_.begin());
    bool ok = ReplaceScene(op->sceneName);
    op->failed = !ok;
    // A failed load stays at 0.9 but is still marked done, so callers must look at failed as well.
    op->progress = ok ? 1.0f : op->progress;
    op->isDone = true;
}

bool Engine::LoadSceneImmediate(const std::string& name) {
    current_ = this;
    return ReplaceScene(name);
}

// Collects the error lines logged since the given position, which ReplaceScene noted before it
// began to build.
void Engine::NoteSceneFault(const std::string& name, std::size_t firstLogLine) {
    SceneFault fault{name, {}};
    const auto& lines = log_.entries();
    for (std::size_t i = firstLogLine; i < lines.size(); ++i)
        if (lines[i].level == LogLevel::Error) fault.lines.push_back(lines[i].text);
    sceneFault_ = std::move(fault);
}

bool Engine::ReplaceScene(const std::string& name) {
    const std::size_t logMark = log_.entries().size();
    const bool ok = BuildScene(name);
    if (!ok) NoteSceneFault(name, logMark);
    return ok;
}

bool Engine::BuildScene(const std::string& name) {
    SceneBuilder* build = nullptr;
    // A registered builder takes precedence over the scene source.
    if (auto it = scenes_.find(name); it != scenes_.end()) build = &it->second;
    if (!build && !sceneSource_) {
        log_.Write(LogLevel::Error, "Scene \"" + name + "\" does not exist", time_.time);
        return false;
    }
    // Runs before anything is unloaded, so a scene refused here leaves the current one untouched.
    if (!build && sceneCheck_ && !sceneCheck_(*this, name)) {
        log_.Write(LogLevel::Error, "Scene \"" + name + "\" was not loaded", time_.time);
        return false;
    }
    for (EngineSystem* s : systems_) s->OnSceneUnload();
    for (auto& go : objects_)
        if (go && go->scene_ == activeScene_ && !go->transform().parent()) Destroy(*go);
    // Flushed now, so the old scene's OnDestroy hooks finish before the scene number changes and
    // building begins.
    FlushDestroyed();

    // Every load gets a new number, even of the same name, so objects of two loads are not
    // confused.
    activeScene_ = nextScene_++;
    activeSceneName_ = name;
    // No Awake runs until the whole scene stands, so hooks can find objects that are built later
    // than their own.
    BeginCreation();
    bool ok = false;
    try {
        ok = build ? (*build)(*this, name) : sceneSource_(*this, name);
    } catch (const std::exception& e) {
        log_.Write(LogLevel::Error, "Scene \"" + name + "\" failed to build: " + e.what(), time_.time);
    }
    if (!ok) {
        // Leave nothing half-built behind.
        for (GameObject* go : batch_) go->inBatch_ = false;
        // The batch is dropped instead of ended, so its waiting Awake calls never run.
        batch_.clear();
        --batchDepth_;
        for (auto& go : objects_)
            if (go && go->scene_ == activeScene_ && !go->transform().parent()) Destroy(*go);
        FlushDestroyed();
        log_.Write(LogLevel::Error, "Scene \"" + name + "\" was not loaded", time_.time);
        return false;
    }
    EndCreation();
    return true;
}

// --- time and input ---------------------------------------------------------------------------

float Time::time() { return Engine::Current() ? static_cast<float>(Engine::Current()->time().time) : 0.0f; }
float Time::deltaTime() { return Engine::Current() ? Engine::Current()->time().deltaTime : 0.0f; }
float Time::unscaledDeltaTime() { return Engine::Current() ? Engine::Current()->time().unscaledDeltaTime : 0.0f; }
float Time::smoothDeltaTime() { return Engine::Current() ? Engine::Current()->time().smoothDeltaTime : 0.0f; }
// Without an engine this gives 0.02 and timeScale gives 1, rather than zero.
float Time::fixedDeltaTime() { return Engine::Current() ? Engine::Current()->time().fixedDeltaTime : 0.02f; }
float Time::timeScale() { return Engine::Current() ? Engine::Current()->time().timeScale : 1.0f; }
void Time::SetTimeScale(float scale) {
    // A negative scale is held at 0, so scaled time can stand still but not run backwards.
    if (Engine::Current()) Engine::Current()->time().timeScale = scale < 0 ? 0 : scale;
}
std::int64_t Time::frameCount() { return Engine::Current() ? Engine::Current()->time().frameCount : 0; }

float Input::GetAxis(std::string_view name) { return Engine::Current() ? Engine::Current()->input().Axis(name) : 0; }
bool Input::GetMouseButton(int b) { return Engine::Current() && Engine::Current()->input().MouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return Engine::Current() && Engine::Current()->input().MouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return Engine::Current() && Engine::Current()->input().MouseButtonUp(b); }

void InputState::SetMouseButton(int button, bool down) {
    // Setting the state a button already has records nothing. A press and a release within one
    // frame leave both flags set, so a quick click is not lost.
    if (button < 0 || button >= 3 || mouse_[button] == down) return;
    mouse_[button] = down;
    (down ? pressed_ : released_)[button] = true;
}

void InputState::EndFrame() {
    for (int i = 0; i < 3; ++i) pressed_[i] = released_[i] = false;
}

void InputState::ReleaseAll() {
    // Goes through SetMouseButton, so a button that was held also reports its release.
    for (int i = 0; i < 3; ++i) SetMouseButton(i, false);
    for (auto& [name, value] : axes_) value = 0;
}

}  // namespace eng
