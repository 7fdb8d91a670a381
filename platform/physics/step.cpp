// The physics step: Bullet moves the bodies, their poses go back to the transforms, and
// then the trigger pairs of the step are found (each collider of a moving body asks the
// static grid and the other moving colliders; exact shape tests decide) and their
// OnTriggerEnter/OnTriggerExit calls delivered. Static pairs are never looked at.
#include <algorithm>

#include "platform/physics/internal.h"

namespace eng {
namespace physics_detail {

WorldImpl::WorldImpl() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    world->setGravity(B(gravity));
    // Static objects keep their bounds; only moving ones are refreshed each step.
    world->setForceUpdateAllAabbs(false);
}

WorldImpl::~WorldImpl() {
    for (auto& j : joints) {
        DropConstraint(*j);
        j->j->rec_ = nullptr;
    }
    for (auto& b : bodies)
        if (b->body && b->body->isInWorld()) world->removeRigidBody(b->body.get());
    for (auto& r : colliders)
        if (r->object) world->removeCollisionObject(r->object.get());
    for (auto& b : bodies) b->rb->rec_ = nullptr;
    for (auto& r : colliders) r->c->rec_ = nullptr;
}

void WorldImpl::Step(float step) {
    dt = step;
    graveyard.clear();
    SyncAll();
    world->stepSimulation(step, 0, step);
    aabbsStale = true;
    riders.clear();
    for (auto& b : bodies) {
        WriteBack(*b);
        if (b->t->parent()) riders.push_back(b.get());
    }
    // Held bodies riding on a moving object (a machine mounted on a tractor) follow it now,
    // so their volumes are searched where they are after this step.
    // Free bodies below a moving one keep their own pose (physics moved them, not the parent).
    // Only a body with a parent can have been moved by another's write-back.
    for (BodyRec* b : riders) {
        if (b->moveTarget) continue;
        Transform& t = *b->t;
        std::uint64_t stamp = ChainStamp(&t, nullptr);
        if (stamp == b->stamp) continue;
        if (b->kinematic) {
            b->stamp = stamp;
            Teleport(*b, WorldPose(t), false);
        } else {
            t.SetPositionAndRotation(b->frame.p, b->frame.q);
            b->stamp = ChainStamp(&t, nullptr);
        }
    }
    RecheckStatics();
    FindOverlaps();
}

namespace {

// How much larger than a collider its bounds in the tree are, all round and ahead along its
// body's velocity for some steps: moves within them keep the leaf where it is.
constexpr btScalar kLeafMargin = 0.5f;
constexpr btScalar kLeafStepsAhead = 10;
// Below this many leaves a rebuild pairs them bottom up, at a cost of the cube of their number.
constexpr int kBottomUpBelow = 16;

btDbvtVolume Fatten(btDbvtVolume v, const btVector3& ahead) {
    v.Expand(btVector3(kLeafMargin, kLeafMargin, kLeafMargin));
    v.SignedExpand(ahead);
    return v;
}

// Gathers the leaves a bounds query meets (only the triggers' when asked).
struct Gather final : btDbvt::ICollide {
    std::vector<ColliderRec*>* out;
    bool triggersOnly;
    Gather(std::vector<ColliderRec*>& o, bool onlyTriggers) : out(&o), triggersOnly(onlyTriggers) {}
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* leaf) override {
        auto* r = static_cast<ColliderRec*>(leaf->data);
        if (!triggersOnly || r->trigger()) out->push_back(r);
    }
};

}  // namespace

void WorldImpl::NearbyMovers(const WorldShape& w, bool trigger) {
    nearby.clear();
    Gather gather(nearby, !trigger);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(B(w.min), B(w.max));
    moverTree.collideTVNoStackAlloc(moverTree.m_root, bounds, treeStack, gather);
}

// Places a moving collider's bounds in its tree, where it has moved to.
void WorldImpl::FileLeaf(ColliderRec& r) {
    btDbvtVolume bounds = btDbvtVolume::FromMM(B(r.world.min), B(r.world.max));
    btDbvt& tree = moverTree;
    const btVector3 ahead = r.body->body->getLinearVelocity() * (dt * kLeafStepsAhead);
    if (r.leaf) {
        if (tree.update(r.leaf, bounds, ahead, kLeafMargin)) ++filedSinceBuilt;
    } else {
        r.leaf = tree.insert(Fatten(bounds, ahead), &r);
        ++filedSinceBuilt;
    }
}

void WorldImpl::DropLeaf(ColliderRec& r) {
    if (!r.leaf) return;
    moverTree.remove(r.leaf);
    r.leaf = nullptr;
}

