// The lifecycle contract: hook order at scene load and within a frame, activation,
// routines and delayed calls, MissingReference handling, Refs going absent, scene changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace {

using Events = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes "<name>.<hook>" for every hook it gets.
class Recorder : public eng::Behaviour {
public:
    // Keeps only a pointer to the event list. Hooks still arrive while the engine is torn down, so
    // the list must be declared before the engine and thus destroyed after it.
    Recorder(Events* events, std::string name) : events_(events), name_(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& hook) { events_->push_back(name_ + "." + hook); }

private:
    Events* events_;
    std::string name_;
};

// Only counts, so frame-order tests see just what they look for.
class StepRecorder : public eng::Behaviour {
public:
    explicit StepRecorder(Events* events) : events_(events) {}
    void FixedUpdate() override { events_->push_back("FixedUpdate"); }
    void Update() override { events_->push_back("Update"); }
    void LateUpdate() override { events_->push_back("LateUpdate"); }
    // Never finishes by itself: it notes one "routine" entry, gives control back until the next
    // frame and goes on until it is stopped or its object goes.
    eng::Routine EveryFrame() {
        for (;;) {
            events_->push_back("routine");
            co_await eng::NextFrame();
        }
    }

private:
    Events* events_;
};

// About 0.0167 s, a little less than the 0.02 s fixed step, so a single frame of this length from
// a fresh engine runs no FixedUpdate.
constexpr float kFrame = 1.0f / 60;

// Keeps the entries that contain the fragment, in their order. The match is on any part of the
// text, so "Update" also lets LateUpdate and FixedUpdate through.
Events Only(const Events& all, const std::string& fragment) {
    Events out;
    for (auto& e : all)
        if (e.find(fragment) != std::string::npos) out.push_back(e);
    return out;
}

TEST(Lifecycle, SceneLoadGivesEveryAwakeAndOnEnableBeforeAnyStart) {
    Events ev;  // outlives the engine, whose teardown still calls hooks
    eng::Engine engine;
    engine.RegisterScene("Farm", [&](eng::Engine& e, const std::string&) {
        e.CreateObject("a").AddComponent<Recorder>(&ev, "a");
        auto& b = e.CreateObject("b");
        b.AddComponent<Recorder>(&ev, "b1");
        b.AddComponent<Recorder>(&ev, "b2");
        e.CreateObject("c", &b.transform()).AddComponent<Recorder>(&ev, "c");
        EXPECT_TRUE(ev.empty()) << "nothing wakes while the scene is still being built";
        return true;
    });
    ASSERT_TRUE(engine.LoadSceneImmediate("Farm"));
    // Objects wake in the order they were created, and each component gets its OnEnable right
    // after its own Awake, not after everyone's Awake.
    EXPECT_THAT(ev, ElementsAre("a.Awake", "a.OnEnable", "b1.Awake", "b1.OnEnable", "b2.Awake", "b2.OnEnable",
                                "c.Awake", "c.OnEnable"));
    ev.clear();
    engine.Frame(kFrame);
    EXPECT_THAT(Only(ev, "Start"), ElementsAre("a.Start", "b1.Start", "b2.Start", "c.Start"));
    // The filter would show FixedUpdate too, but one frame of 1/60 s does not fill a fixed step.
    // All Updates come before the first LateUpdate.
    EXPECT_THAT(Only(ev, "Update"), ElementsAre("a.Update", "b1.Update", "b2.Update", "c.Update", "a.LateUpdate",
                                                "b1.LateUpdate", "b2.LateUpdate", "c.LateUpdate"));
    // Every Start comes before the first Update.
    auto firstUpdate = std::find(ev.begin(), ev.end(), "a.Update") - ev.begin();
    auto lastStart = std::find(ev.begin(), ev.end(), "c.Start") - ev.begin();
    // The lists above fix the order within each hook, so comparing the last Start with the first
    // Update covers all the pairs.
    EXPECT_LT(lastStart, firstUpdate);
}

TEST(Lifecycle, ObjectMadeDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    Events ev;  // outlives the engine, whose teardown still calls hooks
    eng::Engine engine;
    struct Spawner : eng::Behaviour {
        Events* ev = nullptr;
        bool done = false;
        void Update() override {
            // Without this guard each frame would make another "late" object and the count of its
            // updates would no longer be 1.
            if (done) return;
            done = true;
            gameObject().engine().CreateObject("late").AddComponent<Recorder>(ev, "late");
        }
    };
    engine.CreateObject("s").AddComponent<Spawner>().ev = &ev;
    engine.Frame(kFrame);
    // An object made in the middle of a frame wakes at once, but Start and Update wait for the
    // next frame, even though the Update pass is still running.
    EXPECT_THAT(ev, ElementsAre("late.Awake", "late.OnEnable"));
    ev.clear();
    engine.Frame(kFrame);
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev[0], "late.Start");
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "late.Update"), 1);
}

