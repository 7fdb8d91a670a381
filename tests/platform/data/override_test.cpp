// Variants and overrides: a file made on a base file, and an object's own copy of its
// template, each changed by overrides in file order before anything wakes; every override
// naming something its base does not have is refused with the override and what is missing.
#include <functional>

#include "data_fixture.h"

namespace datatest {
namespace {

// The farm every variant starts from: a field with its crop, a barn, a tractor copied from
// a template with a cab (two crops) and a switched-off trolley.
constexpr const char* kTractor = R"({"objects": [
    {"id": "tractor", "name": "Tractor", "components": [{"type": "Crop", "fields": {"Speed": 1, "Label": "red"}}]},
    {"id": "cab", "name": "Cab", "parent": "tractor", "components": [
        {"type": "Crop", "fields": {"Count": 1}}, {"type": "Crop", "fields": {"Count": 2}}]},
    {"id": "trolley", "name": "Trolley", "parent": "tractor", "active": false}
]})";
// The field's Target names the barn, which stands after it in the list, so an id may be used
// before the object that bears it. The last object is a template copy: the scene knows it by the
// id "tractor", and the ids inside the template are reached through that one, as in "tractor/cab".
constexpr const char* kFarm = R"({"format": 1, "objects": [
    {"id": "field", "name": "Field", "components": [{"type": "Crop", "fields": {"Speed": 2, "Label": "wheat", "Target": "barn"}}]},
    {"id": "barn", "name": "Barn"},
    {"id": "tractor", "name": "Tractor", "template": "templates/tractor.json", "position": [5, 0, 0]}
]})";

// Builds the text of a file based on the farm. Both arguments are bare JSON objects parted by
// commas, without the square brackets, which are added here. Empty overrides still give
// "overrides": [], while empty objects leave the "objects" key out altogether.
std::string Variant(const std::string& overrides, const std::string& objects = "") {
    return R"({"format": 1, "base": "scenes/Farm.json", "overrides": [)" + overrides + "]" +
           (objects.empty() ? "" : R"(, "objects": [)" + objects + "]") + "}";
}

// Writes the template and the farm into the content folder before each test, so a test has to
// write only the file it is about. The two helpers look things up in the loaded scene and return
// null when nothing fits.
class OverrideTest : public DataTest {
protected:
    OverrideTest() {
        Write("templates/tractor.json", kTractor);
        Write("scenes/Farm.json", kFarm);
    }
    // Counts only the Crops among the components. The && stops at a failed cast, so nth goes down
    // for Crops alone: with nth = 1 on the cab, the first Crop compares 1 with 0 and leaves nth at
    // 0, and the second one matches. Null means either no such object or too few Crops.
    Crop* CropOf(const std::string& name, int nth = 0) {
        eng::GameObject* go = Find(name);
        if (!go) return nullptr;
        for (auto& c : go->components())
            if (auto* crop = dynamic_cast<Crop*>(c.get()); crop && nth-- == 0) return crop;
        return nullptr;
    }
    // Looks at direct children only. Two copies of one template hold children of the same names,
    // so a search from one copy's root is what tells its Cab from the other's.
    eng::GameObject* ChildNamed(eng::GameObject& parent, const std::string& name) {
        for (int i = 0; i < parent.transform().childCount(); ++i)
            if (parent.transform().GetChild(i)->gameObject().name == name) return &parent.transform().GetChild(i)->gameObject();
        return nullptr;
    }
};

