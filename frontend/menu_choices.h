// How the menus show a choice that is in force, one style on every screen: a yellow frame
// round the chosen option and its label yellow, the others plain with white labels.
// ChoiceMark on an option works out whether it is chosen: a quality option by the engine's
// quality level in force (whichever screen set it), a settings option by the colour the
// settings screen gives its label or icon.
#pragma once

#include "platform/core/engine.h"

namespace eng {
class Image;
class Text;
class TypeRegistry;
}  // namespace eng

namespace game {

class ChoiceMark : public eng::Behaviour {
public:
    int qualityLevel = -1;       // at least 0: chosen while the engine runs at this level
    eng::Ref<eng::Text> text;    // otherwise chosen while this label ...
    eng::Ref<eng::Image> image;  // ... or this icon has the settings' chosen colour
    eng::Ref<eng::GameObject> frame;  // shown while chosen
    eng::Ref<eng::Text> label;        // coloured yellow while chosen, white otherwise (may be unset)

    bool Chosen() const;
    void LateUpdate() override;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterMenuChoicesTypes(eng::TypeRegistry& registry);

}  // namespace game