TEST(Lifecycle, InactiveObjectAwakesOnItsFirstActivation) {
    Events ev;  // outlives the engine, whose teardown still calls hooks
    eng::Engine engine;
    auto& parent = engine.CreateObject("parent");
    // The child's own switch stays on; it is inactive only through its parent. It must not wake
    // when the component is added or in the frames that follow.
    parent.SetActive(false);
    auto& child = engine.CreateObject("child", &parent.transform());
    child.AddComponent<Recorder>(&ev, "child");
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_TRUE(ev.empty());
    parent.SetActive(true);
    // Both hooks run inside SetActive, before any frame. Code that activates an object may rely on
    // its Awake having run when the call returns.
    EXPECT_THAT(ev, ElementsAre("child.Awake", "child.OnEnable"));
    ev.clear();
    engine.Frame(kFrame);
    EXPECT_THAT(Only(ev, "Start"), ElementsAre("child.Start"));
    // Awake comes once only; activation again gives OnEnable alone.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "child.Awake"), 0);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "child.OnEnable"), 1);
}

TEST(Lifecycle, FrameRunsFixedStepsThenUpdateThenRoutinesThenLateUpdate) {
    Events ev;  // outlives the engine, whose teardown still calls hooks
    eng::Engine engine;
    auto& s = engine.CreateObject("s").AddComponent<StepRecorder>(&ev);
    // Gets Start out of the way and uses up exactly one fixed step, so no leftover time shifts the
    // count in the frame under test.
    engine.Frame(0.02f);  // Start, one fixed step
    s.StartRoutine(s.EveryFrame());
    // StartRoutine has already run the routine's first step and noted it; clearing here leaves
    // only what the next frame adds.
    ev.clear();
    engine.Frame(0.04f);  // two fixed steps of 0.02 s
    EXPECT_THAT(ev, ElementsAre("FixedUpdate", "FixedUpdate", "Update", "routine", "LateUpdate"));
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
    Events ev;  // outlives the engine, whose teardown still calls hooks
    eng::Engine engine;
    engine.CreateObject("s").AddComponent<StepRecorder>(&ev);
    for (int i = 0; i < 50; ++i) engine.Frame(0.02f);
    // 50 frames of 0.02 s make one second, which is 50 fixed steps of 0.02 s.
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "FixedUpdate"), 50);
    ev.clear();
    engine.time().timeScale = 0;
    for (int i = 0; i < 50; ++i) engine.Frame(0.02f);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "FixedUpdate"), 0) << "time scale 0 holds the fixed steps";
    // Time scale 0 does not stop the frames themselves: Update still runs once in each, so code
    // there has to use scaled time if it should stand still.
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "Update"), 50);
}

// A component with two routines that count their steps, so a test can tell from `steps` alone
// whether a routine ran, waited or was ended.
class Waiter : public eng::Behaviour {
public:
    int steps = 0;
    std::vector<double> resumedAt;
    // Takes `steps` to 1 at the start and to 2 after the wait, and notes the game time at which it
    // went on.
    eng::Routine WaitHalf() {
        ++steps;
        co_await eng::Wait(0.5);
        resumedAt.push_back(eng::Engine::Current()->time().time);
        ++steps;
    }
    // Counts one step at once and one more after each 0.1 s, until something stops it.
    eng::Routine Forever() {
        for (;;) {
            ++steps;
            co_await eng::Wait(0.1);
        }
    }
};

TEST(Routines, FirstStepRunsAtOnceAndAHalfSecondWaitResumesOnTheFirstFrameAtOrAfterIt) {
    eng::Engine engine;
    auto& w = engine.CreateObject("w").AddComponent<Waiter>();
    engine.Frame(0.2f);  // t = 0.2
    w.StartRoutine(w.WaitHalf());
    EXPECT_EQ(w.steps, 1) << "runs up to its first wait in the frame it is started";
    engine.Frame(0.2f);  // 0.4
    engine.Frame(0.2f);  // 0.6: 0.5 s after 0.2 is 0.7
    EXPECT_EQ(w.steps, 1);
    engine.Frame(0.1f);  // 0.7
    EXPECT_EQ(w.steps, 2);
    ASSERT_EQ(w.resumedAt.size(), 1u);
    // The game time is a sum of float frame lengths, so 0.7 is only reached to within rounding.
    EXPECT_NEAR(w.resumedAt[0], 0.7, 1e-5);
}

