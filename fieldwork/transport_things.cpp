/*
 * Matches the loads on the trolley to the cargo flags of TransporterLevel.instance. The flags are
 * read when the load is shown, so they must be set by then.
 */
#include "fieldwork/transport_things.h"

#include "fieldwork/transport.h"
#include "platform/data/registry.h"

namespace game {

void TransporterThings::ShowTransportThings() {
    if (!TransporterLevel::instance) return;
    const TransporterLevel& level = *TransporterLevel::instance;
    // The first flag that is set wins: with Transport_Cow and Transport_Wheat both true, only Cow
    // appears. With none set, no load does.
    if (level.Transport_Cow) {
        Cow->SetActive(true);
    } else if (level.Transport_Milk) {
        Milk->SetActive(true);
    } else if (level.Transport_Wheat) {
        Wheat->SetActive(true);
    }
}

// Does not read the flags, so it works whichever load was shown.
void TransporterThings::HideTranspoerThings() {
    Cow->SetActive(false);
    Milk->SetActive(false);
    Wheat->SetActive(false);
}

void RegisterTransportThingsTypes(eng::TypeRegistry& registry) {
    registry.Register<TransporterThings>("TransporterThings")
        .Field("Wheat", &TransporterThings::Wheat)
        .Field("Cow", &TransporterThings::Cow)
        .Field("Milk", &TransporterThings::Milk)
        .Operation("ShowTransportThings", &TransporterThings::ShowTransportThings)
        .Operation("HideTranspoerThings", &TransporterThings::HideTranspoerThings);
}

}  // namespace game
