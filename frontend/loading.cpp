#include "frontend/loading.h"


#include "ads/ads_manager.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/prefs_keys.h"
#include "platform/data/registry.h"
#include "platform/media/audio.h"
#include "platform/services/application.h"
#include "platform/services/prefs.h"
#include "platform/ui/widgets.h"

namespace game {

float LoadFraction(const eng::SceneLoad& load) { return eng::Mathf::Clamp01(load.progress / 0.9f); }

namespace {

// Loads the scene asynchronously, showing how far it got on `bar` each frame and, when
// given, as a percentage in `percentText`. The splash and the loading screen both run it.
eng::Routine LoadRoutine(std::shared_ptr<const eng::SceneLoad> load, eng::Ref<eng::Slider> bar,
                         eng::Ref<eng::Text> percentText) {
    while (!load->isDone) {
        float fraction = LoadFraction(*load);
        bar->SetValue(fraction);
        if (percentText) {
            // Whole percents, as a loading bar reads: 66%, never 66.66667%.
            percentText->text = std::to_string(static_cast<int>(fraction * 100.0f)) + "%";
        }
        co_await eng::NextFrame();
    }
}

// A screen asking for a scene the game does not have keeps the player where they are
// instead of holding them on a loading panel that can never finish.
bool SceneExists(const std::string& scene) {
    eng::Engine* engine = eng::Engine::Current();
    if (engine && engine->HasScene(scene)) return true;
    eng::Log::Error("Scene \"" + scene + "\" does not exist; staying in \"" +
                    (engine ? engine->activeSceneName() : std::string()) + "\"");
    return false;
}

}  // namespace

// --- Splash ---------------------------------------------------------------------------------

void Splash::Awake() {
    // Every launch starts with sound on and the rating reminder disarmed.
    eng::PlayerPrefs::SetInt(keys::RateUsPanel, 0);
    eng::PlayerPrefs::SetInt(keys::GameSound, 0);
    eng::Screen::SetSleepTimeout(eng::ApplicationService::kNeverSleep);
    StartRoutine(WaitBeforeLoading());
}

eng::Routine Splash::WaitBeforeLoading() {
    co_await eng::Wait(2.0);
    loading = true;
}

void Splash::Update() {
    if (!loading || loadScene) return;
    loadScene = true;
    if (!SceneExists(LoadingSceneName)) return;
    sliderBar->gameObject().SetActive(true);
    StartRoutine(LoadRoutine(eng::Engine::Current()->LoadSceneAsync(LoadingSceneName), sliderBar, loadingText));
}

// --- LoadingManager -------------------------------------------------------------------------

void LoadingManager::Awake() { instance = this; }

void LoadingManager::LoadScene(std::string Scene) {
    if (!SceneExists(Scene)) return;
    leaving_ = true;
    SceneName = std::move(Scene);
    eng::Time::SetTimeScale(1);
    if (AdsManager::instance) AdsManager::instance->_ShowCustomBanner();
    eng::AudioListener::SetPause(eng::PlayerPrefs::GetInt(keys::GameSound, 0) != 0);
    LoadingPanel->SetActive(true);
    StartRoutine(BannerDelay());
}

eng::Routine LoadingManager::BannerDelay() {
    co_await eng::Wait(5.0);
    loading = true;
}

void LoadingManager::Update() {
    if (load_ && load_->failed) {
        // A scene file with faults (logged by the engine): this scene stays, usable again.
        load_.reset();
        LoadingPanel->SetActive(false);
        sliderBar->gameObject().SetActive(false);
        loading = loadScene = leaving_ = false;
    }
    if (!loading || loadScene) return;
    loadScene = true;
    sliderBar->gameObject().SetActive(true);
    load_ = eng::Engine::Current()->LoadSceneAsync(SceneName);
    StartRoutine(LoadRoutine(load_, sliderBar, {}));
}

void LoadingManager::OnDestroy() {
    if (AdsManager::instance) AdsManager::instance->_DestroyCustomBannerAd();
}

// --- LoadingImage ---------------------------------------------------------------------------

void LoadingImage::Awake() {
    HideAll();
    StartRoutine(DotsRoutine());
}

void LoadingImage::HideAll() {
    for (auto& dot : Dots) dot->SetActive(false);
}

eng::Routine LoadingImage::DotsRoutine() {
    const int count = static_cast<int>(Dots.size());
    for (int i = 0; i < count; ++i) {
        Dots[static_cast<std::size_t>(i)]->SetActive(true);
        co_await eng::Wait(0.5);
        if (i == count - 1) {
            HideAll();
            i = -1;
        }
    }
}

// --- DontDestroy, Loader_Script -------------------------------------------------------------

void DontDestroy::Awake() { eng::DontDestroyOnLoad(gameObject()); }

void Loader_Script::Awake() {
    instance = this;
    GameplayManager::instance->CurrentTractor = SUV;
}

void RegisterLoadingTypes(eng::TypeRegistry& registry) {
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
}

}  // namespace game