TEST(Routines, WaitsCountScaledTimeAndHoldAtTimeScaleZero) {
    eng::Engine engine;
    auto& w = engine.CreateObject("w").AddComponent<Waiter>();
    w.StartRoutine(w.WaitHalf());
    engine.time().timeScale = 0;
    // 600 frames of 1/60 s are ten seconds of frames, but they add nothing to the scaled time the
    // wait counts.
    for (int i = 0; i < 600; ++i) engine.Frame(kFrame);
    EXPECT_EQ(w.steps, 1) << "ten real seconds at time scale 0 never end the wait";
    engine.time().timeScale = 0.5f;
    // At half speed 59 frames give 59 / 60 * 0.5, about 0.492 s, just short of the wait.
    for (int i = 0; i < 59; ++i) engine.Frame(kFrame);
    EXPECT_EQ(w.steps, 1);
    // The sixtieth frame lands on 0.5 s exactly, where rounding could go either way. The second
    // frame brings it to about 0.508 s and settles it.
    for (int i = 0; i < 2; ++i) engine.Frame(kFrame);
    EXPECT_EQ(w.steps, 2) << "0.5 s of game time takes 1 s of frames at half speed";
}

TEST(Routines, DeactivatingEndsRoutinesButDisablingTheComponentDoesNot) {
    Events ev;  // outlives the engine, whose teardown still calls hooks
    eng::Engine engine;
    auto& go = engine.CreateObject("w");
    auto& w = go.AddComponent<Waiter>();
    go.AddComponent<Recorder>(&ev, "r");
    w.StartRoutine(w.Forever());
    for (int i = 0; i < 6; ++i) engine.Frame(0.1f);
    int before = w.steps;
    // Disabling stops a component's update hooks only; its routines belong to the active object
    // and go on.
    w.SetEnabled(false);
    for (int i = 0; i < 6; ++i) engine.Frame(0.1f);
    EXPECT_GT(w.steps, before) << "a disabled component's routine keeps running";

    ev.clear();
    go.SetActive(false);
    // Only the recorder writes events, so this is the one entry. Deactivating the object reports
    // OnDisable, but the object is not destroyed.
    EXPECT_THAT(ev, ElementsAre("r.OnDisable"));
    // Taken after the deactivation and compared after two runs of frames, one while the object is
    // off and one after it is on again, so a routine that resumed in either would show.
    int atDeactivation = w.steps;
    for (int i = 0; i < 6; ++i) engine.Frame(0.1f);
    go.SetActive(true);
    for (int i = 0; i < 6; ++i) engine.Frame(0.1f);
    EXPECT_EQ(w.steps, atDeactivation) << "deactivation ended the routine for good";
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "r.OnEnable"), 1) << "re-enabling calls OnEnable again";
}

TEST(Lifecycle, DisablingAComponentStopsItsUpdatesAndReenablingCallsOnEnableAgain) {
    Events ev;
    eng::Engine engine;
    auto& r = engine.CreateObject("a").AddComponent<Recorder>(&ev, "r");
    engine.Frame(kFrame);
    ev.clear();
    r.SetEnabled(false);
    engine.Frame(kFrame);
    EXPECT_THAT(ev, ElementsAre("r.OnDisable"));
    ev.clear();
    r.SetEnabled(true);
    engine.Frame(kFrame);
    // FixedUpdate appears because this is the third frame: 3/60 s is 0.05 s, which completes the
    // second fixed step of 0.02 s within this frame.
    EXPECT_THAT(ev, ElementsAre("r.OnEnable", "r.FixedUpdate", "r.Update", "r.LateUpdate")) << "Start is not repeated";
}

TEST(Routines, StopRoutineAndStopAllRoutinesEndThem) {
    eng::Engine engine;
    auto& w = engine.CreateObject("w").AddComponent<Waiter>();
    auto a = w.StartRoutine(w.Forever());
    ASSERT_TRUE(a);
    w.StartRoutine(w.Forever());
    engine.Frame(0.1f);
    // Each routine took its first step when it was started and one more after 0.1 s, so two
    // routines make 4. With one stopped the next frame adds 1, and with none left nothing is
    // added.
    EXPECT_EQ(w.steps, 4);
    w.StopRoutine(a);
    engine.Frame(0.1f);
    EXPECT_EQ(w.steps, 5);
    w.StopAllRoutines();
    engine.Frame(0.1f);
    EXPECT_EQ(w.steps, 5);
}

