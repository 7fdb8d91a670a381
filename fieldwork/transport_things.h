// TransporterThings: the cargo loads on the trolley of a transport level (wheat, cow, milk),
// shown when the start instructions run out and hidden at the delivery point. One per
// transport level, on the trolley; designer-set loads, expected inactive at level start.
#pragma once

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class TransporterThings : public eng::Behaviour {
public:
    static inline eng::Ref<TransporterThings> instance;  // set when the object is created

    eng::Ref<eng::GameObject> Wheat;
    eng::Ref<eng::GameObject> Cow;
    eng::Ref<eng::GameObject> Milk;

    void Awake() override { instance = this; }

    // Shows the one load the transport level carries (cow before milk before wheat);
    // nothing outside a transport level.
    void ShowTransportThings();
    // Hides all three loads.
    void HideTranspoerThings();
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterTransportThingsTypes(eng::TypeRegistry& registry);

}  // namespace game
