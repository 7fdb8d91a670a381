/*
 * Passes one registry on to the registration function of each field-work source, and registers
 * nothing directly.
 */
#include "fieldwork/register.h"

#include "fieldwork/ambient.h"
#include "fieldwork/arrows.h"
#include "fieldwork/bushes.h"
#include "fieldwork/checkpoints.h"
#include "fieldwork/effects.h"
#include "fieldwork/fuel.h"
#include "fieldwork/ploughing.h"
#include "fieldwork/transport.h"
#include "fieldwork/transport_things.h"

namespace game {

// A new source of field-work components needs its include above and its call here, or scene files
// cannot place its types through this function.
void RegisterFieldworkTypes(eng::TypeRegistry& registry) {
    RegisterAmbientTypes(registry);
    RegisterEffectTypes(registry);
    RegisterArrowTypes(registry);
    RegisterTransportThingsTypes(registry);
    RegisterTransportTypes(registry);
    RegisterBushTypes(registry);
    RegisterPloughingTypes(registry);
    RegisterCheckpointTypes(registry);
    RegisterFuelTypes(registry);
}

}  // namespace game
