// Guidance arrows: arrows that point at a place (the tractor's objective arrow, the
// farmer's arrow to the parked tractor), direction markers that copy the heading of the
// farmer or the tractor, and the holder of the tractor arrow's object.
#pragma once

#include <optional>

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

// The tractor's arrow: looks at `target` every frame; other level components move `target`
// from objective to objective. While the target is the field and pieces of it are left to
// work, the arrow looks at the next unworked piece instead (looked up again four times a
// second), so it leads down the rows rather than to the field's middle. It pins the place
// it looks at on the minimap, and takes the pin off when it is switched off.
class TractorArrow : public eng::Behaviour {
public:
    static inline eng::Ref<TractorArrow> instance;  // set when the arrow starts

    eng::Ref<eng::Transform> target;  // the place the arrow points at; absent = arrow frozen

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Where the arrow looks now: the target's position, or the next unworked piece of the
    // field; none without a target.
    std::optional<eng::Vector3> aim() const;

private:
    std::optional<eng::Vector3> piece_;  // the next unworked piece while the target is the field
    float nextLookUp_ = 0;               // game time of the next look-up
};

// The farmer's arrow: points at the level's boarding point once the level script exists.
class PlayerNavigation : public eng::Behaviour {
public:
    void Update() override;

    const eng::Ref<eng::Transform>& currentTarget() const { return target; }

private:
    eng::Ref<eng::Transform> target;  // taken once from LevelScript.instance.TractorTrigger
};

// Direction marker that takes the farmer's heading and pitch (no roll).
class ArrowLookAt : public eng::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    eng::Ref<eng::Transform> Target;
};

// Direction marker that takes the tractor's heading and pitch (no roll); holds still while
// the tractor is absent.
class ArrowLookAt_2 : public eng::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    eng::Ref<eng::Transform> Target;
};

// Direction marker that takes the farmer's heading and pitch (no roll).
class ArrowLookAt_3 : public eng::Behaviour {
public:
    static inline eng::Ref<ArrowLookAt_3> instance;  // set when it starts

    eng::Ref<eng::Transform> Target;

    void Start() override;
    void Update() override;
};

// Holds the tractor arrow's object for the level components that switch it, and shows the
// machine object of the current level series.
class TractorNavigation : public eng::Behaviour {
public:
    static inline eng::Ref<TractorNavigation> instance;  // set every time it is enabled

    eng::Ref<eng::GameObject> Arrow;
    eng::Ref<eng::GameObject> Machine_Wheat;   // shown in the normal series
    eng::Ref<eng::GameObject> Machine_Cotton;  // shown in the cotton series

    void OnEnable() override;
    void Start() override;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterArrowTypes(eng::TypeRegistry& registry);

}  // namespace game
