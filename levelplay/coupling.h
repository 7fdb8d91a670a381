// Machine coupling: MachineState (which machine is mounted on the tractor, the trolley of
// transport levels), MachinesToDisable (the free-standing machines), and the coupling and
// uncoupling points. One of each per level content object.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class MachineState : public eng::Behaviour {
public:
    static inline eng::Ref<MachineState> instance;  // set when the object is created

    std::string MachineToConnect;
    eng::Ref<eng::GameObject> currentMachine;
    eng::Ref<eng::GameObject> currentMachineToDisable;
    eng::Ref<eng::GameObject> Plaining;
    eng::Ref<eng::GameObject> Ploughing;
    eng::Ref<eng::GameObject> Seeding;
    eng::Ref<eng::GameObject> Watering;
    eng::Ref<eng::GameObject> Spraying;
    eng::Ref<eng::GameObject> Harvesting;
    eng::Ref<eng::GameObject> Trolly;  // transport levels; never coupled by name

    void Awake() override { instance = this; }

    // Couples the machine named in MachineToConnect: the mounted copy shows, the
    // free-standing one hides and the chase camera is set for the pair. Any other name does
    // nothing at all.
    void ConnectMachine();
};

// The coupling point at a free-standing machine; reacts to the tractor's hitch.
class Connector_Trigger : public eng::Behaviour {
public:
    std::string Machine;  // the machine this point couples

    void OnTriggerEnter(eng::Collider& other) override;

private:
    eng::Routine delay();
};

// The uncoupling point, switched on when the field is done; reacts to the tractor's body.
class Disconnector_Trigger : public eng::Behaviour {
public:
    void OnTriggerEnter(eng::Collider& other) override;

private:
    eng::Routine delay();
};

class MachinesToDisable : public eng::Behaviour {
public:
    static inline eng::Ref<MachinesToDisable> instance;  // set before the first frame

    eng::Ref<eng::GameObject> Plaining;
    eng::Ref<eng::GameObject> Ploughing;
    eng::Ref<eng::GameObject> Seeding;
    eng::Ref<eng::GameObject> Watering;
    eng::Ref<eng::GameObject> Spraying;
    eng::Ref<eng::GameObject> Harvesting;

    void Start() override { instance = this; }
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterCouplingTypes(eng::TypeRegistry& registry);

}  // namespace game
