// Cost of driving: fixed steps of a scene with a growing number of cars on the wheeled model
// (four wheel casts, springs and tyre forces each), every car under full throttle and lock
// so that none comes to rest. Reported per step; the per-car cost is the slope.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/controls.h"

namespace {

using namespace eng;

void BM_CarsFixedStep(benchmark::State& state) {
    Engine engine;
    engine.Add(std::make_unique<PhysicsWorld>());
    engine.time().fixedDeltaTime = 0.02f;
    engine.BeginCreation();
    engine.CreateObject("Ground").AddComponent<GroundCollider>();
    const int cars = static_cast<int>(state.range(0));
    for (int i = 0; i < cars; ++i) {
        auto& car = engine.CreateObject("Car");
        car.transform().SetPosition({static_cast<float>(i % 10) * 12.0f, 0.1f, static_cast<float>(i / 10) * 12.0f});
        car.AddComponent<Rigidbody>().mass = 1200;
        auto& box = car.AddComponent<BoxCollider>();
        box.center = {0, 0.6f, 0};
        box.size = {1.8f, 0.8f, 4.0f};
        car.AddComponent<CarController>().runEngineAtAwake = true;
    }
    engine.EndCreation();
    DriveInput::Of(engine).touch.gas = true;
    DriveInput::Of(engine).touch.right = true;
    for (int i = 0; i < 100; ++i) engine.Frame(0.02f);  // settled and moving
    for (auto _ : state) engine.Frame(0.02f);
    state.SetLabel(std::to_string(cars) + " cars, one fixed step per frame");
}
BENCHMARK(BM_CarsFixedStep)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
