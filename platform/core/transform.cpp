#include <algorithm>

#include "platform/core/engine.h"

namespace eng {

// Works from the highest transform above that knows no world pose down to this one. The
// way up is kept in a small ring, so a chain of any depth takes no stack: a chain deeper
// than the ring is worked out a ring's length at a time, from the top.
void Transform::WorkOutWorld() const {
    constexpr std::size_t kRing = 64;
    const Transform* way[kRing];
    while (!worldKnown_) {
        std::size_t n = 0;
        for (const Transform* t = this; t && !t->worldKnown_; t = t->parent_) way[n++ % kRing] = t;
        // way[i % kRing] is i steps up from this; the ring holds the topmost kRing of them.
        for (std::size_t i = n; i-- > n - std::min(n, kRing);) {
            const Transform& t = *way[i % kRing];
            if (const Transform* p = t.parent_) {
                const WorldPose& up = p->world_;
                t.world_.position = up.position + up.rotation * Vector3::Scale(up.scale, t.localPosition_);
                t.world_.rotation = up.rotation * t.localRotation_;
                t.world_.scale = Vector3::Scale(up.scale, t.localScale_);
            } else {
                t.world_ = {t.localPosition_, t.localRotation_, t.localScale_};
            }
            t.worldKnown_ = true;
        }
    }
}

// Walks the subtree by parent links and sibling indices, not by recursion, for the same reason.
void Transform::ForgetWorld() {
    if (!worldKnown_) return;
    worldKnown_ = false;
    Transform* t = this;
    std::size_t next = 0;  // the first of t's children not yet looked at
    for (;;) {
        Transform* down = nullptr;
        for (; next < t->children_.size() && !down; ++next) {
            Transform* c = t->children_[next];
            if (c && c->worldKnown_) down = c;
        }
        if (down) {
            down->worldKnown_ = false;
            t = down;
            next = 0;
        } else if (t == this) {
            return;
        } else {
            next = t->siblingIndex_ + 1;
            t = t->parent_;
        }
    }
}

void Transform::PoseChanged() {
    ForgetWorld();
    ++version_;
    if (parent_) ++parent_->childrenVersion_;
    if (watched_) ++gameObject().engine().watchedPoseChanges_;
}

// Marks the ancestors too, as moving one of them moves this transform in the world. The walk may
// stop at a marked transform because everything above it is marked already.
void Transform::WatchPose() {
    for (Transform* t = this; t && !t->watched_; t = t->parent_) t->watched_ = true;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    PoseChanged();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    PoseChanged();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    PoseChanged();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const WorldPose& w = World();
    return w.position + w.rotation * Vector3::Scale(w.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const WorldPose& w = World();
    Vector3 d = Quaternion::Inverse(w.rotation) * (world - w.position);
    Vector3 s = w.scale;
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetRotation(q);
    SetPosition(p);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 d = worldTarget - position();
    // A target at practically the same place gives no direction, so the rotation stays.
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// For example [a, null, b] becomes [a, b], and b's siblingIndex_ drops from 2 to 1.
void Transform::CloseUpChildren() const {
    std::size_t kept = 0;
    for (Transform* c : children_) {
        if (!c) continue;
        c->siblingIndex_ = kept;
        children_[kept++] = c;
    }
    children_.resize(kept);
    goneChildren_ = 0;
}

// Gaps may stay: an OnDestroy that plants something in the row it leaves closes up nothing.
void Transform::AddChild(Transform& child) {
    child.siblingIndex_ = children_.size();
    children_.push_back(&child);
}

void Transform::RemoveChild(Transform& child) {
    LiveChildren();
    std::size_t i = child.siblingIndex_;
    if (i >= children_.size() || children_[i] != &child) return;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    for (; i < children_.size(); ++i) children_[i]->siblingIndex_ = i;
}

// Leaves the other slots where they are, so their siblingIndex_ values stay right.
bool Transform::LeaveGap(Transform& child) {
    std::size_t i = child.siblingIndex_;
    if (i >= children_.size() || children_[i] != &child) return false;
    children_[i] = nullptr;
    ++goneChildren_;
    return true;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
    Vector3 p = position();
    Quaternion r = rotation();
    if (parent_) {
        ++parent_->childrenVersion_;
        parent_->RemoveChild(*this);
    }
    parent_ = parent;
    ForgetWorld();
    if (parent_) parent_->AddChild(*this);
    if (worldPositionStays) SetPositionAndRotation(p, r);
    if (watched_) {
        // The new parents are watched too.
        watched_ = false;
        WatchPose();
    }
    PoseChanged();
    ++gameObject().engine().structureVersion_;
    GameObject& go = gameObject();
    if (parent_ && go.scene() != 0) {
        // Takes the scene of its new parent, so it goes with that scene.
        std::uint32_t scene = parent_->gameObject().scene();
        go.VisitSubtree([scene](const GameObject& g) { const_cast<GameObject&>(g).scene_ = scene; });
    }
    go.engine().RefreshActive(go, !parent_ || parent_->gameObject().activeInHierarchy());
}

}  // namespace eng
