// Petrolpump_Trigger: a petrol pump on the way. The tractor driving in is held, the driving
// buttons go, and 0.6 s later the gameplay screen's refuelling panel opens in its first
// view. Each pump works once per level.
#pragma once

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class Petrolpump_Trigger : public eng::Behaviour {
public:
    void OnTriggerEnter(eng::Collider& other) override;

private:
    eng::Routine delay();
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterFuelTypes(eng::TypeRegistry& registry);

}  // namespace game
