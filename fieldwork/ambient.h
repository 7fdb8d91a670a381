// The small decorative motions of a level's scenery: a steady spin (Rotate_). The drone's
// turbines (vehicles/turbine.h) and the driver's limbs (vehicles/driver_limbs.h) move with
// their vehicles.
#pragma once

#include <cstdint>

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

// Turns its object by yAmount degrees about its own vertical axis every frame (not per
// second: it keeps turning while the game is paused).
class Rotate_ : public eng::Behaviour {
public:
    float yAmount = 2;  // degrees per frame

    void Update() override;

private:
    // The turn of one frame, worked out again only when yAmount changes (bit for bit: a
    // -0 turns as -0 does).
    bool stepKnown_ = false;
    std::uint32_t stepAmount_ = 0;
    eng::Quaternion step_;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterAmbientTypes(eng::TypeRegistry& registry);

}  // namespace game
