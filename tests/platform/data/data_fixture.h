// A bare engine with a type registry of small test components and a content folder of
// its own in a temporary directory, so each test writes exactly the files it reads.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/ui/picture.h"
#include "platform/ui/widgets.h"

namespace datatest {

// Gives each test an engine whose content comes from files the test writes itself. The DataTest
// constructor empties the folder, registers the component types, then builds the picture and
// content libraries on them and installs the content library into the engine. After that Write
// puts text in the folder, and LoadScene or the library turns it into objects whose registered
// fields are filled from the JSON. Operations named in the JSON change plain members such as
// harvested, selected and hits, which the tests read back.
enum class Mode { Plough, Seed, Water };

class Crop : public eng::Behaviour {
public:
    // Speed to onClick are registered in RegisterTestTypes; a new member needs a Field call there
    // before a file can name it.
    float Speed = 1;
    int Count = 0;
    bool Ready = false;
    std::string Label;
    eng::Vector3 Offset;
    eng::Vector2 Anchored;
    eng::Quaternion Turn;
    eng::Color Tint;
    std::vector<std::string> Lines;
    Mode mode = Mode::Plough;
    eng::Ref<eng::GameObject> Target;
    eng::Ref<Crop> Partner;
    eng::Ref<eng::Transform> Anchor;
    std::vector<eng::Ref<eng::GameObject>> Tiles;
    std::vector<eng::Ref<Crop>> Others;
    eng::TemplateRef Spawn;
    std::vector<eng::TemplateRef> Spawns;
    std::vector<int> Prices;
    std::vector<float> Stats;
    std::vector<eng::Binding> onClick;

    // From here on the members are not registered: only Awake and the operations write them, so a
    // changed value proves that a call arrived.
    int harvested = 0;
    int selected = -1;
    bool targetSeenInAwake = false;
    // Records whether Target was already set when Awake ran, which shows the order of field
    // filling and Awake.
    void Awake() override { targetSeenInAwake = static_cast<bool>(Target); }
    void Harvest() { ++harvested; }
    void Select(int n) { selected = n; }
    // Uses the designer reference without a presence test, as a careless hook would.
    void TouchTarget() { Target->name += "!"; }
};

// A component that derives from Crop, to show a Ref<Crop> field takes it.
class GiantCrop : public Crop {};

// Has an operation but no registered fields, so hits going up shows that a binding reached this
// component and not the Crop beside it.
class Counter : public eng::Behaviour {
public:
    int hits = 0;
    void Hit() { ++hits; }
};

// The strings are what the JSON writes under "type", "fields" and "operation", so renaming one
// breaks the files in the tests.
inline void RegisterTestTypes(eng::TypeRegistry& r) {
    r.Register<eng::Transform>("Transform");
    r.Register<Crop>("Crop")
        .Field("Speed", &Crop::Speed)
        .Field("Count", &Crop::Count)
        .Field("Ready", &Crop::Ready)
        .Field("Label", &Crop::Label)
        .Field("Offset", &Crop::Offset)
        .Field("Anchored", &Crop::Anchored)
        .Field("Turn", &Crop::Turn)
        .Field("Tint", &Crop::Tint)
        .Field("Lines", &Crop::Lines)
        .Field("mode", &Crop::mode, 3)
        .Field("Target", &Crop::Target)
        .Field("Partner", &Crop::Partner)
        .Field("Anchor", &Crop::Anchor)
        .Field("Tiles", &Crop::Tiles)
        .Field("Others", &Crop::Others)
        .Field("Spawn", &Crop::Spawn)
        .Field("Spawns", &Crop::Spawns)
        .Field("Prices", &Crop::Prices)
        .Field("Stats", &Crop::Stats)
        .Field("onClick", &Crop::onClick)
        .Operation("Harvest", &Crop::Harvest)
        .Operation("Select", &Crop::Select)
        .Operation("TouchTarget", &Crop::TouchTarget);
    // A pointer to a member of Crop also works on a GiantCrop; only Speed is registered under this
    // type.
    r.Register<GiantCrop>("GiantCrop").Field("Speed", &Crop::Speed);
    r.Register<Counter>("Counter").Operation("Hit", &Counter::Hit);
    r.Register<eng::Image>("Image").Field("sprite", &eng::Image::sprite);
}

class DataTest : public ::testing::Test {
protected:
    DataTest() {
        // Process id and test name keep test processes running side by side out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() /
              ("farmsim-data-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left; a folder that does
        // not exist is no error.
        std::filesystem::remove_all(dir);
        // Write opens a file but creates no folders, so these must exist first.
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        std::filesystem::create_directories(dir / "levels");
        // Types must be registered before the picture check and the content library are given the
        // registry.
        RegisterTestTypes(types);
        pictures = std::make_unique<eng::PictureLibrary>(dir / "images");
        eng::CheckPictureFields(types, *pictures);
        library = std::make_unique<eng::ContentLibrary>(types, dir);
        library->Install(engine);
    }
    ~DataTest() override {
        // The error_code form reports failure without throwing; an exception leaving a destructor
        // would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A message about the content folder's file `rest` ("levels/x.json: ..."): messages name
    // the file as read, in this test's own folder.
    std::string C(const std::string& rest) const { return dir.generic_string() + "/" + rest; }

    void Write(const std::string& path, const std::string& text) {
        std::ofstream(dir / path, std::ios::binary) << text;
    }
    // Faults of a file written under `path` (inside the content folder).
    std::vector<std::string> FaultsOf(const std::string& path, const std::string& text) {
        Write(path, text);
        std::vector<std::string> faults;
        auto tree = library->Load(path, faults);
        // Load must return null exactly when it reports a fault, so each use checks that too.
        EXPECT_EQ(tree == nullptr, !faults.empty()) << path;
        return faults;
    }
    // Loads the file as a scene into the engine; fails the test on any fault.
    void LoadScene(const std::string& name, const std::string& text) {
        Write("scenes/" + name + ".json", text);
        ASSERT_TRUE(engine.LoadSceneImmediate(name)) << Log();
    }
    eng::GameObject* Find(const std::string& name) {
        // Passing true takes in inactive objects as well. Among copies sharing a name the first
        // one found is returned, and null if there is none.
        for (auto* t : engine.FindObjectsOfType<eng::Transform>(true))
            if (t->gameObject().name == name) return &t->gameObject();
        return nullptr;
    }
    std::string Log() const {
        std::string s;
        for (auto& e : const_cast<eng::Engine&>(engine).log().entries()) s += e.text + "\n";
        return s;
    }

    // Members are destroyed in reverse order: library first, then pictures, with types and engine
    // outliving both.
    eng::Engine engine;
    eng::TypeRegistry types;
    std::filesystem::path dir;
    std::unique_ptr<eng::PictureLibrary> pictures;
    std::unique_ptr<eng::ContentLibrary> library;
};

}  // namespace datatest
