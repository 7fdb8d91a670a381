// The chain of scenes: the splash that opens a run, the loading screen every later scene
// change passes through (large banner for 5 s, then the asynchronous load with its bar),
// the loading dots, the survive-scene-changes marker and the gameplay scene's own-vehicle
// hand-over. Screens leave their scene through LoadingManager::instance->LoadScene(name).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace eng {
class Slider;
class Text;
struct SceneLoad;
class TypeRegistry;
}  // namespace eng

namespace game {

// Scene names the game passes to the engine.
namespace scenes {
inline constexpr char MainMenu[] = "MainMenu";
inline constexpr char Garage[] = "Garage";
inline constexpr char LevelSelection[] = "LevelSelection";
inline constexpr char Gameplay[] = "Gameplay";
inline constexpr char CottonGameplay[] = "C_Gameplay";
}  // namespace scenes

// Fills a progress bar from an engine load: 0.9 reported already fills it.
float LoadFraction(const eng::SceneLoad& load);

// The first scene of the run: resets the per-launch flags, keeps the screen awake, waits 2 s
// and loads `LoadingSceneName` with a bar and a percentage.
class Splash : public eng::Behaviour {
public:
    std::string LoadingSceneName = scenes::MainMenu;
    eng::Ref<eng::Text> loadingText;
    eng::Ref<eng::Slider> sliderBar;

    void Awake() override;
    void Update() override;

private:
    eng::Routine WaitBeforeLoading();
    bool loadScene = false;
    bool loading = false;
};

// The loading screen of every scene after the splash.
class LoadingManager : public eng::Behaviour {
public:
    // The loading screen of the current scene; set when its object first becomes active.
    static inline eng::Ref<LoadingManager> instance;

    eng::Ref<eng::GameObject> LoadingPanel;
    eng::Ref<eng::Slider> sliderBar;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Leaves the current scene for the named one, after the 5 s banner.
    virtual void LoadScene(std::string Scene);
    // A scene change asked for here is under way (the banner or the load); false again if
    // the load fails and the scene stays.
    bool Leaving() const { return leaving_; }

protected:
    std::string SceneName;  // the scene asked for by the last LoadScene call

private:
    eng::Routine BannerDelay();
    std::shared_ptr<const eng::SceneLoad> load_;  // the load this screen started
    bool loadScene = false;
    bool loading = false;
    bool leaving_ = false;
};

// A row of "loading" dots that appear one by one, one every 0.5 s, and start over.
class LoadingImage : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> Dots;

    void Awake() override;

private:
    eng::Routine DotsRoutine();
    void HideAll();
};

// Keeps its object across scene changes (the ads object is one).
class DontDestroy : public eng::Behaviour {
public:
    void Awake() override;
};

// In a level that brings its own vehicle: makes `SUV` the gameplay manager's vehicle.
class Loader_Script : public eng::Behaviour {
public:
    static inline eng::Ref<Loader_Script> instance;
    eng::Ref<eng::GameObject> SUV;

    void Awake() override;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterLoadingTypes(eng::TypeRegistry& registry);

}  // namespace game
