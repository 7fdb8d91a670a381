#include "platform/media/register.h"

#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/media/renderers.h"

namespace eng {

namespace {

void ClipFloat(TypeRegistry& r, const char* name, float AudioClipDesc::*member) {
    AddCustomField<AudioClip>(r, "AudioClip", name, FieldKind::Float,
                              [member](AudioClip& c, FieldValue&& v) { c.desc.*member = std::get<float>(v); });
}

}  // namespace

void RegisterMediaTypes(TypeRegistry& registry) {
    registry.Register<AudioClip>("AudioClip");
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
        c.desc.seed = static_cast<std::uint32_t>(std::get<int>(v));
    });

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

    registry.Register<Animator>("Animator")
        .Field("parameters", &Animator::boolParameters)
        .Field("motion", &Animator::motion);

    registry.Register<TimelineAnimation>("TimelineAnimation")
        .Field("length", &TimelineAnimation::length)
        .Field("loop", &TimelineAnimation::loop)
        .Field("playOnEnable", &TimelineAnimation::playOnEnable)
        .Field("keyframes", &TimelineAnimation::keyframeSpecs)
        .Field("events", &TimelineAnimation::eventSpecs)
        .Operation("Play", &TimelineAnimation::Play)
        .Operation("Stop", &TimelineAnimation::Stop);

    registry.Register<ParticleSystem>("ParticleSystem")
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("startSpread", &ParticleSystem::startSpread)
        .Field("emitterSize", &ParticleSystem::emitterSize)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop)
        .Operation("Clear", &ParticleSystem::Clear);

    registry.Register<Renderer>("Renderer").Field("color", &Renderer::color);
    registry.Register<MeshRenderer>("MeshRenderer")
        .Field("color", &MeshRenderer::color)
        .Field("shape", &MeshRenderer::shape, kPrimitiveShapeCount)
        .Field("model", &MeshRenderer::model)
        .Field("center", &MeshRenderer::center)
        .Field("size", &MeshRenderer::size);
    registry.Register<TrailRenderer>("TrailRenderer")
        .Field("color", &TrailRenderer::color)
        .Field("time", &TrailRenderer::time)
        .Field("width", &TrailRenderer::width)
        .Field("emitting", &TrailRenderer::emitting);
    registry.Register<ParticleSystemRenderer>("ParticleSystemRenderer").Field("color", &ParticleSystemRenderer::color);

    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace eng
