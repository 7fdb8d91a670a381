#include "fieldwork/register.h"

#include "fieldwork/ambient.h"
#include "levelplay/drone_level.h"
#include "vehicles/driver_limbs.h"
#include "vehicles/turbine.h"
#include "fieldwork/arrows.h"
#include "fieldwork/bushes.h"
#include "fieldwork/checkpoints.h"
#include "fieldwork/effects.h"
#include "fieldwork/fuel.h"
#include "fieldwork/ploughing.h"
#include "fieldwork/transport.h"
#include "fieldwork/transport_things.h"
#include "vehicles/hover.h"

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
    registry.Register<TransporterLevel>("TransporterLevel")
        .Field("Transport_Wheat", &TransporterLevel::Transport_Wheat)
        .Field("Transport_Cow", &TransporterLevel::Transport_Cow)
        .Field("Transport_Milk", &TransporterLevel::Transport_Milk);
    registry.Register<Transporter_Trigger>("Transporter_Trigger");
}

void RegisterBushes(eng::TypeRegistry& registry) {
    registry.Register<Seeding_BushScript>("Seeding_BushScript")
        .Field("Bush", &Seeding_BushScript::Bush)
        .Field("Particle", &Seeding_BushScript::Particle);
    registry.Register<Watering_BushScript>("Watering_BushScript")
        .Field("Bush", &Watering_BushScript::Bush)
        .Field("Particle", &Watering_BushScript::Particle);
    registry.Register<Spraying_BushScript>("Spraying_BushScript")
        .Field("Bush", &Spraying_BushScript::Bush)
        .Field("Particle", &Spraying_BushScript::Particle)
        .Field("Wheat", &Spraying_BushScript::Wheat);
    registry.Register<Harvesting_BushScript>("Harvesting_BushScript")
        .Field("Bush", &Harvesting_BushScript::Bush)
        .Field("Wheat", &Harvesting_BushScript::Wheat);
}

void RegisterObjectives(eng::TypeRegistry& registry) {
    registry.Register<Plowing_Trigger>("Plowing_Trigger");
    registry.Register<Tile_Trigger>("Tile_Trigger");
    registry.Register<Trigger_CheckPoint>("Trigger_CheckPoint")
        .Field("NextCheckPoint", &Trigger_CheckPoint::NextCheckPoint)
        .Field("Last_CheckPoint", &Trigger_CheckPoint::Last_CheckPoint)
        .Field("Parent_", &Trigger_CheckPoint::Parent_)
        .Operation("After1sec", &Trigger_CheckPoint::After1sec);
    registry.Register<TractorParking_Trigger>("TractorParking_Trigger");
    registry.Register<Petrolpump_Trigger>("Petrolpump_Trigger");
}

void RegisterAmbient(eng::TypeRegistry& registry) {
    registry.Register<ikpointsanim>("ikpointsanim")
        .Field("player", &ikpointsanim::player)
        .Field("ikActive", &ikpointsanim::ikActive)
        .Field("useHands", &ikpointsanim::useHands);
    // The nested record's four points, written "IKPoints.rightHand" and so on (object ids).
    using Point = eng::Ref<eng::Transform> ikpointsanim::IKPointsClass::*;
    const std::pair<const char*, Point> points[] = {
        {"IKPoints.rightHand", &ikpointsanim::IKPointsClass::rightHand},
        {"IKPoints.leftHand", &ikpointsanim::IKPointsClass::leftHand},
        {"IKPoints.rightFoot", &ikpointsanim::IKPointsClass::rightFoot},
        {"IKPoints.leftFoot", &ikpointsanim::IKPointsClass::leftFoot},
    };
    // The member is copied into the lambda by name: clang cannot capture a structured binding.
    for (const auto& [name, point] : points)
        eng::AddCustomField<ikpointsanim>(registry, "ikpointsanim", name, eng::FieldKind::ObjectRef,
                                          [member = point](ikpointsanim& c, eng::FieldValue&& v) {
                                              auto* go = dynamic_cast<eng::GameObject*>(std::get<eng::Object*>(v));
                                              c.IKPoints.*member = go ? &go->transform() : nullptr;
                                          });
    registry.Register<Rotate_>("Rotate_").Field("yAmount", &Rotate_::yAmount);
    registry.Register<TurbineRotation>("TurbineRotation")
        .Field("HoverEngine", &TurbineRotation::HoverEngine)
        .Field("MoveEngine", &TurbineRotation::MoveEngine)
        .Field("MinRPM", &TurbineRotation::MinRPM)
        .Field("MaxRPM", &TurbineRotation::MaxRPM);
    registry.Register<MachineParticles>("MachineParticles").Field("Particles", &MachineParticles::Particles);
    registry.Register<DustParticles>("DustParticles")
        .Field("DustEmitter", &DustParticles::DustEmitter)
        .Field("Engine", &DustParticles::Engine)
        .Field("MaxEmission", &DustParticles::MaxEmission)
        .Field("DustHeightFudge", &DustParticles::DustHeightFudge);
    registry.Register<SUVScript>("SUVScript")
        .Field("SUV", &SUVScript::SUV)
        .Field("FlyingDrone", &SUVScript::FlyingDrone)
        .Field("StaticDrone", &SUVScript::StaticDrone)
        .Field("DroneCamera", &SUVScript::DroneCamera)
        .Field("DroneAreaColliders", &SUVScript::DroneAreaColliders);
}

}  // namespace

void RegisterFieldworkTypes(eng::TypeRegistry& registry) {
    RegisterAmbient(registry);
    RegisterArrows(registry);
    RegisterCargo(registry);
    RegisterBushes(registry);
    RegisterObjectives(registry);
}

}  // namespace game
