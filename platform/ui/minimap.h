// The minimap: one map that follows a target (the vehicle the player is in), shows more
// ground the faster the target moves and pins the place the player is led to (at the map's
// edge while it is off the map), and one compass that shows the heading of the target it
// last read from the map. Both are components placed in the driving screen; each publishes
// itself as `instance` when it wakes. The desktop player draws them from centre(),
// range(), PinOnMap() and heading().
#pragma once

#include "platform/core/object.h"

namespace eng {

class Minimap : public Behaviour {
public:
    static inline Ref<Minimap> instance;

    Ref<Transform> target;     // followed object; designer-set or SetTarget
    float worldSize = 120.0f;  // metres of ground shown across the map at rest
    // Metres more across the map for each metre a second the target moves, up to
    // maxWorldSize: at driving speed the next turn is on the map before it is reached.
    float sizePerSpeed = 9.0f;
    float maxWorldSize = 260.0f;

    // The place the player is led to now, set by the game each frame; none without one.
    bool pinned = false;
    Vector3 pin;

    void Awake() override { instance = this; }
    void Update() override;

    void SetTarget(const Ref<Transform>& followed) { target = followed; }
    void SetTarget(GameObject& followed) { target = &followed.transform(); }

    // World position the map is centred on: the target's, or the map object's own
    // when it follows nothing.
    Vector3 centre() const;
    // Heading of the target, read the same way as the compass reads it (0 without one).
    float heading() const;
    // Metres of ground across the map now: worldSize, widened by the target's speed.
    float range() const { return range_ > 0 ? range_ : worldSize; }
    // The target's ground speed in metres a second, smoothed over about half a second.
    float speed() const { return speed_; }

    // Where the pin is drawn, as offsets from the map's middle in half-sides (x east, y
    // north, each -1..1), and whether it is held at the edge because it is off the map.
    struct PinPlace {
        float x = 0, y = 0;
        bool atEdge = false;
    };
    PinPlace PinOnMap() const;

private:
    float range_ = 0;  // 0 until the first frame: range() then reads worldSize
    float speed_ = 0;
    bool seen_ = false;
    Vector3 last_;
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

class TypeRegistry;
// Minimap and MinimapCompass with their designer fields (platform/ui/register.cpp).
void RegisterMinimapTypes(TypeRegistry& registry);

}  // namespace eng
