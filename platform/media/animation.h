// Animation: the Animator (boolean parameters, per-limb inverse-kinematics goals set anew in
// each IK pass, and a motion of its object's model that it plays while enabled) and timeline
// animations that play for their length when their object is
// switched on, move it along keyframes and call named operations at given times. Both are
// components; the MediaSystem runs the IK pass.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace eng {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
constexpr int kAvatarIKGoalCount = 4;

// What one limb goal holds in the current IK pass.
struct IKGoalState {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0;
    float rotationWeight = 0;
};

struct ModelAnimation;

class Animator final : public Behaviour {
public:
    // The controller's parameters with their starting values, as scene data.
    std::vector<std::string> boolParameters;
    // An animation of the model its object's MeshRenderer draws (empty: none). The object
    // takes its first pose when it wakes, plays it from the start each time the animator is
    // switched on (scaled time) and holds the last pose at its end; a model root's scale,
    // position and rotation move the object, on top of its pose as the file gives it.
    std::string motion;
    // Seconds of the motion played since the animator was last switched on.
    float motionTime() const { return motionTime_; }

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Every parameter set so far, for the drawing of simple state animations.
    const std::map<std::string, bool>& bools() const { return bools_; }

    // Inverse-kinematics goals: written by OnAnimatorIK hooks during the pass. Every goal
    // starts each pass at weight 0 with no position of its own.
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
    const IKGoalState& Goal(AvatarIKGoal goal) const { return goals_[static_cast<std::size_t>(goal)]; }

    // One IK pass: clears the goals, then calls OnAnimatorIK(0) on every active and enabled
    // component of this object, each guarded by Engine::SafeCall. Run by the MediaSystem
    // after LateUpdate for every active and enabled animator; does nothing on a disabled one.
    void RunIKPass();
    int ikPassCount() const { return ikPasses_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Pose(float time);

    std::map<std::string, bool> bools_;
    std::shared_ptr<const void> motionModel_;  // keeps the motion's model alive
    const ModelAnimation* motion_ = nullptr;
    float motionTime_ = 0;
    Vector3 restPosition_, restScale_ = Vector3::one();
    Quaternion restRotation_;
    std::array<IKGoalState, kAvatarIKGoalCount> goals_{};
    int ikPasses_ = 0;
};

// One pose of a timeline's object, local to its parent, at a time.
struct Keyframe {
    float time = 0;  // seconds from the start
    Vector3 position;
    Quaternion rotation;
    bool hasRotation = true;  // false: the object keeps its own rotation
};

// A call that a timeline makes at its time: a named operation of a component type on the
// timeline's own object (through the type registry), or a function given by code.
struct TimelineEvent {
    float time = 0;  // seconds from the start
    std::string component;  // registered type name; empty: any component that has it
    std::string operation;
    bool hasArgument = false;
    int argument = 0;
    std::function<void()> call;  // used instead of the registry when set
};

// A timeline animation: every time its object becomes active it plays from the start for
// `length` seconds of scaled time (looping when asked), interpolating the object's local pose
// between keyframes and making each event's call when its time is reached. An event at the
// very end is still made. Deactivating the object stops it where it is.
class TimelineAnimation final : public Behaviour {
public:
    float length = 1;  // seconds
    bool loop = false;
    bool playOnEnable = true;
    std::vector<Keyframe> keyframes;
    std::vector<TimelineEvent> events;

    // Scene files write keyframes and events as texts, read when the object awakes:
    // "<time> <x> <y> <z> [<pitch> <yaw> <roll>]" and
    // "<time> <Component>.<Operation> [<integer>]" (or "<time> <Operation>").
    std::vector<std::string> keyframeSpecs;
    std::vector<std::string> eventSpecs;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    // Moves the clock forward by `dt`; called by Update with the scaled frame time.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { playing_ = false; }
    void Update() override;

private:
    void ApplyPose(float t);
    void Fire(const TimelineEvent& e);
    bool playing_ = false;
    unsigned playCount_ = 0;  // rises on every Play, so a call that restarts is noticed
    float time_ = 0;
    std::size_t nextEvent_ = 0;
};

class TypeRegistry;
// Animator and TimelineAnimation with their designer fields (platform/media/register.cpp).
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace eng
