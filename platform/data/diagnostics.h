// Small built-in components for demo scenes and smoke runs of the headless runner:
// Heartbeat writes a log line at a fixed interval of game time, Spin turns its object.
// Registered by RegisterDiagnosticTypes below; the game itself does not use them.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace eng {

class Heartbeat : public Behaviour {
public:
    std::string message = "beat";
    float interval = 1.0f;  // seconds of scaled game time between lines
    int repeats = 0;        // lines to write; 0 = for as long as the object is active
    Ref<GameObject> watched;  // when set, each line also gives its position and yaw

    void OnEnable() override;
    int beats() const { return beats_; }

private:
    Routine Beat();
    int beats_ = 0;
};

class Spin : public Behaviour {
public:
    Vector3 degreesPerSecond{0, 45, 0};  // about the local axes, in scaled time

    void Update() override;
};

class TypeRegistry;
// Heartbeat and Spin with their designer fields, for scene files.
void RegisterDiagnosticTypes(TypeRegistry& registry);

}  // namespace eng
