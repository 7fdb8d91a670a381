// What the desktop player draws: renderers (primitive meshes, trails, particles) with their
// world bounds, particle emitters, and cameras. All are components on scene objects; their
// state is plain data that headless runs keep without drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/engine.h"

namespace eng {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Grows the box to enclose `other`.
    void Encapsulate(const Bounds& other);
    void Encapsulate(Vector3 point);
};

// Base of everything drawn; `bounds` is the world box of what it draws.
class Renderer : public Behaviour {
public:
    Color color = Color::white();
    virtual Bounds bounds() const = 0;

protected:
    // The world box of a local box, through the object's transform (rotation and scale).
    Bounds WorldBox(Vector3 localCenter, Vector3 localExtents) const;
};

enum class PrimitiveShape { Box, Cylinder, Sphere, Plane, Capsule };
constexpr int kPrimitiveShapeCount = 5;

// A primitive shape of unit size (a 1 m cube, a 1 m wide sphere, a 2 m tall cylinder and
// capsule, a 10 m square plane), scaled by the transform and `size`; or, when `model` names
// one (content/models/<model>.gltf), that model, scaled by `size` and tinted by `color`.
class MeshRenderer final : public Renderer {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    std::string model;              // empty: the primitive shape
    Vector3 center;                 // local offset
    Vector3 size = Vector3::one();  // local scale of the primitive
    Bounds bounds() const override;
    // The middle of bounds(), up to rounding, without working out the box's corners.
    Vector3 boundsCentre() const;
    // Half-size of the primitive before scaling.
    static Vector3 UnitExtents(PrimitiveShape shape);

private:
    // The box bounds() turns into the world: its middle and half-size in local space.
    void LocalBox(Vector3& centre, Vector3& extents) const;
};

// A ribbon left behind a moving object; its bounds enclose the points it still shows.
class TrailRenderer final : public Renderer {
public:
    float time = 1;        // seconds a point stays
    float width = 0.2f;    // metres
    bool emitting = true;
    Bounds bounds() const override;
    const std::vector<Vector3>& points() const { return points_; }
    void Clear() { points_.clear(); ages_.clear(); }

    void LateUpdate() override;
    void OnEnable() override { Clear(); }

private:
    std::vector<Vector3> points_;
    std::vector<float> ages_;
};

// A particle emitter: emits `rateOverTime` particles a second while playing; particles live
// `startLifetime` seconds and leave at `startSpeed` along the object's forward axis, each
// turned off it by up to `startSpread` degrees, from a point anywhere in the `emitterSize`
// box round the object (its own axes), and fall with `gravityModifier` times the world's
// gravity. The scatter is drawn from `randomSeed`, again from the start on each Play, so a
// run looks the same every time. Plays on enable when `playOnAwake`.
class ParticleSystem final : public Behaviour {
public:
    float rateOverTime = 10;   // particles per second (the emission rate)
    float startLifetime = 1;   // seconds
    float startSpeed = 1;      // metres per second
    float startSize = 0.3f;    // metres
    Color startColor = Color::white();
    int maxParticles = 1000;
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5;        // seconds of one cycle when not looping
    float startSpread = 0;     // degrees off the forward axis, at most
    Vector3 emitterSize;       // metres: the box particles start in (a point by default)
    float gravityModifier = 0; // times 9.81 m/s² downwards
    int randomSeed = 1;

    void Play();
    // Stops emitting; particles already out live on.
    void Stop();
    void Clear();
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Particles emitted since the last Play.
    long long emittedCount() const { return emitted_; }

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances emission and the particles by `dt` seconds; called by Update.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<Particle> particles_;
    // A number in [0, 1) from the emitter's own sequence.
    float Random();
    bool playing_ = false;
    std::uint32_t random_ = 1;
    float carry_ = 0;  // fraction of a particle owed to the next frame
    float cycleTime_ = 0;
    long long emitted_ = 0;
};

// Draws the particles of the ParticleSystem on its object.
class ParticleSystemRenderer final : public Renderer {
public:
    Bounds bounds() const override;
};

// A camera; the desktop player draws through the enabled camera of highest depth.
class Camera final : public Behaviour {
public:
    float fieldOfView = 60;       // vertical, degrees
    float nearClipPlane = 0.3f;   // metres
    float farClipPlane = 1000;    // metres
    float depth = 0;              // higher is drawn later (on top)
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The active, enabled camera of highest depth in the current engine; null when none.
    static Camera* main();
};

class TypeRegistry;
// the renderers, ParticleSystem and Camera with their designer fields (platform/media/register.cpp).
void RegisterRendererTypes(TypeRegistry& registry);

}  // namespace eng
