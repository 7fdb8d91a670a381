/*
 * Keeps a run's inputs as text and plays them back. Note and NoteTilt append events stamped with
 * the current frame, and Save writes them one to a line between a header and an end line. Load
 * parses such a file into the replay's own list, and Apply, called frame by frame, presses that
 * frame's events and moves a cursor past them. A control is carried as an index plus an object
 * name, so both sides must list controls in the same order.
 */
#include "app/autopilot/input_record.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/controls.h"
#include "platform/vehicle/dashboard.h"

namespace app::autopilot {

namespace {

// Save writes it and Load compares it whole, so changing a character turns away files saved
// before.
constexpr const char* kHeader = "farmsim inputs 1";
constexpr const char* kTiltName = "tilt";

// The verbs that carry a value or a place.
bool HasXY(const std::string& verb) { return verb == "stick" || verb == "grab" || verb == "drag" || verb == "tilt"; }

// The place of `object`'s control of type T among the live ones, inactive ones included.
template <class T>
int IndexOf(eng::Engine& engine, const eng::GameObject& object) {
    auto all = engine.FindObjectsOfType<T>(true);
    // Matches the owning object, not the component, so an object with two controls of type T gives
    // the first one's place.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (&all[i]->gameObject() == &object) return static_cast<int>(i);
    return -1;
}

template <class T>
T* At(eng::Engine& engine, int index) {
    auto all = engine.FindObjectsOfType<T>(true);
    // The sign is tested before the cast, since -1 as a size_t would be a huge number; an index
    // out of range gives null.
    return index >= 0 && static_cast<std::size_t>(index) < all.size() ? all[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

void InputRecord::Note(eng::Engine& engine, const std::string& verb, eng::GameObject& object, float x, float y) {
    InputEvent e{frame, verb, {}, -1, object.name, x, y};
    // The kind follows the verb: a stick is a joystick, a held button is pressed and let go,
    // and a tap goes to the button or, on the dashboard, the engine start button.
    if (verb == "stick") {
        e.control = "joystick";
        e.index = IndexOf<eng::Joystick>(engine, object);
    } else if (verb == "grab" || verb == "drag" || verb == "lift") {
        e.control = "wheel";
        e.index = IndexOf<eng::SteeringWheel>(engine, object);
    } else if (verb == "press" || verb == "release") {
        e.control = "held";
        e.index = IndexOf<eng::PointerEvents>(engine, object);
    } else if (object.GetComponent<eng::Button>()) {
        e.control = "button";
        e.index = IndexOf<eng::Button>(engine, object);
    } else {
        e.control = "engine";
        e.index = IndexOf<eng::EngineStartButton>(engine, object);
    }
    // An index of -1 means the object holds no control of the chosen kind; the event is dropped,
    // since a replay could not find it.
    if (e.index >= 0) events_.push_back(std::move(e));
}

// Needs no object to look up: a tilt of 0.25 in frame 120 is saved as "120 tilt device 0 0.25 0
// tilt".
void InputRecord::NoteTilt(float tilt) { events_.push_back({frame, "tilt", "device", 0, kTiltName, tilt, 0}); }

bool InputRecord::Save(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file);
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    out << kHeader << "\n";
    char xy[64];
    for (const InputEvent& e : events_) {
        out << e.frame << ' ' << e.verb << ' ' << e.control << ' ' << e.index;
        if (HasXY(e.verb)) {
            // Nine digits give back the same float.
            std::snprintf(xy, sizeof xy, " %.9g %.9g", static_cast<double>(e.x), static_cast<double>(e.y));
            out << xy;
        }
        out << ' ' << e.name << "\n";
    }
    out << "end " << frames << "\n";
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

bool InputReplay::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line) || line != kHeader) {
        error = file.string() + " is not a recording of the game's inputs";
        return false;
    }
    int number = 1;
    bool ended = false;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream row(line);
        InputEvent e;
        std::string first;
        row >> first;
        if (first == "end") {
            ended = static_cast<bool>(row >> frames_);
            break;
        }
        try {
            e.frame = std::stol(first);
        } catch (const std::exception&) {
            error = file.string() + ":" + std::to_string(number) + ": a frame number first, not \"" + first + "\"";
            return false;
        }
        row >> e.verb >> e.control >> e.index;
        if (HasXY(e.verb)) row >> e.x >> e.y;
        row >> std::ws;
        std::getline(row, e.name);
        // An empty name also fails the read, but at the end of the line, and is accepted; a word
        // where the index belongs fails earlier and is refused.
        if (!row.eof() && row.fail()) {
            error = file.string() + ":" + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
        // Equal frames are fine, as one frame can hold several inputs; Apply's cursor only moves
        // forward, so the numbers must not fall.
        if (!events_.empty() && e.frame < events_.back().frame) {
            error = file.string() + ":" + std::to_string(number) + ": frames go backwards";
            return false;
        }
        events_.push_back(std::move(e));
    }
    if (!ended) {
        error = file.string() + " ends without its \"end\" line (a recording cut short)";
        return false;
    }
    return true;
}

bool InputReplay::Apply(eng::Engine& engine, long frame, std::string& error) {
    // Call this for each frame in rising order: the cursor waits at the next event until its exact
    // frame comes, so skipping a frame that has events would hold back all later ones.
    for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
        const InputEvent& e = events_[next_];
        eng::Component* control = nullptr;
        if (e.control == "joystick") control = At<eng::Joystick>(engine, e.index);
        else if (e.control == "held") control = At<eng::PointerEvents>(engine, e.index);
        else if (e.control == "button") control = At<eng::Button>(engine, e.index);
        else if (e.control == "engine") control = At<eng::EngineStartButton>(engine, e.index);
        else if (e.control == "wheel") control = At<eng::SteeringWheel>(engine, e.index);
        // Tilt has no control on screen, so it must be handled before the null check below, which
        // would end the replay.
        if (e.verb == "tilt") {
            eng::DriveInput::Of(engine).keys.tilt = e.x;
            continue;
        }
        if (!control || control->gameObject().name != e.name) {
            error = "frame " + std::to_string(frame) + ": the recorded " + e.control + " " + std::to_string(e.index) +
                    " \"" + e.name + "\" is not there: the run went another way";
            return false;
        }
        // The casts rely on the pairs Note writes, such as stick with joystick and grab with
        // wheel; a new verb needs its pair in both places.
        if (e.verb == "stick") static_cast<eng::Joystick*>(control)->SetValue({e.x, e.y});
        else if (e.verb == "grab") static_cast<eng::SteeringWheel*>(control)->Grab({e.x, e.y});
        else if (e.verb == "drag") static_cast<eng::SteeringWheel*>(control)->Drag({e.x, e.y});
        else if (e.verb == "lift") static_cast<eng::SteeringWheel*>(control)->Release();
        else if (e.verb == "press") static_cast<eng::PointerEvents*>(control)->Press();
        else if (e.verb == "release") static_cast<eng::PointerEvents*>(control)->Release();
        else if (e.control == "button") static_cast<eng::Button*>(control)->Click();
        else static_cast<eng::EngineStartButton*>(control)->Press();
    }
    return true;
}

}  // namespace app::autopilot
