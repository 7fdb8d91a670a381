// GameplayManager: the hub of a running level, one per gameplay scene ("Gameplay",
// "C_Gameplay"), placed by the designer with the level's screens. It places the chosen
// tractor, shows the cash, holds the instruction stage flags and serves the level's buttons.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "platform/ui/widgets.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

// The cash a completed level pays, on every completion, replays included: the first level of
// either series pays more, as a welcome.
inline constexpr int kFirstLevelPay = 500;
inline constexpr int kLevelPay = 300;
inline int LevelPay(int levelIndex) { return levelIndex == 0 ? kFirstLevelPay : kLevelPay; }

// Levels that bring their own vehicle with the level data (the drone levels and the levels
// with a vehicle of their own), as 0-based indices within either series: no tractor is placed.
bool BringsOwnVehicle(int levelIndex);

class GameplayManager : public eng::Behaviour {
public:
    // The manager of the loaded gameplay scene; set on creation, never cleared.
    static inline eng::Ref<GameplayManager> instance;

    // --- designer fields, in declared order -------------------------------------------
    std::vector<eng::TemplateRef> Tractors;  // indexed by "SELECTEDTRACTOR", garage order
    eng::Ref<eng::GameObject> Drive_MainCanvas;
    eng::Ref<eng::GameObject> FarmerControls;
    eng::Ref<eng::GameObject> Drive_Canvas;
    eng::Ref<eng::GameObject> Drive_PlayingButtons;
    eng::Ref<eng::GameObject> MissionStartInstructions;  // the instruction panel
    eng::Ref<eng::Text> StartMissionInstructionsText;
    eng::Ref<eng::GameObject> PetrolfullingPanel;
    eng::Ref<eng::GameObject> PetrolpumpNotEnoughCash;
    eng::Ref<eng::GameObject> PetrolfillingAnim;
    eng::Ref<eng::GameObject> PetrolFillingButtons;
    eng::Ref<eng::GameObject> DroneControls;
    eng::Ref<eng::GameObject> ButtonCtrl;
    eng::Ref<eng::GameObject> SteeringCtrl;
    eng::Ref<eng::Text> playerCashText;
    eng::Ref<eng::Text> DriveCashText;
    eng::Ref<eng::Text> DroneCashText;
    eng::Ref<eng::GameObject> CropsStatsBar;
    eng::Ref<eng::GameObject> PausePanel;
    eng::Ref<eng::GameObject> Petrolpump_1;
    eng::Ref<eng::GameObject> Petrolpump_2;
    eng::Ref<eng::GameObject> LevelCompletePanel;
    eng::Ref<eng::GameObject> Drive_Camera;
    eng::Ref<eng::Transform> tractorInstantiatePoint;
    eng::Ref<eng::GameObject> CurrentTractor;  // placed here, or set by a level's own vehicle
    eng::Ref<eng::GameObject> PlayerFarmer;
    eng::Ref<eng::GameObject> FarmerCamera;
    bool BoolAfterTractorStartInstruction = false;
    bool BoolAfterMachineConnectedInstruction = false;
    bool BoolAfterMachineDisconnectedInstruction = false;
    bool BoolFieldIntroInstruction = false;
    bool BoolFarmingCompleteInstruction = false;
    eng::Ref<eng::GameObject> TractorTrigger;  // copy of the level's boarding point
    bool TractorInstruction = false;
    eng::Ref<eng::GameObject> Field;
    eng::Ref<eng::Animator> StartBtnAnimator;
    eng::Ref<eng::GameObject> Truck;
    bool isCroping = false;
    eng::Ref<eng::Slider> CropsStatsSlider;

    // The refuelling stop ends by itself this long after the filling animation starts.
    float PetrolFillingSeconds = 2.0f;  // seconds of game time

    // --- lifecycle ----------------------------------------------------------------------
    void Awake() override;  // places the tractor
    void Start() override;  // cash labels, sound setting, "Start: " event
    void Update() override;  // the level-complete panel, once the completion is saved

    // --- operations bound to buttons and called by level components --------------------
    void LevelComplete();
    void AfterTractorStartInstructionsBegin();
    void InstructionsNextBtn();
    void CropingComplete();
    void SprayingComplete();
    void Pause();
    void Resume();
    void Restart();
    void Home();
    void Next();
    // The refuelling panel. Every way out ends the stop: the panel closes, the driving
    // buttons come back and the tractor is released. A fill (bought or paid by a rewarded
    // video) closes the panel by itself after PetrolFillingSeconds.
    void BuyPetrol();
    void PetrolPumpCancel();
    void PetrolPump_WatchAd();
    // OK button of the not-enough-cash notice.
    void PetrolPumpNotEnoughCashOk();
    void ButtonControls();
    void SteeringControls();
    void StartCropingBtn();

    // Holding the vehicle: the body of CurrentTractor made kinematic (true) or released.
    // Throws MissingReference when there is no current vehicle or it has no body.
    void SetTractorKinematic(bool kinematic) const;

private:
    void StartRefuelling();
    void EndRefuellingStop();
    eng::Routine CloseRefuellingAfterFilling();
    eng::RoutineHandle refuelClose_;
    // The level is complete and its save still on its way to lasting storage (only in the
    // browser): the panel that says so waits for it.
    bool completeWaitsForSave_ = false;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterGameplayManagerTypes(eng::TypeRegistry& registry);

}  // namespace game
