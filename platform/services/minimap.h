// The minimap: one map that follows a target (the vehicle the player is in) and one
// compass that shows the heading of the target it last read from the map. Both are
// components placed in the driving screen; each publishes itself as `instance` when it
// wakes. The desktop player draws them from centre() and heading().
#pragma once

#include "platform/core/object.h"

namespace eng {

class Minimap : public Behaviour {
public:
    static inline Ref<Minimap> instance;

    Ref<Transform> target;     // followed object; designer-set or SetTarget
    float worldSize = 120.0f;  // metres of ground shown across the map

    void Awake() override { instance = this; }

    void SetTarget(const Ref<Transform>& followed) { target = followed; }
    void SetTarget(GameObject& followed) { target = &followed.transform(); }

    // World position the map is centred on: the target's, or the map object's own
    // when it follows nothing.
    Vector3 centre() const;
    // Heading of the target, read the same way as the compass reads it (0 without one).
    float heading() const;
};

// Heading of a transform's forward on the ground, degrees 0..360: 0 along +z (north), 90
// along +x (east). Map icons and compass needles both read it, so they always agree.
float GroundHeading(const Transform& t);

class MinimapCompass : public Behaviour {
public:
    static inline Ref<MinimapCompass> instance;

    Ref<Transform> target;  // what the needle reads; taken from the map by RefreshTarget

    void Awake() override { instance = this; }

    // Re-reads the followed target of Minimap::instance (MissingReference when no map).
    void RefreshTarget();
    // Heading of the target in degrees, 0..360, 0 along +z (north), 90 along +x (east);
    // 0 without a target.
    float heading() const;
};

}  // namespace eng
