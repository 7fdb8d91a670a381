// Builds a ready engine for every program: the desktop game, the headless runner and the
// tests. The engine's one assembly (platform/assembly: its systems and services, physics,
// prefs, clock, adverts, analytics ...) with each game folder's types registered, and the
// stored control scheme applied.
#pragma once

#include <memory>

#include "platform/assembly/assembly.h"
#include "platform/core/engine.h"

namespace app {

// Where the game keeps its store and finds its content, and where its log goes: the engine
// assembly's options (platform/assembly/assembly.h); CreateGame fills in the game's types.
using GameOptions = eng::EngineAssembly;

std::unique_ptr<eng::Engine> CreateGame(const GameOptions& options);

}  // namespace app
