// SUVScript: the mark of a drone level, which hands its car and drone objects to the rest of
// the level (the level flow, the handover, the drone and the completion read it).
#pragma once

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class SUVScript : public eng::Behaviour {
public:
    static inline eng::Ref<SUVScript> instance;  // set when it starts, never cleared

    eng::Ref<eng::GameObject> SUV;  // the car the player drives in this level
    eng::Ref<eng::GameObject> FlyingDrone;
    eng::Ref<eng::GameObject> StaticDrone;
    eng::Ref<eng::GameObject> DroneCamera;
    eng::Ref<eng::GameObject> DroneAreaColliders;

    // Publishes itself and makes the level's car the player's vehicle.
    void Start() override;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterDroneLevelTypes(eng::TypeRegistry& registry);

}  // namespace game
