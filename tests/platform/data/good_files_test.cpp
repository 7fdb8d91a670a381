// What a correct file builds: field values of every kind, references, templates whose
// copies point inside themselves, repeat rules, bindings called through the registry.
#include <gmock/gmock.h>

#include "data_fixture.h"

namespace datatest {
namespace {

using ::testing::HasSubstr;

// Writes correct content files, loads them through the engine, and checks the objects that come
// out. Most tests put their templates in the folder first, load a scene with LoadScene, which
// reports any fault as a failure, and then look objects up by name with Find. From there they
// follow component fields to see that references, copies and bindings lead to the right objects.
// Later tests destroy objects, change files or switch scenes, to check that bindings, references
// and kept scenes follow what is there now.
TEST_F(DataTest, EveryFieldKindReachesItsMember) {
    // Has to be written before the scene loads, because a Spawn field naming a template that does
    // not exist is a fault.
    Write("templates/seed.json", "{\"objects\": [{\"id\": \"seed\"}]}");
    // "tile" names "giant", which comes later in the file, and also itself. References may point
    // forward in this way, while a parent has to come before its children.
    LoadScene("Farm", R"({"format": 1, "objects": [
        {"id": "field", "name": "Field", "tag": "CropsField", "layer": 3, "position": [1, 2, 3],
         "rotation": [0, 90, 0], "scale": [2, 2, 2]},
        {"id": "tile", "name": "Tile", "parent": "field", "components": [
          {"type": "Crop", "fields": {
            "Speed": 2.5, "Count": -4, "Ready": true, "Label": "Plough me", "Offset": [1, 0, -1], "Anchored": [0.5, 1],
            "Turn": [0, 180, 0], "Tint": [1, 0.5, 0], "Lines": ["one", "two"], "mode": 2,
            "Target": "field", "Partner": "tile", "Anchor": "field", "Tiles": ["field", null, "tile"],
            "Others": ["tile", {"object": "giant", "component": "GiantCrop"}], "Spawn": "templates/seed.json",
            "Spawns": ["templates/seed.json", null], "Prices": [0, 1500, -3], "Stats": [0.25, 1, 7],
            "onClick": [{"object": "tile", "component": "Crop", "operation": "Select", "argument": 7}]}}]},
        {"id": "giant", "name": "Giant", "components": [{"type": "GiantCrop", "enabled": false}]}
    ]})");
    eng::GameObject* field = Find("Field");
    eng::GameObject* tile = Find("Tile");
    // The assertion inside LoadScene leaves only that helper, not this test. After a failed load
    // the test arrives here with null pointers, and this line stops it before they are used.
    ASSERT_TRUE(field && tile);
    EXPECT_EQ(field->tag, "CropsField");
    EXPECT_EQ(field->layer, 3);
    EXPECT_TRUE(eng::Approximately(field->transform().position(), {1, 2, 3}));
    EXPECT_EQ(tile->transform().parent(), &field->transform());
    auto* crop = tile->GetComponent<Crop>();
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->Speed, 2.5f);
    EXPECT_EQ(crop->Count, -4);
    EXPECT_TRUE(crop->Ready);
    EXPECT_EQ(crop->Label, "Plough me");
    EXPECT_EQ(crop->Offset, eng::Vector3(1, 0, -1));
    EXPECT_EQ(crop->Anchored, eng::Vector2(0.5f, 1));
    EXPECT_TRUE(eng::Approximately(crop->Turn, eng::Quaternion::Euler(0, 180, 0)));
    // The file gives three numbers for the colour, so alpha has to be filled in as 1.
    EXPECT_EQ(crop->Tint, eng::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(crop->Lines, (std::vector<std::string>{"one", "two"}));
    // The file holds the number 2, which counts the enumerators from zero: Plough 0, Seed 1, Water
    // 2.
    EXPECT_EQ(crop->mode, Mode::Water);
    EXPECT_EQ(crop->Target.get(), field);
    // The file gives just an object id. The type of the field, Ref<Crop>, decides which component
    // of that object is meant.
    EXPECT_EQ(crop->Partner.get(), crop);
    EXPECT_EQ(crop->Anchor.get(), &field->transform());
    ASSERT_EQ(crop->Tiles.size(), 3u);
    EXPECT_EQ(crop->Tiles[0].get(), field);
    // A null in the list keeps its place as an empty reference, so "tile" stays at index 2 and
    // does not move up.
    EXPECT_FALSE(crop->Tiles[1]);
    EXPECT_EQ(crop->Tiles[2].get(), tile);
    ASSERT_EQ(crop->Others.size(), 2u);
    // The field is a list of Ref<Crop>, and GiantCrop is accepted because it derives from Crop.
    // The longer form in the file names the component type outright.
    EXPECT_EQ(crop->Others[1].get(), Find("Giant")->GetComponent<GiantCrop>());
    EXPECT_FALSE(Find("Giant")->GetComponent<GiantCrop>()->enabled());
    ASSERT_NE(crop->Spawn, nullptr);
    EXPECT_EQ(crop->Spawn->name(), C("templates/seed.json"));
    ASSERT_EQ(crop->Spawns.size(), 2u);
    EXPECT_EQ(crop->Spawns[0], crop->Spawn) << "a template file is read once and shared";
    EXPECT_EQ(crop->Spawns[1], nullptr);
    EXPECT_EQ(crop->Prices, (std::vector<int>{0, 1500, -3}));
    EXPECT_EQ(crop->Stats, (std::vector<float>{0.25f, 1, 7}));
    ASSERT_EQ(crop->onClick.size(), 1u);
    EXPECT_EQ(crop->onClick[0].object.get(), tile);
    EXPECT_EQ(crop->onClick[0].argument, 7);
}

