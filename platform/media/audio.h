// Sound: clips synthesised from short descriptions (the game ships no recordings), audio
// sources that play them, the mixer with its named groups, and the global audio pause.
// Clips, sources and mixers are components placed in scenes; the MediaSystem keeps the
// voices that play and advances them each frame (the desktop player mixes them to the
// device, headless runs only advance their positions).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace eng {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
constexpr int kWaveformCount = 5;

// What a clip sounds like: a tone (or noise) that sweeps from one frequency to another over
// its length, shaped by an attack/decay/sustain/release envelope.
struct AudioClipDesc {
    Waveform waveform = Waveform::Sine;
    float frequency = 440;     // Hz at the start
    float endFrequency = 440;  // Hz at the end (a sweep when it differs)
    float length = 0.25f;      // seconds
    float volume = 0.8f;       // peak, 0..1
    float attack = 0.01f;      // seconds to the peak
    float decay = 0.05f;       // seconds from the peak down to the sustain level
    float sustain = 0.7f;      // level held until the release, 0..1
    float release = 0.1f;      // seconds of fade at the end (within the length)
    float noiseMix = 0;        // 0..1 of noise blended into a tonal waveform
    int sampleRate = 22050;    // samples per second
    std::uint32_t seed = 1;    // noise is the same on every run

    bool operator==(const AudioClipDesc&) const = default;
};

// Mono float samples in -1..1; shared by every voice that plays it, so a playing sound
// outlives a clip object that is destroyed.
struct ClipSamples {
    std::vector<float> samples;
    int sampleRate = 22050;
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

std::shared_ptr<const ClipSamples> Synthesise(const AudioClipDesc& desc);

// A sound clip as scene data: its description, synthesised when first played.
class AudioClip final : public Component {
public:
    AudioClipDesc desc;

    float length() const { return desc.length; }
    // The samples for the current description (made again after the description changes).
    std::shared_ptr<const ClipSamples> Samples() const;

private:
    mutable std::shared_ptr<const ClipSamples> cache_;
    mutable AudioClipDesc cachedDesc_;
};

// A named group of the mixer; sources routed to it take its volume and mute.
struct AudioMixerGroup {
    std::string name;
    float volume = 1;
    bool mute = false;
};

// The game's sound mixer with its named groups ("Master", "Driving" ...).
class AudioMixer final : public Component {
public:
    std::vector<std::string> groupNames{"Master"};

    // The groups whose name contains `subPath` (all groups for an empty text), in order.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups();

private:
    void Refresh();
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
};

// A sound source. `Play` plays its clip (restarting it), `PlayOneShot` adds a voice that
// overlaps whatever else it plays; `Stop` ends them all. A muted source keeps playing
// silently, so its sound is where it would be when unmuted. Deactivating the object stops it.
class AudioSource final : public Behaviour {
public:
    Ref<AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed factor
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    void Play();
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
    void Stop();
    // Whether anything of this source plays (its clip or a one-shot); stays true while
    // muted or while the global pause holds it.
    bool isPlaying() const;
    // Seconds into the clip that `Play` started.
    float time() const;
    // Every voice of this source, its clip and one-shots.
    int voiceCount() const;

    void OnEnable() override;
    void OnDisable() override;
};

// One sound being played: the desktop mixer reads these every frame.
struct Voice {
    Ref<AudioSource> source;
    std::shared_ptr<const ClipSamples> clip;
    double position = 0;     // seconds into the clip
    float volumeScale = 1;   // one-shot volume factor
    bool oneShot = false;
    std::uint64_t id = 0;
};

// The audio listener's global switch: while paused every voice holds its place and is silent.
class AudioListener {
public:
    static bool pause();
    static void SetPause(bool paused);
    static float volume();
    static void SetVolume(float volume);
};

class TypeRegistry;
// AudioClip, AudioMixer and AudioSource with their designer fields (platform/media/register.cpp).
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace eng
