// CashLabel: a label that always shows the player's stored cash, and a short "+N" beside it
// whenever the cash rises (a level's reward, a rewarded video), so a payment is seen when it
// happens. Placed on the cash counters of the gameplay screens.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/widgets.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class CashLabel final : public eng::Behaviour {
public:
    eng::Ref<eng::Text> label;
    eng::Ref<eng::Text> gainLabel;  // optional; shown while a gain is fresh
    float gainSeconds = 2.0f;       // seconds of real time a "+N" stays up

    void Start() override;
    void LateUpdate() override;

private:
    int shown_ = 0;
    float gainLeft_ = 0;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterCashLabelTypes(eng::TypeRegistry& registry);

}  // namespace game
