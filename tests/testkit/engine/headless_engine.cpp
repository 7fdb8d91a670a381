#include "testkit/engine/headless_engine.h"

#include <cmath>

#include "platform/data/content.h"
#include "platform/data/core_types.h"
#include "platform/media/media_system.h"
#include "platform/media/model.h"
#include "platform/media/register.h"
#include "platform/physics/physics.h"
#include "platform/physics/register.h"
#include "platform/services/ad_simulators.h"
#include "platform/services/services.h"
#include "platform/ui/picture.h"
#include "platform/ui/register.h"
#include "platform/ui/shortcuts.h"
#include "platform/vehicle/register.h"

namespace testkit {

namespace {

// The engine layer's part of the game's setup, in the same order, without the game's types.
std::unique_ptr<eng::Engine> CreateEngine(const EngineOptions& options) {
    auto engine = std::make_unique<eng::Engine>();
    auto& types = engine->Add(std::make_unique<eng::TypeRegistry>());
    eng::RegisterCoreTypes(types);
    eng::RegisterPhysicsTypes(types);
    eng::RegisterVehicleTypes(types);
    eng::RegisterUiTypes(types);
    eng::RegisterShortcutTypes(types);
    eng::RegisterMediaTypes(types);
    eng::CheckPictureFields(types, engine->Add(std::make_unique<eng::PictureLibrary>(options.contentDir / "images")));
    eng::CheckModelFields(types, engine->Add(std::make_unique<eng::ModelLibrary>(options.contentDir / "models")));
    engine->Add(std::make_unique<eng::ContentLibrary>(types, options.contentDir)).Install(*engine);
    engine->Add(std::make_unique<eng::PhysicsWorld>());
    engine->Add(std::make_unique<eng::MediaSystem>(*engine));
    eng::AttachServices(*engine, {options.dataDir, false});
    eng::AttachAdSimulators(*engine);
    return engine;
}

}  // namespace

HeadlessEngine::HeadlessEngine(const EngineOptions& options) : engine_(CreateEngine(options)) {}

HeadlessEngine::HeadlessEngine(std::unique_ptr<eng::Engine> engine) : engine_(std::move(engine)) {}

void HeadlessEngine::Step(double seconds) {
    int n = static_cast<int>(std::ceil(seconds / frameTime - 1e-6));
    Frames(n);
}

void HeadlessEngine::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(frameTime);
}

}  // namespace testkit
