// TransporterLevel: marks a level as a transport level and says which cargo it carries.
// One per transport level content object; none elsewhere, so its presence tells them apart.
#pragma once

#include "platform/core/engine.h"

namespace game {

class TransporterLevel : public eng::Behaviour {
public:
    static inline eng::Ref<TransporterLevel> instance;  // set when the object is created

    bool Transport_Wheat = false;
    bool Transport_Cow = false;
    bool Transport_Milk = false;

    void Awake() override { instance = this; }
};

}  // namespace game
