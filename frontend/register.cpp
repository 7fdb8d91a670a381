#include "frontend/register.h"

#include "frontend/levels.h"
#include "frontend/loading.h"
#include "frontend/sounds.h"
#include "platform/media/audio.h"
#include "platform/ui/widgets.h"

namespace game {

void RegisterFrontendTypes(eng::TypeRegistry& registry) {
    registry.Register<Splash>("Splash")
        .Field("LoadingSceneName", &Splash::LoadingSceneName)
        .Field("loadingText", &Splash::loadingText)
        .Field("sliderBar", &Splash::sliderBar);
    registry.Register<LoadingManager>("LoadingManager")
        .Field("LoadingPanel", &LoadingManager::LoadingPanel)
        .Field("sliderBar", &LoadingManager::sliderBar);
    registry.Register<LoadingImage>("LoadingImage").Field("Dots", &LoadingImage::Dots);
    registry.Register<DontDestroy>("DontDestroy");
    registry.Register<Loader_Script>("Loader_Script").Field("SUV", &Loader_Script::SUV);
    registry.Register<LevelsManager>("LevelsManager")
        .Field("Levels", &LevelsManager::Levels)
        .Field("Testing", &LevelsManager::Testing)
        .Field("TestLevel", &LevelsManager::TestLevel)
        .Field("nextBtn", &LevelsManager::nextBtn);
    registry.Register<Sounds>("Sounds")
        .Field("BgMusic", &Sounds::BgMusic)
        .Field("Music", &Sounds::Music)
        .Field("LowSFX", &Sounds::LowSFX)
        .Field("HighSFX", &Sounds::HighSFX)
        .Field("LevelComplete", &Sounds::LevelComplete)
        .Field("OutOfFuel", &Sounds::OutOfFuel)
        .Field("MachineConnected", &Sounds::MachineConnected)
        .Field("MachineDetached", &Sounds::MachineDetached);
}

}  // namespace game
