#include "frontend/main_menu.h"

#include "ads/ads_manager.h"
#include "frontend/loading.h"
#include "levelplay/prefs_keys.h"
#include "platform/data/registry.h"
#include "platform/media/audio.h"
#include "platform/services/application.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/controls.h"

namespace game {

// --- MainMenuUI -----------------------------------------------------------------------------

void MainMenuUI::Awake() {
    {
        // The starting cash comes once per store, saved with the flag that says so: a game
        // killed between them neither pays it twice nor leaves it half granted.
        eng::PrefsTransaction save;
        if (prefs::Int(keys::AddCash) == 0) {
            eng::PlayerPrefs::SetInt(keys::Earning, 100);
            eng::PlayerPrefs::SetInt(keys::AddCash, 1);
        }
    }
    PrivacyPanel->SetActive(prefs::Int(keys::PrivacyPanel) == 0);
    // A level was started in this launch and the player has not rated yet.
    if (prefs::Int(keys::RateUsDone) == 0 && prefs::Int(keys::RateUsPanel) >= 1) {
        MainBG->SetActive(false);
        RateusBG->SetActive(true);
    }
    if (AdsManager::instance) {
        AdsManager::instance->_DestroyCustomBannerAd();
        AdsManager::instance->_ShowBannerAd();
    }
}

// The counters, and the sound toggle showing the sound as it is: the settings panel may have
// paused it since the scene made its toggles.
void MainMenuUI::Update() {
    // The balances as kept: a reward not yet lasting is not counted in yet.
    if (!eng::PlayerPrefs::Saving()) {
        CashText->text = std::to_string(prefs::Int(keys::Earning));
        if (DiamondText) DiamondText->text = std::to_string(eng::PlayerPrefs::GetInt(DiamondsKey, 0));
    }
    if (SoundOnButton && SoundOffButton) {
        const bool paused = eng::AudioListener::pause();
        if (SoundOnButton->activeSelf() == paused) SoundOnButton->SetActive(!paused);
        if (SoundOffButton->activeSelf() != paused) SoundOffButton->SetActive(paused);
    }
}

void MainMenuUI::Click() { ClickSound->Play(); }

void MainMenuUI::FreeCash() {
    Click();
    if (AdsManager::instance) AdsManager::instance->_ShowRewardedAd();
}

void MainMenuUI::AboutUs() {
    Click();
    MainBG->SetActive(false);
    AboutUsBG->SetActive(true);
}

void MainMenuUI::AboutUsBack() {
    Click();
    MainBG->SetActive(true);
    AboutUsBG->SetActive(false);
}

void MainMenuUI::Settings() {
    Click();
    SettingsBG->SetActive(true);
    MainBG->SetActive(false);
}

void MainMenuUI::SettingsBack() {
    Click();
    SettingsBG->SetActive(false);
    MainBG->SetActive(true);
}

// Links go through the application service, which hands only http and https addresses to
// the system's handler, as one argument and never through a shell.
void MainMenuUI::MoreGamesButtonPressed() {
    Click();
    eng::Application::OpenURL(PlaystoreAccountURL);
}

void MainMenuUI::RateUsButtonPressed() {
    Click();
    eng::PlayerPrefs::SetInt(keys::RateUsDone, 1);
    eng::Application::OpenURL(StorePageURL);
}

void MainMenuUI::RateNow() {
    MainBG->SetActive(true);
    RateusBG->SetActive(false);
    RateUsButtonPressed();
}

// Nothing is stored: the reminder comes back on the next visit of this launch.
void MainMenuUI::RateUsLater() {
    Click();
    MainBG->SetActive(true);
    RateusBG->SetActive(false);
}

// Play starts the scene change before asking for the interstitial; the garage button asks
// first. Both lead to the garage.
void MainMenuUI::PlayButtonPressed() {
    Click();
    LoadingManager::instance->LoadScene(scenes::Garage);
    if (AdsManager::instance) AdsManager::instance->_ShowInterstitialAd();
}

void MainMenuUI::GarageButtonPressed() {
    Click();
    if (AdsManager::instance) AdsManager::instance->_ShowInterstitialAd();
    LoadingManager::instance->LoadScene(scenes::Garage);
}

// The toggle changes only the run's audio pause; the stored setting is applied again by
// the next scene change and by the settings panel.
void MainMenuUI::SoundOnButtonPressed() {
    Click();
    eng::AudioListener::SetPause(true);
    SoundOffButton->SetActive(true);
    SoundOnButton->SetActive(false);
}

void MainMenuUI::SoundOffButtonPressed() {
    eng::AudioListener::SetPause(false);
    SoundOffButton->SetActive(false);
    SoundOnButton->SetActive(true);
}

// The quality shortcuts last for the run only; the stored choice belongs to the settings.
void MainMenuUI::LowQualityButtonPressed() {
    Click();
    eng::QualitySettings::SetQualityLevel(1);
}

void MainMenuUI::MediumQualityButtonPressed() {
    Click();
    eng::QualitySettings::SetQualityLevel(2);
}

void MainMenuUI::HighQualityButtonPressed() {
    Click();
    eng::QualitySettings::SetQualityLevel(3);
}

void MainMenuUI::UltraQualityButtonPressed() {
    Click();
    eng::QualitySettings::SetQualityLevel(5);
}

void MainMenuUI::PrivacyPolicyButtonPressed() {
    Click();
    eng::Application::OpenURL(PrivacyPolicyURL);
}

void MainMenuUI::PrivacyAccept() {
    eng::PlayerPrefs::SetInt(keys::PrivacyPanel, 1);
    PrivacyPanel->SetActive(false);
}

void MainMenuUI::Exit() {
    Click();
    eng::Application::Quit();
}

// --- MainMenu_SettingsScreen ----------------------------------------------------------------

namespace {

eng::Color Highlight(bool selected) {
    return selected ? MainMenu_SettingsScreen::kSelected : MainMenu_SettingsScreen::kNotSelected;
}

}  // namespace

int StoredControlMode() {
    switch (prefs::Int(keys::VehicleControls)) {
        case 0: return 0;
        case 1: return 2;
        case 2: return 1;
        default: return -1;
    }
}

void MainMenu_SettingsScreen::Awake() {
    ShowSound(prefs::SoundOff());
    switch (prefs::Int(keys::Graphics)) {
        case 0: ShowQuality(5, false, false, true); break;
        case 1: ShowQuality(3, false, false, true); break;
        case 2: ShowQuality(2, false, true, false); break;
        case 3: ShowQuality(1, true, false, false); break;
        default: break;  // an unknown choice leaves the engine and the labels as they are
    }
    if (const int mode = StoredControlMode(); mode >= 0) ShowControls(mode, mode == 1, mode == 0, mode == 2);
}

void MainMenu_SettingsScreen::ShowQuality(int engineLevel, bool low, bool medium, bool high) {
    eng::QualitySettings::SetQualityLevel(engineLevel, true);
    LowText->color = Highlight(low);
    MediumText->color = Highlight(medium);
    HighText->color = Highlight(high);
}

// The stored value and the vehicle package's mode count the schemes in different orders.
void MainMenu_SettingsScreen::ShowControls(int packageMode, bool tilt, bool arrows, bool steering) {
    eng::VehicleSettings::Current().SetMobileControllerMode(packageMode);
    Tilt->color = Highlight(tilt);
    Arrows->color = Highlight(arrows);
    Steering->color = Highlight(steering);
}

void MainMenu_SettingsScreen::ShowSound(bool off) {
    eng::AudioListener::SetPause(off);
    SoundOff->color = Highlight(off);
    SoundOn->color = Highlight(!off);
}

void MainMenu_SettingsScreen::Low() {
    eng::PlayerPrefs::SetInt(keys::Graphics, 3);
    ShowQuality(1, true, false, false);
}

void MainMenu_SettingsScreen::Medium() {
    eng::PlayerPrefs::SetInt(keys::Graphics, 2);
    ShowQuality(2, false, true, false);
}

// High and ultra share the high label (there is no ultra label); either whitens the other
// two, so only one quality ever shows as chosen.
void MainMenu_SettingsScreen::High() {
    eng::PlayerPrefs::SetInt(keys::Graphics, 1);
    ShowQuality(3, false, false, true);
}

void MainMenu_SettingsScreen::Ultra() {
    eng::PlayerPrefs::SetInt(keys::Graphics, 0);
    ShowQuality(5, false, false, true);
}

void MainMenu_SettingsScreen::TiltControls() {
    eng::PlayerPrefs::SetInt(keys::VehicleControls, 2);
    ShowControls(1, true, false, false);
}

void MainMenu_SettingsScreen::ArrowsControls() {
    eng::PlayerPrefs::SetInt(keys::VehicleControls, 0);
    ShowControls(0, false, true, false);
}

void MainMenu_SettingsScreen::SteeringControls() {
    eng::PlayerPrefs::SetInt(keys::VehicleControls, 1);
    ShowControls(2, false, false, true);
}

void MainMenu_SettingsScreen::PauseSound() {
    eng::PlayerPrefs::SetInt(keys::GameSound, 1);
    ShowSound(true);
}

void MainMenu_SettingsScreen::ResumeSound() {
    eng::PlayerPrefs::SetInt(keys::GameSound, 0);
    ShowSound(false);
}

void RegisterMainMenuTypes(eng::TypeRegistry& registry) {
    using M = MainMenuUI;
    registry.Register<M>("MainMenuUI")
        .Field("CashText", &M::CashText)
        .Field("MainBG", &M::MainBG)
        .Field("AboutUsBG", &M::AboutUsBG)
        .Field("SettingsBG", &M::SettingsBG)
        .Field("RateusBG", &M::RateusBG)
        .Field("PrivacyPanel", &M::PrivacyPanel)
        .Field("PrivacyPolicyURL", &M::PrivacyPolicyURL)
        .Field("PlaystoreAccountURL", &M::PlaystoreAccountURL)
        .Field("StorePageURL", &M::StorePageURL)
        .Field("ClickSound", &M::ClickSound)
        .Field("SoundOnButton", &M::SoundOnButton)
        .Field("SoundOffButton", &M::SoundOffButton)
        .Field("DiamondText", &M::DiamondText)
        .Field("DiamondsKey", &M::DiamondsKey)
        .Operation("FreeCash", &M::FreeCash)
        .Operation("AboutUs", &M::AboutUs)
        .Operation("AboutUsBack", &M::AboutUsBack)
        .Operation("Settings", &M::Settings)
        .Operation("SettingsBack", &M::SettingsBack)
        .Operation("MoreGamesButtonPressed", &M::MoreGamesButtonPressed)
        .Operation("RateUsButtonPressed", &M::RateUsButtonPressed)
        .Operation("RateNow", &M::RateNow)
        .Operation("RateUsLater", &M::RateUsLater)
        .Operation("PlayButtonPressed", &M::PlayButtonPressed)
        .Operation("GarageButtonPressed", &M::GarageButtonPressed)
        .Operation("SoundOnButtonPressed", &M::SoundOnButtonPressed)
        .Operation("SoundOffButtonPressed", &M::SoundOffButtonPressed)
        .Operation("LowQualityButtonPressed", &M::LowQualityButtonPressed)
        .Operation("MediumQualityButtonPressed", &M::MediumQualityButtonPressed)
        .Operation("HighQualityButtonPressed", &M::HighQualityButtonPressed)
        .Operation("UltraQualityButtonPressed", &M::UltraQualityButtonPressed)
        .Operation("PrivacyPolicyButtonPressed", &M::PrivacyPolicyButtonPressed)
        .Operation("PrivacyAccept", &M::PrivacyAccept)
        .Operation("Exit", &M::Exit);
    using S = MainMenu_SettingsScreen;
    registry.Register<S>("MainMenu_SettingsScreen")
        .Field("LowText", &S::LowText)
        .Field("MediumText", &S::MediumText)
        .Field("HighText", &S::HighText)
        .Field("Tilt", &S::Tilt)
        .Field("Arrows", &S::Arrows)
        .Field("Steering", &S::Steering)
        .Field("SoundOn", &S::SoundOn)
        .Field("SoundOff", &S::SoundOff)
        .Operation("Low", &S::Low)
        .Operation("Medium", &S::Medium)
        .Operation("High", &S::High)
        .Operation("Ultra", &S::Ultra)
        .Operation("TiltControls", &S::TiltControls)
        .Operation("ArrowsControls", &S::ArrowsControls)
        .Operation("SteeringControls", &S::SteeringControls)
        .Operation("PauseSound", &S::PauseSound)
        .Operation("ResumeSound", &S::ResumeSound);
}

}  // namespace game
