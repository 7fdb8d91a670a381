// Sound output on SDL2 audio: after each frame the playing voices are mixed (volume, pitch,
// mute, one-shots, mixer groups, the global pause; see MediaSystem::Mix) and queued to the
// device, keeping a short, steady backlog. Without an audio device the game runs silent
// after one log line.
#pragma once

#include <SDL2/SDL_audio.h>

#include <vector>

namespace eng {
class Engine;
}

namespace app::desktop {

class AudioOutput {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kBacklogSeconds = 0.06f;  // what stays queued ahead of the speaker

    // Opens the default device; false (and one log line) when there is none.
    bool Init(eng::Engine& engine);
    // Mixes what the frame's `seconds` of real time played and queues it.
    void NewFrame(eng::Engine& engine, float seconds);
    void Shutdown();
    bool open() const { return device_ != 0; }

    // How many samples to mix this frame: the frame's share, topped up to the backlog when
    // the device ran low, nothing when it is far ahead.
    static int SamplesWanted(float seconds, int queuedSamples, int sampleRate = kSampleRate);

private:
    SDL_AudioDeviceID device_ = 0;
    std::vector<float> buffer_;
};

}  // namespace app::desktop
