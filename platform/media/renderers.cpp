/*
 * Works out world boxes for meshes, trails and particles, keeps the trail and particle state
 * behind them, picks the main camera and registers these types. Mesh boxes start in local space
 * and go through WorldBox; trails and particles already hold world points, so their boxes grow
 * straight from those, padded by half the width or size. State advances in
 * TrailRenderer::LateUpdate and ParticleSystem::Simulate, and the bounds methods only read what
 * those left.
 */
#include "platform/media/renderers.h"

#include <algorithm>
#include <cmath>

#include "platform/data/registry.h"
#include "platform/media/model.h"

namespace eng {

void Bounds::Encapsulate(Vector3 point) {
    // Both corners are taken before either field is written, since min() and max() derive from
    // them. With x spanning -1 to 1, a point at x = 3 gives center 1 and extents 2.
    Vector3 lo = Vector3::Min(min(), point), hi = Vector3::Max(max(), point);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
}

Bounds Renderer::WorldBox(Vector3 localCenter, Vector3 localExtents) const {
    // Transform::TransformPoint's sum, with the world place, turn and scale read once (each
    // walks up the parents) rather than once for the centre and each of the eight corners.
    const Transform& t = transform();
    const Vector3 position = t.position(), scale = t.lossyScale();
    const Quaternion rotation = t.rotation();
    auto world = [&](Vector3 local) { return position + rotation * Vector3::Scale(scale, local); };
    Bounds b{world(localCenter), Vector3::zero()};
    // The bits of i pick the signs, so i = 5 is (+x, -y, +z). A turn can make any corner the
    // outermost: a unit cube turned 45 degrees about y reaches 0.707 along x, not 0.5.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? localExtents.x : -localExtents.x, (i & 2) ? localExtents.y : -localExtents.y,
                       (i & 4) ? localExtents.z : -localExtents.z};
        b.Encapsulate(world(localCenter + corner));
    }
    return b;
}

Vector3 MeshRenderer::UnitExtents(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box: return {0.5f, 0.5f, 0.5f};
        case PrimitiveShape::Sphere: return {0.5f, 0.5f, 0.5f};
        case PrimitiveShape::Cylinder: return {0.5f, 1.0f, 0.5f};
        case PrimitiveShape::Capsule: return {0.5f, 1.0f, 0.5f};
        case PrimitiveShape::Plane: return {5.0f, 0.0f, 5.0f};
    }
    return {0.5f, 0.5f, 0.5f};
}

// Falls back to the primitive's box when there is no engine, no ModelLibrary or no loaded model,
// so the result can change once the model is loaded.
void MeshRenderer::LocalBox(Vector3& centre, Vector3& extents) const {
    if (!model.empty())
        if (Engine* engine = Engine::Current())
            if (auto* models = engine->Find<ModelLibrary>())
                if (const Model* m = models->Loaded(model)) {
                    // `size` scales the model's own offset but not `center`: with center.x 1,
                    // size.x 2 and a model centred at x = 0.5, the middle is 1 + 0.5 * 2 = 2.
                    centre = center + Vector3::Scale(m->bounds.center, size);
                    extents = Vector3::Scale(m->bounds.extents, size);
                    return;
                }
    centre = center;
    extents = Vector3::Scale(UnitExtents(shape), size);
}

Bounds MeshRenderer::bounds() const {
    Vector3 centre, extents;
    LocalBox(centre, extents);
    return WorldBox(centre, extents);
}

// The corners lie in opposite pairs about the local centre and the transform keeps midpoints, so
// the world box is centred on the transformed centre.
Vector3 MeshRenderer::boundsCentre() const {
    Vector3 centre, extents;
    LocalBox(centre, extents);
    return transform().TransformPoint(centre);
}

// --- trails ------------------------------------------------------------------------------

void TrailRenderer::LateUpdate() {
    float dt = Time::deltaTime();
    for (float& age : ages_) age += dt;
    // Points join at age 0 and age together, so the oldest is in front and the loop can stop at
    // the first one young enough. Erasing from both vectors keeps points_[i] matched with
    // ages_[i].
    while (!ages_.empty() && ages_.front() > time) {
        ages_.erase(ages_.begin());
        points_.erase(points_.begin());
    }
    // Comes after the ageing, so a trail that stops emitting still shrinks away.
    if (!emitting) return;
    Vector3 p = transform().position();
    // A new point only once the object has moved a little, so a parked vehicle adds nothing.
    if (points_.empty() || Vector3::Distance(points_.back(), p) > 0.1f) {
        points_.push_back(p);
        ages_.push_back(0);
    }
}

Bounds TrailRenderer::bounds() const {
    if (points_.empty()) return {transform().position(), Vector3::zero()};
    Bounds b{points_.front(), Vector3::zero()};
    for (Vector3 p : points_) b.Encapsulate(p);
    b.extents += Vector3::one() * (width * 0.5f);
    return b;
}

