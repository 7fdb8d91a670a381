/*
 * Turns trigger contacts with a field's bushes into progress and a changed look. Seeding, watering
 * and spraying share CountBeforeTest, which decides whether a contact counts, and then start
 * routines that end the effects later; harvesting counts first, tests afterwards and swaps its
 * objects at once. The bushes share one count, kept by the field progress functions, and report a
 * finished field to the gameplay manager, which must exist by then.
 */
#include "fieldwork/bushes.h"

#include "fieldwork/field_progress.h"
#include "levelplay/gameplay_manager.h"
#include "platform/data/registry.h"
#include "platform/physics/physics.h"

namespace game {

namespace {

using CompletionCall = void (GameplayManager::*)();

// The contact rule of the seeding, watering and spraying bushes. True when the contact
// counted: the bush's volume is off and the count has risen, so the bush shows its effect.
// A contact at the target declares the field complete instead and leaves the bush as it is.
bool CountBeforeTest(eng::Behaviour& bush, const eng::Collider& other, CompletionCall complete) {
    if (!other.gameObject().CompareTag("Machine")) return false;
    // Tested before counting, so the contact that reaches the target does not complete the field.
    // With a target of 10, the tenth bush counts and shows its effect, and the next machine
    // contact with a bush still switched on completes.
    if (field::ReadyToComplete()) {
        ((*GameplayManager::instance).*complete)();
        return false;
    }
    // With its volume off the bush cannot be entered again, so a second pass adds nothing to the
    // count. The box must sit on the bush's own object.
    bush.gameObject().GetRequiredComponent<eng::BoxCollider>().SetEnabled(false);
    field::CountOne();
    return true;
}

}  // namespace

// --- seeding ------------------------------------------------------------------------------

void Seeding_BushScript::OnTriggerEnter(eng::Collider& other) {
    if (!CountBeforeTest(*this, other, &GameplayManager::CropingComplete)) return;
    Bush->SetActive(true);
    Particle->SetActive(true);
    StartRoutine(DisableParticle());
}

eng::Routine Seeding_BushScript::DisableParticle() {
    co_await eng::Wait(kBushParticleSeconds);
    Particle->SetActive(false);
}

// --- watering -----------------------------------------------------------------------------

void Watering_BushScript::OnTriggerEnter(eng::Collider& other) {
    if (!CountBeforeTest(*this, other, &GameplayManager::CropingComplete)) return;
    // Bush is an animator here, so this starts its animation and does not show or hide the plant
    // object.
    Bush->SetEnabled(true);
    Particle->SetActive(true);
    StartRoutine(DisableParticle());
}

eng::Routine Watering_BushScript::DisableParticle() {
    co_await eng::Wait(kBushParticleSeconds);
    Particle->SetActive(false);
}

// --- spraying -----------------------------------------------------------------------------

void Spraying_BushScript::OnTriggerEnter(eng::Collider& other) {
    if (!CountBeforeTest(*this, other, &GameplayManager::SprayingComplete)) return;
    // The two routines run side by side: the wheat replaces the plant after 2 s, while the effect
    // stays on until 7 s.
    StartRoutine(ShowWheat());
    Particle->SetActive(true);
    StartRoutine(DisableParticle());
}

eng::Routine Spraying_BushScript::ShowWheat() {
    co_await eng::Wait(kBushWheatSeconds);
    Bush->SetActive(false);
    Wheat->SetActive(true);
}

eng::Routine Spraying_BushScript::DisableParticle() {
    co_await eng::Wait(kBushParticleSeconds);
    Particle->SetActive(false);
}

// --- harvesting ---------------------------------------------------------------------------

void Harvesting_BushScript::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().CompareTag("Machine")) {
        gameObject().GetRequiredComponent<eng::BoxCollider>().SetEnabled(false);
        // Counted before the test below, so with a target of 10 the tenth cut completes the field
        // on the same contact.
        field::CountOne();
        Bush->SetActive(true);
        Wheat->SetActive(false);
    }
    // Whatever entered: the cut that reaches the target completes the field at once.
    if (field::ReadyToComplete()) GameplayManager::instance->CropingComplete();
}

void RegisterBushTypes(eng::TypeRegistry& registry) {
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

}  // namespace game
