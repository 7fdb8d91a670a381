/*
 * Moves objects along a model's own motion or along timed keyframes, makes event calls on the way,
 * and gathers limb goals during an IK pass. An Animator finds its motion when it wakes and records
 * the object's local pose then; later poses are worked out from that record and the clock, so no
 * error builds up between frames. A TimelineAnimation turns its texts into time-sorted lists when
 * it wakes. Play rewinds the clock and the event cursor, and Advance moves both on, firing due
 * events before it sets the pose. Event calls may restart or stop the timeline, so Advance checks
 * its state after each one.
 */
#include "platform/media/animation.h"

#include <algorithm>
#include <sstream>

#include "platform/data/registry.h"
#include "platform/media/media_system.h"
#include "platform/media/model.h"
#include "platform/media/renderers.h"

namespace eng {

// --- animator ----------------------------------------------------------------------------

void Animator::Awake() {
    // emplace leaves an existing entry alone, so a value set before waking survives and a name
    // listed twice does no harm.
    for (const std::string& name : boolParameters) bools_.emplace(name, false);
    // Registered before the motion check, so an animator without a motion still joins the
    // MediaSystem.
    MediaSystem::Of(gameObject().engine()).AddAnimator(*this);
    if (motion.empty()) return;
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    auto* models = gameObject().engine().Find<ModelLibrary>();
    std::string error;
    auto model = renderer && models && !renderer->model.empty() ? models->Load(renderer->model, error) : nullptr;
    motion_ = model ? model->FindAnimation(motion) : nullptr;
    if (!motion_) {
        Log::Error("Animator on \"" + gameObject().name + "\": motion \"" + motion + "\": " +
                   (!renderer || renderer->model.empty() ? std::string("the object draws no model")
                                                         : "model " + renderer->model + " has no such animation"));
        return;
    }
    motionModel_ = model;
    Transform& t = transform();
    // The rest pose has to be read before Pose(0) overwrites the transform, because every later
    // pose is composed on it.
    restPosition_ = t.localPosition();
    restRotation_ = t.localRotation();
    restScale_ = t.localScale();
    Pose(0);
}

void Animator::OnEnable() {
    motionTime_ = 0;
    if (motion_) Pose(0);
}

void Animator::Update() {
    // Once the clock reaches the length nothing more is written, so other code can move the object
    // from then on. With length 1, time 0.98 and a step of 0.05, the clock lands on exactly 1, the
    // last pose is set, and the next Update returns here.
    if (!motion_ || motionTime_ >= motion_->length) return;
    motionTime_ = std::min(motionTime_ + Time::deltaTime(), motion_->length);
    Pose(motionTime_);
}

// Needs a non-null motion_; the callers check. Each of the three parts is written only when the
// motion supplies it, so a motion without rotation leaves the object's rotation untouched.
void Animator::Pose(float time) {
    Transform& t = transform();
    Vector3 v;
    Quaternion q;
    if (motion_->ScaleAt(time, v)) t.SetLocalScale(Vector3::Scale(restScale_, v));
    // The offset is turned by the rest rotation but not scaled by the rest scale. From rest
    // position (5,0,0) with a half turn about Y, an offset of (0,0,1) gives (5,0,-1).
    if (motion_->PositionAt(time, v)) t.SetLocalPosition(restPosition_ + restRotation_ * v);
    if (motion_->RotationAt(time, q)) t.SetLocalRotation(restRotation_ * q);
}

void Animator::OnDestroy() {
    if (MediaSystem* media = gameObject().engine().Find<MediaSystem>()) media->RemoveAnimator(*this);
}

// A name missing from boolParameters is added here, so the map can grow beyond the declared list.
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

// Looks up with find rather than [], so asking for an unknown name gives false and adds no entry.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

namespace {
// at() throws std::out_of_range for a goal outside 0..3 instead of writing beyond the array.
IKGoalState& GoalOf(std::array<IKGoalState, kAvatarIKGoalCount>& goals, AvatarIKGoal goal) {
    return goals.at(static_cast<std::size_t>(goal));
}
}  // namespace

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) { GoalOf(goals_, goal).position = position; }
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) { GoalOf(goals_, goal).rotation = rotation; }
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    GoalOf(goals_, goal).positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    GoalOf(goals_, goal).rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::RunIKPass() {
    if (!isActiveAndEnabled()) return;
    // Each pass starts from nothing pinned: a goal not written in this pass weighs 0.
    goals_.fill(IKGoalState{});
    ++ikPasses_;
    // By index, over the components there when the pass began: a hook may add components
    // (they wait for the next pass) without the list being copied every frame.
    Engine& engine = gameObject().engine();
    const auto& components = gameObject().components();
    const std::size_t count = components.size();
    // The second test uses the live size, so the index stays in range if a hook makes the list
    // shorter.
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) continue;
        engine.SafeCall(c, "OnAnimatorIK", [c] { c->OnAnimatorIK(0); });
    }
}