TEST(Routines, ARoutineMayStopItselfStartAnotherOrDestroyItsOwnObject) {
    eng::Engine engine;
    struct Busy : eng::Behaviour {
        int after = 0, child = 0;
        eng::Routine StopsItself() {
            // Called from inside the running routine, so the routine must not be freed on the
            // spot. It runs on to its next wait and is never resumed, which leaves `after` at 0.
            StopAllRoutines();
            co_await eng::Wait(0.1);
            ++after;
        }
        eng::Routine Child() {
            for (;;) {
                ++child;
                co_await eng::NextFrame();
            }
        }
        eng::Routine Parent() {
            co_await eng::NextFrame();
            StartRoutine(Child());
            co_await eng::Wait(0.1);
            // The object goes at the end of the frame, so the routine still reaches the wait
            // below; the line after that wait must never run.
            gameObject().engine().Destroy(gameObject());
            co_await eng::Wait(0.1);
            ++after;
        }
    };
    auto& a = engine.CreateObject("a").AddComponent<Busy>();
    a.StartRoutine(a.StopsItself());
    for (int i = 0; i < 10; ++i) engine.Frame(0.05f);
    EXPECT_EQ(a.after, 0) << "a routine that stopped itself never resumes";

    auto& b = engine.CreateObject("b").AddComponent<Busy>();
    // The reference, unlike `b`, may still be asked once the object is gone.
    eng::Ref<Busy> ref(b);
    b.StartRoutine(b.Parent());
    engine.Frame(0.05f);
    // The child's first step runs inside StartRoutine, and its NextFrame is not met again in the
    // frame that started it, so the count is 1 and not 2.
    EXPECT_EQ(b.child, 1) << "a routine started by another runs its first step at once";
    for (int i = 0; i < 10; ++i) engine.Frame(0.05f);
    EXPECT_FALSE(ref) << "the routine destroyed its own object";
    // Only object "a" is left. Its routine stopped, but nothing destroyed the object.
    EXPECT_EQ(engine.objectCount(), 1u);
}

TEST(Invoke, RunsOnAnInactiveObjectAndNotAfterDestroy) {
    eng::Engine engine;
    auto& go = engine.CreateObject("a");
    auto& w = go.AddComponent<Waiter>();
    int calls = 0;
    w.Invoke([&] { ++calls; }, 0.3f);
    // Unlike a routine, a delayed call is not ended when its object is switched off; it still runs
    // once its 0.3 s are over.
    go.SetActive(false);
    for (int i = 0; i < 4; ++i) engine.Frame(0.1f);
    EXPECT_EQ(calls, 1);

    auto& other = engine.CreateObject("b").AddComponent<Waiter>();
    other.Invoke([&] { ++calls; }, 0.3f);
    EXPECT_TRUE(other.IsInvoking());
    engine.Destroy(other.gameObject());
    for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
    // Still 1 from the first object: the pending call went with the destroyed one, although the
    // frames ran past its time.
    EXPECT_EQ(calls, 1);
}

class Careless : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> target;
    // Counters on either side of the risky line show how far the hook got.
    int before = 0, after = 0;
    void Update() override {
        ++before;
        // The reference is never set, so using it throws. The engine catches that at the hook and
        // logs it, so the exception does not leave Frame.
        target->name = "touched";  // no presence test
        ++after;
    }
};

TEST(MissingReference, HookStopsAtTheAbsentReferenceIsLoggedAndTheFrameGoesOn) {
    Events ev;  // outlives the engine, whose teardown still calls hooks
    eng::Engine engine;
    auto& c = engine.CreateObject("careless").AddComponent<Careless>();
    // The label is the name the log message uses for the reference, which lets a reader find the
    // field that was left empty.
    c.target.Label("Careless.target");
    // Created after "careless", so its Update comes later in the same frame and shows that the
    // failure did not end the pass.
    engine.CreateObject("next").AddComponent<Recorder>(&ev, "next");
    engine.Frame(kFrame);
    EXPECT_EQ(c.before, 1);
    EXPECT_EQ(c.after, 0) << "the hook stopped at the missing reference";
    EXPECT_THAT(ev, ::testing::Contains("next.Update")) << "later components still ran";
    EXPECT_THAT(ev, ::testing::Contains("next.LateUpdate"));
    ASSERT_FALSE(engine.log().entries().empty());
    EXPECT_EQ(engine.log().entries().back().level, eng::LogLevel::Error);
    EXPECT_THAT(engine.log().entries().back().text,
                HasSubstr("Careless.Update on \"careless\": Careless.target (GameObject) is not set or no longer "
                          "exists"));
    // Searching backwards from position 0 can only match at the start, so this tests that the
    // message begins with that text.
    EXPECT_EQ(engine.log().entries().back().text.rfind("MissingReference in ", 0), 0u);
    engine.Frame(kFrame);
    EXPECT_EQ(c.before, 2) << "the next frame runs the hook again";
}

