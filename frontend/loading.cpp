#include "frontend/loading.h"

#include <cstdio>

#include "ads/ads_manager.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/prefs_keys.h"
#include "platform/media/audio.h"
#include "platform/services/application.h"
#include "platform/services/prefs.h"
#include "platform/ui/widgets.h"

namespace game {

float LoadFraction(const eng::SceneLoad& load) { return eng::Mathf::Clamp01(load.progress / 0.9f); }

namespace {

// Loads the scene asynchronously, showing how far it got on `bar` each frame and, when
// given, as a percentage in `percentText`. The splash and the loading screen both run it.
eng::Routine LoadRoutine(std::string scene, eng::Ref<eng::Slider> bar, eng::Ref<eng::Text> percentText) {
    auto load = eng::Engine::Current()->LoadSceneAsync(scene);
    while (!load->isDone) {
        float fraction = LoadFraction(*load);
        bar->SetValue(fraction);
        if (percentText) {
            char percent[32];
            std::snprintf(percent, sizeof percent, "%.7g%%", static_cast<double>(fraction * 100.0f));
            percentText->text = percent;
        }
        co_await eng::NextFrame();
    }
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
    sliderBar->gameObject().SetActive(true);
    StartRoutine(LoadRoutine(LoadingSceneName, sliderBar, loadingText));
}

// --- LoadingManager -------------------------------------------------------------------------

void LoadingManager::Awake() { instance = this; }

void LoadingManager::LoadScene(std::string Scene) {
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
    if (!loading || loadScene) return;
    loadScene = true;
    sliderBar->gameObject().SetActive(true);
    StartRoutine(LoadRoutine(SceneName, sliderBar, {}));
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

}  // namespace game
