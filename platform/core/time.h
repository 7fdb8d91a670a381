// Game time. TimeState is the engine's clock; Time reads the current engine's clock the
// way the game's components do (Time::deltaTime(), Time::SetTimeScale(0) to pause).
#pragma once

#include <cstdint>

namespace eng {

struct TimeState {
    double time = 0;           // seconds of scaled game time since the engine started
    double unscaledTime = 0;   // seconds of frame time, whatever the scale
    double fixedTime = 0;      // scaled time of the last fixed step
    float deltaTime = 0;       // scaled seconds of this frame (fixedDeltaTime inside a fixed step)
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float fixedDeltaTime = 0.02f;   // seconds per physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // longest frame the game is advanced by at once
    float timeScale = 1;       // 0 holds physics, fixed steps and every scaled wait
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::int64_t frameCount();
};

}  // namespace eng
