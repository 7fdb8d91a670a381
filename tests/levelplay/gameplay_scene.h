// The test kit's gameplay scene for the gameplay manager's cases: every screen the manager
// refers to, three tractor templates, a level with its script, arrow and completion objects,
// and a loading screen that records the scenes asked for.
#pragma once

#include <string>
#include <vector>

#include "frontend/loading.h"
#include "gameplay_run_long.h"
#include "levelplay/register.h"
#include "platform/data/registry.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/controls.h"
#include "testkit/gameplay_scene.h"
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
    testkit::GameplaySceneBuilder build{engine};

    game::GameplayManager* manager = nullptr;
    RecordingLoader* loader = nullptr;
    game::LevelScript* script = nullptr;
    game::TractorArrow* arrow = nullptr;
    eng::GameObject* suv = nullptr;
    eng::GameObject* droneArea = nullptr;
    eng::GameObject* navigationArrow = nullptr;
    eng::Transform* startPoint = nullptr;

    // `options` choose where the store lives (default: in memory).
    explicit GameplayScene(app::GameOptions options = {}) : game(std::move(options)) {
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
        loader = &Make("LoadingScreen").AddComponent<RecordingLoader>();
        manager = &build.Manager();
        startPoint = manager->tractorInstantiatePoint.get();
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

    eng::GameObject& Make(const std::string& name, bool active = true) { return build.Make(name, active); }

private:
    void MakeLevel(const SceneOptions& options) {
        testkit::LevelOptions level;
        level.withOnFarmingComplete = options.withOnFarmingComplete;
        level.droneLevel = options.droneLevel;
        script = &build.Level(level);
        auto& s = *script;
        s.StartInstructions = options.startLines;
        s.AfterTractorStartInstructions = {"after start 1", "after start 2"};
        s.AfterMachineConnectedInstructions = {"connected 1", "connected 2"};
        s.FieldIntroInstructions = {"field 1", "field 2"};
        s.FarmingCompleteInstructions = {"farming done 1", "farming done 2"};
        s.AfterMachineDisconnectedInstructions = {"disconnected 1", "disconnected 2"};
        s.MaxSliderValue = 10;
        arrow = build.arrow;
        navigationArrow = build.navigationArrow;
        suv = build.suv;
        droneArea = build.droneArea;
    }
};

}  // namespace gameplay_test
