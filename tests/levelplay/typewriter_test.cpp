// The briefing screen's typed objective: pace, skip, sounds and restarts.
#include <gtest/gtest.h>

#include "levelplay/prefs_keys.h"
#include "levelplay/typewriter.h"
#include "platform/media/audio.h"
#include "platform/media/media_system.h"
#include "platform/services/prefs.h"
#include "platform/ui/widgets.h"
#include "testkit/headless.h"

namespace {

// Fixture for a hidden briefing screen in a headless game. Each test changes what it needs on the
// writer and then activates the screen, which starts the typing at once. The raw pointers refer to
// objects owned by `game`.
class Typewriter : public ::testing::Test {
protected:
    void SetUp() override {
        screen = &game->CreateObject("briefing");
        // Switched off before the writer is added, so the writer does not wake until a test shows
        // the screen. By then its labels, clips and descriptions are in place.
        screen->SetActive(false);
        writer = &screen->AddComponent<game::TypeWriterEffects>();
        writer->LevelObjectiveText = game->CreateObject("objective").AddComponent<eng::Text>();
        writer->LevelNumberTxt = game->CreateObject("number").AddComponent<eng::Text>();
        writer->LevelsDescription = {"Plough", "Seed", "Water", "abcde"};
        eng::GameObject& sound = game->CreateObject("typing");
        writer->efxSource = source = &sound.AddComponent<eng::AudioSource>();
        source->playOnAwake = false;
        clip1 = &sound.AddComponent<eng::AudioClip>();
        clip2 = &sound.AddComponent<eng::AudioClip>();
        // Long clips, so every sound typed is still playing when the test looks.
        clip1->desc.length = 30;
        clip2->desc.length = 30;
        clip2->desc.frequency = 880;
        writer->typeSound1 = clip1;
        writer->typeSound2 = clip2;
        // Level 3 picks the description at index 3, "abcde"; the level number is used as the index
        // without subtracting one.
        eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, 3);
    }

    const std::string& objective() const { return writer->LevelObjectiveText->text; }
    int voices() { return static_cast<int>(eng::MediaSystem::Of(game.engine()).voices().size()); }

    testkit::HeadlessGame game;
    eng::GameObject* screen = nullptr;
    game::TypeWriterEffects* writer = nullptr;
    eng::AudioSource* source = nullptr;
    eng::AudioClip* clip1 = nullptr;
    eng::AudioClip* clip2 = nullptr;
};

TEST_F(Typewriter, ShowsTheLevelNumberAndTypesOneCharacterPerPause) {
    screen->SetActive(true);
    EXPECT_EQ(writer->LevelNumberTxt->text, "3");
    struct Case {
        double at;  // seconds after the screen was shown
        const char* shown;
    } cases[] = {{0, "a"}, {0.1, "a"}, {0.3, "ab"}, {0.5, "abc"}, {0.75, "abcd"}, {0.85, "abcde"}, {3.0, "abcde"}};
    double now = 0;
    for (const Case& c : cases) {
        // Step takes a span, not a point in time, so it gets the difference from the case before:
        // 0.3 - 0.1 = 0.2 s. Characters fall due at 0, 0.2, 0.4, 0.6 and 0.8 s.
        game.Step(c.at - now);
        now = c.at;
        EXPECT_EQ(objective(), c.shown) << "at " << c.at << " s";
    }
    EXPECT_EQ(voices(), 5) << "one typing sound per character";
}

TEST_F(Typewriter, ALetterOfSeveralBytesIsTypedWhole) {
    // Five characters in nine bytes: two, one, three and four bytes long.
    writer->LevelsDescription[3] = "\xC3\x84" "a" "\xE2\x86\x92" "\xF0\x9F\x8C\xBE" "!";
    screen->SetActive(true);
    // The literals are split because a hex escape takes in every hex digit after it: an "a"
    // written straight after \x84 would become part of the escape.
    struct Case {
        double at;
        const char* shown;
    } cases[] = {{0, "\xC3\x84"},
                 {0.3, "\xC3\x84" "a"},
                 {0.5, "\xC3\x84" "a" "\xE2\x86\x92"},
                 {0.7, "\xC3\x84" "a" "\xE2\x86\x92" "\xF0\x9F\x8C\xBE"},
                 {0.9, "\xC3\x84" "a" "\xE2\x86\x92" "\xF0\x9F\x8C\xBE" "!"}};
    double now = 0;
    for (const Case& c : cases) {
        game.Step(c.at - now);
        now = c.at;
        EXPECT_EQ(objective(), c.shown) << "at " << c.at << " s";
    }
    EXPECT_EQ(voices(), 5) << "one typing sound per character, not per byte";
}

TEST_F(Typewriter, TypingHoldsWhileTheGameIsPaused) {
    screen->SetActive(true);
    // "a" came at 0 s and "b" at 0.2 s, and "c" is due at 0.4 s. The five paused seconds add no
    // game time, so the last step ends at 0.85 s, just past the fifth character at 0.8 s.
    game.Step(0.25);
    eng::Time::SetTimeScale(0);
    game.Step(5);
    EXPECT_EQ(objective(), "ab");
    eng::Time::SetTimeScale(1);
    game.Step(0.6);
    EXPECT_EQ(objective(), "abcde");
}

