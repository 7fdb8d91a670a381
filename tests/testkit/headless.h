// HeadlessGame: an engine with null drawing and audio, stepped with a fixed frame time and
// no sleeping, so a test runs minutes of game time in milliseconds.
#pragma once

#include <memory>

#include "app/setup.h"
#include "platform/core/engine.h"

namespace testkit {

class HeadlessGame {
public:
    explicit HeadlessGame(app::GameOptions options = {});

    eng::Engine& engine() { return *engine_; }
    eng::Engine* operator->() { return engine_.get(); }

    // Runs frames of `frameTime` until `seconds` of frame time have passed.
    void Step(double seconds);
    void Frames(int n);
    float frameTime = 1.0f / 60.0f;

private:
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace testkit
