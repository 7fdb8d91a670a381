/*
 * Synthesises clip samples from descriptions and lets sources start, stop and query the voices
 * that play them. A source passes a clip's shared samples to the MediaSystem, which holds the
 * voices; the source keeps no playback state, so each query asks that system. Mixer groups are
 * brought into line with the list of names whenever they are asked for. The listener's pause and
 * volume live on the current MediaSystem, with defaults when there is none.
 */
#include "platform/media/audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/data/registry.h"
#include "platform/media/media_system.h"

namespace eng {

// --- synthesis ---------------------------------------------------------------------------

namespace {

// Level at t seconds. With attack 0.01, decay 0.05 and sustain 0.7, t = 0.035 is halfway down the
// decay and gives 1 - 0.3 * 0.5 = 0.85. The tests for values above 0 skip a stage of no length and
// avoid dividing by zero.
float Envelope(const AudioClipDesc& d, float t) {
    float level;
    if (d.attack > 0 && t < d.attack) {
        level = t / d.attack;
    } else if (d.decay > 0 && t < d.attack + d.decay) {
        level = 1 - (1 - d.sustain) * ((t - d.attack) / d.decay);
    } else {
        level = d.sustain;
    }
    float untilEnd = d.length - t;
    // The release multiplies whatever level the other stages gave, so in a short clip it can
    // overlap the attack or decay and still fade out. With release 0.1 and 0.05 seconds left, the
    // level is halved.
    if (d.release > 0 && untilEnd < d.release) level *= std::max(0.0f, untilEnd / d.release);
    return level;
}

}  // namespace

std::shared_ptr<const ClipSamples> Synthesise(const AudioClipDesc& d) {
    auto out = std::make_shared<ClipSamples>();
    // Rate and length are clamped before the buffer is sized, which bounds it at 60 * 192000
    // samples. The defaults give 0.25 * 22050, cut to 5512 samples; a length of 0 or less gives an
    // empty clip.
    out->sampleRate = std::clamp(d.sampleRate, 1000, 192000);
    float length = std::clamp(d.length, 0.0f, 60.0f);
    auto count = static_cast<std::size_t>(length * static_cast<float>(out->sampleRate));
    out->samples.resize(count);
    // xorshift never leaves a state of 0, so seed 0 is replaced by 1 and the two seeds sound the
    // same.
    std::uint32_t state = d.seed ? d.seed : 1;
    auto noise = [&state] {
        // xorshift32: the same noise on every run and every machine
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 4294967295.0f * 2.0f - 1.0f;
    };
    // Phase is summed sample by sample instead of computed as frequency times time, so a sweep
    // stays continuous and each sample advances by the frequency of that moment. At 440 Hz and
    // 22050 samples per second a step is about 0.02 cycles.
    double phase = 0;  // cycles
    float rate = static_cast<float>(out->sampleRate);
    float mix = std::clamp(d.noiseMix, 0.0f, 1.0f);
    for (std::size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / rate;
        // The sweep is linear in time: from 400 to 800 Hz, the middle of the clip is at 600 Hz.
        float f = d.frequency + (d.endFrequency - d.frequency) * (length > 0 ? t / length : 0.0f);
        float p = static_cast<float>(phase - std::floor(phase));
        float tone = 0;
        switch (d.waveform) {
            case Waveform::Sine: tone = std::sin(2.0f * std::numbers::pi_v<float> * p); break;
            case Waveform::Square: tone = p < 0.5f ? 1.0f : -1.0f; break;
            // Rises from -1 at p = 0 through 0 at 0.25 to 1 at 0.5, then falls back.
            case Waveform::Triangle: tone = 1.0f - 4.0f * std::abs(p - 0.5f); break;
            case Waveform::Saw: tone = 2.0f * p - 1.0f; break;
            case Waveform::Noise: tone = noise(); break;
        }
        // A mix of 0.25 with tone 1 and noise -1 gives 0.75 - 0.25 = 0.5. The Noise waveform is
        // left out because its tone is noise already.
        if (d.waveform != Waveform::Noise && mix > 0) tone = tone * (1 - mix) + noise() * mix;
        // The description's volume is not limited before this point, so a value above 1 flattens
        // the peaks here.
        out->samples[i] = std::clamp(tone * Envelope(d, t) * d.volume, -1.0f, 1.0f);
        // A frequency below 0 counts as 0: the phase stands still and does not run backwards.
        phase += std::max(0.0f, f) / rate;
    }
    return out;
}

std::shared_ptr<const ClipSamples> AudioClip::Samples() const {
    // The null test is needed as well as the comparison: a clip with the default description
    // equals cachedDesc_ before anything has been synthesised.
    if (!cache_ || !(cachedDesc_ == desc)) {
        cache_ = Synthesise(desc);
        cachedDesc_ = desc;
    }
    return cache_;
}

// --- mixer -------------------------------------------------------------------------------

void AudioMixer::Refresh() {
    // Names are compared position by position, so a mere change of order also rebuilds the list.
    bool same = groups_.size() == groupNames.size();
    for (std::size_t i = 0; same && i < groups_.size(); ++i) same = groups_[i]->name == groupNames[i];
    if (same) return;
    std::vector<std::shared_ptr<AudioMixerGroup>> next;
    for (const std::string& name : groupNames) {
        // Keep a group that exists already: sources routed to it stay routed.
        auto it = std::find_if(groups_.begin(), groups_.end(), [&](auto& g) { return g->name == name; });
        if (it != groups_.end()) {
            next.push_back(*it);
        } else {
            auto g = std::make_shared<AudioMixerGroup>();
            g->name = name;
            next.push_back(std::move(g));
        }
    }
    // A group whose name has gone leaves the mixer, but a source that still points to it keeps it
    // alive with its volume and mute. A renamed group is a new one at volume 1.
    groups_ = std::move(next);
}

// The reference is to the mixer's own list, whose contents are replaced by the next call that
// finds the names changed.
const std::vector<std::shared_ptr<AudioMixerGroup>>& AudioMixer::groups() {
    Refresh();
    return groups_;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& g : groups())
        if (g->name.find(subPath) != std::string::npos) out.push_back(g);
    return out;
}

