/*
 * Builds the objects that the gameplay manager and a level script point to, so their logic can run
 * in a test without the real scenes. Both builders create named objects, wire them into the
 * script's fields and return the script. Options decide which objects start active and where the
 * important points lie. The level builder also keeps pointers to the parts that tests look at
 * later.
 */
#include "testkit/gameplay_scene.h"

#include <memory>

#include "platform/data/content.h"
#include "platform/media/animation.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"

namespace testkit {

namespace {

eng::TemplateRef TractorTemplate(int number) {
    std::string name = "Tractor " + std::to_string(number);
    // The name is captured by value, since the template may be used long after this function has
    // returned.
    return std::make_shared<eng::CodeTemplate>(name, [name](eng::Engine& e) -> eng::GameObject& {
        eng::GameObject& go = e.CreateObject(name);
        // Without gravity the tractor stays where it is put, as no ground is made here.
        go.AddComponent<eng::Rigidbody>().useGravity = false;
        return go;
    });
}

}  // namespace

eng::GameObject& GameplaySceneBuilder::Make(const std::string& name, bool active) {
    eng::GameObject& go = engine_.CreateObject(name);
    go.SetActive(active);
    return go;
}

game::GameplayManager& GameplaySceneBuilder::Manager(const ScreenOptions& options) {
    // Screens start active unless the test lists them as hidden; the points of a level work the
    // other way round.
    auto screen = [&](const char* name) -> eng::GameObject& { return Make(name, !options.hidden.count(name)); };
    auto text = [&](const char* name) -> eng::Text& { return screen(name).AddComponent<eng::Text>(); };

    eng::GameObject& hub = Make("GameplayManager", options.managerRuns);
    auto& m = hub.AddComponent<game::GameplayManager>();
    // An inactive manager does not wake, so it does not publish itself.
    if (!options.managerRuns) game::GameplayManager::instance = &m;
    // Numbered from 0, so a tractor's name matches its index in the list: the third one is
    // "Tractor 2".
    for (int i = 0; i < options.tractorTemplates; ++i) m.Tractors.push_back(TractorTemplate(i));
    m.Drive_MainCanvas = &screen("Drive_MainCanvas");
    m.FarmerControls = &screen("FarmerControls");
    m.Drive_Canvas = &screen("Drive_Canvas");
    m.Drive_PlayingButtons = &screen("Drive_PlayingButtons");
    m.MissionStartInstructions = &screen("MissionStartInstructions");
    m.StartMissionInstructionsText = &text("StartMissionInstructionsText");
    m.PetrolfullingPanel = &screen("PetrolfullingPanel");
    m.PetrolpumpNotEnoughCash = &screen("PetrolpumpNotEnoughCash");
    m.PetrolfillingAnim = &screen("PetrolfillingAnim");
    m.PetrolFillingButtons = &screen("PetrolFillingButtons");
    m.DroneControls = &screen("DroneControls");
    m.ButtonCtrl = &screen("ButtonCtrl");
    m.SteeringCtrl = &screen("SteeringCtrl");
    m.playerCashText = &text("playerCashText");
    m.DriveCashText = &text("DriveCashText");
    m.DroneCashText = &text("DroneCashText");
    m.CropsStatsBar = &screen("CropsStatsBar");
    m.PausePanel = &screen("PausePanel");
    m.LevelCompletePanel = &screen("LevelCompletePanel");
    m.Drive_Camera = &screen("Drive_Camera");
    m.PlayerFarmer = &screen("PlayerFarmer");
    m.FarmerCamera = &screen("FarmerCamera");
    eng::GameObject& point = screen("tractorInstantiatePoint");
    // Position and heading are both set on the point, so a test can tell whether a tractor placed
    // there took over both.
    point.transform().SetPositionAndRotation(options.startPosition, eng::Quaternion::Euler(options.startAngles));
    m.tractorInstantiatePoint = &point.transform();
    m.Field = &screen("Field");
    m.Field->transform().SetPosition(options.fieldPosition);
    eng::GameObject& hint = screen("StartBtnAnimator");
    // The animator and the image below belong on the same object.
    m.StartBtnAnimator = &hint.AddComponent<eng::Animator>();
    hint.AddComponent<eng::Image>();
    m.CropsStatsSlider = &screen("CropsStatsSlider").AddComponent<eng::Slider>();
    return m;
}

game::LevelScript& GameplaySceneBuilder::Level(const LevelOptions& options) {
    // Starts inactive unless its name is in the shown set, so a test names just the points it
    // wants switched on. Without a position it lies at the origin.
    auto point = [&](const char* name, eng::Vector3 at = {}) -> eng::GameObject& {
        eng::GameObject& go = Make(name, options.shown.count(name) > 0);
        go.transform().SetPosition(at);
        return go;
    };

    auto& s = Make("Level").AddComponent<game::LevelScript>();
    // The four triggers get their places from the options, since the distance to them can matter;
    // the direction objects further down stay at the origin.
    s.TractorTrigger = &point("TractorTrigger", options.boarding);
    s.ConnectorTrigger = &point("ConnectorTrigger", options.coupling);
    s.DisConnectorTrigger = &point("DisConnectorTrigger", options.uncoupling);
    s.TractorParkingTrigger = &point("TractorParkingTrigger", options.parking);
    s.FieldIntroAnimation = &point("FieldIntroAnimation");
    s.DirectionsTowardsField = &point("DirectionsTowardsField");
    s.DirectionsTowardsGarage = &point("DirectionsTowardsGarage");
    s.Final_Direction = &point("Final_Direction");

    eng::GameObject& holder = Make("TractorNavigation");
    navigation = &holder.AddComponent<game::TractorNavigation>();
    // A child of the navigation object, switched off to begin with, so a test can see when it gets
    // shown.
    navigationArrow = &engine_.CreateObject("NavigationArrow", &holder.transform());
    navigationArrow->SetActive(false);
    navigation->Arrow = navigationArrow;
    // The arrow script sits either on the navigation's own arrow, which is inactive at this point,
    // or on a separate object, depending on the option.
    arrow = &(options.arrowOnNavigation ? *navigationArrow : Make("TractorArrow")).AddComponent<game::TractorArrow>();

    // Cleared first, so building a second level without this part does not leave a pointer to the
    // earlier one. The drone level's pointers below are reset for the same reason.
    farmingComplete = nullptr;
    if (options.withOnFarmingComplete) farmingComplete = &Make("OnFarmingComplete").AddComponent<game::OnFarmingComplete>();

    suv = droneArea = nullptr;
    if (options.droneLevel) {
        suv = &Make("SUV");
        // Keeps the car from falling, as this builder adds no ground.
        suv->AddComponent<eng::Rigidbody>().useGravity = false;
        droneArea = &Make("DroneAreaColliders");
        auto& marker = Make("SUVScript").AddComponent<game::SUVScript>();
        marker.SUV = suv;
        marker.DroneAreaColliders = droneArea;
        marker.FlyingDrone = &Make("FlyingDrone");
        // The standing drone starts switched off, unlike the area colliders and the flying one,
        // which are made without that flag.
        marker.StaticDrone = &Make("StaticDrone", false);
        marker.DroneCamera = &Make("DroneCamera");
    }
    return s;
}

}  // namespace testkit
