// HeadlessEngine: the engine layer alone (its types registered, physics, media, services and
// the advert simulators attached), with null drawing and audio, stepped with a fixed frame
// time and no sleeping, so a test runs minutes of game time in milliseconds.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/engine.h"

namespace testkit {

struct EngineOptions {
    // Where the preference store and the analytics file live; empty = kept in memory.
    std::filesystem::path dataDir;
    std::filesystem::path contentDir = FARMSIM_CONTENT_DIR;
};

class HeadlessEngine {
public:
    explicit HeadlessEngine(const EngineOptions& options = {});

    eng::Engine& engine() { return *engine_; }
    eng::Engine* operator->() { return engine_.get(); }

    // Runs frames of `frameTime` until `seconds` of frame time have passed.
    void Step(double seconds);
    void Frames(int n);
    float frameTime = 1.0f / 60.0f;

protected:
    // For kits that build a fuller engine (the game's) and step it the same way.
    explicit HeadlessEngine(std::unique_ptr<eng::Engine> engine);

private:
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace testkit