// Ids inside a template belong to each copy separately. If they were resolved once for the
// template, both tractors would share one hitch.
TEST_F(DataTest, ReferencesInsideATemplateCopyPointInsideThatCopy) {
    Write("templates/tractor.json", R"({"objects": [
        {"id": "tractor", "name": "Tractor", "components": [{"type": "Crop", "fields": {
            "Target": "hitch", "Partner": "tractor", "Anchor": "hitch",
            "onClick": [{"object": "tractor", "component": "Crop", "operation": "Harvest"}]}}]},
        {"id": "hitch", "name": "Hitch", "parent": "tractor", "position": [0, 0, -2]}
    ]})");
    std::vector<std::string> faults;
    auto tractor = library->LoadTemplate("templates/tractor.json", faults);
    // The message is evaluated only when the assertion fails, so front() is not called on the
    // empty list of a good load.
    ASSERT_TRUE(tractor) << faults.front();
    EXPECT_EQ(library->LoadTemplate("templates/tractor.json", faults), tractor);  // read once, kept

    eng::GameObject& a = engine.Instantiate(*tractor, {10, 0, 0}, eng::Quaternion::identity());
    // The second copy is placed and turned differently from the first, so that a reference into
    // the wrong copy also shows up as a wrong position below.
    eng::GameObject& b = engine.Instantiate(*tractor, {-10, 0, 0}, eng::Quaternion::Euler(0, 90, 0));
    auto* ca = a.GetComponent<Crop>();
    auto* cb = b.GetComponent<Crop>();
    ASSERT_TRUE(ca && cb);
    EXPECT_EQ(ca->Partner.get(), ca);
    EXPECT_EQ(cb->Partner.get(), cb);
    // Awake records whether Target was set at that moment. A component can therefore use its
    // references in Awake, which would fail if the copy woke before its fields were filled.
    EXPECT_TRUE(ca->targetSeenInAwake && cb->targetSeenInAwake) << "fields are set before Awake";
    EXPECT_EQ(ca->Target.get(), &a.transform().GetChild(0)->gameObject());
    EXPECT_EQ(cb->Target.get(), &b.transform().GetChild(0)->gameObject());
    EXPECT_NE(ca->Target.get(), cb->Target.get());
    // The hitch sits at (0, 0, -2) in the tractor. A turn of 90 degrees about y takes that to (-2,
    // 0, 0), and adding the tractor's own (-10, 0, 0) gives (-12, 0, 0).
    EXPECT_TRUE(eng::Approximately(cb->Anchor->position(), {-12, 0, 0}));
    EXPECT_EQ(cb->onClick[0].object.get(), &b);
}

