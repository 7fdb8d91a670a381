// Crop transport: TransporterLevel marks a level as a transport level and says which cargo
// it carries (one per transport level content object; none elsewhere, so its presence tells
// them apart); Transporter_Trigger is the delivery point where the cargo is unloaded.
#pragma once

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class TransporterLevel : public eng::Behaviour {
public:
    static inline eng::Ref<TransporterLevel> instance;  // set when the object is created

    bool Transport_Wheat = false;
    bool Transport_Cow = false;
    bool Transport_Milk = false;

    // Publishes itself and puts the tractor's trolley (MachineState.Trolly) on, which the
    // tractor carries switched off in every other level.
    void Awake() override;
};

// The delivery point: fires once, for the tractor's body. The tractor is held, the
// after-uncoupling lines start and the parking spot comes on; half a second later the
// panel shows and the cargo is gone.
class Transporter_Trigger : public eng::Behaviour {
public:
    void OnTriggerEnter(eng::Collider& other) override;

private:
    eng::Routine delay();
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterTransportTypes(eng::TypeRegistry& registry);

}  // namespace game
