/*
 * Looks up the selected level's description and types it from a routine that appends one whole
 * UTF-8 character, may play a sound, then waits. The handle of that routine and the label it
 * writes to are remembered together, so Skip can stop it before replacing the text. BriefingScreen
 * builds its heading separately, from whatever the number label holds.
 */
#include "levelplay/typewriter.h"

#include <cmath>
#include <limits>

#include "levelplay/prefs_keys.h"
#include "platform/data/registry.h"
#include "platform/media/audio.h"
#include "platform/ui/widgets.h"

namespace game {

namespace {

// Length in bytes of the UTF-8 character that starts at `text[at]`: a description is typed a
// character at a time, never leaving half a letter on screen. A stray byte counts as one.
std::size_t CharacterLength(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the expected length and the loop below accepts only real continuation
    // bytes. For bytes C3 A9 the lead gives 2 and A9 passes the test, so the result is 2; if the
    // text ended after C3 it would be 1.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t n = 1;
    while (n < length && at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace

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
    // Stops a run left from an earlier enabling, which would otherwise go on appending to the same
    // label as the new one.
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

// The message is taken by value because the routine outlives the call that starts it, and a
// reference could dangle across the waits.
eng::Routine TypeWriterEffects::TypeText(eng::Ref<eng::Text> label, std::string message) {
    label->text.clear();
    if (!isWriting) co_return;
    for (std::size_t at = 0; at < message.size();) {
        const std::size_t length = CharacterLength(message, at);
        label->text.append(message, at, length);
        at += length;
        // Both clips must be set for any sound to play; with just one, typing is silent.
        if (typeSound1 && typeSound2 && SoundPlay) RandomizeSE({typeSound1, typeSound2});
        co_await eng::Wait(letterPause);
    }
}

void TypeWriterEffects::RandomizeSE(const std::vector<eng::Ref<eng::AudioClip>>& clips) {
    // The distribution includes both its ends, hence size minus one. For an empty list that
    // subtraction would wrap round to a huge index, so it is ruled out first.
    if (clips.empty()) return;
    std::uniform_int_distribution<std::size_t> pick(0, clips.size() - 1);
    // Both ends of the range are possible pitches.
    std::uniform_real_distribution<float> pitch(lowPitchRange,
                                                std::nextafter(highPitchRange, std::numeric_limits<float>::max()));
    const std::size_t index = pick(random_);
    efxSource->pitch = pitch(random_);
    efxSource->PlayOneShot(*clips[index]);
}

void BriefingScreen::LateUpdate() {
    if (!heading) return;
    // With "3" in the number label this gives "LEVEL 3"; with no label or an empty one, the
    // heading text stands alone without a trailing space.
    const std::string shown = number && !number->text.empty() ? headingText + " " + number->text : headingText;
    if (heading->text != shown) heading->text = shown;
}

void RegisterTypewriterTypes(eng::TypeRegistry& registry) {
    using T = TypeWriterEffects;
    registry.Register<T>("TypeWriterEffects")
        .Field("AsynchronusScreen", &T::AsynchronusScreen)
        .Field("LevelObjectiveText", &T::LevelObjectiveText)
        .Field("LevelNumberTxt", &T::LevelNumberTxt)
        .Field("LevelsDescription", &T::LevelsDescription)
        .Field("efxSource", &T::efxSource)
        .Field("typeSound1", &T::typeSound1)
        .Field("typeSound2", &T::typeSound2)
        .Field("SoundPlay", &T::SoundPlay)
        .Field("letterPause", &T::letterPause)
        .Field("lowPitchRange", &T::lowPitchRange)
        .Field("highPitchRange", &T::highPitchRange)
        .Field("randomSeed", &T::randomSeed);
    registry.Register<BriefingScreen>("BriefingScreen")
        .Field("heading", &BriefingScreen::heading)
        .Field("number", &BriefingScreen::number)
        .Field("headingText", &BriefingScreen::headingText)
        .Operation("Close", &BriefingScreen::Close);
}

}  // namespace game