// A repeat rule makes rows x columns copies, and a side that is left out counts as 1, so the
// bushes form a single row of five. Copy number = row x columns + column.
TEST_F(DataTest, RepeatRulesMakeGridsAndRows) {
    Write("templates/bush.json", R"({"objects": [{"id": "bush", "name": "Bush", "tag": "Crop",
        "components": [{"type": "Counter"}]}]})");
    LoadScene("Field", R"({"objects": [
        {"id": "field", "name": "Field", "position": [100, 0, 0]},
        {"id": "tile", "name": "Tile", "parent": "field", "position": [1, 0, 1],
         "repeat": {"rows": 3, "columns": 4, "rowStep": [0, 0, 2], "columnStep": [2, 0, 0]},
         "components": [{"type": "Crop", "fields": {"Partner": "tile", "Tiles": ["tile"], "Target": "tile#0"}}]},
        {"id": "bushes", "template": "templates/bush.json", "position": [0, 0, 50],
         "repeat": {"columns": 5, "columnStep": [3, 0, 0]}},
        {"id": "counter", "name": "Counter", "components": [{"type": "Crop", "fields": {
            "Tiles": ["bushes"], "Target": "tile#11"}}]}
    ]})");
    auto crops = engine.FindObjectsOfType<Crop>();
    // 3 x 4 tiles and the one on "counter" make 13; the bushes carry a Counter and no Crop. The
    // indexes below rely on the crops being listed in the order in which the file makes them.
    ASSERT_EQ(crops.size(), 13u);
    // Row-major copies, placed by the steps from the written position.
    EXPECT_TRUE(eng::Approximately(crops[0]->transform().localPosition(), {1, 0, 1}));
    // Copy 5 is row 1, column 1: (1, 0, 1) + (0, 0, 2) + (2, 0, 0) = (3, 0, 3).
    EXPECT_TRUE(eng::Approximately(crops[5]->transform().localPosition(), {3, 0, 3}));
    // Copy 11 is row 2, column 3, so its local place is (1 + 3 x 2, 0, 1 + 2 x 2) = (7, 0, 5). The
    // parent at x = 100 brings the world position to (107, 0, 5).
    EXPECT_TRUE(eng::Approximately(crops[11]->transform().position(), {107, 0, 5}));
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(crops[i]->gameObject().name, "Tile");
        EXPECT_EQ(crops[i]->Partner.get(), crops[i]) << "a copy's own id names itself";
        EXPECT_EQ(crops[i]->Tiles.size(), 12u) << "a list naming the id takes every copy";
        // "tile#0" names one fixed copy, so all twelve point to the first, unlike Partner, where
        // the bare id means the copy itself.
        EXPECT_EQ(crops[i]->Target.get(), &crops[0]->gameObject());
    }
    Crop* counter = crops[12];
    EXPECT_EQ(counter->Target.get(), &crops[11]->gameObject());
    ASSERT_EQ(counter->Tiles.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(counter->Tiles[i]);
        // The copies are named after the id in the scene, and not after the name "Bush" written in
        // the template.
        EXPECT_EQ(counter->Tiles[i]->name, "bushes");
        EXPECT_EQ(counter->Tiles[i]->tag, "Crop") << "template root keeps its tag";
        EXPECT_TRUE(eng::Approximately(counter->Tiles[i]->transform().position(), {3.0f * i, 0, 50}));
        EXPECT_NE(counter->Tiles[i]->GetComponent<Counter>(), nullptr);
    }
}

