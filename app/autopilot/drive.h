// Strategy: drive the level's vehicle with the controls the chosen scheme shows (the pedals
// and the arrow buttons, the drawn wheel or the tilt) towards the places its courses give
// (the first course with a place wins), slower in turns and on the field; round the corners
// of anything solid in between; when held up it backs off and goes round. Course is what a new way of choosing where to
// drive (a field to cover, an arrow, a route) implements.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "app/autopilot/pilot.h"

namespace app::autopilot {

// A place to drive to.
struct Waypoint {
    eng::Vector3 point;
    bool onField = false;      // field work: slow, no slowing down on arrival
    const char* activity = "";  // what the pilot says it is doing while going there
};

// Where to drive next.
class Course {
public:
    virtual ~Course() = default;
    // False when this course has nowhere to go now.
    virtual bool Next(Pilot& pilot, const eng::Transform& vehicle, Waypoint& out) = 0;
};

class Drive : public Strategy {
public:
    template <class C, class... Args>
    C& AddCourse(Args&&... args) {
        auto course = std::make_unique<C>(std::forward<Args>(args)...);
        C& added = *course;
        courses_.push_back(std::move(course));
        return added;
    }
    bool Step(Pilot& pilot) override;

private:
    bool Choose(Pilot& pilot, const eng::Transform& vehicle, Waypoint& out);

    std::vector<std::unique_ptr<Course>> courses_;
    // Stuck detection, a short reverse and a leg to one side.
    double reverseUntil_ = -1;
    bool detourPending_ = false;
    eng::Vector3 detourPoint_;
    double detourUntil_ = -1;
    int stuckCount_ = 0;
    eng::Vector3 stuckCheckPos_;
    double stuckCheckAt_ = -1;
    double lastTraceAt_ = -10;
    // The last look for a way round the solid things near the tractor.
    double nextWayLookAt_ = -1;
    eng::Vector3 wayFor_{1e9f, 0, 1e9f};
    eng::Vector3 wayAim_, wayThen_;
    bool wayRound_ = false;
};

}  // namespace app::autopilot
