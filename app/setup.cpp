#include "app/setup.h"

#include "frontend/main_menu.h"
#include "frontend/register.h"
#include "fieldwork/register.h"
#include "levelplay/register.h"
#include "ads/register.h"
#include "platform/data/content.h"
#include "platform/data/core_types.h"
#include "platform/media/media_system.h"
#include "platform/media/model.h"
#include "platform/media/register.h"
#include "platform/physics/physics.h"
#include "platform/physics/register.h"
#include "platform/services/ad_simulators.h"
#include "platform/services/services.h"
#include "platform/vehicle/controls.h"
#include "platform/vehicle/register.h"
#include "platform/ui/picture.h"
#include "platform/ui/register.h"
#include "platform/ui/shortcuts.h"
#include "vehicles/register.h"

namespace app {

std::unique_ptr<eng::Engine> CreateGame(const GameOptions& options) {
    auto engine = std::make_unique<eng::Engine>();
    if (options.logSink) engine->log().SetSink(options.logSink);
    auto& types = engine->Add(std::make_unique<eng::TypeRegistry>());
    eng::RegisterCoreTypes(types);
    eng::RegisterPhysicsTypes(types);
    eng::RegisterVehicleTypes(types);
    eng::RegisterUiTypes(types);
    eng::RegisterShortcutTypes(types);
    eng::RegisterMediaTypes(types);
    game::RegisterAdsTypes(types);
    game::RegisterLevelplayTypes(types);
    game::RegisterFieldworkTypes(types);
    game::RegisterVehiclesTypes(types);
    game::RegisterFrontendTypes(types);
    eng::CheckPictureFields(types, engine->Add(std::make_unique<eng::PictureLibrary>(options.contentDir / "images")));
    eng::CheckModelFields(types, engine->Add(std::make_unique<eng::ModelLibrary>(options.contentDir / "models")));
    engine->Add(std::make_unique<eng::ContentLibrary>(types, options.contentDir)).Install(*engine);
    engine->Add(std::make_unique<eng::PhysicsWorld>());
    engine->Add(std::make_unique<eng::MediaSystem>(*engine));
    eng::AttachServices(*engine, {options.dataDir, options.openLinks});
    eng::AttachAdSimulators(*engine);
    // The stored control scheme holds from launch, as the settings screen applies it when the
    // menu opens, so a game started straight in a level steers with it too.
    if (const int mode = game::StoredControlMode(); mode >= 0)
        eng::VehicleSettings::Of(*engine).SetMobileControllerMode(mode);
    return engine;
}

}  // namespace app