TEST_F(DataTest, TemplatesMayBeMadeOfTemplates) {
    Write("templates/bush.json", R"({"objects": [{"id": "bush", "components": [{"type": "Counter"}]}]})");
    // The root of this template is itself a copy of bush.json, with a Crop added beside the
    // Counter that comes from there. "big" is an id known only inside this file.
    Write("templates/big_bush.json", R"({"objects": [{"id": "big", "template": "templates/bush.json",
        "components": [{"type": "Crop", "fields": {"Partner": "big"}}]}]})");
    // The id "bush" is used here and also in the innermost template. They do not clash, because
    // ids count only within their own file.
    LoadScene("Field", R"({"objects": [
        {"id": "bush", "template": "templates/big_bush.json", "position": [5, 0, 0]},
        {"id": "button", "components": [{"type": "Crop", "fields": {
            "Partner": "bush", "onClick": [{"object": "bush", "component": "Counter", "operation": "Hit"}]}}]}
    ]})");
    eng::GameObject* bush = Find("bush");
    ASSERT_NE(bush, nullptr);
    ASSERT_NE(bush->GetComponent<Counter>(), nullptr);
    // Partner was written as "big", an id the scene does not have, and must still lead to the Crop
    // of this copy after two levels of templates.
    EXPECT_EQ(bush->GetComponent<Crop>()->Partner.get(), bush->GetComponent<Crop>());
    auto* button = Find("button")->GetComponent<Crop>();
    EXPECT_EQ(button->Partner.get(), bush->GetComponent<Crop>());
    EXPECT_TRUE(types.Invoke(button->onClick[0]));
    EXPECT_EQ(bush->GetComponent<Counter>()->hits, 1);
}

// What a copy writes of its root's tag, layer and active replaces the template's, false as
// well as true; what it leaves out keeps the template's.
TEST_F(DataTest, ACopyReplacesTheTemplatesTagLayerAndActiveOnlyWhereItWritesThem) {
    Write("templates/shown.json", R"({"objects": [{"id": "root", "tag": "Crop", "layer": 3}]})");
    Write("templates/hidden.json", R"({"objects": [{"id": "root", "active": false}]})");
    LoadScene("Farm", R"({"objects": [
        {"id": "plain", "template": "templates/shown.json"},
        {"id": "off", "template": "templates/shown.json", "active": false},
        {"id": "on", "template": "templates/hidden.json", "active": true},
        {"id": "kept", "template": "templates/hidden.json"},
        {"id": "marked", "template": "templates/shown.json", "tag": "Finish", "layer": 5}
    ]})");
    // The two rows from hidden.json expect "Untagged" and 0, the defaults, because neither that
    // template nor the copies write a tag or layer. "off" and "on" go in opposite directions,
    // which shows that a written value wins whether it is true or false.
    struct Case {
        const char* id;
        bool active;
        const char* tag;
        int layer;
    } cases[] = {
        {"plain", true, "Crop", 3}, {"off", false, "Crop", 3}, {"on", true, "Untagged", 0},
        {"kept", false, "Untagged", 0}, {"marked", true, "Finish", 5},
    };
    for (const Case& c : cases) {
        // Find also searches inactive objects, which "off" and "kept" need: without that they
        // would look as if they were missing.
        eng::GameObject* go = Find(c.id);
        ASSERT_NE(go, nullptr) << c.id;
        EXPECT_EQ(go->activeSelf(), c.active) << c.id;
        EXPECT_EQ(go->tag, c.tag) << c.id;
        EXPECT_EQ(go->layer, c.layer) << c.id;
    }
}