// Each case is written to the same scene file, loaded through the engine and then checked on the
// live objects, so a case covers reading, overriding and building together.
TEST_F(OverrideTest, EachVariantBuildsItsBaseWithItsChanges) {
    struct Case {
        const char* what;
        std::string text;
        // Runs after the load and looks its objects up itself, since they do not exist yet when
        // the table is built.
        std::function<void()> check;
    } cases[] = {
        {"field set; the fields it does not name keep the base's",
         Variant(R"({"object": "field", "component": "Crop", "fields": {"Speed": 7}})"),
         [&] {
             // A failed ASSERT leaves only this lambda, not the test, and it can stand here
             // because the lambda returns nothing. It keeps the lines below from reading through
             // null.
             ASSERT_NE(CropOf("Field"), nullptr);
             EXPECT_EQ(CropOf("Field")->Speed, 7);
             EXPECT_EQ(CropOf("Field")->Label, "wheat");
             // The base's reference, given as the id "barn", must lead to the barn built for this
             // scene.
             EXPECT_EQ(CropOf("Field")->Target.get(), Find("Barn"));
         }},
        {"object added under a base object",
         Variant("", R"({"id": "windmill", "name": "Windmill", "parent": "barn", "position": [0, 8, 0]})"),
         [&] {
             // The parent "barn" is an id of the base, so added objects and base objects share one
             // set of ids.
             ASSERT_NE(Find("Windmill"), nullptr);
             EXPECT_EQ(Find("Windmill")->transform().parent(), &Find("Barn")->transform());
         }},
        {"object switched off", Variant(R"({"object": "barn", "active": false})"),
         [&] { EXPECT_FALSE(Find("Barn")->activeSelf()); }},
        {"object moved and a component added", Variant(R"({"object": "barn", "position": [1, 2, 3], "add": [{"type": "Counter"}]})"),
         [&] {
             EXPECT_TRUE(eng::Approximately(Find("Barn")->transform().localPosition(), {1, 2, 3}));
             EXPECT_NE(Find("Barn")->GetComponent<Counter>(), nullptr);
         }},
        {"in file order: the later override wins",
         Variant(R"({"object": "field", "component": "Crop", "fields": {"Speed": 3}},
                    {"object": "field", "component": "Crop", "fields": {"Speed": 4}})"),
         [&] { EXPECT_EQ(CropOf("Field")->Speed, 4); }},
        {"a reference set to an added object, seen in Awake",
         Variant(R"({"object": "field", "component": "Crop", "fields": {"Target": "windmill"}})",
                 R"({"id": "windmill", "name": "Windmill"})"),
         [&] {
             // "windmill" is an id only the variant's own objects have. The override comes before
             // them in the file, so the reference can be settled only once the added objects are
             // known.
             EXPECT_EQ(CropOf("Field")->Target.get(), Find("Windmill"));
             EXPECT_TRUE(CropOf("Field")->targetSeenInAwake);
         }},
        {"the template root's component, through the object made from it",
         Variant(R"({"object": "tractor", "component": "Crop", "fields": {"Label": "blue"}})"),
         [&] { EXPECT_EQ(CropOf("Tractor")->Label, "blue"); }},
        {"the second component of a type inside the template copy",
         Variant(R"({"object": "tractor/cab", "component": "Crop#1", "fields": {"Count": 9}})"),
         [&] {
             // The number after # counts from zero among components of the same type, so "Crop#1"
             // is the cab's second Crop. Its Count goes from 2 to 9 while the first keeps 1.
             EXPECT_EQ(CropOf("Cab", 0)->Count, 1);
             EXPECT_EQ(CropOf("Cab", 1)->Count, 9);
         }},
        {"an object of the template switched on", Variant(R"({"object": "tractor/trolley", "active": true})"),
         [&] { EXPECT_TRUE(Find("Trolley")->activeSelf()); }},
        {"a base object's template replaced", Variant(R"({"object": "barn", "template": "templates/tractor.json"})"),
         [&] { EXPECT_NE(ChildNamed(*Find("Barn"), "Cab"), nullptr); }},
    };
    for (const Case& c : cases) {
        // The checks are lambdas in the table above, so a failure there would show its line but
        // not the case being run; the trace adds its name.
        SCOPED_TRACE(c.what);
        Write("scenes/Variant.json", c.text);
        // A variant that does not load ends the whole test, as its check would look at objects
        // that are not there. The log is printed to tell why.
        ASSERT_TRUE(engine.LoadSceneImmediate("Variant")) << Log();
        c.check();
    }
}

// Three files in a chain: Farm, Cotton on it, Late on Cotton. Label goes from "wheat" to "cotton"
// to "late cotton", while Speed goes from 2 to 7 in Cotton and is left alone by Late.
TEST_F(OverrideTest, AVariantOfAVariantTakesBothChangesAndTheNearerWins) {
    Write("scenes/Cotton.json", Variant(R"({"object": "field", "component": "Crop", "fields": {"Speed": 7, "Label": "cotton"}})",
                                        R"({"id": "gin", "name": "Gin"})"));
    // "gin" is not in the farm but is added by Cotton. Overrides here may name it, because a base
    // counts with everything it adds itself.
    LoadScene("Late", R"({"base": "scenes/Cotton.json", "overrides": [
        {"object": "field", "component": "Crop", "fields": {"Label": "late cotton"}},
        {"object": "gin", "active": false}]})");
    EXPECT_EQ(CropOf("Field")->Speed, 7);
    EXPECT_EQ(CropOf("Field")->Label, "late cotton");
    // The gin is switched off and must still be found, which proves it was built inactive and not
    // left out.
    ASSERT_NE(Find("Gin"), nullptr);
    EXPECT_FALSE(Find("Gin")->activeSelf());
    EXPECT_NE(Find("Barn"), nullptr);
}