TEST(MissingReference, RoutineStepThatMeetsOneEndsThatRoutineOnly) {
    eng::Engine engine;
    struct Stepper : eng::Behaviour {
        eng::Ref<Stepper> nobody;
        int a = 0, b = 0;
        eng::Routine Broken() {
            ++a;
            co_await eng::Wait(0.1);
            // Throws in the routine's second step, so `a` stays at 1 and the routine is not
            // resumed again.
            nobody->a = 5;
            ++a;
        }
        eng::Routine Fine() {
            for (;;) {
                ++b;
                co_await eng::Wait(0.1);
            }
        }
    };
    auto& s = engine.CreateObject("s").AddComponent<Stepper>();
    s.StartRoutine(s.Broken());
    s.StartRoutine(s.Fine());
    for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
    EXPECT_EQ(s.a, 1);
    // One step at the start and one for each of the five frames of 0.1 s. The broken routine
    // beside it, on the same component, costs it none.
    EXPECT_EQ(s.b, 6);
    EXPECT_EQ(engine.log().Count("Stepper.routine on \"s\""), 1);
}

TEST(Refs, AbsentForDestroyedObjectsAtTheEndOfTheFrame) {
    eng::Engine engine;
    auto& go = engine.CreateObject("a");
    auto& w = go.AddComponent<Waiter>();
    eng::Ref<eng::GameObject> obj(go);
    eng::Ref<Waiter> comp(w);
    eng::Ref<Waiter> unset;
    EXPECT_FALSE(unset);
    EXPECT_TRUE(obj && comp);
    engine.Destroy(go);
    engine.Destroy(go);  // twice is harmless
    // Code that runs later in the same frame can still use the object. A reference must be tested
    // again after the frame has ended.
    EXPECT_TRUE(obj) << "destruction waits for the end of the frame";
    engine.Frame(kFrame);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    // Outside a hook nothing catches the exception, so it reaches the caller here. The cast only
    // marks the value as unused.
    EXPECT_THROW((void)obj->name, eng::MissingReference);
    // A new object in the freed slot is not mistaken for the old one.
    auto& fresh = engine.CreateObject("b");
    EXPECT_FALSE(obj);
    EXPECT_TRUE(eng::Ref<eng::GameObject>(fresh));
}

TEST(Refs, DestroyingOneComponentLeavesItsObjectAndEndsItsRoutinesAndInvokes) {
    Events ev;
    eng::Engine engine;
    auto& go = engine.CreateObject("a");
    auto& w = go.AddComponent<Waiter>();
    go.AddComponent<Recorder>(&ev, "r");
    engine.Frame(kFrame);
    w.StartRoutine(w.Forever());
    int calls = 0;
    w.Invoke([&] { ++calls; }, 0.2f);
    eng::Ref<Waiter> ref(w);
    engine.Destroy(w);
    // Destroying a component twice before the frame ends must have the effect of doing it once.
    engine.Destroy(w);
    engine.Frame(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Waiter>(), nullptr);
    EXPECT_NE(go.GetComponent<Recorder>(), nullptr);
    for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
    // The call was due after 0.2 s and a full second has passed, so it was dropped together with
    // its component.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "r.OnDestroy"), 0);
    // Destroying the Transform destroys the whole object.
    eng::Ref<eng::GameObject> obj(go);
    // An object cannot exist without its transform, so this is the same as destroying the object,
    // and the recorder gets its single OnDestroy.
    engine.Destroy(go.transform());
    engine.Frame(kFrame);
    EXPECT_FALSE(obj);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "r.OnDestroy"), 1);
}

