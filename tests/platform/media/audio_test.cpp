// Sound: overlapping one-shots, muting that keeps playing, the global pause, restarts and
// stops, mixer groups by name, and clip synthesis.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/media/audio.h"
#include "platform/media/media_system.h"
#include "testkit/engine/headless_engine.h"

namespace {

using eng::AudioClip;
using eng::AudioSource;
using eng::MediaSystem;

class AudioTest : public ::testing::Test {
protected:
    testkit::HeadlessEngine game;
    // Members are built in declaration order, so game has to stay above this line: the reference
    // is taken from the engine it owns.
    MediaSystem& media = MediaSystem::Of(game.engine());

    AudioClip& Clip(const char* name, float length) {
        auto& clip = game->CreateObject(name).AddComponent<AudioClip>();
        clip.desc.length = length;
        return clip;
    }
    // Clearing playOnAwake before the clip is assigned leaves Play and PlayOneShot as the calls
    // that start sound in the tests using this helper.
    AudioSource& Source(const char* name, AudioClip* clip = nullptr) {
        auto& s = game->CreateObject(name).AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.clip = clip;
        return s;
    }
    // Picks voices by the address of their source, so two sources sharing a clip are kept apart.
    // The pointers lead into the media system's own voice list; ask again after a step or a new
    // sound instead of keeping them.
    std::vector<const eng::Voice*> VoicesOf(const AudioSource& s) {
        std::vector<const eng::Voice*> out;
        for (const auto& v : media.voices())
            if (v.source.get() == &s) out.push_back(&v);
        return out;
    }
};

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheSourcesClip) {
    AudioClip& engineHum = Clip("Hum", 2.0f);
    AudioClip& fireworks = Clip("Fireworks", 1.0f);
    AudioClip& collector = Clip("Collector", 0.5f);
    AudioSource& src = Source("Driver", &engineHum);
    src.loop = true;
    src.Play();
    src.PlayOneShot(fireworks);
    src.PlayOneShot(collector);
    game.Step(0.25);

    // All three lengths exceed 0.25 s, so no voice has ended yet. The next steps bring the time to
    // 0.75 s, past the 0.5 s clip, and then to 1.25 s, past the 1 s clip. The hum loops and would
    // stay in any case.
    auto voices = VoicesOf(src);
    ASSERT_EQ(voices.size(), 3u);
    for (auto* v : voices) EXPECT_NEAR(v->position, 0.25, 0.02) << "every voice runs at once";
    EXPECT_TRUE(src.isPlaying());

    game.Step(0.5);  // the short one has ended, the longer one still plays
    EXPECT_EQ(src.voiceCount(), 2);
    game.Step(0.5);
    EXPECT_EQ(src.voiceCount(), 1);  // only the looping clip is left
    EXPECT_TRUE(src.isPlaying());
}

TEST_F(AudioTest, PlayRestartsTheClipButLeavesOneShots) {
    AudioSource& src = Source("Sfx", &Clip("Long", 3));
    src.PlayOneShot(Clip("Click", 1));
    src.Play();
    game.Step(0.5);
    // The second Play replaces the clip's voice, which was 0.5 s in, instead of adding another.
    // The click lasts 1 s and is still running, so two voices remain; three would mean the old
    // clip voice was left behind.
    src.Play();
    EXPECT_EQ(src.voiceCount(), 2);
    EXPECT_NEAR(src.time(), 0, 1e-6);
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.voiceCount(), 0);
}

TEST_F(AudioTest, MutedSourceKeepsPlayingSilentlyAndResumesWhereItIs) {
    AudioSource& src = Source("Tractor", &Clip("Engine", 4));
    src.loop = true;
    src.Play();
    game.Step(0.5);
    src.mute = true;
    game.Step(1.0);

    // Muting acts on the loudness alone. The position goes on from 0.5 s to 1.5 s during the
    // silent second, which is why unmuting needs no restart.
    EXPECT_TRUE(src.isPlaying());
    const eng::Voice* v = media.MainVoice(src);
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(media.Loudness(*v), 0);
    EXPECT_NEAR(src.time(), 1.5, 0.03);

    src.mute = false;
    EXPECT_GT(media.Loudness(*media.MainVoice(src)), 0);
    EXPECT_NEAR(src.time(), 1.5, 0.03) << "unmuting does not restart the sound";
}

TEST_F(AudioTest, GlobalPauseHoldsAndSilencesEveryVoice) {
    AudioSource& src = Source("Music", &Clip("Tune", 5));
    src.Play();
    game.Step(1.0);
    // The pause is static and belongs to no source. The two seconds stepped under it must not
    // count, so the tune stands at 1 s here and reaches 2 s only after the release.
    eng::AudioListener::SetPause(true);
    EXPECT_TRUE(eng::AudioListener::pause());
    game.Step(2.0);
    EXPECT_NEAR(src.time(), 1.0, 0.03);
    EXPECT_FLOAT_EQ(media.Loudness(*media.MainVoice(src)), 0);
    eng::AudioListener::SetPause(false);
    game.Step(1.0);
    EXPECT_NEAR(src.time(), 2.0, 0.05);
}