// An object's own overrides change its copy alone: the template and other copies of it stay.
TEST_F(OverrideTest, AnObjectMadeFromATemplateChangesItsOwnCopyOnly) {
    // Inside an object's own "overrides" and "objects" the ids are those of the template:
    // "tractor" means the copy's root, though the scene calls that object "blue". "Crop" without a
    // number is the first one on the cab, so its Count goes from 1 to 5 and the second keeps 2.
    // Red uses the same template with no overrides, to show any change that leaks.
    LoadScene("Yard", R"({"objects": [
        {"id": "blue", "name": "Blue", "template": "templates/tractor.json", "overrides": [
            {"object": "cab", "component": "Crop", "fields": {"Count": 5}},
            {"object": "tractor", "component": "Crop", "fields": {"Partner": "cab"}},
            {"object": "trolley", "active": true}],
         "objects": [{"id": "flag", "name": "Flag", "parent": "cab"}, {"id": "horn", "name": "Horn"}]},
        {"id": "red", "name": "Red", "template": "templates/tractor.json", "position": [10, 0, 0]}
    ]})");
    eng::GameObject* blue = Find("Blue");
    eng::GameObject* red = Find("Red");
    ASSERT_TRUE(blue && red);
    // Both copies have a Cab, so each is looked up from its own root and not by name in the whole
    // scene.
    eng::GameObject* blueCab = ChildNamed(*blue, "Cab");
    eng::GameObject* redCab = ChildNamed(*red, "Cab");
    ASSERT_TRUE(blueCab && redCab);
    EXPECT_EQ(blueCab->GetComponent<Crop>()->Count, 5);
    EXPECT_EQ(redCab->GetComponent<Crop>()->Count, 1);
    // The override gives the id of an object, yet the field holds a component: the reference leads
    // to the cab's first Crop. Were ids settled across the scene, it could end at Red's cab.
    EXPECT_EQ(blue->GetComponent<Crop>()->Partner.get(), blueCab->GetComponent<Crop>()) << "references stay inside the copy";
    EXPECT_TRUE(ChildNamed(*blue, "Trolley")->activeSelf());
    EXPECT_FALSE(ChildNamed(*red, "Trolley")->activeSelf());
    EXPECT_NE(ChildNamed(*blueCab, "Flag"), nullptr);
    EXPECT_NE(ChildNamed(*blue, "Horn"), nullptr) << "an added object without a parent goes under the copy's root";
    EXPECT_EQ(ChildNamed(*redCab, "Flag"), nullptr);

    // Asks the library for the template again after both copies were built. It still has its three
    // objects, tractor, cab and trolley; with Blue's flag and horn added to it there would be
    // five.
    std::vector<std::string> faults;
    auto tractor = library->LoadTemplate("templates/tractor.json", faults);
    ASSERT_TRUE(tractor);
    EXPECT_EQ(tractor->tree().objects.size(), 3u) << "the shared template is left as it was";
}

