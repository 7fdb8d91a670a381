/*
 * Tells the registry about the sound bank's sources and clips, so a scene file can fill them in;
 * the shared instance is left out because Awake sets it.
 */
#include "frontend/sounds.h"

#include "platform/data/registry.h"
#include "platform/media/audio.h"

namespace game {

void RegisterSoundsTypes(eng::TypeRegistry& registry) {
    registry.Register<Sounds>("Sounds")
        .Field("BgMusic", &Sounds::BgMusic)
        .Field("Music", &Sounds::Music)
        .Field("LowSFX", &Sounds::LowSFX)
        .Field("HighSFX", &Sounds::HighSFX)
        .Field("LevelComplete", &Sounds::LevelComplete)
        .Field("OutOfFuel", &Sounds::OutOfFuel)
        .Field("MachineConnected", &Sounds::MachineConnected)
        .Field("MachineDetached", &Sounds::MachineDetached);
}

}  // namespace game
