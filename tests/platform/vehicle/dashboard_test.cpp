#include <string>
#include <vector>

#include "car_fixture.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/registry.h"

namespace {

// The game's extension of the start button: its own steps around the package's toggle.
class GameStartButton final : public eng::EngineStartButton {
public:
    std::vector<std::string>* log = nullptr;
    eng::CarController* car = nullptr;

protected:
    void BeforeToggle() override { log->push_back(std::string("before:") + (car->engineStarting() ? "on" : "off")); }
    void AfterToggle() override { log->push_back(std::string("after:") + (car->engineStarting() ? "on" : "off")); }
};

}  // namespace

class DashboardTest : public CarFixture {
protected:
    void Board() {
        auto& cam = game->CreateObject("Drive_Camera").AddComponent<eng::ChaseCamera>();
        cam.SetTarget(*carObject);
    }
};

TEST_F(DashboardTest, StartButtonDoesNothingWithoutAnActivePlayerVehicle) {
    auto& button = game->CreateObject("StartButton").AddComponent<eng::EngineStartButton>();
    int steps = 0;
    button.AddPressStep([&] { ++steps; });
    EXPECT_FALSE(button.Press());
    EXPECT_FALSE(car->engineStarting());
    EXPECT_EQ(steps, 0);
}

TEST_F(DashboardTest, EachPressTogglesThePlayersEngineThenRunsTheGamesSteps) {
    Board();
    std::vector<std::string> log;
    auto& button = game->CreateObject("StartButton").AddComponent<GameStartButton>();
    button.log = &log;
    button.car = car;
    button.AddPressStep([&] { log.push_back(std::string("step:") + (car->engineStarting() ? "on" : "off")); });

    EXPECT_TRUE(button.Press());
    EXPECT_EQ(log, (std::vector<std::string>{"before:off", "after:on", "step:on"}));
    log.clear();
    EXPECT_TRUE(button.Press());
    EXPECT_EQ(log, (std::vector<std::string>{"before:on", "after:off", "step:off"}));
    EXPECT_EQ(button.pressCount(), 2);
}

TEST_F(DashboardTest, AFailingStepIsLoggedAndTheOthersStillRun) {
    Board();
    auto& button = game->CreateObject("StartButton").AddComponent<eng::EngineStartButton>();
    int later = 0;
    button.AddPressStep([] { throw eng::MissingReference("GameplayManager.StartBtnAnimator"); });
    button.AddPressStep([&] { ++later; });
    EXPECT_TRUE(button.Press());
    EXPECT_TRUE(car->engineStarting());
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(game->log().Contains("GameplayManager.StartBtnAnimator"));
}

TEST_F(DashboardTest, HeldScreenButtonsDriveTheInputAndHidingThemLetsGo) {
    auto& panel = game->CreateObject("Drive_PlayingButtons");
    auto& gasObject = game->CreateObject("Gas", &panel.transform());
    auto& gas = gasObject.AddComponent<eng::PointerEvents>();
    auto& controls = game->CreateObject("DriveControls").AddComponent<eng::MobileDriveControls>();
    controls.gasButton = &gas;

    gas.Press();
    game.Frames(1);
    EXPECT_TRUE(touch().gas);
    panel.SetActive(false);  // an instruction takes over while the button is held
    game.Frames(1);
    EXPECT_FALSE(touch().gas);
}

TEST_F(DashboardTest, BoundOperationsSetTheTouchInputAndSwitchingOffReleasesIt) {
    auto& controls = game->CreateObject("DriveControls").AddComponent<eng::MobileDriveControls>();
    controls.GasDown();
    controls.LeftDown();
    controls.SetWheelAngle(-45);
    EXPECT_TRUE(touch().gas);
    EXPECT_TRUE(touch().left);
    EXPECT_FLOAT_EQ(touch().wheelAngle, -45);
    controls.LeftUp();
    EXPECT_FALSE(touch().left);
    controls.gameObject().SetActive(false);
    EXPECT_FALSE(touch().gas);
    EXPECT_FLOAT_EQ(touch().wheelAngle, 0);
}

TEST_F(DashboardTest, SpeedometerShowsThePlayersSpeedInWholeKilometresAnHour) {
    auto& label = game->CreateObject("Speed").AddComponent<eng::Text>();
    auto& meter = label.gameObject().AddComponent<eng::Speedometer>();
    meter.label = label;
    game.Frames(1);
    EXPECT_EQ(label.text, "0 km/h") << "no player vehicle yet";
    Board();
    SettleAndStart();
    touch().gas = true;
    game.Step(3.0);
    ASSERT_GT(car->speed(), 5.0f);
    EXPECT_EQ(label.text, std::to_string(static_cast<int>(std::lround(car->speed()))) + " km/h");
}

TEST_F(DashboardTest, EngineButtonShowsWhatAPressWillDo) {
    auto& button = game->CreateObject("StartButton").AddComponent<eng::EngineStartButton>();
    auto& label = button.gameObject().AddComponent<eng::Text>();
    auto& image = button.gameObject().AddComponent<eng::Image>();
    auto& face = button.gameObject().AddComponent<eng::EngineStateLabel>();
    face.label = label;
    face.image = image;
    game.Frames(1);
    EXPECT_EQ(label.text, "START") << "no player vehicle yet";

    Board();
    game.Frames(1);
    EXPECT_EQ(label.text, "START");
    button.Press();
    game.Frames(1);
    ASSERT_TRUE(car->engineStarting());
    EXPECT_EQ(label.text, "STOP") << "a starting engine can be stopped";
    game.Step(1.0);
    ASSERT_TRUE(car->engineRunning());
    EXPECT_EQ(label.text, "STOP");
    EXPECT_EQ(image.color, face.stopColor);
    button.Press();
    game.Frames(1);
    EXPECT_EQ(label.text, "START");
    EXPECT_EQ(image.color, face.startColor);
}
