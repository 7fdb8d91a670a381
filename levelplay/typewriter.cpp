#include "levelplay/typewriter.h"

#include <cmath>
#include <limits>

#include "levelplay/prefs_keys.h"
#include "platform/media/audio.h"
#include "platform/ui/widgets.h"

namespace game {

void TypeWriterEffects::Awake() { random_.seed(static_cast<std::uint32_t>(randomSeed)); }

void TypeWriterEffects::OnEnable() {
    const int index = prefs::SelectedLevel();
    LevelNumberTxt->text = std::to_string(index);
    if (index < 0 || index >= static_cast<int>(LevelsDescription.size())) {
        // A store or screen out of step must not stop the briefing: the objective stays empty.
        eng::Log::Error("TypeWriterEffects on \"" + gameObject().name + "\": no description for level " +
                        std::to_string(index) + " (" + std::to_string(LevelsDescription.size()) + " written)");
        Skip(LevelObjectiveText, "");
        return;
    }
    const std::string& description = LevelsDescription[static_cast<std::size_t>(index)];
    Skip(LevelObjectiveText, description);
    typingLabel_ = LevelObjectiveText;
    typing_ = StartRoutine(TypeText(LevelObjectiveText, description));
}

void TypeWriterEffects::Skip(eng::Ref<eng::Text> label, const std::string& message) {
    if (typing_ && typingLabel_ == label) {
        StopRoutine(typing_);
        typing_ = {};
    }
    label->text.clear();
    label->text = message;
}

eng::Routine TypeWriterEffects::TypeText(eng::Ref<eng::Text> label, std::string message) {
    label->text.clear();
    if (!isWriting) co_return;
    for (char c : message) {
        label->text += c;
        if (typeSound1 && typeSound2 && SoundPlay) RandomizeSE({typeSound1, typeSound2});
        co_await eng::Wait(letterPause);
    }
}

void TypeWriterEffects::RandomizeSE(const std::vector<eng::Ref<eng::AudioClip>>& clips) {
    if (clips.empty()) return;
    std::uniform_int_distribution<std::size_t> pick(0, clips.size() - 1);
    // Both ends of the range are possible pitches.
    std::uniform_real_distribution<float> pitch(lowPitchRange,
                                                std::nextafter(highPitchRange, std::numeric_limits<float>::max()));
    const std::size_t index = pick(random_);
    efxSource->pitch = pitch(random_);
    efxSource->PlayOneShot(*clips[index]);
}

}  // namespace game
