/*
 * Keeps the playing voices and the known animators as Ref handles, which read as null once their
 * object is gone, and drops such entries along the way. The animation pass first runs the
 * animators' IK and then moves the voices on by unscaled time; Mix reads the voices where that
 * left them and changes none. A voice enters through StartVoice and leaves when it is stopped,
 * loses its source or reaches its end without looping.
 */
#include "platform/media/media_system.h"

#include <algorithm>
#include <cmath>

#include "platform/media/animation.h"

namespace eng {

// Looks before it adds, so an engine keeps one system; Current goes through here too and may
// therefore create it.
MediaSystem& MediaSystem::Of(Engine& engine) {
    if (MediaSystem* media = engine.Find<MediaSystem>()) return *media;
    return engine.Add(std::make_unique<MediaSystem>(engine));
}

MediaSystem* MediaSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? &Of(*engine) : nullptr;
}

void MediaSystem::OnAnimationPass() {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    // A copy (kept, so its room is reused): an IK hook may create or destroy animators.
    passing_.assign(animators_.begin(), animators_.end());
    // Each handle is asked again, since a hook earlier in this loop may have destroyed a later
    // animator. One that a hook adds waits for the next pass.
    for (const Ref<Animator>& a : passing_)
        if (Animator* animator = a.get(); animator && animator->isActiveAndEnabled()) animator->RunIKPass();
    AdvanceVoices(engine_.time().unscaledDeltaTime);
}

void MediaSystem::AddAnimator(Animator& animator) { animators_.push_back(Ref<Animator>(animator)); }

void MediaSystem::RemoveAnimator(const Animator& animator) {
    std::erase_if(animators_, [&](const Ref<Animator>& a) { return a.get() == &animator; });
}

void MediaSystem::OnSceneUnload() {
    // Sources of the scene that goes are about to disappear; so do their sounds.
    std::erase_if(voices_, [](const Voice& v) { return !v.source; });
}

std::uint64_t MediaSystem::StartVoice(AudioSource& source, std::shared_ptr<const ClipSamples> clip, float volumeScale,
                                      bool oneShot) {
    Voice v;
    v.source = Ref<AudioSource>(source);
    v.clip = std::move(clip);
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    v.id = nextVoice_++;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void MediaSystem::StopVoices(const AudioSource& source, bool oneShotsToo) {
    std::erase_if(voices_, [&](const Voice& v) {
        return v.source.get() == &source && (oneShotsToo || !v.oneShot);
    });
}

// The pointer goes into voices_, so starting, stopping or advancing voices can leave it dangling.
const Voice* MediaSystem::MainVoice(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (!v.oneShot && v.source.get() == &source) return &v;
    return nullptr;
}

int MediaSystem::VoiceCount(const AudioSource& source) const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [&](const Voice& v) { return v.source.get() == &source; }));
}

float MediaSystem::Speed(const Voice& voice) const {
    AudioSource* s = voice.source.get();
    // A negative pitch counts as 0: the voice stands still instead of playing backwards.
    return s ? std::max(0.0f, s->pitch) : 0.0f;
}

float MediaSystem::Loudness(const Voice& voice) const {
    AudioSource* s = voice.source.get();
    if (paused || !s || s->mute) return 0;
    // Only the source's volume is clamped. Volume 1.5 counts as 1; with scale 0.5, master 0.8 and
    // a group at 0.5 the gain is 0.2.
    float gain = std::clamp(s->volume, 0.0f, 1.0f) * voice.volumeScale * masterVolume;
    if (auto& g = s->outputAudioMixerGroup) gain = g->mute ? 0.0f : gain * g->volume;
    return gain;
}

void MediaSystem::AdvanceVoices(float seconds) {
    if (paused || seconds <= 0) return;
    std::erase_if(voices_, [&](Voice& v) {
        AudioSource* s = v.source.get();
        if (!s || !v.clip) return true;  // a destroyed source takes its sounds with it
        double length = v.clip->length();
        v.position += static_cast<double>(seconds) * Speed(v);
        if (v.position < length) return false;
        // A 2 s loop at 1.9 s moved on by 0.3 s wraps to 0.2 s. A clip of length 0 ends even when
        // looping, as fmod by 0 gives no number.
        if (!v.oneShot && s->loop && length > 0) {
            v.position = std::fmod(v.position, length);
            return false;
        }
        return true;
    });
}

void MediaSystem::Mix(float* out, int frames, int sampleRate) const {
    if (frames <= 0 || sampleRate <= 0) return;
    for (const Voice& v : voices_) {
        float gain = Loudness(v);
        if (gain <= 0 || !v.clip || v.clip->samples.empty()) continue;
        const auto& samples = v.clip->samples;
        const AudioSource* s = v.source.get();
        bool loop = s && s->loop && !v.oneShot;
        double length = static_cast<double>(samples.size());
        // Clip samples per output sample.
        double step = static_cast<double>(v.clip->sampleRate) / sampleRate * Speed(v);
        // A 22050 Hz clip mixed at 44100 Hz with pitch 1 has a step of 0.5, so every second output
        // sample lies halfway between two clip samples.
        double at = v.position * v.clip->sampleRate;
        for (int i = 0; i < frames; ++i, at += step) {
            if (at >= length) {
                if (!loop) break;
                at = std::fmod(at, length);
            }
            auto k = static_cast<std::size_t>(at);
            float frac = static_cast<float>(at - static_cast<double>(k));
            float a = samples[k];
            // Past the last sample a loop blends into its first one, and other voices blend
            // towards silence.
            float b = k + 1 < samples.size() ? samples[k + 1] : (loop ? samples[0] : 0.0f);
            out[i] += (a + (b - a) * frac) * gain;
        }
    }
}

}  // namespace eng
