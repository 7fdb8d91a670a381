#include "app/setup.h"

namespace app {

std::unique_ptr<eng::Engine> CreateGame(const GameOptions& /*options*/) {
    auto engine = std::make_unique<eng::Engine>();
    return engine;
}

}  // namespace app
