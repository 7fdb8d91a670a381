#include "app/setup.h"

#include "platform/services/services.h"

namespace app {

std::unique_ptr<eng::Engine> CreateGame(const GameOptions& options) {
    auto engine = std::make_unique<eng::Engine>();
    eng::AttachServices(*engine, {options.dataDir, options.openLinks});
    return engine;
}

}  // namespace app
