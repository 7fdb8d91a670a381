// The main menu scene's two screens: MainMenuUI, the hub the splash, the garage and the
// gameplay's home button lead to (first-run cash, privacy notice, rating reminder, links,
// quality shortcuts, sound toggle, the way to the garage), and MainMenu_SettingsScreen,
// the settings panel whose choices are stored and re-applied whenever it first opens.
#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/core/engine.h"

namespace eng {
class AudioSource;
class Image;
class Text;
class TypeRegistry;
}  // namespace eng

namespace game {

class MainMenuUI : public eng::Behaviour {
public:
    eng::Ref<eng::Text> CashText;
    eng::Ref<eng::GameObject> MainBG;
    eng::Ref<eng::GameObject> AboutUsBG;
    eng::Ref<eng::GameObject> SettingsBG;
    eng::Ref<eng::GameObject> RateusBG;
    eng::Ref<eng::GameObject> PrivacyPanel;
    std::string PrivacyPolicyURL;
    std::string PlaystoreAccountURL;
    // The game's own details page in the app store ("/store/apps/details?id=<package>"),
    // opened by the rating buttons; a setting of the build kept with the other addresses.
    std::string StorePageURL;
    eng::Ref<eng::AudioSource> ClickSound;
    eng::Ref<eng::GameObject> SoundOnButton;
    eng::Ref<eng::GameObject> SoundOffButton;
    // The diamonds counter beside the cash (may be unset) and the key the diamonds are kept
    // under (the daily rewards' diamond key).
    eng::Ref<eng::Text> DiamondText;
    std::string DiamondsKey = "Diamonds";

    void Awake() override;
    void Update() override;

    void FreeCash();
    void AboutUs();
    void AboutUsBack();
    void Settings();
    void SettingsBack();
    void MoreGamesButtonPressed();
    void RateUsButtonPressed();
    void RateNow();
    void RateUsLater();
    void PlayButtonPressed();
    void GarageButtonPressed();
    void SoundOnButtonPressed();
    void SoundOffButtonPressed();
    void LowQualityButtonPressed();
    void MediumQualityButtonPressed();
    void HighQualityButtonPressed();
    void UltraQualityButtonPressed();
    void PrivacyPolicyButtonPressed();
    void PrivacyAccept();
    void Exit();

private:
    void Click();
};

// The vehicle package's control mode for the control scheme stored by the settings screen
// ("VehicleControls": 0 arrows, 1 wheel, 2 tilt, counted in another order than the
// package's), or -1 for a value no choice stores.
int StoredControlMode();

// The settings panel: graphics quality, control scheme and sound, each stored and applied
// at once; the current choice of each group is coloured yellow, the others white.
class MainMenu_SettingsScreen : public eng::Behaviour {
public:
    static constexpr eng::Color kSelected{1, 235 / 255.0f, 4 / 255.0f, 1};
    static constexpr eng::Color kNotSelected{1, 1, 1, 1};

    eng::Ref<eng::Text> LowText;
    eng::Ref<eng::Text> MediumText;
    eng::Ref<eng::Text> HighText;
    eng::Ref<eng::Image> Tilt;
    eng::Ref<eng::Image> Arrows;
    eng::Ref<eng::Image> Steering;
    eng::Ref<eng::Image> SoundOn;
    eng::Ref<eng::Image> SoundOff;

    // Applies the stored choices: sound, then graphics, then controls.
    void Awake() override;

    void Low();
    void Medium();
    void High();
    void Ultra();
    void TiltControls();
    void ArrowsControls();
    void SteeringControls();
    void PauseSound();
    void ResumeSound();

private:
    void ShowQuality(int engineLevel, bool low, bool medium, bool high);
    void ShowControls(int packageMode, bool tilt, bool arrows, bool steering);
    void ShowSound(bool off);
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterMainMenuTypes(eng::TypeRegistry& registry);

}  // namespace game
