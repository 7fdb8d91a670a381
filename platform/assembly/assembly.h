// The engine put together, in the one order every program and test kit relies on: the engine
// layer's component types, then whatever the game adds, the content library over them, the
// physics world, the media system, the services and the advert simulators. The game and the
// engine-only test kit both assemble through here, so neither keeps a copy of the order.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/engine.h"
#include "platform/data/registry.h"

namespace eng {

struct EngineAssembly {
    // Where the preference store and the analytics file live; empty = kept in memory.
    std::filesystem::path dataDir;
    std::filesystem::path contentDir = "content";
    // Links go to the system's handler (the desktop game); otherwise they are only recorded.
    bool openLinks = false;
    // Where the engine log's lines go as they are written, connected before anything is
    // opened, so what opening the save reports is seen.
    EngineLog::Sink logSink;
    // The game's component types, registered after the engine layer's and before the
    // picture, model and content checks read the registry. Empty: the engine layer alone.
    std::function<void(TypeRegistry&)> registerTypes;
};

std::unique_ptr<Engine> AssembleEngine(const EngineAssembly& parts);

}  // namespace eng