// Overrides are counted from 1 in file order, so a sound first override followed by a bad one is
// reported as "override 2". A path such as "tractor/cabin" is followed into the template: its
// first fault speaks of "cabin" in the template's file, and a second says that the object
// "tractor" cannot be built from it.
TEST_F(OverrideTest, AnOverrideNamingWhatItsBaseLacksIsRefusedNamingTheOverride) {
    // Faults found in the variant start with this prefix. Those found in another file start with
    // that file's name, as with the base that does not exist.
    const std::string V = C("scenes/Variant.json: ");
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> messages;  // exactly these, in this order
    } cases[] = {
        {"unknown object", Variant(R"({"object": "silo", "active": false})"),
         {V + "override 1: no object \"silo\" in " + C("scenes/Farm.json")}},
        {"unknown component", Variant(R"({"object": "field", "active": true}, {"object": "barn", "component": "Crop", "fields": {"Speed": 1}})"),
         {V + "override 2: object \"barn\" in " + C("scenes/Farm.json") + " has no component Crop"}},
        {"a second component the object does not have",
         Variant(R"({"object": "field", "component": "Crop#1", "fields": {"Speed": 1}})"),
         {V + "override 1: object \"field\" in " + C("scenes/Farm.json") + " has no component Crop#1"}},
        {"unknown field", Variant(R"({"object": "field", "component": "Crop", "fields": {"Sped": 1}})"),
         {V + "override 1: object \"field\", component Crop: unknown field \"Sped\""}},
        {"unknown component type", Variant(R"({"object": "field", "component": "Crpo", "fields": {"Speed": 1}})"),
         {V + "override 1: object \"field\": unknown component Crpo"}},
        {"wrong value", Variant(R"({"object": "field", "component": "Crop", "fields": {"Speed": "fast"}})"),
         {V + "override 1: object \"field\", component Crop: field \"Speed\": expected a number, found a string"}},
        {"a reference to no object", Variant(R"({"object": "field", "component": "Crop", "fields": {"Target": "silo"}})"),
         {V + "override 1: object \"field\", component Crop: field \"Target\": no object with id \"silo\""}},
        {"unknown object inside a template copy", Variant(R"({"object": "tractor/cabin", "active": false})"),
         {V + "override 1: no object \"cabin\" in " + C("templates/tractor.json"),
          V + "object \"tractor\": template \"templates/tractor.json\" with its overrides cannot be used"}},
        {"unknown field inside a template copy",
         Variant(R"({"object": "tractor/cab", "component": "Crop", "fields": {"Cont": 1}})"),
         {V + "override 1: object \"cab\", component Crop: unknown field \"Cont\"",
          V + "object \"tractor\": template \"templates/tractor.json\" with its overrides cannot be used"}},
        {"a path through an object that is no template copy", Variant(R"({"object": "barn/door", "active": false})"),
         {V + "override 1: object \"barn\" in " + C("scenes/Farm.json") + " is not made from a template, so it has no \"door\""}},
        {"a key an override cannot change", Variant(R"({"object": "barn", "parent": "field"})"),
         {V + "override 1: object \"barn\": \"parent\" cannot be changed by an override"}},
        {"fields without a component", Variant(R"({"object": "field", "fields": {"Speed": 1}})"),
         {V + "override 1: object \"field\": \"fields\" and \"enabled\" change a component: name it with \"component\""}},
        {"an override without its object", Variant(R"({"active": false})"),
         {V + "override 1: missing \"object\" (the id of an object in " + C("scenes/Farm.json") + ")"}},
        {"an added object whose id the base has", Variant("", R"({"id": "barn"})"), {V + "object \"barn\": duplicate id"}},
        {"overrides without a base", R"({"overrides": [], "objects": []})",
         {V + "\"overrides\" change a base: name it with \"base\""}},
        {"a base that does not exist", R"({"base": "scenes/Nowhere.json"})",
         {C("scenes/Nowhere.json: no such file"), V + "base \"scenes/Nowhere.json\" cannot be used"}},
        {"a base outside the content folder", R"({"base": "../Farm.json"})",
         {V + "\"base\": \"../Farm.json\" is not a .json file inside content/"}},
        {"a file that is its own base", R"({"base": "scenes/Variant.json"})",
         {V + "\"base\": \"scenes/Variant.json\" comes back to a file it is a base of",
          V + "base \"scenes/Variant.json\" cannot be used"}},
        {"an object's own override naming what its template lacks",
         R"({"objects": [{"id": "t", "template": "templates/tractor.json", "overrides": [{"object": "cab", "component": "Counter"}]}]})",
         {V + "object \"t\", override 1: object \"cab\" in " + C("templates/tractor.json") + " has no component Counter",
          V + "object \"t\": template \"templates/tractor.json\" with its overrides cannot be used"}},
        {"overrides on an object made from no template", R"({"objects": [{"id": "t", "overrides": []}]})",
         {V + "object \"t\": \"overrides\" and \"objects\" change a template copy: give the object a \"template\""}},
    };
    // The lists are compared whole, so a missing, extra or reordered message fails the case.
    // EXPECT lets the remaining cases run after a failure.
    for (const Case& c : cases) EXPECT_EQ(FaultsOf("scenes/Variant.json", c.text), c.messages) << c.what;
}

// The base's own fault is named in the base, and the variant says it cannot be used.
TEST_F(OverrideTest, AVariantWhoseBaseHasAFaultIsRefused) {
    // The misspelt field is the only fault in the chain. Middle adds a sound object of its own, so
    // whatever is reported against it comes from its base.
    Write("scenes/Broken.json", R"({"objects": [{"id": "field", "components": [{"type": "Crop", "fields": {"Sped": 2}}]}]})");
    Write("scenes/Middle.json", R"({"base": "scenes/Broken.json", "objects": [{"id": "gin"}]})");
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> messages;
    } cases[] = {
        {"its base", R"({"base": "scenes/Broken.json", "overrides": [{"object": "field", "active": false}]})",
         {C("scenes/Broken.json: object \"field\", component Crop: unknown field \"Sped\""),
          C("scenes/Variant.json: base \"scenes/Broken.json\" cannot be used")}},
        {"its base's base", R"({"base": "scenes/Middle.json"})",
         {C("scenes/Broken.json: object \"field\", component Crop: unknown field \"Sped\""),
          C("scenes/Middle.json: base \"scenes/Broken.json\" cannot be used"),
          C("scenes/Variant.json: base \"scenes/Middle.json\" cannot be used")}},
    };
    // Faults come deepest file first: the cause in Broken, then one line for each file built on
    // it. With Middle in between that makes three messages instead of two.
    for (const Case& c : cases) EXPECT_EQ(FaultsOf("scenes/Variant.json", c.text), c.messages) << c.what;
    // Reporting the faults is not enough: the scene load itself must return false as well.
    EXPECT_FALSE(engine.LoadSceneImmediate("Variant"));
}

}  // namespace
}  // namespace datatest