TEST_F(DataTest, BindingsCallTheirOperationThroughTheRegistry) {
    LoadScene("Menu", R"({"objects": [
        {"id": "button", "components": [{"type": "Crop", "fields": {"onClick": [
            {"object": "menu", "component": "Crop", "operation": "Select", "argument": 3},
            {"object": "menu", "component": "Counter", "operation": "Hit"}]}}]},
        {"id": "menu", "components": [{"type": "Crop"}, {"type": "Counter"}]}
    ]})");
    auto* button = Find("button")->GetComponent<Crop>();
    eng::GameObject* menu = Find("menu");
    // One binding carries an argument and the other takes none, and they go to different
    // components of the same object. Both run through the same Invoke.
    for (auto& b : button->onClick) EXPECT_TRUE(types.Invoke(b));
    EXPECT_EQ(menu->GetComponent<Crop>()->selected, 3);
    EXPECT_EQ(menu->GetComponent<Counter>()->hits, 1);

    // The bound object gone: the call is skipped and the log names the field.
    engine.Destroy(*menu);
    // A frame is run so that the destruction has taken effect before the binding is tried again.
    engine.Frame(1.0f / 60);
    // The button still holds the binding, but its object is gone. Invoke reports this by returning
    // false and leaves the test running.
    EXPECT_FALSE(types.Invoke(button->onClick[0]));
    EXPECT_THAT(Log(), HasSubstr("MissingReference in bound call: Crop.onClick (GameObject) is not set or no "
                                 "longer exists"));
}

// Here the bound object exists and the call does start. It fails inside TouchTarget, which uses
// Target although the scene left that field unset.
TEST_F(DataTest, BoundCallMeetingAMissingReferenceStopsThereAndIsLogged) {
    LoadScene("Menu", R"({"objects": [
        {"id": "button", "components": [{"type": "Crop", "fields": {"onClick": [
            {"object": "button", "component": "Crop", "operation": "TouchTarget"}]}}]}
    ]})");
    auto* button = Find("button")->GetComponent<Crop>();
    EXPECT_FALSE(types.Invoke(button->onClick[0]));
    // The message gives the operation, the object and the field that was empty, Crop.Target. It
    // does not blame onClick, which was in order.
    EXPECT_THAT(Log(), HasSubstr("Crop.TouchTarget on \"button\": Crop.Target (GameObject) is not set or no "
                                 "longer exists"));
}

TEST_F(DataTest, DesignerReferencesNameTheirFieldWhenMissing) {
    LoadScene("Farm", R"({"objects": [
        {"id": "rock"},
        {"id": "tile", "components": [{"type": "Crop", "fields": {"Target": "rock"}}]}
    ]})");
    auto* crop = Find("tile")->GetComponent<Crop>();
    // Shows that the reference was set to begin with. Without this, the empty reference after the
    // destruction could just as well come from a load that had not filled it.
    ASSERT_TRUE(crop->Target);
    engine.Destroy(*Find("rock"));
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(crop->Target);
    // SafeCall guards a direct call in the way Invoke guards a bound one: the missing reference
    // ends the call and gives false. The tile itself is still there, so `crop` stays valid.
    EXPECT_FALSE(engine.SafeCall(crop, "TouchTarget", [&] { crop->TouchTarget(); }));
    EXPECT_THAT(Log(), HasSubstr("Crop.Target (GameObject) is not set or no longer exists"));
}

TEST_F(DataTest, InactiveObjectsAndDisabledComponentsLoadAsWritten) {
    struct Probe {
        static int& awakes() {
            static int n = 0;
            return n;
        }
    };
    LoadScene("Farm", R"({"objects": [
        {"id": "hidden", "active": false, "components": [{"type": "Counter"}]},
        {"id": "child", "parent": "hidden"},
        {"id": "off", "components": [{"type": "Counter", "enabled": false}]}
    ]})");
    EXPECT_FALSE(Find("hidden")->activeSelf());
    // The child is inactive only through its parent. Its own flag, checked on the next line, stays
    // true, so it would show again together with the parent.
    EXPECT_FALSE(Find("child")->activeInHierarchy());
    EXPECT_TRUE(Find("child")->activeSelf());
    EXPECT_FALSE(Find("off")->GetComponent<Counter>()->enabled());
    // Disabling a component does not touch its object, which stays active.
    EXPECT_TRUE(Find("off")->activeInHierarchy());
}

