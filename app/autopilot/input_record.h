// The player's inputs, frame by frame: InputRecord is an engine service that the autopilot's
// hands write each press into (tap a button, press or let go of a held button, push or let go
// of a joystick, grab, turn and let go of the steering wheel, tilt) while a run is recorded; InputReplay reads such a file and presses the same
// controls in the same frames, so a run seen once can be played again exactly. A control is
// named by its kind, its place among the controls of that kind in creation order and its
// object's name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace app::autopilot {

struct InputEvent {
    long frame = 0;
    std::string verb;     // tap, press, release, stick, grab, drag, lift, tilt
    std::string control;  // button, engine, held, joystick, wheel, device
    int index = 0;        // among the live controls of that kind, inactive ones included
    std::string name;     // the control's object, to notice a replay that went elsewhere
    float x = 0, y = 0;   // the joystick's value, the pointer on the wheel, the tilt (x)
};

class InputRecord {
public:
    // The runner's frame number, set before each frame.
    long frame = 0;
    // Frames the recorded run lasted, written at the end of the file.
    long frames = 0;

    void Note(eng::Engine& engine, const std::string& verb, eng::GameObject& object, float x = 0, float y = 0);
    // The device tilted to `tilt` (the tilt scheme's input; no control on screen).
    void NoteTilt(float tilt);
    const std::vector<InputEvent>& events() const { return events_; }
    bool Save(const std::filesystem::path& file, std::string& error) const;

private:
    std::vector<InputEvent> events_;
};

class InputReplay {
public:
    bool Load(const std::filesystem::path& file, std::string& error);
    // Presses what was recorded for this frame; false with `error` set when a control is not
    // where the recording had it.
    bool Apply(eng::Engine& engine, long frame, std::string& error);
    long frames() const { return frames_; }

private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
    long frames_ = 0;
};

// The recorder of the engine's run, or null when the run is not recorded.
inline InputRecord* Recorder(eng::Engine& engine) { return engine.Find<InputRecord>(); }

}  // namespace app::autopilot