void WorldImpl::FindOverlaps() {
    // Bodies that did not move since the last step (asleep, or held and left alone) keep
    // their pairs with static colliders and with each other; only moving ones ask again.
    movers.clear();
    ++checkMark;
    std::size_t restingTriggers = 0;
    for (auto& b : bodies) {
        for (ColliderRec* r : b->colliders) {
            if (b->moved || !r->leaf) {
                r->world = Place(r->local, b->frame);
                FileLeaf(*r);
            }
            r->resting = !b->moved && !staticsChanged;
            if (r->resting && r->trigger()) ++restingTriggers;
            r->moverIndex = movers.size();
            movers.push_back(r);
        }
        b->moved = false;
    }
    // A leaf goes where the tree's descent puts it, and leaves filed one after the other in
    // the order of a scene (a row of machines, a grid of bodies) make a tree hundreds deep.
    // Once as many have been filed as half the tree holds, it is built again, balanced.
    if (filedSinceBuilt > 64 && filedSinceBuilt > moverTree.m_leaves / 2) {
        moverTree.optimizeTopDown(kBottomUpBelow);
        filedSinceBuilt = 0;
    }
    // Static changes found from here on count for the next search.
    staticsChanged = false;
    next.clear();
    auto still = [](const ColliderRec* r) { return !r->body || r->resting; };
    for (const Pair& p : pairs)
        if (still(p.a) && still(p.b)) next.push_back(p);
    auto add = [&](ColliderRec* x, ColliderRec* y) {
        if (x->order > y->order) std::swap(x, y);
        next.push_back({x, y});
    };
    for (std::size_t i = 0; i < movers.size(); ++i) {
        ColliderRec* m = movers[i];
        if (m->resting) continue;
        const WorldShape& w = m->world;
        // Static colliders near this one.
        FindStaticsNear(w, m->trigger());
        for (ColliderRec* s : scratch) {
            // Re-read once per search, however many of a body's colliders stand near it.
            if (s->checkMark != checkMark) {
                s->checkMark = checkMark;
                CheckStatic(*s);
            }
            if (Overlap(w, s->world)) add(m, s);
        }
        // Other colliders on bodies near it. A pair of a trigger and a solid both on the
        // move is tested from the trigger, a pair of two moving triggers from the first; so
        // a moving solid looks only for resting triggers, and not at all when there are none.
        if (!m->trigger() && restingTriggers == 0) continue;
        NearbyMovers(w, m->trigger());
        for (ColliderRec* o : nearby) {
            if (o == m || o->body == m->body) continue;
            if (!o->resting && (m->trigger() ? o->trigger() && o->moverIndex < i : true)) continue;
            if (Overlap(w, o->world)) add(m, o);
        }
    }
    moverTree.optimizeIncremental(1);
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    // Pairs that ended, then pairs that began, each in creation order.
    events.clear();
    enters.clear();
    std::size_t i = 0, j = 0;
    while (i < pairs.size() || j < next.size()) {
        if (j == next.size() || (i < pairs.size() && pairs[i] < next[j])) {
            events.push_back({pairs[i].a, pairs[i].b, false});
            ++i;
        } else if (i == pairs.size() || next[j] < pairs[i]) {
            enters.push_back({next[j].a, next[j].b, true});
            ++j;
        } else {
            ++i, ++j;
        }
    }
    events.insert(events.end(), enters.begin(), enters.end());
    pairs.swap(next);
}

void WorldImpl::Deliver() {
    // Taken out of the list (into a kept one, so no room is made anew each step): calls may
    // switch colliders off, which edits the live lists.
    delivering.swap(events);
    events.clear();
    for (const Event& e : delivering) {
        const std::pair<ColliderRec*, ColliderRec*> sides[2] = {{e.a, e.b}, {e.b, e.a}};
        for (auto [self, other] : sides) {
            if (!self->live || !other->live) break;
            // An object on its way out (destroyed this frame) takes part in nothing more.
            if (self->c->gameObject().destroyQueued() || other->c->gameObject().destroyQueued()) break;
            receivers.clear();
            GameObject& go = self->c->gameObject();
            for (auto& c : go.components()) receivers.push_back(c.get());
            if (self->body && &self->body->rb->gameObject() != &go)
                for (auto& c : self->body->rb->gameObject().components()) receivers.push_back(c.get());
            calling.assign(receivers.begin(), receivers.end());
            Engine& engine = go.engine();
            for (Component* c : calling) {
                if (!self->live || !other->live) break;
                Collider& o = *other->c;
                if (e.enter) engine.SafeCall(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(o); });
                else engine.SafeCall(c, "OnTriggerExit", [&] { c->OnTriggerExit(o); });
            }
        }
    }
}

}  // namespace physics_detail
}  // namespace eng