// A parent of many children (a field's tiles) goes children first in their order, each still
// under its parent in its OnDestroy; a child destroyed alone leaves its siblings in order.
TEST(Refs, DestroyingAParentTakesItsChildrenFirstInOrderEachStillUnderIt) {
    Events ev;
    eng::Engine engine;
    auto& field = engine.CreateObject("field");
    field.AddComponent<Recorder>(&ev, "field");
    struct SeesParent final : eng::Behaviour {
        Events* ev = nullptr;
        void OnDestroy() override {
            ev->push_back(gameObject().name + " under " +
                          (transform().parent() ? transform().parent()->gameObject().name : "nothing"));
        }
    };
    for (int i = 0; i < 4; ++i) {
        auto& tile = engine.CreateObject("tile" + std::to_string(i), &field.transform());
        tile.AddComponent<SeesParent>().ev = &ev;
    }
    // Child 1 is "tile1". With it gone the later tiles move up by one place, so "tile2" becomes
    // child 1.
    engine.Destroy(field.transform().GetChild(1)->gameObject());
    engine.Frame(kFrame);
    ASSERT_EQ(field.transform().childCount(), 3);
    EXPECT_EQ(field.transform().GetChild(0)->gameObject().name, "tile0");
    EXPECT_EQ(field.transform().GetChild(1)->gameObject().name, "tile2");
    EXPECT_EQ(field.transform().GetChild(2)->gameObject().name, "tile3");
    EXPECT_THAT(Only(ev, " under "), ElementsAre("tile1 under field"));
    ev.clear();
    engine.Destroy(field);
    engine.Frame(kFrame);
    // Guards the step back of five entries below, which would be out of range on a shorter list.
    // Only the tail is compared because the field's ordinary hooks of that frame come before the
    // destruction.
    ASSERT_GE(ev.size(), 5u);
    EXPECT_THAT(Events(ev.end() - 5, ev.end()), ElementsAre("tile0 under field", "tile2 under field", "tile3 under field",
                                                            "field.OnDisable", "field.OnDestroy"));
}

// The names of the direct children in order, separated by spaces; an empty text when there are
// none.
std::string ChildNames(const eng::Transform& t) {
    std::string s;
    for (int i = 0; i < t.childCount(); ++i) s += (s.empty() ? "" : " ") + t.GetChild(i)->gameObject().name;
    return s;
}

// Siblings destroyed one at a time in one frame, out of order (a harvester clearing a row):
// each OnDestroy sees the siblings still there, in order; a hook may move or add children
// meanwhile; afterwards the rest keep their order and can still be moved and destroyed.
TEST(Refs, SiblingsDestroyedOneByOneLeaveTheRestInOrderAndHooksSeeTheListAsItStands) {
    Events ev;
    eng::Engine engine;
    auto& row = engine.CreateObject("row");
    auto& shed = engine.CreateObject("shed");
    struct Watcher final : eng::Behaviour {
        Events* ev = nullptr;
        // Optional extra work for one watcher, run after it has noted the list, so its own entry
        // shows the children before that change.
        std::function<void()> also;
        void OnDestroy() override {
            // Uses the parent without testing it, so a Watcher may only sit on an object that
            // still has one when it is destroyed.
            ev->push_back(gameObject().name + ": " + ChildNames(*transform().parent()));
            // Calling an empty std::function throws, so the watchers that were given nothing to do
            // must skip it.
            if (also) also();
        }
    };
    std::vector<eng::GameObject*> t;
    std::vector<Watcher*> w;
    for (int i = 0; i < 8; ++i) {
        t.push_back(&engine.CreateObject(std::string("t").append(std::to_string(i)), &row.transform()));
        w.push_back(&t.back()->AddComponent<Watcher>());
        w.back()->ev = &ev;
    }
    // t5 moves t6 into the shed and t2 plants a new t8 in the row, both mid-flush.
    w[5]->also = [&] { t[6]->transform().SetParent(&shed.transform()); };
    w[2]->also = [&] { engine.CreateObject("t8", &row.transform()); };
    // Deliberately not in child order: the entries below follow the order of the calls, not the
    // order of the siblings.
    for (int i : {5, 1, 2, 7}) engine.Destroy(*t[static_cast<std::size_t>(i)]);
    engine.Frame(kFrame);
    // Each watcher still finds itself in the list. When t1 goes, t5 is destroyed and t6 moved, so
    // both are missing; t7 comes last and already sees t8, which t2 added.
    EXPECT_THAT(ev, ElementsAre("t5: t0 t1 t2 t3 t4 t5 t6 t7", "t1: t0 t1 t2 t3 t4 t7", "t2: t0 t2 t3 t4 t7",
                                "t7: t0 t3 t4 t7 t8"));
    EXPECT_EQ(ChildNames(row.transform()), "t0 t3 t4 t8");
    EXPECT_EQ(ChildNames(shed.transform()), "t6");
    ev.clear();
    t[3]->transform().SetParent(&shed.transform());
    EXPECT_EQ(ChildNames(row.transform()), "t0 t4 t8");
    engine.Destroy(*t[4]);
    engine.Destroy(*t[0]);
    engine.Frame(kFrame);
    EXPECT_THAT(ev, ElementsAre("t4: t0 t4 t8", "t0: t0 t8"));
    EXPECT_EQ(ChildNames(row.transform()), "t8");
    // A child that is given a new parent goes to the end of that parent's list, so t3 stands after
    // t6.
    EXPECT_EQ(ChildNames(shed.transform()), "t6 t3");
}

