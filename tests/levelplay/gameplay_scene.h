// A gameplay scene in code for the gameplay manager's cases: every screen object the
// manager refers to, three tractor templates, a level with its script, arrow and
// completion objects, and a loading screen that records the scenes asked for.
#pragma once

#include <string>
#include <vector>

#include "fieldwork/ambient.h"
#include "gameplay_run_long.h"
#include "fieldwork/arrows.h"
#include "frontend/loading.h"
#include "levelplay/coupling.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "levelplay/register.h"
#include "platform/data/registry.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/controls.h"
#include "testkit/headless.h"

namespace gameplay_test {

// Stands in for the loading screen: remembers the scenes asked for and loads nothing.
class RecordingLoader final : public game::LoadingManager {
public:
    std::vector<std::string> scenes;
    void LoadScene(std::string Scene) override { scenes.push_back(std::move(Scene)); }
};

struct SceneOptions {
    bool withLevel = true;              // a level with LevelScript, arrow and completion objects
    bool withOnFarmingComplete = true;  // the level's completion-objects component
    bool droneLevel = false;            // the level brings a car and a drone (SUVScript)
    std::vector<std::string> startLines = {"start 1"};
};

class GameplayScene {
public:
    testkit::HeadlessGame game;
    eng::Engine& engine = game.engine();

    game::GameplayManager* manager = nullptr;
    RecordingLoader* loader = nullptr;
    game::LevelScript* script = nullptr;
    game::TractorArrow* arrow = nullptr;
    eng::GameObject* suv = nullptr;
    eng::GameObject* droneArea = nullptr;
    eng::GameObject* navigationArrow = nullptr;
    eng::Transform* startPoint = nullptr;

    GameplayScene() {
        auto* types = engine.Find<eng::TypeRegistry>();
        if (!types) types = &engine.Add(std::make_unique<eng::TypeRegistry>());
        if (!types->Find("GameplayManager")) game::RegisterLevelplayTypes(*types);
        eng::AudioListener::SetPause(false);
        eng::Time::SetTimeScale(1);
    }

    // The objects that live for the whole run, made by the first scene: the ads facade with
    // its wrappers and analytics. Call before Load.
    void MakeRunLongObjects() {
        MakeAdsAndAnalytics(engine);
        game.Step(0.5);  // the ads SDK has started
    }

    void Pref(const char* key, int value) { eng::PlayerPrefs::SetInt(key, value); }
    int Pref(const char* key) { return eng::PlayerPrefs::GetInt(key, 0); }

    // Creates the scene as a scene load does (every Awake before any Start) and runs its
    // first frame.
    void Load(const SceneOptions& options = {}) {
        engine.BeginCreation();
        eng::GameObject& loading = Make("LoadingScreen");
        loader = &loading.AddComponent<RecordingLoader>();

        eng::GameObject& hub = Make("GameplayManager");
        manager = &hub.AddComponent<game::GameplayManager>();
        auto& m = *manager;
        for (int i = 0; i < 3; ++i) m.Tractors.push_back(TractorTemplate(i));
        m.Drive_MainCanvas = &Make("Drive_MainCanvas");
        m.FarmerControls = &Make("FarmerControls", false);
        m.Drive_Canvas = &Make("Drive_Canvas");
        m.Drive_PlayingButtons = &Make("Drive_PlayingButtons", false);
        m.MissionStartInstructions = &Make("MissionStartInstructions", false);
        m.StartMissionInstructionsText = &Make("InstructionText").AddComponent<eng::Text>();
        m.PetrolfullingPanel = &Make("PetrolfullingPanel", false);
        m.PetrolpumpNotEnoughCash = &Make("PetrolpumpNotEnoughCash", false);
        m.PetrolfillingAnim = &Make("PetrolfillingAnim", false);
        m.PetrolFillingButtons = &Make("PetrolFillingButtons");
        m.DroneControls = &Make("DroneControls", false);
        m.ButtonCtrl = &Make("ButtonCtrl");
        m.SteeringCtrl = &Make("SteeringCtrl", false);
        m.playerCashText = &Make("playerCashText").AddComponent<eng::Text>();
        m.DriveCashText = &Make("DriveCashText").AddComponent<eng::Text>();
        m.DroneCashText = &Make("DroneCashText").AddComponent<eng::Text>();
        m.CropsStatsBar = &Make("CropsStatsBar");
        m.PausePanel = &Make("PausePanel", false);
        m.LevelCompletePanel = &Make("LevelCompletePanel", false);
        m.Drive_Camera = &Make("Drive_Camera");
        eng::GameObject& point = Make("tractorInstantiatePoint");
        point.transform().SetPositionAndRotation({12, 0.5f, -30}, eng::Quaternion::Euler({0, 135, 0}));
        startPoint = &point.transform();
        m.tractorInstantiatePoint = startPoint;
        m.Field = &Make("Field");
        eng::GameObject& hint = Make("StartBtnHint");
        m.StartBtnAnimator = &hint.AddComponent<eng::Animator>();
        hint.AddComponent<eng::Image>();
        m.CropsStatsSlider = &Make("CropsStatsSlider").AddComponent<eng::Slider>();

        if (options.withLevel) MakeLevel(options);
        engine.EndCreation();
        game.Frames(1);
    }