TEST_F(DataTest, TheEngineKnowsOnlyTheScenesThatHaveAFile) {
    // A scene made by code counts as known without any file in the folder.
    engine.RegisterScene("Coded", [](eng::Engine&, const std::string&) { return true; });
    Write("scenes/Meadow.json", R"({"objects": []})");
    // "meadow" must not match Meadow.json, so case counts. "../scenes/Meadow" would lead to a file
    // that exists, but it is not a plain name and is refused like the empty one.
    struct Case {
        const char* name;
        bool known;
    } cases[] = {{"Meadow", true}, {"Coded", true}, {"Nowhere", false}, {"meadow", false},
                 {"../scenes/Meadow", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(engine.HasScene(c.name), c.known) << '"' << c.name << '"';
}

// The same scene loaded again is its file as it is then: kept while the file stays as it
// was, read again once it changed (another size, or the same size written later), and a
// fault once it is gone.
TEST_F(DataTest, ASceneLoadedAgainIsItsFileAsItIsNow) {
    const std::filesystem::path file = dir / "scenes" / "Field.json";
    LoadScene("Field", R"({"objects": [{"id": "a"}]})");
    // LoadScene writes the file again with the same text before loading, so the content is
    // unchanged even if its time of writing is not.
    LoadScene("Field", R"({"objects": [{"id": "a"}]})");
    EXPECT_NE(Find("a"), nullptr) << "unchanged";
    LoadScene("Field", R"({"objects": [{"id": "a"}, {"id": "b"}]})");
    EXPECT_NE(Find("b"), nullptr) << "longer";
    // Exactly as long as the text before it, so size alone cannot reveal the change. It is written
    // without LoadScene because the time has to be moved before the engine looks at the file.
    Write("scenes/Field.json", R"({"objects": [{"id": "c"}, {"id": "d"}]})");
    // Two writes close together may get the same time on a file system with coarse stamps. Moving
    // the time on by two seconds makes the change visible without waiting.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    ASSERT_TRUE(engine.LoadSceneImmediate("Field")) << Log();
    EXPECT_NE(Find("c"), nullptr) << "as long, written later";
    EXPECT_EQ(Find("b"), nullptr);
    std::filesystem::remove(file);
    // A scene kept from earlier may not stand in for a file that has been removed.
    EXPECT_FALSE(engine.LoadSceneImmediate("Field")) << "gone";
}

TEST_F(DataTest, SceneFilesReplaceTheSceneThroughTheEngine) {
    LoadScene("First", R"({"objects": [{"id": "a", "components": [{"type": "Counter"}]}]})");
    // Held across the change of scene, to show that a reference to an object of the old scene
    // becomes empty and does not dangle.
    eng::Ref<eng::GameObject> a(Find("a"));
    Write("scenes/Second.json", R"({"objects": [{"id": "b"}]})");
    auto load = engine.LoadSceneAsync("Second");
    // Loading advances as frames run. The bound of ten keeps the test from hanging if the load
    // does not finish, and the assertion after the loop then reports it.
    for (int i = 0; i < 10 && !load->isDone; ++i) engine.Frame(1.0f / 60);
    ASSERT_TRUE(load->isDone);
    // Checked apart from isDone, since being finished does not by itself say that the load
    // succeeded.
    EXPECT_FALSE(load->failed);
    EXPECT_FALSE(a);
    EXPECT_NE(Find("b"), nullptr);
    EXPECT_EQ(engine.activeSceneName(), "Second");
}

}  // namespace
}  // namespace datatest
