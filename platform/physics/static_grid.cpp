// Static colliders: those with no body above them. Solid ones become sleeping Bullet
// objects; every one sits in a grid index of its own (plain C++, never refreshed by Bullet)
// that moving bodies ask for trigger pairs, so a field of thousands of trigger tiles costs
// only the few cells a body stands in. Code may move them: after a change to one of their
// transforms (or one above them) they are re-read a hundred or so per step until each has
// been, and the ones found moving are watched every step until they keep still.
#include <algorithm>
#include <cmath>

#include "platform/physics/internal.h"

namespace eng {
namespace physics_detail {

namespace {

constexpr float kCell = 2.0f;       // metres; static grid cell edge (x and z)
constexpr int kBigCells = 64;       // colliders spanning more cells per axis sit in a list
constexpr int kStaticBudget = 128;  // static colliders re-read per step after a watched move
constexpr int kFieldBudget = 16;    // static colliders whose designer fields are re-read per step
constexpr int kQuietSteps = 50;     // steps before a watched static collider is let go

int CellOf(float metres) { return static_cast<int>(std::floor(metres / kCell)); }
std::int64_t CellKey(int x, int z) { return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z); }

}  // namespace

void WorldImpl::AddStatic(ColliderRec& r) {
    r.staticIndex = static_cast<int>(statics.size());
    statics.push_back(&r);
    r.t->WatchPose();
    PlaceStatic(r);
}

void WorldImpl::RemoveStatic(ColliderRec& r) {
    if (r.staticIndex < 0) return;
    Grid(r, false);
    DropStaticObject(r);
    ColliderRec* last = statics.back();
    statics[static_cast<std::size_t>(r.staticIndex)] = last;
    last->staticIndex = r.staticIndex;
    statics.pop_back();
    r.staticIndex = -1;
    if (r.watched) {
        watched.erase(std::remove(watched.begin(), watched.end(), &r), watched.end());
        r.watched = false;
    }
}

// Reads a static collider's pose and fields and puts it in the grid and, when solid, in
// Bullet.
void WorldImpl::PlaceStatic(ColliderRec& r) {
    staticsChanged = true;
    Grid(r, false);
    const Transform& t = *r.t;
    r.stamp = ChainStamp(&t, nullptr);
    r.dims = ReadDims(*r.c);
    r.local = MakeLocal(r.c->kind(), r.dims, WorldPose(t), t.lossyScale());
    r.world = Place(r.local, Pose{});
    Grid(r, true);
    if (r.trigger()) {
        DropStaticObject(r);
        return;
    }
    if (r.object) world->removeCollisionObject(r.object.get());
    r.shape = MakeBulletShape(r.local);
    if (!r.object) r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setWorldTransform(BT(r.local.pose));
    r.object->setFriction(r.dims.friction);
    r.object->setUserPointer(&r);
    r.object->setUserIndex(kTagStatic);
    r.object->setCollisionFlags(r.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    world->addCollisionObject(r.object.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // Asleep: Bullet leaves its bounds alone from now on.
    r.object->setActivationState(ISLAND_SLEEPING);
}

bool WorldImpl::CheckStatic(ColliderRec& r) {
    const Transform& t = *r.t;
    std::uint64_t stamp = ChainStamp(&t, nullptr);
    bool moved = stamp != r.stamp;
    if (!moved && ReadDims(*r.c) == r.dims) return false;
    PlaceStatic(r);
    if (moved && !r.watched) {
        // Code moves this one: look at it every step while it keeps moving.
        r.watched = true;
        r.quiet = 0;
        watched.push_back(&r);
    }
    return true;
}

void WorldImpl::Grid(ColliderRec& r, bool insert) {
    if (insert) {
        r.gx0 = CellOf(r.world.min.x);
        r.gz0 = CellOf(r.world.min.z);
        r.gx1 = CellOf(r.world.max.x);
        r.gz1 = CellOf(r.world.max.z);
        r.big = r.gx1 - r.gx0 >= kBigCells || r.gz1 - r.gz0 >= kBigCells;
    }
    if (r.gx1 < r.gx0) return;
    if (r.big) {
        if (insert) bigStatics.push_back(&r);
        else bigStatics.erase(std::remove(bigStatics.begin(), bigStatics.end(), &r), bigStatics.end());
    } else {
        for (int x = r.gx0; x <= r.gx1; ++x)
            for (int z = r.gz0; z <= r.gz1; ++z) {
                auto& cell = cells[CellKey(x, z)];
                if (insert) {
                    cell.push_back(&r);
                } else {
                    auto it = std::find(cell.begin(), cell.end(), &r);
                    if (it != cell.end()) {
                        *it = cell.back();
                        cell.pop_back();
                    }
                }
            }
    }
    if (!insert) r.gx1 = r.gx0 - 1;
}

// Takes a static collider out of Bullet (a trigger, or one on its way out).
void WorldImpl::DropStaticObject(ColliderRec& r) {
    if (r.object) {
        world->removeCollisionObject(r.object.get());
        r.object.reset();
    }
    r.shape.reset();
}

// Static colliders moved by code are found within one round of re-reads, which starts when
// a watched transform changed (and at once when a body comes near them); ones found moving
// are then watched every step. A field at rest costs no re-read of its transforms.
void WorldImpl::RecheckStatics() {
    if (!statics.empty()) {
        const std::uint64_t changes = statics.front()->c->gameObject().engine().watchedPoseChanges();
        if (changes != seenPoseChanges) {
            seenPoseChanges = changes;
            lapLeft = statics.size();
        }
        std::size_t n = std::min<std::size_t>(kStaticBudget, lapLeft);
        lapLeft -= n;
        for (std::size_t k = 0; k < n && !statics.empty(); ++k) {
            if (cursor >= statics.size()) cursor = 0;
            CheckStatic(*statics[cursor++]);
        }
        // Designer fields changed by code (size, trigger, friction) give no signal: a few
        // colliders have theirs read again every step.
        std::size_t m = std::min<std::size_t>(kFieldBudget, statics.size());
        for (std::size_t k = 0; k < m && !statics.empty(); ++k) {
            if (fieldCursor >= statics.size()) fieldCursor = 0;
            ColliderRec& r = *statics[fieldCursor++];
            if (!(ReadDims(*r.c) == r.dims)) PlaceStatic(r);
        }
    }
    // Watched ones that keep still for a second go back to the slow round.
    for (std::size_t i = 0; i < watched.size();) {
        ColliderRec& r = *watched[i];
        if (CheckStatic(r)) r.quiet = 0;
        if (++r.quiet < kQuietSteps) {
            ++i;
            continue;
        }
        r.watched = false;
        watched[i] = watched.back();
        watched.pop_back();
    }
}

void WorldImpl::FindStaticsNear(const WorldShape& w, bool trigger) {
    ++queryMark;
    scratch.clear();
    // Only pairs with a trigger on one side count.
    auto wanted = [&](const ColliderRec* s) { return (trigger || s->trigger()) && AabbOverlap(w, s->world); };
    int x0 = CellOf(w.min.x), x1 = CellOf(w.max.x);
    int z0 = CellOf(w.min.z), z1 = CellOf(w.max.z);
    if (static_cast<std::int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) <= 4096) {
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                auto it = cells.find(CellKey(x, z));
                if (it == cells.end()) continue;
                for (ColliderRec* s : it->second) {
                    if (s->queryMark == queryMark) continue;
                    s->queryMark = queryMark;
                    if (wanted(s)) scratch.push_back(s);
                }
            }
    } else {
        for (ColliderRec* s : statics)
            if (!s->big && wanted(s)) scratch.push_back(s);
    }
    for (ColliderRec* s : bigStatics)
        if (wanted(s)) scratch.push_back(s);
}

}  // namespace physics_detail
}  // namespace eng
