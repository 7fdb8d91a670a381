#include "app/desktop/audio_out.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/media/media_system.h"

namespace app::desktop {

namespace {

// Whether this machine has anything that can play sound: a sound card, a sound server, or
// a driver asked for by name. Without one, trying would only fill the terminal with the
// sound library's complaints.
bool SoundPossible() {
#ifdef __EMSCRIPTEN__
    return true;  // the browser's Web Audio, started by the page at the first touch
#endif
    std::error_code ec;
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(std::filesystem::path(runtime) / socket, ec)) return true;
    return false;
}

}  // namespace

bool AudioOutput::Init(eng::Engine& engine) {
    if (!SoundPossible()) {
        engine.log().Write(eng::LogLevel::Warning, "No audio device found: the game runs silent", engine.time().time);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine.log().Write(eng::LogLevel::Warning, std::string("No audio device (") + SDL_GetError() + "): the game runs silent",
                           engine.time().time);
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        engine.log().Write(eng::LogLevel::Warning, std::string("No audio device (") + SDL_GetError() + "): the game runs silent",
                           engine.time().time);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

int AudioOutput::SamplesWanted(float seconds, int queued, int rate) {
    int backlog = static_cast<int>(kBacklogSeconds * static_cast<float>(rate));
    if (queued > 3 * backlog) return 0;
    int want = static_cast<int>(std::lround(std::max(0.0f, seconds) * static_cast<float>(rate)));
    want = std::min(want, rate / 4);  // a long stall is not made up for
    if (queued + want < backlog) want = backlog - queued;
    return want;
}

void AudioOutput::NewFrame(eng::Engine& engine, float seconds) {
    if (!device_) return;
    auto* media = engine.Find<eng::MediaSystem>();
    int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(float));
    int want = SamplesWanted(seconds, queued);
    if (want <= 0) return;
    buffer_.assign(static_cast<std::size_t>(want), 0.0f);
    if (media) media->Mix(buffer_.data(), want, kSampleRate);
    for (float& s : buffer_) s = std::clamp(s, -1.0f, 1.0f);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

void AudioOutput::Shutdown() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace app::desktop