    // Presses a button bound to one of the manager's operations, as the player does.
    bool Press(const char* operation) {
        eng::Button& button = Make("Button " + std::string(operation)).AddComponent<eng::Button>();
        eng::Binding binding;
        binding.object = &manager->gameObject();
        binding.component = "GameplayManager";
        binding.operation = operation;
        button.onClick.push_back(binding);
        return button.Click();
    }
    // A call from another level component, guarded by the engine as every hook is; false
    // when it stopped on an error.
    bool Call(const char* operation) {
        eng::Binding binding;
        binding.object = &manager->gameObject();
        binding.component = "GameplayManager";
        binding.operation = operation;
        return engine.Get<eng::TypeRegistry>().Invoke(binding);
    }

    // The tractors made from the templates, by template number.
    std::vector<eng::GameObject*> PlacedTractors() const {
        std::vector<eng::GameObject*> out;
        for (auto* body : engine.FindObjectsOfType<eng::Rigidbody>(true))
            if (body->gameObject().name.rfind("Tractor ", 0) == 0) out.push_back(&body->gameObject());
        return out;
    }
    eng::Rigidbody& TractorBody() const { return *manager->CurrentTractor->GetComponent<eng::Rigidbody>(); }
    bool Active(const eng::Ref<eng::GameObject>& object) const { return object->activeSelf(); }
    bool LoggedError(const std::string& fragment) const {
        for (auto& e : engine.log().entries())
            if (e.level == eng::LogLevel::Error && e.text.find(fragment) != std::string::npos) return true;
        return false;
    }

    // Removes an object as the end of a frame does.
    void Destroy(eng::GameObject& object) {
        engine.Destroy(object);
        game.Frames(1);
    }

    eng::GameObject& Make(const std::string& name, bool active = true) {
        eng::GameObject& go = engine.CreateObject(name);
        go.SetActive(active);
        return go;
    }

private:
    static eng::TemplateRef TractorTemplate(int number) {
        std::string name = "Tractor " + std::to_string(number);
        return std::make_shared<eng::CodeTemplate>(name, [name](eng::Engine& e) -> eng::GameObject& {
            eng::GameObject& go = e.CreateObject(name);
            go.AddComponent<eng::Rigidbody>().useGravity = false;
            return go;
        });
    }

    void MakeLevel(const SceneOptions& options) {
        eng::GameObject& level = Make("Level");
        script = &level.AddComponent<game::LevelScript>();
        auto& s = *script;
        s.StartInstructions = options.startLines;
        s.AfterTractorStartInstructions = {"after start 1", "after start 2"};
        s.AfterMachineConnectedInstructions = {"connected 1", "connected 2"};
        s.FieldIntroInstructions = {"field 1", "field 2"};
        s.FarmingCompleteInstructions = {"farming done 1", "farming done 2"};
        s.AfterMachineDisconnectedInstructions = {"disconnected 1", "disconnected 2"};
        s.TractorTrigger = &Make("TractorTrigger");
        s.ConnectorTrigger = &Make("ConnectorTrigger", false);
        s.DisConnectorTrigger = &Make("DisConnectorTrigger", false);
        s.DisConnectorTrigger->transform().SetPosition({40, 0, 8});
        s.TractorParkingTrigger = &Make("TractorParkingTrigger", false);
        s.TractorParkingTrigger->transform().SetPosition({-5, 0, 60});
        s.MaxSliderValue = 10;
        s.FieldIntroAnimation = &Make("FieldIntroAnimation", false);
        s.DirectionsTowardsField = &Make("DirectionsTowardsField");
        s.DirectionsTowardsGarage = &Make("DirectionsTowardsGarage", false);
        s.Final_Direction = &Make("Final_Direction", false);

        eng::GameObject& arrowObject = Make("TractorArrow");
        arrow = &arrowObject.AddComponent<game::TractorArrow>();
        navigationArrow = &Make("NavigationArrow", false);
        auto& navigation = Make("TractorNavigation").AddComponent<game::TractorNavigation>();
        navigation.Arrow = navigationArrow;

        if (options.withOnFarmingComplete) Make("OnFarmingComplete").AddComponent<game::OnFarmingComplete>();

        if (options.droneLevel) {
            suv = &Make("SUV");
            suv->AddComponent<eng::Rigidbody>().useGravity = false;
            droneArea = &Make("DroneAreaColliders");
            auto& marker = Make("SUVScript").AddComponent<game::SUVScript>();
            marker.SUV = suv;
            marker.DroneAreaColliders = droneArea;
            marker.FlyingDrone = &Make("FlyingDrone");
            marker.StaticDrone = &Make("StaticDrone", false);
            marker.DroneCamera = &Make("DroneCamera");
        }
    }
};

}  // namespace gameplay_test