TEST_F(AudioTest, SourcePlaysOnEnableAndStopsWhenItsObjectIsHidden) {
    AudioClip& clip = Clip("Loop", 10);
    eng::GameObject& go = game->CreateObject("Speaker");
    // The object is hidden before the source is added, so the clip can be set before the source is
    // first enabled. playOnAwake keeps its default here, since the test depends on it.
    go.SetActive(false);
    auto& src = go.AddComponent<AudioSource>();
    src.clip = &clip;
    EXPECT_FALSE(src.isPlaying());
    go.SetActive(true);
    EXPECT_TRUE(src.isPlaying());
    go.SetActive(false);
    EXPECT_FALSE(src.isPlaying());
    src.Play();  // refused while hidden
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioTest, DestroyedClipObjectDoesNotCutAPlayingSound) {
    AudioClip& clip = Clip("Jingle", 1);
    AudioSource& src = Source("Sfx");
    src.PlayOneShot(clip);
    // The clip's object goes while its one-shot has still 1 s to run. Half a second later the
    // voice must be alive, so playing cannot depend on the clip component still existing.
    eng::Destroy(clip.gameObject());
    game.Step(0.5);
    EXPECT_TRUE(src.isPlaying());
}

TEST_F(AudioTest, MixerFindsGroupsByNameAndRoutesVolume) {
    auto& mixer = game->CreateObject("Mixer").AddComponent<eng::AudioMixer>();
    mixer.groupNames = {"Master", "Driving", "Master/Driving/Engine", "Music"};
    auto driving = mixer.FindMatchingGroups("Driving");
    // The search matches part of a name: both "Driving" and "Master/Driving/Engine" contain the
    // word. Results keep the order of groupNames, which makes driving[0] the plain "Driving"
    // group.
    ASSERT_EQ(driving.size(), 2u);
    EXPECT_EQ(driving[0]->name, "Driving");
    EXPECT_TRUE(mixer.FindMatchingGroups("Ads").empty());
    EXPECT_EQ(mixer.FindGroup("Music")->name, "Music");

    AudioSource& src = Source("Engine", &Clip("Hum", 2));
    src.outputAudioMixerGroup = driving[0];
    src.volume = 0.5f;
    src.Play();
    // The group is changed after Play, so the loudness must be worked out from current values: 0.5
    // from the source times 0.5 from the group gives 0.25.
    driving[0]->volume = 0.5f;
    EXPECT_FLOAT_EQ(media.Loudness(*media.MainVoice(src)), 0.25f);
    driving[0]->mute = true;
    EXPECT_FLOAT_EQ(media.Loudness(*media.MainVoice(src)), 0);
}

TEST(AudioSynthesis, ClipsAreMadeFromTheirDescriptionAlike) {
    struct Case {
        eng::Waveform wave;
        float from, to;
    };
    // The pairs cover a steady pitch, a rising one and a falling one. Noise has no pitch and is
    // given zeros, which must not lead to a division that yields infinite or undefined samples.
    for (Case c : {Case{eng::Waveform::Sine, 440, 440}, Case{eng::Waveform::Square, 200, 800},
                   Case{eng::Waveform::Triangle, 300, 100}, Case{eng::Waveform::Saw, 100, 100},
                   Case{eng::Waveform::Noise, 0, 0}}) {
        eng::AudioClipDesc d;
        d.waveform = c.wave;
        d.frequency = c.from;
        d.endFrequency = c.to;
        d.length = 0.5f;
        d.sampleRate = 8000;
        auto a = eng::Synthesise(d);
        auto b = eng::Synthesise(d);
        // Half a second at 8000 samples a second makes 4000. The comparison below also covers
        // noise, so its random values have to repeat from one call to the next.
        ASSERT_EQ(a->samples.size(), 4000u);
        EXPECT_EQ(a->samples, b->samples) << "the same description sounds the same";
        float peak = 0;
        for (float s : a->samples) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, d.volume + 1e-4f);
        // The lower limit catches a clip that is finite and within its volume only because it is
        // silent.
        EXPECT_GT(peak, 0.1f);
        EXPECT_NEAR(a->samples.back(), 0, 0.05f) << "the release fades out";
    }
}

TEST_F(AudioTest, MixSumsAudibleVoicesAndLeavesMutedOnesOut) {
    AudioClip& tone = Clip("Tone", 1);
    tone.desc.waveform = eng::Waveform::Square;
    // With no attack, decay or release and a full sustain, the envelope is flat, so the square
    // wave stands at its volume of 0.5 from the first samples and the sums below are exact.
    tone.desc.attack = tone.desc.decay = tone.desc.release = 0;
    tone.desc.sustain = 1;
    tone.desc.volume = 0.5f;
    AudioSource& a = Source("A");
    AudioSource& b = Source("B");
    a.PlayOneShot(tone);
    b.PlayOneShot(tone);
    std::vector<float> out(64, 0.0f);
    media.Mix(out.data(), 64, 22050);
    EXPECT_NEAR(out[1], 1.0f, 1e-4) << "two voices at 0.5 add up";

    b.mute = true;
    // The buffer is cleared before each mix so that the values checked come from this call and not
    // from the one before.
    std::fill(out.begin(), out.end(), 0.0f);
    media.Mix(out.data(), 64, 22050);
    EXPECT_NEAR(out[1], 0.5f, 1e-4);

    eng::AudioListener::SetPause(true);
    std::fill(out.begin(), out.end(), 0.0f);
    media.Mix(out.data(), 64, 22050);
    EXPECT_FLOAT_EQ(out[1], 0);
}

}  // namespace
