#include "app/setup.h"

#include "platform/physics/physics.h"
#include "platform/services/services.h"

namespace app {

std::unique_ptr<eng::Engine> CreateGame(const GameOptions& options) {
    auto engine = std::make_unique<eng::Engine>();
    engine->Add(std::make_unique<eng::PhysicsWorld>());
    eng::AttachServices(*engine, {options.dataDir, options.openLinks});
    return engine;
}

}  // namespace app
