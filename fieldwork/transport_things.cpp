/*
 * Switches the trolley's cargo objects, reading the flags of the current TransporterLevel to show
 * one load and ignoring them to hide.
 */
#include "fieldwork/transport_things.h"

#include "fieldwork/transport.h"

namespace game {

void TransporterThings::ShowTransportThings() {
    if (!TransporterLevel::instance) return;
    const TransporterLevel& level = *TransporterLevel::instance;
    // With cow and wheat both set, only the cow shows; with no flag set, nothing does.
    if (level.Transport_Cow) {
        Cow->SetActive(true);
    } else if (level.Transport_Milk) {
        Milk->SetActive(true);
    } else if (level.Transport_Wheat) {
        Wheat->SetActive(true);
    }
}

void TransporterThings::HideTranspoerThings() {
    // All three go off, so the result does not depend on the flags or on what was shown.
    Cow->SetActive(false);
    Milk->SetActive(false);
    Wheat->SetActive(false);
}

}  // namespace game
