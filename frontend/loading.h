// LoadingManager: the loading screen of every scene after the splash. Screens leave their
// scene through LoadingManager::instance->LoadScene(name). Only the entry point other
// screens call lives here so far; the banner wait and the progress bar come with the
// loading screen itself.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace game {

class LoadingManager : public eng::Behaviour {
public:
    // The loading screen of the current scene; set when its object first becomes active.
    static inline eng::Ref<LoadingManager> instance;

    void Awake() override { instance = this; }

    // Leaves the current scene for the named one.
    virtual void LoadScene(std::string Scene);

protected:
    std::string SceneName;  // the scene asked for by the last LoadScene call
};

}  // namespace game
