/*
 * Hands one registry to the audio, animation and renderer registration functions in turn, keeping
 * no state itself.
 */
#include "platform/media/register.h"

#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/media/renderers.h"

namespace eng {

void RegisterMediaTypes(TypeRegistry& registry) {
    RegisterAudioTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterRendererTypes(registry);
}

}  // namespace eng
