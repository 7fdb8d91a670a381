// Sounds: the game's sound bank, one shared object whose sources and clips other screens
// and level components play (the coupling sounds on HighSFX).
#pragma once

#include "platform/core/engine.h"

namespace eng {
class AudioSource;
class AudioClip;
class TypeRegistry;
}  // namespace eng

namespace game {

class Sounds : public eng::Behaviour {
public:
    static inline eng::Ref<Sounds> instance;  // set when its object first becomes active

    eng::Ref<eng::AudioSource> BgMusic;
    eng::Ref<eng::AudioSource> Music;
    eng::Ref<eng::AudioSource> LowSFX;
    eng::Ref<eng::AudioSource> HighSFX;
    eng::Ref<eng::AudioClip> LevelComplete;
    eng::Ref<eng::AudioClip> OutOfFuel;
    eng::Ref<eng::AudioClip> MachineConnected;
    eng::Ref<eng::AudioClip> MachineDetached;

    void Awake() override { instance = this; }
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterSoundsTypes(eng::TypeRegistry& registry);

}  // namespace game
