// HeadlessGame: the whole game's engine as the programs build it (every folder's types,
// systems and services), stepped like the engine-only kit's HeadlessEngine.
#pragma once

#include "app/setup.h"
#include "testkit/engine/headless_engine.h"

namespace testkit {

class HeadlessGame : public HeadlessEngine {
public:
    explicit HeadlessGame(app::GameOptions options = {});
};

}  // namespace testkit
