// Crop bushes: Seeding_BushScript, Watering_BushScript, Spraying_BushScript and
// Harvesting_BushScript, one per bush object of a planted field (with its box trigger
// volume). Each counts once into the field's progress when the machine passes and changes
// the bush's look; the effects switch themselves off after their delay.
#pragma once

#include "platform/core/engine.h"
#include "platform/media/animation.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

// How long the bushes' timed steps wait, in seconds of scaled game time.
inline constexpr double kBushParticleSeconds = 7.0;  // the seed, water or spray effect shows
inline constexpr double kBushWheatSeconds = 2.0;     // a sprayed plant turns into wheat

class Seeding_BushScript : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> Bush;      // the plant, shown when seeded
    eng::Ref<eng::GameObject> Particle;  // the seeding effect

    void OnTriggerEnter(eng::Collider& other) override;
    eng::Routine DisableParticle();
};

class Watering_BushScript : public eng::Behaviour {
public:
    eng::Ref<eng::Animator> Bush;        // the plant's animator; enabling it starts the growth
    eng::Ref<eng::GameObject> Particle;  // the watering effect

    void OnTriggerEnter(eng::Collider& other) override;
    eng::Routine DisableParticle();
};

// The drone levels' bushes: completion goes through SprayingComplete.
class Spraying_BushScript : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> Bush;      // the plant, hidden when the wheat shows
    eng::Ref<eng::GameObject> Particle;  // the spraying effect
    eng::Ref<eng::GameObject> Wheat;     // the wheat, shown after the spraying

    void OnTriggerEnter(eng::Collider& other) override;
    eng::Routine ShowWheat();
    eng::Routine DisableParticle();
};

// Tests for completion after counting, on every contact: a field of exactly the target's
// number of bushes completes when its last bush is cut.
class Harvesting_BushScript : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> Bush;   // the stubble, shown when cut
    eng::Ref<eng::GameObject> Wheat;  // the standing wheat, hidden when cut

    void OnTriggerEnter(eng::Collider& other) override;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterBushTypes(eng::TypeRegistry& registry);

}  // namespace game
