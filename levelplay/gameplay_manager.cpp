#include "levelplay/gameplay_manager.h"

#include <string>

#include "ads/ads_manager.h"
#include "ads/analytics_manager.h"
#include "levelplay/drone_level.h"
#include "fieldwork/arrows.h"
#include "frontend/loading.h"
#include "levelplay/coupling.h"
#include "levelplay/farming_complete.h"
#include "levelplay/level_script.h"
#include "levelplay/prefs_keys.h"
#include "platform/data/registry.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs.h"
#include "platform/ui/minimap.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/controls.h"

namespace game {

namespace {

// The pump serves a player holding at least this much cash; fuel costs nothing.
constexpr int kPetrolPrice = 100;

const char* CurrentSeriesScene() { return prefs::CottonSeriesScene() ? scenes::CottonGameplay : scenes::Gameplay; }

// The ads facade and analytics live on the object kept across scenes; a gameplay scene
// started on its own runs without them.
void SendAnalytics(const char* name) {
    if (AnalyticsManager::instance) AnalyticsManager::instance->PellAnalyticsEvent(name, prefs::SelectedLevel());
}
void ShowInterstitial() {
    if (AdsManager::instance) AdsManager::instance->_ShowInterstitialAd();
}
// The player already chose a way out and the loading screen is on its way: a second press of
// next, restart or home (a double tap, a key held down) must not count again, or next would
// skip a level.
bool AlreadyLeaving() { return LoadingManager::instance && LoadingManager::instance->Leaving(); }
void DestroyLargeBanner() {
    if (AdsManager::instance) AdsManager::instance->_DestroyCustomBannerAd();
}
void ShowRewarded() {
    if (AdsManager::instance) AdsManager::instance->_ShowRewardedAd();
}

eng::Transform& PlaceOf(const eng::Ref<eng::GameObject>& object) { return object->transform(); }

}  // namespace

bool BringsOwnVehicle(int levelIndex) {
    switch (levelIndex) {
        case 5: case 16: case 21: case 22: case 27: case 32: case 33: return true;
        default: return false;
    }
}

// --- creation and first frame ------------------------------------------------------------

void GameplayManager::Awake() {
    instance = this;
    DestroyLargeBanner();

    const int level = prefs::SelectedLevel();
    if (BringsOwnVehicle(level)) return;

    const int number = prefs::Int(keys::SelectedTractor);
    if (number < 0 || number >= static_cast<int>(Tractors.size())) {
        eng::Log::Warning("GameplayManager: no tractor template " + std::to_string(number) +
                          " (" + std::to_string(Tractors.size()) + " in Tractors); none placed");
        return;
    }
    const eng::TemplateRef& tractor = Tractors[static_cast<std::size_t>(number)];
    if (!tractor) throw eng::MissingReference("GameplayManager.Tractors[" + std::to_string(number) + "]");
    eng::Transform& point = *tractorInstantiatePoint;
    CurrentTractor = &eng::Instantiate(*tractor, point.position(), point.rotation());
}

void GameplayManager::Start() {
    eng::PlayerPrefs::SetInt(keys::RateUsPanel, 1);

    const std::string cash = std::to_string(prefs::Int(keys::Earning));
    playerCashText->text = cash;
    DriveCashText->text = cash;
    DroneCashText->text = cash;

    eng::AudioListener::SetPause(prefs::SoundOff());

    SendAnalytics("Start: ");
}

// --- level flow ---------------------------------------------------------------------------

void GameplayManager::LevelComplete() {
    SendAnalytics("Complete: ");

    {
        // The unlock and the pay are saved together: a crash or a full disk never leaves the
        // next level open and the cash unpaid. Read inside, so they add to what is saved.
        eng::PrefsTransaction save;
        const int level = prefs::SelectedLevel();
        const int mode = prefs::Int(keys::Mode);
        if (mode == keys::NormalSeries) {
            if (level == prefs::Int(keys::TotalUnlockedLevels)) prefs::Add(keys::TotalUnlockedLevels, 1);
        } else if (mode == keys::CottonSeries) {
            if (level == prefs::Int(keys::CottonUnlocked)) prefs::Add(keys::CottonUnlocked, 1);
        }
        prefs::Add(keys::Earning, LevelPay(level));
    }

    // The panel tells the player the level is won and paid: shown once that is saved, so a
    // page closed right after it never loses the pay.
    completeWaitsForSave_ = eng::PlayerPrefs::Saving();
    if (!completeWaitsForSave_) LevelCompletePanel->SetActive(true);
}

void GameplayManager::Update() {
    if (!completeWaitsForSave_ || eng::PlayerPrefs::Saving()) return;
    completeWaitsForSave_ = false;
    LevelCompletePanel->SetActive(true);
}

void GameplayManager::AfterTractorStartInstructionsBegin() {
    BoolAfterTractorStartInstruction = true;
    LevelScript::instance->AfterTractorStartNextInstruction();
    // A list without lines has ended its stage already; its panel stays shut, or the next
    // button, finding no stage, would start the level's opening lines over.
    if (!BoolAfterTractorStartInstruction) return;
    MissionStartInstructions->SetActive(true);
    // While a list is read the driving buttons are hidden, as in every other stage; the
    // end of the list brings them back.
    if (MissionStartInstructions->activeSelf()) Drive_PlayingButtons->SetActive(false);
}

void GameplayManager::InstructionsNextBtn() {
    LevelScript& script = *LevelScript::instance;
    // The field introduction is asked before farming-complete, after-uncoupling last.
    if (BoolAfterTractorStartInstruction)
        script.AfterTractorStartNextInstruction();
    else if (BoolAfterMachineConnectedInstruction)
        script.AfterMachineConnectedtNextInstruction();
    else if (BoolFieldIntroInstruction)
        script.StartFieldIntroInstruction();
    else if (BoolFarmingCompleteInstruction)
        script.StartFarmingCompleteInstruction();
    else if (BoolAfterMachineDisconnectedInstruction)
        script.StartAfterMachineDisconnectedtInstruction();
    else
        script.StartNextInstruction();
}

void GameplayManager::CropingComplete() {
    LevelScript& script = *LevelScript::instance;
    if (script.DirectionsTowardsGarage) script.DirectionsTowardsGarage->SetActive(true);
    if (script.DirectionsTowardsField) script.DirectionsTowardsField->SetActive(false);
    OnFarmingComplete::instance->FarmingCompleteFunction();
    script.StartFarmingCompleteInstruction();
    Drive_PlayingButtons->SetActive(false);
    MissionStartInstructions->SetActive(true);
    BoolFarmingCompleteInstruction = true;
    SetTractorKinematic(true);
    script.DisConnectorTrigger->SetActive(true);
    TractorArrow::instance->target = PlaceOf(script.DisConnectorTrigger);
}

void GameplayManager::SprayingComplete() {
    LevelScript& script = *LevelScript::instance;
    if (script.DirectionsTowardsGarage) script.DirectionsTowardsGarage->SetActive(true);
    if (script.DirectionsTowardsField) script.DirectionsTowardsField->SetActive(false);
    script.TractorParkingTrigger->SetActive(true);
    TractorNavigation::instance->Arrow->SetActive(true);
    TractorArrow::instance->target = PlaceOf(script.TractorParkingTrigger);
    SUVScript::instance->DroneAreaColliders->SetActive(false);
    OnFarmingComplete::instance->FarmingCompleteFunction();
    script.StartFarmingCompleteInstruction();
    Drive_PlayingButtons->SetActive(false);
    MissionStartInstructions->SetActive(true);
    BoolFarmingCompleteInstruction = true;
    // The car stays free: in a drone level the player drives it on to the parking spot.
    SetTractorKinematic(false);
    script.DisConnectorTrigger->SetActive(true);
    TractorArrow::instance->target = PlaceOf(script.TractorParkingTrigger);
    // The drone rides home on the car: the map and its compass follow the car again.
    if (eng::Minimap* map = eng::Minimap::instance.get()) {
        map->SetTarget(*CurrentTractor);
        if (eng::MinimapCompass* compass = eng::MinimapCompass::instance.get()) compass->RefreshTarget();
    }
}

// --- pause and leaving ----------------------------------------------------------------------

void GameplayManager::Pause() {
    // Paused under the loading screen, its banner wait would never end.
    if (AlreadyLeaving()) return;
    eng::Time::SetTimeScale(0);
    eng::AudioListener::SetPause(true);
    PausePanel->SetActive(true);
}

void GameplayManager::Resume() {
    eng::Time::SetTimeScale(1);
    if (!prefs::SoundOff()) eng::AudioListener::SetPause(false);
    PausePanel->SetActive(false);
}

// The loading screen puts the time scale and the sound setting back when it starts loading,
// so leaving from the pause panel does not carry the pause into the next scene.
void GameplayManager::Restart() {
    if (AlreadyLeaving()) return;
    ShowInterstitial();
    LoadingManager::instance->LoadScene(CurrentSeriesScene());
    SendAnalytics("Restart: ");
}

void GameplayManager::Home() {
    if (AlreadyLeaving()) return;
    ShowInterstitial();
    LoadingManager::instance->LoadScene(scenes::MainMenu);
}

void GameplayManager::Next() {
    if (AlreadyLeaving()) return;
    prefs::Add(keys::SelectedLevel, 1);
    ShowInterstitial();
    LoadingManager::instance->LoadScene(CurrentSeriesScene());
}

// --- refuelling panel -----------------------------------------------------------------------
// The pump holds the tractor and hides the driving buttons before opening the panel. Every
// way out of the panel (filling done, the notice's OK, cancel) gives both back.

void GameplayManager::BuyPetrol() {
    const int cash = prefs::Int(keys::Earning);
    PetrolFillingButtons->SetActive(false);
    if (cash < kPetrolPrice)
        PetrolpumpNotEnoughCash->SetActive(true);
    else
        StartRefuelling();
}

void GameplayManager::PetrolPumpCancel() { EndRefuellingStop(); }

void GameplayManager::PetrolPump_WatchAd() {
    ShowRewarded();
    PetrolFillingButtons->SetActive(false);
    StartRefuelling();
}

void GameplayManager::PetrolPumpNotEnoughCashOk() { EndRefuellingStop(); }

void GameplayManager::StartRefuelling() {
    PetrolfillingAnim->SetActive(true);
    StopRoutine(refuelClose_);
    refuelClose_ = StartRoutine(CloseRefuellingAfterFilling());
}

eng::Routine GameplayManager::CloseRefuellingAfterFilling() {
    co_await eng::Wait(PetrolFillingSeconds);
    refuelClose_ = {};
    EndRefuellingStop();
}

void GameplayManager::EndRefuellingStop() {
    if (refuelClose_) {
        StopRoutine(refuelClose_);
        refuelClose_ = {};
    }
    PetrolfullingPanel->SetActive(false);
    Drive_PlayingButtons->SetActive(true);
    SetTractorKinematic(false);
}

// --- control scheme and the rest ------------------------------------------------------------

// The choice lasts until it is set again; it is not stored ("VehicleControls" belongs to
// the settings screen).
void GameplayManager::ButtonControls() {
    ButtonCtrl->SetActive(false);
    SteeringCtrl->SetActive(true);
    eng::VehicleSettings::Current().mobileController = eng::MobileControllerMode::TouchScreen;
}

void GameplayManager::SteeringControls() {
    ButtonCtrl->SetActive(true);
    SteeringCtrl->SetActive(false);
    eng::VehicleSettings::Current().mobileController = eng::MobileControllerMode::SteeringWheel;
}

void GameplayManager::StartCropingBtn() { isCroping = !isCroping; }

void GameplayManager::SetTractorKinematic(bool kinematic) const {
    auto* body = CurrentTractor->GetComponent<eng::Rigidbody>();
    if (!body) throw eng::MissingReference("Rigidbody of GameplayManager.CurrentTractor");
    body->isKinematic = kinematic;
}

void RegisterGameplayManagerTypes(eng::TypeRegistry& registry) {
    using G = GameplayManager;
    registry.Register<G>("GameplayManager")
        .Field("Tractors", &G::Tractors)
        .Field("Drive_MainCanvas", &G::Drive_MainCanvas)
        .Field("FarmerControls", &G::FarmerControls)
        .Field("Drive_Canvas", &G::Drive_Canvas)
        .Field("Drive_PlayingButtons", &G::Drive_PlayingButtons)
        .Field("MissionStartInstructions", &G::MissionStartInstructions)
        .Field("StartMissionInstructionsText", &G::StartMissionInstructionsText)
        .Field("PetrolfullingPanel", &G::PetrolfullingPanel)
        .Field("PetrolpumpNotEnoughCash", &G::PetrolpumpNotEnoughCash)
        .Field("PetrolfillingAnim", &G::PetrolfillingAnim)
        .Field("PetrolFillingButtons", &G::PetrolFillingButtons)
        .Field("DroneControls", &G::DroneControls)
        .Field("ButtonCtrl", &G::ButtonCtrl)
        .Field("SteeringCtrl", &G::SteeringCtrl)
        .Field("playerCashText", &G::playerCashText)
        .Field("DriveCashText", &G::DriveCashText)
        .Field("DroneCashText", &G::DroneCashText)
        .Field("CropsStatsBar", &G::CropsStatsBar)
        .Field("PausePanel", &G::PausePanel)
        .Field("Petrolpump_1", &G::Petrolpump_1)
        .Field("Petrolpump_2", &G::Petrolpump_2)
        .Field("LevelCompletePanel", &G::LevelCompletePanel)
        .Field("Drive_Camera", &G::Drive_Camera)
        .Field("tractorInstantiatePoint", &G::tractorInstantiatePoint)
        .Field("PlayerFarmer", &G::PlayerFarmer)
        .Field("FarmerCamera", &G::FarmerCamera)
        .Field("Field", &G::Field)
        .Field("StartBtnAnimator", &G::StartBtnAnimator)
        .Field("Truck", &G::Truck)
        .Field("CropsStatsSlider", &G::CropsStatsSlider)
        .Field("PetrolFillingSeconds", &G::PetrolFillingSeconds)
        .Operation("LevelComplete", &G::LevelComplete)
        .Operation("AfterTractorStartInstructionsBegin", &G::AfterTractorStartInstructionsBegin)
        .Operation("InstructionsNextBtn", &G::InstructionsNextBtn)
        .Operation("CropingComplete", &G::CropingComplete)
        .Operation("SprayingComplete", &G::SprayingComplete)
        .Operation("Pause", &G::Pause)
        .Operation("Resume", &G::Resume)
        .Operation("Restart", &G::Restart)
        .Operation("Home", &G::Home)
        .Operation("Next", &G::Next)
        .Operation("BuyPetrol", &G::BuyPetrol)
        .Operation("PetrolPumpCancel", &G::PetrolPumpCancel)
        .Operation("PetrolPump_WatchAd", &G::PetrolPump_WatchAd)
        .Operation("PetrolPumpNotEnoughCashOk", &G::PetrolPumpNotEnoughCashOk)
        .Operation("ButtonControls", &G::ButtonControls)
        .Operation("SteeringControls", &G::SteeringControls)
        .Operation("StartCropingBtn", &G::StartCropingBtn);
}

}  // namespace game
