/*
 * Builds an Engine by adding its parts in dependency order: component types are registered first,
 * because the picture and model checks and the content library all work from the registry. The
 * caller receives sole ownership of the finished engine.
 */
#include "platform/assembly/assembly.h"

#include "platform/data/content.h"
#include "platform/data/register.h"
#include "platform/media/media_system.h"
#include "platform/media/model.h"
#include "platform/media/register.h"
#include "platform/physics/physics.h"
#include "platform/physics/register.h"
#include "platform/services/ad_simulators.h"
#include "platform/services/services.h"
#include "platform/ui/picture.h"
#include "platform/ui/register.h"
#include "platform/vehicle/register.h"

namespace eng {

std::unique_ptr<Engine> AssembleEngine(const EngineAssembly& parts) {
    auto engine = std::make_unique<Engine>();
    if (parts.logSink) engine->log().SetSink(parts.logSink);
    auto& types = engine->Add(std::make_unique<TypeRegistry>());
    RegisterCoreTypes(types);
    RegisterPhysicsTypes(types);
    RegisterVehicleTypes(types);
    RegisterUiTypes(types);
    RegisterMediaTypes(types);
    // An empty function is skipped, since calling an empty std::function would throw.
    if (parts.registerTypes) parts.registerTypes(types);
    // The engine takes ownership of the library before the check runs, and the check works on the
    // reference that Add returns.
    CheckPictureFields(types, engine->Add(std::make_unique<PictureLibrary>(
                                    parts.contentDir / "images", (parts.contentDir / "images").generic_string())));
    CheckModelFields(types, engine->Add(std::make_unique<ModelLibrary>(
                                  parts.contentDir / "models", (parts.contentDir / "models").generic_string())));
    // Install runs before the physics world and media system have been added.
    engine->Add(std::make_unique<ContentLibrary>(types, parts.contentDir)).Install(*engine);
    engine->Add(std::make_unique<PhysicsWorld>());
    engine->Add(std::make_unique<MediaSystem>(*engine));
    AttachServices(*engine, {parts.dataDir, parts.openLinks});
    AttachAdSimulators(*engine);
    return engine;
}

}  // namespace eng