// Needs the exact name, including case; gives the first match, or null when there is none.
std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
    for (auto& g : groups())
        if (g->name == name) return g;
    return nullptr;
}

// --- sources -----------------------------------------------------------------------------

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + gameObject().name + "\" cannot play while it is switched off");
        return;
    }
    MediaSystem& media = MediaSystem::Of(gameObject().engine());
    // The earlier playback is stopped first, so repeated calls restart the clip instead of piling
    // up. With no clip set, it is still stopped and nothing new starts.
    media.StopVoices(*this, false);
    if (AudioClip* c = clip.get()) media.StartVoice(*this, c->Samples(), 1, false);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + gameObject().name + "\" cannot play while it is switched off");
        return;
    }
    // The voice receives the samples, not the clip object. The first use of a clip synthesises
    // them during this call, so a long clip costs its time here.
    MediaSystem::Of(gameObject().engine()).StartVoice(*this, oneShot.Samples(), volumeScale, true);
}

void AudioSource::Stop() { MediaSystem::Of(gameObject().engine()).StopVoices(*this, true); }

bool AudioSource::isPlaying() const {
    if (MediaSystem* media = gameObject().engine().Find<MediaSystem>()) return media->VoiceCount(*this) > 0;
    return false;
}

// Gives 0 both when nothing started by Play is running and when there is no MediaSystem.
float AudioSource::time() const {
    if (MediaSystem* media = gameObject().engine().Find<MediaSystem>())
        if (const Voice* v = media->MainVoice(*this)) return static_cast<float>(v->position);
    return 0;
}

int AudioSource::voiceCount() const {
    if (MediaSystem* media = gameObject().engine().Find<MediaSystem>()) return media->VoiceCount(*this);
    return 0;
}

// Runs each time the source is switched on, not just the first, so switching it off and on starts
// the clip again from its beginning.
void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    if (MediaSystem* media = gameObject().engine().Find<MediaSystem>()) media->StopVoices(*this, true);
}

// --- listener ----------------------------------------------------------------------------

bool AudioListener::pause() {
    MediaSystem* media = MediaSystem::Current();
    return media && media->paused;
}

void AudioListener::SetPause(bool paused) {
    // Without a current MediaSystem the setting is dropped, not remembered for a later one.
    if (MediaSystem* media = MediaSystem::Current()) media->paused = paused;
}

float AudioListener::volume() {
    MediaSystem* media = MediaSystem::Current();
    return media ? media->masterVolume : 1.0f;
}

void AudioListener::SetVolume(float v) {
    if (MediaSystem* media = MediaSystem::Current()) media->masterVolume = std::clamp(v, 0.0f, 1.0f);
}


namespace {

// The description is a struct inside the clip, so the setter reaches its member through a pointer
// to member. The lambda copies that pointer because it runs after this function has returned.
void ClipFloat(TypeRegistry& r, const char* name, float AudioClipDesc::*member) {
    AddCustomField<AudioClip>(r, "AudioClip", name, FieldKind::Float,
                              [member](AudioClip& c, FieldValue&& v) { c.desc.*member = std::get<float>(v); });
}

}  // namespace

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Register<AudioClip>("AudioClip");
    // The value arrives as an int and is cast directly, so it has to follow the enumerator order,
    // 0 for Sine to 4 for Noise.
    AddCustomField<AudioClip>(
        registry, "AudioClip", "waveform", FieldKind::Enum,
        [](AudioClip& c, FieldValue&& v) { c.desc.waveform = static_cast<Waveform>(std::get<int>(v)); },
        kWaveformCount);
    ClipFloat(registry, "frequency", &AudioClipDesc::frequency);
    ClipFloat(registry, "endFrequency", &AudioClipDesc::endFrequency);
    ClipFloat(registry, "length", &AudioClipDesc::length);
    ClipFloat(registry, "volume", &AudioClipDesc::volume);
    ClipFloat(registry, "attack", &AudioClipDesc::attack);
    ClipFloat(registry, "decay", &AudioClipDesc::decay);
    ClipFloat(registry, "sustain", &AudioClipDesc::sustain);
    ClipFloat(registry, "release", &AudioClipDesc::release);
    ClipFloat(registry, "noiseMix", &AudioClipDesc::noiseMix);
    AddCustomField<AudioClip>(registry, "AudioClip", "sampleRate", FieldKind::Int,
                              [](AudioClip& c, FieldValue&& v) { c.desc.sampleRate = std::get<int>(v); });
    AddCustomField<AudioClip>(registry, "AudioClip", "seed", FieldKind::Int, [](AudioClip& c, FieldValue&& v) {
        // A negative seed wraps to a large unsigned one, -1 to 4294967295, and still gives
        // repeatable noise.
        c.desc.seed = static_cast<std::uint32_t>(std::get<int>(v));
    });

    // Scene data sets only the names; the group objects are made when the mixer is first asked for
    // them.
    registry.Register<AudioMixer>("AudioMixer").Field("groups", &AudioMixer::groupNames);

    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("mute", &AudioSource::mute)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

}  // namespace eng
