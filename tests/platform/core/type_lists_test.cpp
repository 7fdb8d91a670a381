// The engine's lists of components by type and by frame hook: finding objects of a type
// (base classes and interfaces, types first asked for late, removal), frame hooks reaching
// only the types that have them, including components made from a type-erased factory, and
// Start keeping creation order when an earlier component is switched on during a Start pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace {

using Events = std::vector<std::string>;
using ::testing::ElementsAre;

class Shouter {
public:
    virtual ~Shouter() = default;
    virtual std::string Shout() const = 0;
};

class Animal : public eng::Behaviour {};
class Dog final : public Animal, public Shouter {
public:
    std::string Shout() const override { return "woof"; }
};
class Cat final : public Animal {};
class Ticker : public eng::Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};
// Has Update through its base only.
class QuietTicker final : public Ticker {};

template <class T>
std::vector<std::string> Names(const std::vector<T*>& found) {
    std::vector<std::string> out;
    for (T* t : found) out.push_back(t->gameObject().name);
    return out;
}

TEST(TypeLists, FindsByBaseAndInterfaceInCreationOrderAndForgetsDestroyed) {
    eng::Engine engine;
    engine.CreateObject("dog1").AddComponent<Dog>();
    engine.CreateObject("cat").AddComponent<Cat>();
    // Asked for once before more arrive: the list must follow later additions.
    EXPECT_THAT(Names(engine.FindObjectsOfType<Animal>()), ElementsAre("dog1", "cat"));
    auto& dog2 = engine.CreateObject("dog2");
    dog2.AddComponent<Dog>();
    auto& hidden = engine.CreateObject("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Cat>();
    EXPECT_THAT(Names(engine.FindObjectsOfType<Animal>()), ElementsAre("dog1", "cat", "dog2"));
    EXPECT_THAT(Names(engine.FindObjectsOfType<Animal>(true)), ElementsAre("dog1", "cat", "dog2", "hidden"));

    // An interface that is not a component, first asked for after its types were seen.
    auto shouters = engine.FindObjectsOfType<Shouter>();
    ASSERT_EQ(shouters.size(), 2u);
    EXPECT_EQ(shouters[1]->Shout(), "woof");
    EXPECT_EQ(engine.FindObjectOfType<Dog>(), dog2.engine().FindObjectsOfType<Dog>().front());

    eng::Destroy(dog2);
    engine.Frame(1.0f / 60);
    EXPECT_THAT(Names(engine.FindObjectsOfType<Dog>()), ElementsAre("dog1"));
    engine.CreateObject("dog3").AddComponent<Dog>();
    auto left = engine.FindObjectsOfType<Shouter>();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(dynamic_cast<Dog*>(left[1])->gameObject().name, "dog3");
}

TEST(TypeLists, UpdateReachesInheritedAndTypeErasedComponents) {
    eng::Engine engine;
    auto& a = engine.CreateObject("a").AddComponent<QuietTicker>();
    // Made as the scene loader makes them, and without the factory at all.
    auto& b = static_cast<Ticker&>(engine.CreateObject("b").AddComponent(eng::MakeComponent<Ticker>()));
    auto& c = static_cast<Ticker&>(engine.CreateObject("c").AddComponent(std::make_unique<Ticker>()));
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(a.ticks, 3);
    EXPECT_EQ(b.ticks, 3);
    EXPECT_EQ(c.ticks, 3);
    static_assert(eng::HooksOf<Cat>() == 0);
    static_assert(eng::HooksOf<QuietTicker>() == eng::kHookUpdate);
}

class StartRecorder : public eng::Behaviour {
public:
    StartRecorder(Events* events, std::string name) : events_(events), name_(std::move(name)) {}
    eng::GameObject* wake = nullptr;  // switched on in this component's Start
    void Start() override {
        events_->push_back(name_);
        if (wake) wake->SetActive(true);
    }

private:
    Events* events_;
    std::string name_;
};

TEST(TypeLists, StartsKeepCreationOrderWhenAStartSwitchesOthersOn) {
    eng::Engine engine;
    Events ev;
    auto& early = engine.CreateObject("early");
    early.SetActive(false);
    early.AddComponent<StartRecorder>(&ev, "early");
    auto& middle = engine.CreateObject("middle");
    middle.SetActive(false);
    middle.AddComponent<StartRecorder>(&ev, "middle");
    engine.CreateObject("first").AddComponent<StartRecorder>(&ev, "first");
    auto& waker = engine.CreateObject("waker").AddComponent<StartRecorder>(&ev, "waker");
    waker.wake = &early;
    engine.CreateObject("last").AddComponent<StartRecorder>(&ev, "last");
    engine.Frame(1.0f / 60);
    // "early" was made before the waker, so a pass in creation order has gone past it: it
    // starts in the frame's second pass, after "last".
    EXPECT_THAT(ev, ElementsAre("first", "waker", "last", "early"));
    middle.SetActive(true);
    engine.Frame(1.0f / 60);
    EXPECT_THAT(ev, ElementsAre("first", "waker", "last", "early", "middle"));
}

}  // namespace

