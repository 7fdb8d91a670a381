// Gates and the parking spot the tractor drives through: Trigger_CheckPoint (one gate of a
// chain; passing it shows the next, plays two sounds and a short confetti) and
// TractorParking_Trigger (stops the tractor and completes the level).
#pragma once

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class Trigger_CheckPoint : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> NextCheckPoint;
    bool Last_CheckPoint = false;
    eng::Ref<eng::GameObject> Parent_;  // hidden when the last gate is passed

    void OnTriggerEnter(eng::Collider& other) override;
    // Switches the confetti off; runs 2 s after a pass, with the gate already hidden.
    void After1sec();
};

class TractorParking_Trigger : public eng::Behaviour {
public:
    void OnTriggerEnter(eng::Collider& other) override;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterCheckpointTypes(eng::TypeRegistry& registry);

}  // namespace game
