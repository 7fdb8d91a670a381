/*
 * Plays a fixed press-and-hold sequence on two dashboard widgets as a single routine, and logs the
 * name and tag of whatever enters or leaves a trigger volume.
 */
#include "platform/vehicle/demo.h"

#include "platform/data/registry.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"

namespace eng {

void DemoDriver::Start() { StartRoutine(Drive()); }

Routine DemoDriver::Drive() {
    // Each wait starts where the previous step ended, so the delays add up: with the defaults the
    // start button is clicked at 0.5 s, the gas goes down at 2.0 s and comes up at 8.0 s.
    co_await Wait(startAfter);
    Log::Info("Demo driver: pressing the engine start button");
    startButton->Click();
    co_await Wait(gasAfter);
    Log::Info("Demo driver: holding the gas");
    gasButton->Press();
    co_await Wait(holdSeconds);
    gasButton->Release();
    Log::Info("Demo driver: gas released");
}

void TriggerLogger::OnTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    Log::Info("\"" + o.name + "\" (tag " + o.tag + ") entered \"" + gameObject().name + "\"");
}

void TriggerLogger::OnTriggerExit(Collider& other) {
    const GameObject& o = other.gameObject();
    Log::Info("\"" + o.name + "\" (tag " + o.tag + ") left \"" + gameObject().name + "\"");
}

void RegisterDemoTypes(TypeRegistry& registry) {
    registry.Register<DemoDriver>("DemoDriver")
        .Field("startButton", &DemoDriver::startButton)
        .Field("gasButton", &DemoDriver::gasButton)
        .Field("startAfter", &DemoDriver::startAfter)
        .Field("gasAfter", &DemoDriver::gasAfter)
        .Field("holdSeconds", &DemoDriver::holdSeconds);
    registry.Register<TriggerLogger>("TriggerLogger");
}

}  // namespace eng
