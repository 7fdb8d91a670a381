/*
 * Checks the car's engine switch: a toggle begins a delayed start, a further one stops it, and
 * listeners hear of both at the moment they happen. Events are watched in two ways, through a
 * component on the car that implements the listener interface and through callbacks added in code.
 * Time is stepped to either side of the delay to show when the engine state changes.
 */
#include <string>
#include <vector>

#include "car_fixture.h"

namespace {

// A component on the vehicle that hears the engine, as the game's audio mixer does.
class EngineEar final : public eng::Behaviour, public eng::EngineListener {
public:
    // Keeps the events in the order they came, so a test can check the sequence as well as the
    // number.
    std::vector<std::string> heard;
    void OnEngineStartBegun(eng::CarController&) override { heard.push_back("start"); }
    void OnEngineStopped(eng::CarController&) override { heard.push_back("stop"); }
};

}  // namespace

using EngineToggle = CarFixture;

TEST_F(EngineToggle, StartsAfterItsDelayAndTellsTheListenersAtOnce) {
    // The component is never registered by hand; being on the car's object is enough for it to be
    // called.
    auto& ear = carObject->AddComponent<EngineEar>();
    std::vector<eng::EngineEvent> code;
    car->AddEngineListener([&](eng::CarController&, eng::EngineEvent e) { code.push_back(e); });

    EXPECT_FALSE(car->engineRunning());
    car->KillOrStartEngine();
    EXPECT_TRUE(car->engineStarting());
    EXPECT_FALSE(car->engineRunning());
    EXPECT_EQ(ear.heard, std::vector<std::string>{"start"});
    ASSERT_EQ(code.size(), 1u);
    EXPECT_EQ(code[0], eng::EngineEvent::StartBegun);

    // The two steps bracket the delay: at 0.4 s the engine is still off, at 0.6 s it runs.
    game.Step(0.4);
    EXPECT_FALSE(car->engineRunning());
    game.Step(0.2);
    EXPECT_TRUE(car->engineRunning());
    EXPECT_FALSE(car->engineStarting());
    EXPECT_EQ(ear.heard.size(), 1u);  // running is not announced a second time

    // Stopping has no delay, so the state and both listeners are checked without stepping time.
    car->KillOrStartEngine();
    EXPECT_FALSE(car->engineRunning());
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"start", "stop"}));
    EXPECT_EQ(code.back(), eng::EngineEvent::Stopped);
}

TEST_F(EngineToggle, ASecondPressDuringTheDelayStopsTheStart) {
    auto& ear = carObject->AddComponent<EngineEar>();
    car->KillOrStartEngine();
    game.Step(0.2);
    car->KillOrStartEngine();
    // Runs well past the moment the first press would have finished, so a start that was still
    // pending would show up as a running engine.
    game.Step(1.0);
    EXPECT_FALSE(car->engineRunning());
    EXPECT_FALSE(car->engineStarting());
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"start", "stop"}));
}

TEST_F(EngineToggle, TheDelayCountsScaledTime) {
    car->StartEngine();
    eng::Time::SetTimeScale(0);
    // Frames still run here, but at scale 0 they add no scaled time, so two seconds of them leave
    // the delay where it was.
    game.Step(2.0);
    EXPECT_FALSE(car->engineRunning());
    eng::Time::SetTimeScale(1);
    game.Step(0.6);
    EXPECT_TRUE(car->engineRunning());
}

TEST_F(EngineToggle, StartingTwiceBeginsOneStart) {
    int starts = 0;
    // The comparison adds 1 for a begun start and 0 for any other event.
    car->AddEngineListener([&](eng::CarController&, eng::EngineEvent e) { starts += e == eng::EngineEvent::StartBegun; });
    car->StartEngine();
    car->StartEngine();
    game.Step(1.0);
    // The second call came during the delay and this one comes with the engine running; neither
    // may begin another start.
    car->StartEngine();
    EXPECT_EQ(starts, 1);
}

TEST_F(EngineToggle, AListenerThatFailsDoesNotStopTheToggleOrTheOthers) {
    auto& ear = carObject->AddComponent<EngineEar>();
    // Added ahead of the counting listener. Its exception has to be caught per listener and
    // written to the log, or the toggle would be cut short.
    car->AddEngineListener([](eng::CarController&, eng::EngineEvent) {
        throw eng::MissingReference("VehicleAudioMixer.audioSource");
    });
    int later = 0;
    car->AddEngineListener([&](eng::CarController&, eng::EngineEvent) { ++later; });
    car->KillOrStartEngine();
    EXPECT_TRUE(car->engineStarting());
    EXPECT_EQ(ear.heard.size(), 1u);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(game->log().Contains("VehicleAudioMixer.audioSource"));
}

TEST_F(EngineToggle, AnOwnedListenerEndsWithItsOwner) {
    auto& owner = game->CreateObject("Mixer").AddComponent<EngineEar>();
    int calls = 0;
    car->AddEngineListener([&](eng::CarController&, eng::EngineEvent) { ++calls; }, &owner);
    car->KillOrStartEngine();
    eng::Destroy(owner.gameObject());
    // Gives the engine a frame to carry out the destruction before the next toggle.
    game.Frames(1);
    car->KillOrStartEngine();
    // Only the start is counted; the stop came after the owner was gone.
    EXPECT_EQ(calls, 1);
}

TEST(EngineAtAwake, RunsFromTheStartWithoutCallingListeners) {
    testkit::HeadlessEngine game;
    eng::Engine& e = game.engine();
    e.BeginCreation();
    auto& obj = e.CreateObject("Car");
    obj.AddComponent<eng::Rigidbody>();
    auto& car = obj.AddComponent<eng::CarController>();
    car.runEngineAtAwake = true;
    int calls = 0;
    // Added before creation ends, so it is already in place when the car wakes and would count an
    // event raised then.
    car.AddEngineListener([&](eng::CarController&, eng::EngineEvent) { ++calls; });
    e.EndCreation();
    EXPECT_TRUE(car.engineRunning());
    EXPECT_EQ(calls, 0);
}