// --- particles ---------------------------------------------------------------------------

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    carry_ = 0;
    emitted_ = 0;
    random_ = static_cast<std::uint32_t>(randomSeed) * 2654435761u + 1u;
}

float ParticleSystem::Random() {
    // xorshift32: small, and the same on every platform.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still
    // below 1.
    return static_cast<float>(random_ >> 8) / 16777216.0f;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
    particles_.clear();
    carry_ = 0;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

// playing_ must be cleared too: Play returns early while it is set, so OnEnable could not restart
// the cycle, count and random sequence.
void ParticleSystem::OnDisable() {
    // A hidden effect shows nothing when it comes back, as a freshly started one.
    playing_ = false;
    Clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vector3 fall = Vector3{0, -9.81f, 0} * (gravityModifier * dt);
    // Velocity changes before position: with gravityModifier 1 and dt 0.1, a particle at rest
    // gains 0.981 m/s downwards and drops 0.0981 m. This runs before emission, so new particles
    // start unmoved at age 0.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= startLifetime; });
    if (!playing_) return;
    cycleTime_ += dt;
    carry_ += std::max(0.0f, rateOverTime) * dt;
    // At rate 10 and dt 0.25, carry_ reaches 2.5: two particles now and 0.5 kept, so the next step
    // reaches 3.0 and emits three.
    auto due = static_cast<long long>(std::floor(carry_));
    carry_ -= static_cast<float>(due);
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Vector3 forward = t.forward(), right = t.right(), up = t.up();
    const bool scattered = startSpread > 0 || emitterSize != Vector3::zero();
    for (long long i = 0; i < due; ++i) {
        ++emitted_;
        // At the cap a particle is dropped, not put off: it counts in emitted_ but draws no random
        // numbers.
        if (static_cast<int>(particles_.size()) >= maxParticles) continue;
        if (!scattered) {
            particles_.push_back({origin, forward * startSpeed, 0});
            continue;
        }
        // Braced initialisers run left to right, so x, y and z draw in a fixed order; reordering
        // the draws would change the scatter a seed gives.
        const Vector3 offset{(Random() - 0.5f) * emitterSize.x, (Random() - 0.5f) * emitterSize.y,
                             (Random() - 0.5f) * emitterSize.z};
        // A direction in the cone round forward: off it by up to the spread, any way round.
        const float off = Random() * startSpread * Mathf::Deg2Rad;
        const float round = Random() * 2 * Mathf::PI;
        const Vector3 dir = forward * std::cos(off) + (right * std::cos(round) + up * std::sin(round)) * std::sin(off);
        particles_.push_back({t.TransformPoint(offset), dir * startSpeed, 0});
    }
    // Checked after emitting, so the step that reaches `duration` still emits its full share
    // before the emitter stops.
    if (!loop && cycleTime_ >= duration) playing_ = false;
}

Bounds ParticleSystemRenderer::bounds() const {
    const auto* system = gameObject().GetComponent<ParticleSystem>();
    if (!system || system->particles().empty()) return {transform().position(), Vector3::zero()};
    Bounds b{system->particles().front().position, Vector3::zero()};
    for (const auto& p : system->particles()) b.Encapsulate(p.position);
    b.extents += Vector3::one() * (system->startSize * 0.5f);
    return b;
}

// --- cameras -----------------------------------------------------------------------------

Camera* Camera::main() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    Camera* best = nullptr;
    engine->ForEachObjectOfType<Camera>([&best](Camera& c) {
        // The comparison is strict, so among cameras of equal depth the first one visited stays.
        if (c.enabled() && (!best || c.depth > best->depth)) best = &c;
    });
    return best;
}

void RegisterRendererTypes(TypeRegistry& registry) {
    registry.Register<ParticleSystem>("ParticleSystem")
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("startSpread", &ParticleSystem::startSpread)
        .Field("emitterSize", &ParticleSystem::emitterSize)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop)
        .Operation("Clear", &ParticleSystem::Clear);

    registry.Register<Renderer>("Renderer").Field("color", &Renderer::color);
    // The count goes in with `shape`, so a new PrimitiveShape needs kPrimitiveShapeCount raised as
    // well as its own case in UnitExtents.
    registry.Register<MeshRenderer>("MeshRenderer")
        .Field("color", &MeshRenderer::color)
        .Field("shape", &MeshRenderer::shape, kPrimitiveShapeCount)
        .Field("model", &MeshRenderer::model)
        .Field("center", &MeshRenderer::center)
        .Field("size", &MeshRenderer::size);
    registry.Register<TrailRenderer>("TrailRenderer")
        .Field("color", &TrailRenderer::color)
        .Field("time", &TrailRenderer::time)
        .Field("width", &TrailRenderer::width)
        .Field("emitting", &TrailRenderer::emitting);
    registry.Register<ParticleSystemRenderer>("ParticleSystemRenderer").Field("color", &ParticleSystemRenderer::color);

    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace eng
