// A drone turbine that spins with its engines' output (TurbineRotation).
#pragma once

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class HoverEngine;
class MovementEngine;

// Spins a drone turbine between MinRPM and MaxRPM by the larger of the hover engine's power
// and the movement engine's absolute thrust, on scaled time.
class TurbineRotation : public eng::Behaviour {
public:
    eng::Ref<game::HoverEngine> HoverEngine;  // may be unset
    eng::Ref<MovementEngine> MoveEngine;  // may be unset
    float MinRPM = 0;  // revolutions per minute at no output
    float MaxRPM = 0;  // revolutions per minute at full output

    // Revolutions per minute for the engines' present output.
    float CurrentRPM() const;
    void Update() override;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterTurbineTypes(eng::TypeRegistry& registry);

}  // namespace game