// --- timeline ----------------------------------------------------------------------------

namespace {

void LogBad(const Component& c, const std::string& field, const std::string& text) {
    Log::Error("TimelineAnimation on \"" + c.gameObject().name + "\": " + field + " entry \"" + text +
               "\" is not understood and is left out");
}

}  // namespace

void TimelineAnimation::Awake() {
    for (const std::string& spec : keyframeSpecs) {
        std::istringstream in(spec);
        Keyframe k;
        if (!(in >> k.time >> k.position.x >> k.position.y >> k.position.z)) {
            LogBad(*this, "keyframeSpecs", spec);
            continue;
        }
        Vector3 e;
        // A fifth number decides whether the entry has a rotation: "0.5 1 2 0" has none, "0.5 1 2
        // 0 0 90 0" has one, and "0.5 1 2 0 90" is rejected because its angles are incomplete.
        if (in >> e.x) {
            if (!(in >> e.y >> e.z)) {
                LogBad(*this, "keyframeSpecs", spec);
                continue;
            }
            k.rotation = Quaternion::Euler(e);
        } else {
            k.hasRotation = false;
        }
        // Parsed entries join any that code has already put in the list; the sort below orders
        // both together.
        keyframes.push_back(k);
    }
    for (const std::string& spec : eventSpecs) {
        std::istringstream in(spec);
        TimelineEvent e;
        std::string target;
        if (!(in >> e.time >> target) || target.empty()) {
            LogBad(*this, "eventSpecs", spec);
            continue;
        }
        // Split at the first dot: "1.5 Door.Open 2" gives component Door, operation Open and
        // argument 2. "1.5 Open" leaves the component empty, and Fire then searches for one.
        if (auto dot = target.find('.'); dot != std::string::npos) {
            e.component = target.substr(0, dot);
            e.operation = target.substr(dot + 1);
        } else {
            e.operation = target;
        }
        int argument;
        if (in >> argument) {
            e.hasArgument = true;
            e.argument = argument;
        }
        // Catches a target that ends in its dot, such as "Door.", which names no operation.
        if (e.operation.empty()) {
            LogBad(*this, "eventSpecs", spec);
            continue;
        }
        events.push_back(std::move(e));
    }
    keyframeSpecs.clear();
    eventSpecs.clear();
    // Advance and ApplyPose walk these lists in ascending time, so code that changes them later
    // has to keep that order. The stable sort lets entries with equal times keep the order they
    // were added in.
    std::stable_sort(keyframes.begin(), keyframes.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

void TimelineAnimation::OnEnable() {
    if (playOnEnable) Play();
}

void TimelineAnimation::Update() { Advance(Time::deltaTime()); }

// Events at time 0 are not fired here but by the next Advance, even one with a step of 0.
void TimelineAnimation::Play() {
    playing_ = true;
    ++playCount_;
    time_ = 0;
    nextEvent_ = 0;
    ApplyPose(0);
}

void TimelineAnimation::Stop() { playing_ = false; }

// Example with length 1 and loop on, from time 0.75 with a step of 0.5: target is 1.25, so events
// up to 1 fire, then target becomes 0.25 and the cursor rewinds. The second lap fires events up to
// 0.25 and sets the pose there.
void TimelineAnimation::Advance(float dt) {
    if (!playing_ || dt < 0) return;
    unsigned play = playCount_;
    float end = std::max(length, 0.0f);
    float target = time_ + dt;
    // Loops through the end as many times as the step covers, making each call once per lap.
    while (true) {
        // Capped at the end, so an event timed after the length is never made.
        float lapEnd = std::min(target, end);
        while (nextEvent_ < events.size() && events[nextEvent_].time <= lapEnd) {
            // Copy: the call may change the list (or restart or stop the timeline).
            TimelineEvent e = events[nextEvent_++];
            // The clock moves to the event's time before the call, so called code that reads
            // time() sees that moment and not the start of the step.
            time_ = std::max(time_, e.time);
            Fire(e);
            // After a stop or a restart the rest of this step is dropped; going on would overwrite
            // the clock that Play has just set to 0.
            if (!playing_ || play != playCount_) return;
        }
        if (target < end) {
            time_ = target;
            ApplyPose(time_);
            return;
        }
        // The length test also guards looping: with an end of 0, target would never shrink and the
        // loop would not finish.
        if (!loop || end <= 0) {
            time_ = end;
            ApplyPose(end);
            playing_ = false;
            return;
        }
        target -= end;
        time_ = 0;
        nextEvent_ = 0;
    }
}

// Blends between the last keyframe at or before t and the one after it. With keyframes at 1 and 3,
// t = 1.5 gives f = 0.25. Before the first keyframe the first pose holds, and after the last one
// the last pose holds.
void TimelineAnimation::ApplyPose(float t) {
    if (keyframes.empty()) return;
    std::size_t i = 0;
    while (i + 1 < keyframes.size() && keyframes[i + 1].time <= t) ++i;
    const Keyframe& a = keyframes[i];
    const Keyframe& b = i + 1 < keyframes.size() ? keyframes[i + 1] : a;
    float span = b.time - a.time;
    // A span of 0 means there is no later keyframe, and the test avoids dividing by it. Two
    // keyframes at the same time make a jump, since the search above stops on the later one.
    float f = span > 0 ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 0.0f;
    if (t < a.time) f = 0;
    transform().SetLocalPosition(Vector3::LerpUnclamped(a.position, b.position, f));
    // Without a rotation at both ends there is nothing to blend, so the object keeps the one it
    // has.
    if (a.hasRotation && b.hasRotation) transform().SetLocalRotation(Quaternion::Slerp(a.rotation, b.rotation, f));
}

void TimelineAnimation::Fire(const TimelineEvent& e) {
    Engine& engine = gameObject().engine();
    if (e.call) {
        engine.SafeCall(this, "timeline call", e.call);
        return;
    }
    auto* registry = engine.Find<TypeRegistry>();
    if (!registry) {
        Log::Error("TimelineAnimation on \"" + gameObject().name + "\": no type registry to call " + e.operation);
        return;
    }
    Binding b;
    b.object = Ref<GameObject>(gameObject());
    b.operation = e.operation;
    b.hasArgument = e.hasArgument;
    b.argument = e.argument;
    b.component = e.component;
    // The search runs at each firing and its result is not stored in the event, so it follows
    // changes to the object's components.
    if (b.component.empty()) {
        // The first component of the object whose type offers the operation.
        for (auto& owned : gameObject().components())
            if (const Component& c = *owned; const ComponentType* type = registry->Find(typeid(c)))
                if (type->FindOperation(e.operation)) {
                    b.component = type->name;
                    break;
                }
        if (b.component.empty()) {
            Log::Error("TimelineAnimation on \"" + gameObject().name + "\": no component here has the operation " +
                       e.operation);
            return;
        }
    }
    registry->Invoke(b);
}

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.Register<Animator>("Animator")
        .Field("parameters", &Animator::boolParameters)
        .Field("motion", &Animator::motion);

    // The designer fields "keyframes" and "events" fill the text lists, not the parsed ones, so
    // they have to be set before Awake reads them.
    registry.Register<TimelineAnimation>("TimelineAnimation")
        .Field("length", &TimelineAnimation::length)
        .Field("loop", &TimelineAnimation::loop)
        .Field("playOnEnable", &TimelineAnimation::playOnEnable)
        .Field("keyframes", &TimelineAnimation::keyframeSpecs)
        .Field("events", &TimelineAnimation::eventSpecs)
        .Operation("Play", &TimelineAnimation::Play)
        .Operation("Stop", &TimelineAnimation::Stop);
}

}  // namespace eng