TEST(Refs, AbsentForObjectsOfAReplacedSceneAndOfAnEarlierEngine) {
    // Declared outside the block so that it outlives the engine it refers to; asking it afterwards
    // must answer "absent" rather than reach into freed memory.
    eng::Ref<eng::GameObject> fromOldEngine;
    {
        eng::Engine old;
        fromOldEngine = eng::Ref<eng::GameObject>(old.CreateObject("old"));
        EXPECT_TRUE(fromOldEngine);
    }
    eng::Engine engine;
    engine.CreateObject("filler");  // the same slot index is in use again
    EXPECT_FALSE(fromOldEngine);

    eng::Ref<eng::GameObject> inScene;
    engine.RegisterScene("A", [&](eng::Engine& e, const std::string&) {
        inScene = eng::Ref<eng::GameObject>(e.CreateObject("a"));
        return true;
    });
    engine.RegisterScene("B", [](eng::Engine& e, const std::string&) {
        e.CreateObject("b");
        return true;
    });
    ASSERT_TRUE(engine.LoadSceneImmediate("A"));
    EXPECT_TRUE(inScene);
    ASSERT_TRUE(engine.LoadSceneImmediate("B"));
    // Loading B destroyed the objects of A, and references to them go absent just as they do after
    // a plain Destroy.
    EXPECT_FALSE(inScene);
}

TEST(Scenes, AsyncLoadReportsProgressThenReplacesTheSceneKeepingSurvivors) {
    Events ev;  // outlives the engine, whose teardown still calls hooks
    eng::Engine engine;
    engine.RegisterScene("Menu", [&](eng::Engine& e, const std::string&) {
        e.CreateObject("menu").AddComponent<Recorder>(&ev, "menu");
        auto& ads = e.CreateObject("ads");
        ads.AddComponent<Recorder>(&ev, "ads");
        // Marks the object to survive scene changes; it is what separates "ads" from "menu" in the
        // counts below.
        e.DontDestroyOnLoad(ads);
        return true;
    });
    engine.RegisterScene("Garage", [&](eng::Engine& e, const std::string&) {
        e.CreateObject("garage").AddComponent<Recorder>(&ev, "garage");
        return true;
    });
    ASSERT_TRUE(engine.LoadSceneImmediate("Menu"));
    engine.Frame(kFrame);
    ev.clear();

    auto load = engine.LoadSceneAsync("Garage");
    std::vector<float> progress;
    int frames = 0;
    // The limit on frames keeps a load that never finishes from hanging the test; the check after
    // the loop then reports it.
    while (!load->isDone && frames < 20) {
        EXPECT_EQ(engine.activeSceneName(), "Menu") << "the old scene runs while the new one loads";
        engine.Frame(kFrame);
        ++frames;
        progress.push_back(load->progress);
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_FALSE(load->failed);
    EXPECT_GT(frames, 2) << "loading takes several frames";
    ASSERT_GE(progress.size(), 2u);
    // The last entry is from the frame that finished the load, so the one before it is the last
    // value seen while loading. A progress bar therefore rests at 0.9 until the scenes are
    // swapped.
    EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.9f) << "0.9 is reached before the last step";
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_EQ(engine.activeSceneName(), "Garage");
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "menu.OnDisable"), 1);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "menu.OnDestroy"), 1);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "ads.OnDestroy"), 0);
    // The survivor is not even switched off and on during the change, so its state and routines
    // need no restoring.
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "ads.OnDisable"), 0);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "garage.Awake"), 1);
    // The new scene's "garage" and the surviving "ads"; "menu" is gone.
    EXPECT_EQ(engine.objectCount(), 2u);
}

TEST(Scenes, LoadingAnUnknownSceneFailsAndKeepsTheCurrentOne) {
    eng::Engine engine;
    engine.RegisterScene("Menu", [](eng::Engine& e, const std::string&) {
        e.CreateObject("menu");
        return true;
    });
    ASSERT_TRUE(engine.LoadSceneImmediate("Menu"));
    auto load = engine.LoadSceneAsync("Nowhere");
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    // A failed load is also done, so waiting on isDone alone cannot tell success from failure;
    // `failed` has to be read as well.
    EXPECT_TRUE(load->isDone);
    EXPECT_TRUE(load->failed);
    EXPECT_TRUE(engine.log().Contains("Scene \"Nowhere\" does not exist"));
    EXPECT_EQ(engine.objectCount(), 1u);
}

}  // namespace

