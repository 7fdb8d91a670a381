#include "app/setup.h"

#include "platform/data/content.h"
#include "platform/data/core_types.h"
#include "platform/physics/physics.h"
#include "platform/services/services.h"

namespace app {

std::unique_ptr<eng::Engine> CreateGame(const GameOptions& options) {
    auto engine = std::make_unique<eng::Engine>();
    auto& types = engine->Add(std::make_unique<eng::TypeRegistry>());
    eng::RegisterCoreTypes(types);
    engine->Add(std::make_unique<eng::ContentLibrary>(types, options.contentDir)).Install(*engine);
    engine->Add(std::make_unique<eng::PhysicsWorld>());
    eng::AttachServices(*engine, {options.dataDir, options.openLinks});
    return engine;
}

}  // namespace app
