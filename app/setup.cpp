#include "app/setup.h"

#include "ads/register.h"
#include "fieldwork/register.h"
#include "frontend/main_menu.h"
#include "frontend/register.h"
#include "levelplay/register.h"
#include "platform/assembly/assembly.h"
#include "platform/vehicle/controls.h"
#include "vehicles/register.h"

namespace app {

std::unique_ptr<eng::Engine> CreateGame(const GameOptions& options) {
    eng::EngineAssembly parts = options;
    parts.registerTypes = [](eng::TypeRegistry& types) {
        game::RegisterAdsTypes(types);
        game::RegisterLevelplayTypes(types);
        game::RegisterFieldworkTypes(types);
        game::RegisterVehiclesTypes(types);
        game::RegisterFrontendTypes(types);
    };
    auto engine = eng::AssembleEngine(parts);
    // The stored control scheme holds from launch, as the settings screen applies it when the
    // menu opens, so a game started straight in a level steers with it too.
    if (const int mode = game::StoredControlMode(); mode >= 0)
        eng::VehicleSettings::Of(*engine).SetMobileControllerMode(mode);
    return engine;
}

}  // namespace app
