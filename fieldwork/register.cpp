#include "fieldwork/register.h"

#include "fieldwork/arrows.h"
#include "fieldwork/transport_things.h"

namespace game {

namespace {

void RegisterArrows(eng::TypeRegistry& registry) {
    registry.Register<TractorArrow>("TractorArrow").Field("target", &TractorArrow::target);
    registry.Register<PlayerNavigation>("PlayerNavigation");
    registry.Register<ArrowLookAt>("ArrowLookAt");
    registry.Register<ArrowLookAt_2>("ArrowLookAt_2");
    registry.Register<ArrowLookAt_3>("ArrowLookAt_3").Field("Target", &ArrowLookAt_3::Target);
    registry.Register<TractorNavigation>("TractorNavigation")
        .Field("Arrow", &TractorNavigation::Arrow)
        .Field("Machine_Wheat", &TractorNavigation::Machine_Wheat)
        .Field("Machine_Cotton", &TractorNavigation::Machine_Cotton);
}

void RegisterCargo(eng::TypeRegistry& registry) {
    registry.Register<TransporterThings>("TransporterThings")
        .Field("Wheat", &TransporterThings::Wheat)
        .Field("Cow", &TransporterThings::Cow)
        .Field("Milk", &TransporterThings::Milk)
        .Operation("ShowTransportThings", &TransporterThings::ShowTransportThings)
        .Operation("HideTranspoerThings", &TransporterThings::HideTranspoerThings);
}

}  // namespace

void RegisterFieldworkTypes(eng::TypeRegistry& registry) {
    RegisterArrows(registry);
    RegisterCargo(registry);
}

}  // namespace game
