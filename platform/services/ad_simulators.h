// Attaches our two advert simulators (the ads SDK and the second ad network) to an engine,
// both on the seeded network policy the game plays with, and lists them in its AdScreens
// for the screen; the engine's assembly calls it once. A new network is one more line here.
#pragma once

namespace eng {

class Engine;

void AttachAdSimulators(Engine& engine);

}  // namespace eng