namespace {

TEST(SceneLoading, AFaultySceneLeavesTheCurrentSceneStanding) {
    eng::Engine engine;
    engine.RegisterScene("Farm", [](eng::Engine& e, const std::string&) {
        e.CreateObject("Barn");
        return true;
    });
    // A source that knows no scene at all, and says so before anything is destroyed.
    engine.SetSceneSource([](eng::Engine&, const std::string&) { return false; },
                          [](eng::Engine&, const std::string&) { return false; });
    // The source denies every scene, yet this load works, so a registered scene does not depend on
    // it.
    ASSERT_TRUE(engine.LoadSceneImmediate("Farm"));
    EXPECT_FALSE(engine.LoadSceneImmediate("Broken"));
    // The load is refused before anything is torn down, so both the name and the single object of
    // "Farm" remain.
    EXPECT_EQ(engine.activeSceneName(), "Farm");
    EXPECT_EQ(engine.objectCount(), 1u);
}

// An object destroyed from another's OnDestroy goes in the same frame, and so does one
// destroyed from that one's: the queue is flushed until it is empty, not once.
TEST(Refs, ObjectsDestroyedFromAnotherOnDestroyAreGoneAfterTheFrame) {
    eng::Engine engine;
    struct TakesAlong final : eng::Behaviour {
        eng::Ref<eng::GameObject> along;
        void OnDestroy() override {
            // Only queues the object, as Destroy does anywhere else; the flush that is running now
            // picks it up. The reference is tested first because the object may already be gone.
            if (along) gameObject().engine().Destroy(*along);
        }
    };
    auto& a = engine.CreateObject("a");
    auto& b = engine.CreateObject("b");
    auto& c = engine.CreateObject("c");
    a.AddComponent<TakesAlong>().along = eng::Ref<eng::GameObject>(b);
    b.AddComponent<TakesAlong>().along = eng::Ref<eng::GameObject>(c);
    // After the frame `b` and `c` refer to destroyed objects, so only these references may be used
    // to ask about them.
    eng::Ref<eng::GameObject> refB(b), refC(c);
    // Only "a" is destroyed by the test. Its OnDestroy queues "b" and that one's queues "c", so
    // one frame has to work through three rounds.
    engine.Destroy(a);
    engine.Frame(kFrame);
    EXPECT_FALSE(refB) << "destroyed from a's OnDestroy";
    EXPECT_FALSE(refC) << "destroyed from b's OnDestroy, itself run by the flush";
    EXPECT_EQ(engine.objectCount(), 0u);
}

// A scene may hold a chain of parents as deep as its object limit allows: destroying it, by
// itself or with the engine, takes no stack per level, and still goes children first.
TEST(Refs, AChainOfAHundredThousandParentsIsDestroyedDeepestFirst) {
    // Deep enough that a teardown calling itself once per level would be likely to run out of
    // stack.
    constexpr int kDepth = 100000;
    for (bool withTheEngine : {false, true}) {
        SCOPED_TRACE(withTheEngine ? "at the engine's end" : "destroyed in a frame");
        // Stands outside the inner block because in the second round the events come from the
        // engine's own destructor, and the checks follow after it.
        Events ev;
        {
            eng::Engine engine;
            eng::Transform* parent = nullptr;
            eng::GameObject* root = nullptr;
            for (int i = 0; i < kDepth; ++i) {
                // The parent is null in the first pass, which makes that object the root; each
                // later one hangs under the one before.
                auto& go = engine.CreateObject("link", parent);
                if (!root) root = &go;
                parent = &go.transform();
            }
            root->AddComponent<Recorder>(&ev, "root");
            // After the loop `parent` is the last link. Only the two ends record, which is enough
            // to tell the direction without 100000 sets of events.
            parent->gameObject().AddComponent<Recorder>(&ev, "deepest");
            engine.Frame(kFrame);
            if (!withTheEngine) {
                engine.Destroy(*root);
                engine.Frame(kFrame);
                EXPECT_EQ(engine.objectCount(), 0u);
            }
        }
        auto deepest = std::find(ev.begin(), ev.end(), "deepest.OnDestroy");
        auto top = std::find(ev.begin(), ev.end(), "root.OnDestroy");
        ASSERT_NE(deepest, ev.end());
        // Needed before the comparison: a missing root event would leave `top` at the end of the
        // list, and any position found for the deepest link would then count as earlier.
        ASSERT_NE(top, ev.end());
        EXPECT_LT(deepest, top);
    }
}

}  // namespace
