// The briefing screen: TypeWriterEffects writes the selected level's number into one label
// and types that level's description into another, one character at a time, with a typing
// sound of random pitch per character, each time its object (or itself) is enabled;
// BriefingScreen closes the screen from its button. Both sit on the screen's object.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace eng {
class AudioClip;
class AudioSource;
class Text;
class TypeRegistry;
}  // namespace eng

namespace game {

class TypeWriterEffects : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> AsynchronusScreen;  // no behaviour reads it
    eng::Ref<eng::Text> LevelObjectiveText;
    eng::Ref<eng::Text> LevelNumberTxt;
    std::vector<std::string> LevelsDescription;  // one per level index of the series
    eng::Ref<eng::AudioSource> efxSource;
    eng::Ref<eng::AudioClip> typeSound1;
    eng::Ref<eng::AudioClip> typeSound2;
    bool SoundPlay = true;
    float letterPause = 0.2f;  // seconds of game time after each character
    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;
    // Seed of the sound choices: the same seed gives the same sounds on every run.
    int randomSeed = 1;

    void Awake() override;
    void OnEnable() override;

    // Stops the typing into `label` and shows the whole message at once.
    void Skip(eng::Ref<eng::Text> label, const std::string& message);
    // Types `message` into `label`, one character each letterPause.
    eng::Routine TypeText(eng::Ref<eng::Text> label, std::string message);
    // Plays one of `clips` on efxSource at a random pitch within the range.
    void RandomizeSE(const std::vector<eng::Ref<eng::AudioClip>>& clips);

private:
    bool isWriting = true;  // typing enabled; nothing changes it
    std::mt19937 random_;
    eng::RoutineHandle typing_;   // the one typing run, if any
    eng::Ref<eng::Text> typingLabel_;  // the label it writes into
};

// The screen that carries the typed objective, shown over the level's start; its button
// closes it. Its heading reads as one line centred as a whole ("LEVEL 3"): `heading` shows
// `headingText`, a space and the number that `number` (the typewriter's number label, not
// drawn itself) holds.
class BriefingScreen : public eng::Behaviour {
public:
    eng::Ref<eng::Text> heading;
    eng::Ref<eng::Text> number;
    std::string headingText = "LEVEL";

    void LateUpdate() override;
    void Close() { gameObject().SetActive(false); }
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterTypewriterTypes(eng::TypeRegistry& registry);

}  // namespace game