// GetComponent answers from the engine's record of each component's type: the answers must
// be those of a dynamic_cast for bases, interfaces (a second base, at an offset), the exact
// type and unrelated types, for the first component of a type and for later ones.
TEST(TypeLists, GetComponentFindsBasesAndInterfacesOfEachObject) {
    eng::Engine engine;
    auto& first = engine.CreateObject("first");
    auto& ticker = first.AddComponent<Ticker>();
    Dog& dog = first.AddComponent<Dog>();
    auto& second = engine.CreateObject("second");
    Cat& cat = second.AddComponent<Cat>();
    Dog& dog2 = second.AddComponent<Dog>();
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learnt
        SCOPED_TRACE(pass);
        EXPECT_EQ(first.GetComponent<Animal>(), &dog);
        EXPECT_EQ(first.GetComponent<Shouter>(), static_cast<Shouter*>(&dog));
        EXPECT_EQ(first.GetComponent<Dog>(), &dog);
        EXPECT_EQ(first.GetComponent<eng::Behaviour>(), &ticker);
        EXPECT_EQ(first.GetComponent<Cat>(), nullptr);
        EXPECT_EQ(first.GetComponent<QuietTicker>(), nullptr);
        EXPECT_EQ(second.GetComponent<Animal>(), &cat);
        EXPECT_EQ(second.GetComponent<Shouter>(), static_cast<Shouter*>(&dog2));
        EXPECT_EQ(second.GetComponent<Ticker>(), nullptr);
        EXPECT_EQ(second.GetComponents<Animal>(), (std::vector<Animal*>{&cat, &dog2}));
        EXPECT_EQ(second.GetComponent<eng::Transform>(), &second.transform());
    }
}

namespace {
template <int N>
class Numbered final : public eng::Behaviour {};

template <int... N>
std::vector<bool> HasEach(const eng::GameObject& go, std::integer_sequence<int, N...>) {
    return {(go.GetComponent<Numbered<N>>() != nullptr)...};
}
}  // namespace

// One component type asked about by many types keeps every answer: the record of what a
// type is grows as it is asked, so an answer is never lost to a later one.
TEST(TypeLists, GetComponentKeepsAnswersForManyAskedTypes) {
    eng::Engine engine;
    auto& go = engine.CreateObject("numbered");
    go.AddComponent<Numbered<7>>();
    go.AddComponent<Numbered<90>>();
    constexpr auto asked = std::make_integer_sequence<int, 100>{};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        std::vector<bool> has = HasEach(go, asked);
        for (int n = 0; n < 100; ++n) EXPECT_EQ(has[static_cast<std::size_t>(n)], n == 7 || n == 90) << n;
    }
}

// A reference resolves to its target only as a type the target is: bases and interfaces
// through the same record, a component never as its object and an object never as a
// component, and nothing once the target is destroyed.
TEST(TypeLists, RefsResolveAsTheTypesTheirTargetIs) {
    eng::Engine engine;
    auto& go = engine.CreateObject("dog");
    Dog& dog = go.AddComponent<Dog>();
    eng::Ref<Animal> animal(dog);
    eng::Ref<eng::Object> any(static_cast<eng::Object*>(&dog));
    eng::Ref<eng::Object> object(static_cast<eng::Object*>(&go));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(animal.get(), &dog);
        EXPECT_EQ(animal.As<Dog>().get(), &dog);
        EXPECT_EQ(animal.As<Cat>().get(), nullptr);
        EXPECT_EQ(any.As<eng::GameObject>().get(), nullptr);
        EXPECT_EQ(object.As<eng::GameObject>().get(), &go);
        EXPECT_EQ(object.As<Animal>().get(), nullptr);
    }
    eng::Destroy(go);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(animal);
    EXPECT_FALSE(object.As<eng::GameObject>());
}
