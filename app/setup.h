// Builds a ready engine for every program: the desktop game, the headless runner and the
// tests. Each folder's types are registered and the engine systems and services (physics,
// prefs, clock, adverts, analytics ...) are attached here, in one place, and the stored
// control scheme is applied.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace app {

struct GameOptions {
    // Where the preference store and the analytics file live; empty = kept in memory.
    std::filesystem::path dataDir;
    std::filesystem::path contentDir = "content";
    // Links go to the system's handler (the desktop game); otherwise they are only recorded.
    bool openLinks = false;
    // Where the engine log's lines go as they are written, connected before anything is
    // opened, so what opening the save reports is seen.
    eng::EngineLog::Sink logSink;
};

std::unique_ptr<eng::Engine> CreateGame(const GameOptions& options);

}  // namespace app
