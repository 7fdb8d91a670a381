// Attaches our two advert simulators (the ads SDK and the second ad network) to an engine,
// both on the seeded network policy the game plays with; app/setup.cpp calls it once.
#pragma once

namespace eng {

class Engine;

void AttachAdSimulators(Engine& engine);

}  // namespace eng
