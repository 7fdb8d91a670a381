// The media system: the engine system that runs the animators' inverse-kinematics pass and
// keeps the playing voices with the global audio pause. platform/assembly adds one to
// every engine; MediaSystem::Of adds one on first use where a test built a bare engine.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"

namespace eng {

class MediaSystem final : public EngineSystem {
public:
    explicit MediaSystem(Engine& engine) : engine_(engine) {}
    static MediaSystem& Of(Engine& engine);
    // The current engine's system; null when there is no engine.
    static MediaSystem* Current();

    // After LateUpdate: the IK pass of every active, enabled animator in creation order,
    // then the voices advance by the frame's real time.
    void OnAnimationPass() override;
    void OnSceneUnload() override;

    // --- audio state read by the desktop mixer ---------------------------------------
    bool paused = false;       // the global audio pause
    float masterVolume = 1;    // 0..1
    const std::vector<Voice>& voices() const { return voices_; }
    // What a voice is heard at now: 0 while paused or muted, else the source's volume times
    // the one-shot scale and its group's volume.
    float Loudness(const Voice& voice) const;
    // The playback speed of a voice (its source's pitch).
    float Speed(const Voice& voice) const;
    // Moves every voice on by `seconds` of real time; ends voices that reach the end.
    void AdvanceVoices(float seconds);
    // Adds to `out` (mono, `frames` samples at `sampleRate`) what the voices play from where
    // they are now, without moving them; the desktop player calls it on the main thread
    // after each frame's advance and queues the result to the device.
    void Mix(float* out, int frames, int sampleRate) const;

    // Animators join when they awake and leave when destroyed.
    void AddAnimator(Animator& animator);
    void RemoveAnimator(const Animator& animator);

    // Used by AudioSource.
    std::uint64_t StartVoice(AudioSource& source, std::shared_ptr<const ClipSamples> clip, float volumeScale,
                             bool oneShot);
    void StopVoices(const AudioSource& source, bool oneShotsToo);
    const Voice* MainVoice(const AudioSource& source) const;
    int VoiceCount(const AudioSource& source) const;

private:
    Engine& engine_;
    std::vector<Ref<Animator>> animators_;  // in the order they awoke
    std::vector<Ref<Animator>> passing_;    // those of the IK pass under way
    std::vector<Voice> voices_;
    std::uint64_t nextVoice_ = 1;
};

}  // namespace eng