TEST_F(Typewriter, SkipShowsTheWholeMessageAndEndsTheTyping) {
    screen->SetActive(true);
    game.Step(0.25);
    writer->Skip(writer->LevelObjectiveText, "abcde");
    EXPECT_EQ(objective(), "abcde");
    game.Step(2);
    EXPECT_EQ(objective(), "abcde") << "nothing types on after a skip";
    // The two sounds belong to "a" and "b", typed before the skip. The skip adds none, and both
    // long clips are still playing 2 s later.
    EXPECT_EQ(voices(), 2);
}

TEST_F(Typewriter, SilentCasesKeepThePace) {
    struct Case {
        const char* name;
        bool soundPlay;
        bool secondClip;
        std::string description;
        const char* after;  // the objective 0.5 s after showing
    } cases[] = {{"sound off", false, true, "abcde", "abc"},
                 {"one clip missing", true, false, "abcde", "abc"},
                 {"empty description", true, true, "", ""}};
    for (const Case& c : cases) {
        // The fixture has already run SetUp once. Calling it again gives each case a fresh screen,
        // writer and source in the same game, so `source` below tells only of this case.
        SetUp();
        writer->SoundPlay = c.soundPlay;
        if (!c.secondClip) writer->typeSound2 = nullptr;
        writer->LevelsDescription[3] = c.description;
        screen->SetActive(true);
        game.Step(0.5);
        EXPECT_EQ(objective(), c.after) << c.name;
        EXPECT_FALSE(source->isPlaying()) << c.name;
    }
}

TEST_F(Typewriter, EverySoundIsOneOfTheTwoClipsAtAPitchInTheRange) {
    writer->LevelsDescription[3] = std::string(40, 'x');
    screen->SetActive(true);
    // Both start outside the permitted range on the wrong side, so the first pitch read replaces
    // them.
    float low = 2, high = 0;
    // At 60 frames a second the 0.2 s pause is 12 frames. The fortieth character is due after 39 *
    // 12 = 468 frames, within the 486 run here.
    for (int i = 0; i < 40 * 12 + 6; ++i) {
        low = std::min(low, source->pitch);
        high = std::max(high, source->pitch);
        game.Frames(1);
    }
    EXPECT_GE(low, 0.95f);
    EXPECT_LE(high, 1.05f);
    EXPECT_LT(low, high) << "the pitch varies";
    int first = 0, second = 0;
    for (const eng::Voice& v : eng::MediaSystem::Of(game.engine()).voices()) {
        if (v.clip == clip1->Samples()) ++first;
        else if (v.clip == clip2->Samples()) ++second;
        else ADD_FAILURE() << "a sound that is neither typing clip";
    }
    // Typing takes about 8 s and each clip lasts 30 s, so no voice has ended and the list holds
    // one for each character.
    EXPECT_EQ(first + second, 40);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
}

TEST_F(Typewriter, TheSameSeedTypesTheSameSounds) {
    auto pitches = [&](int seed) {
        SetUp();
        // The seed has to be set before the screen is shown, since the first character, with its
        // sound, is typed on activation.
        writer->randomSeed = seed;
        screen->SetActive(true);
        std::vector<float> seen;
        for (int i = 0; i < 5; ++i) {
            seen.push_back(source->pitch);
            game.Step(0.2);
        }
        return seen;
    };
    const std::vector<float> first = pitches(7);
    EXPECT_EQ(pitches(7), first);
    EXPECT_NE(pitches(8), first);
}

TEST_F(Typewriter, ReenablingRestartsTheTextWithOneRunWriting) {
    struct Case {
        const char* name;
        bool wholeObject;
    } cases[] = {{"component", false}, {"object", true}};
    for (const Case& c : cases) {
        SetUp();
        screen->SetActive(true);
        // Three characters are out by 0.45 s, and a fourth would be due 0.15 s later. A first run
        // left alive would therefore write into the label during the 0.81 s step below.
        game.Step(0.45);
        ASSERT_EQ(objective(), "abc") << c.name;
        if (c.wholeObject) {
            screen->SetActive(false);
            screen->SetActive(true);
        } else {
            // Disabling a component leaves its routines running, while deactivating its object
            // ends them, so the two cases reach the restart by different ways.
            writer->SetEnabled(false);
            writer->SetEnabled(true);
        }
        EXPECT_EQ(objective(), "a") << c.name << ": typed again from the beginning";
        game.Step(0.81);
        EXPECT_EQ(objective(), "abcde") << c.name << ": only one run writes into the label";
        game.Step(1);
        EXPECT_EQ(objective(), "abcde") << c.name;
    }
}

TEST_F(Typewriter, ALevelWithoutDescriptionLeavesTheObjectiveEmpty) {
    // Replaces the 3 stored by SetUp, before the screen reads it. There are four descriptions, at
    // indexes 0 to 3, so 9 lies past the end.
    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, 9);
    screen->SetActive(true);
    EXPECT_EQ(writer->LevelNumberTxt->text, "9");
    game.Step(1);
    EXPECT_EQ(objective(), "");
}

}  // namespace
