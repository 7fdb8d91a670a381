// Every fault a content file can have, each with the exact message the designer reads.
#include <random>

#include "data_fixture.h"

namespace datatest {
namespace {

// Feeds deliberately broken content text to the loader and compares the faults it returns with the
// expected messages. The table test writes each row of Cases over the same level file and checks
// the whole message list, so wording, number and order all count. The tests after it cover what a
// single row cannot: a scene refused while another is loaded, templates that loop or multiply,
// files at the size limit, and text damaged at random. Most get their faults from the fixture's
// FaultsOf, which also checks that a tree comes back exactly when there are no faults.
struct BadFile {
    const char* what;
    // Raw file content, written as it stands. Nothing escapes or checks it, since many rows are
    // not valid JSON at all.
    std::string text;
    std::vector<std::string> messages;  // exactly these, in this order
};


// The argument is pasted in unescaped and need not be an object: One("5") gives a list holding a
// bare number, which is how the "object not an object" row is made.
std::string One(const std::string& object) { return "{\"objects\": [" + object + "]}"; }
// The id "tile" and the type "Crop" are fixed here because the message prefix for component faults
// in Cases spells out both. Inside this unnamed namespace the function also hides the component
// class of the same name, so code here that needs the class must write datatest::Crop.
std::string Crop(const std::string& fields) {
    return One("{\"id\": \"tile\", \"components\": [{\"type\": \"Crop\", \"fields\": {" + fields + "}}]}");
}
// `more` is one or more complete objects placed after the tile. A field of the tile that names one
// of them is thus a forward reference, and the row fails for the reason it states, not because the
// object is absent.
std::string CropWith(const std::string& fields, const std::string& more) {
    return "{\"objects\": [{\"id\": \"tile\", \"components\": [{\"type\": \"Crop\", \"fields\": {" + fields +
           "}}]}, " + more + "]}";
}

// `root` is the content folder as messages name it, ending in '/'.
std::vector<BadFile> Cases(const std::string& root) {
    // The path must stay the one EachBadFileGivesItsExactMessages writes to, because messages
    // repeat the file name as it was read.
    const std::string F = root + "levels/plough_01.json: ";
    // Prefix for faults inside the Crop component that Crop() and CropWith() build. Faults of the
    // object itself, such as a bad layer or parent, carry no component part and start from F
    // instead.
    const std::string C = F + "object \"tile\", component Crop: ";
    // Numbers sit just past a limit where they can. The truncated text has 26 characters, so its
    // error is at column 27. Four columns make bush#0 to bush#3, so bush#4 is missing. Five
    // repeats of 100 x 1000 stay at the limit of 100000 copies each and make 500000 objects, and
    // "f" is the one too many. The last row fixes the order of messages: bad known fields come
    // before unknown ones, though "Sped" is written first, and dangling references come after the
    // faults of all objects, though "Target" is in the first.
    return {
        {"truncated JSON", "{\"objects\": [{\"id\": \"tile\"",
         {F + "not valid JSON: parse error at line 1, column 27: syntax error while parsing object - unexpected end "
              "of input; expected '}'"}},
        {"empty file", "", {F + "not valid JSON: parse error at line 1, column 1: syntax error while parsing value - "
                                "unexpected end of input; expected '[', '{', or a literal"}},
        {"not an object", "[1, 2]", {F + "expected an object with \"objects\", found a list"}},
        {"no objects", "{}", {F + "missing \"objects\""}},
        {"objects not a list", "{\"objects\": 3}", {F + "\"objects\" must be a list, found 3"}},
        {"newer format", "{\"format\": 2, \"objects\": []}", {F + "\"format\" is 2; this game reads format 1"}},
        {"unknown top-level key", "{\"objcts\": [], \"objects\": []}", {F + "unknown key \"objcts\""}},
        {"deep nesting", std::string(200, '[') + std::string(200, ']'), {F + "nested deeper than 64 levels"}},
        {"key written twice", Crop("\"Speed\": 1, \"Speed\": 2"),
         {F + "key \"Speed\" is written twice in one object"}},
        {"object not an object", One("5"), {F + "objects[0]: expected an object, found 5"}},
        {"missing id", One("{\"name\": \"a\"}"), {F + "objects[0]: missing \"id\" (a non-empty string)"}},
        {"duplicate id", "{\"objects\": [{\"id\": \"tile\"}, {\"id\": \"tile\"}]}", {F + "object \"tile\": duplicate id"}},
        {"hash in id", One("{\"id\": \"a#1\"}"),
         {F + "object \"a#1\": ids may not contain '#' (it names the copies of a repeat rule)"}},
        {"unknown object key", One("{\"id\": \"tile\", \"postion\": [0, 0, 0]}"), {F + "object \"tile\": unknown key \"postion\""}},
        {"bad position", One("{\"id\": \"tile\", \"position\": [0, 0]}"),
         {F + "object \"tile\": \"position\": expected [x, y, z], found a list"}},
        {"zero quaternion", One("{\"id\": \"tile\", \"rotation\": [0, 0, 0, 0]}"),
         {F + "object \"tile\": \"rotation\": expected [pitch, yaw, roll] or [x, y, z, w], found a list"}},
        {"layer out of range", One("{\"id\": \"tile\", \"layer\": 32}"),
         {F + "object \"tile\": \"layer\": expected an integer 0..31, found 32"}},
        {"active not a bool", One("{\"id\": \"tile\", \"active\": \"yes\"}"),
         {F + "object \"tile\": \"active\": expected true or false, found a string"}},
        {"unknown component", One("{\"id\": \"tile\", \"components\": [{\"type\": \"Plowing_Triger\"}]}"),
         {F + "object \"tile\": unknown component Plowing_Triger"}},
        {"component without type", One("{\"id\": \"tile\", \"components\": [{\"fields\": {}}]}"),
         {F + "object \"tile\": components[0]: missing \"type\""}},
        {"Transform added from a file", One("{\"id\": \"tile\", \"components\": [{\"type\": \"Transform\"}]}"),
         {F + "object \"tile\", component Transform: cannot be added from a file"}},
        {"unknown field", Crop("\"Sped\": 2"), {C + "unknown field \"Sped\""}},
        {"unknown component key", One("{\"id\": \"tile\", \"components\": [{\"type\": \"Crop\", \"feilds\": {}}]}"),
         {C + "unknown key \"feilds\""}},
        {"float given a string", Crop("\"Speed\": \"fast\""), {C + "field \"Speed\": expected a number, found a string"}},
        {"float too large", Crop("\"Speed\": 1e300"), {C + "field \"Speed\": expected a number, found 1e+300"}},
        {"int given a fraction", Crop("\"Count\": 1.5"), {C + "field \"Count\": expected an integer, found 1.5"}},
        {"int too large", Crop("\"Count\": 4294967296"),
         {C + "field \"Count\": expected an integer, found 4294967296"}},
        {"bool given a number", Crop("\"Ready\": 1"), {C + "field \"Ready\": expected true or false, found 1"}},
        {"vector of two", Crop("\"Offset\": [1, 2]"), {C + "field \"Offset\": expected [x, y, z], found a list"}},
        {"Vector2 of three", Crop("\"Anchored\": [1, 2, 3]"),
         {C + "field \"Anchored\": expected [x, y], found a list"}},
        {"colour of five", Crop("\"Tint\": [1, 1, 1, 1, 1]"),
         {C + "field \"Tint\": expected [r, g, b] or [r, g, b, a], found a list"}},
        {"string list with a number", Crop("\"Lines\": [\"a\", 2]"),
         {C + "field \"Lines\": item 1: expected a string, found 2"}},
        {"enum out of range", Crop("\"mode\": 3"), {C + "field \"mode\": value 3 is not one of 0..2"}},
        {"dangling object reference", Crop("\"Target\": \"tractor\""),
         {C + "field \"Target\": no object with id \"tractor\""}},
        {"object reference given a number", Crop("\"Target\": 7"),
         {C + "field \"Target\": expected an object id or null, found 7"}},
        {"dangling reference in a list", Crop("\"Tiles\": [\"tile\", \"til\"]"),
         {C + "field \"Tiles\": item 1: no object with id \"til\""}},
        {"component reference to an object without it", CropWith("\"Partner\": \"rock\"", "{\"id\": \"rock\"}"),
         {C + "field \"Partner\": object \"rock\" has no component Crop"}},
        {"component reference naming a type that does not fit",
         CropWith("\"Partner\": {\"object\": \"rock\", \"component\": \"Counter\"}",
                  "{\"id\": \"rock\", \"components\": [{\"type\": \"Counter\"}]}"),
         {C + "field \"Partner\": Counter does not fit this field"}},
        {"component reference naming an unknown type",
         Crop("\"Partner\": {\"object\": \"tile\", \"component\": \"Crpo\"}"),
         {C + "field \"Partner\": unknown component Crpo"}},
        {"template outside content", Crop("\"Spawn\": \"../../etc/passwd.json\""),
         {C + "field \"Spawn\": \"../../etc/passwd.json\" is not a .json file inside content/"}},
        {"template list with a number", Crop("\"Spawns\": [3]"),
         {C + "field \"Spawns\": item 0: expected a template file name or null, found 3"}},
        {"integer list with a fraction", Crop("\"Prices\": [1, 2.5]"),
         {C + "field \"Prices\": item 1: expected an integer, found 2.5"}},
        {"number list with a text", Crop("\"Stats\": [\"fast\"]"),
         {C + "field \"Stats\": item 0: expected a number, found a string"}},
        {"number list that is no list", Crop("\"Stats\": 3"), {C + "field \"Stats\": expected a list of numbers, found 3"}},
        {"template that does not exist", Crop("\"Spawn\": \"templates/bush.json\""),
         {root + "templates/bush.json: no such file",
          C + "field \"Spawn\": template \"templates/bush.json\" cannot be used"}},
        {"binding to an unknown operation",
         Crop("\"onClick\": [{\"object\": \"tile\", \"component\": \"Crop\", \"operation\": \"Harvset\"}]"),
         {C + "field \"onClick\": item 0: Crop has no operation \"Harvset\""}},
        {"binding without its argument",
         Crop("\"onClick\": [{\"object\": \"tile\", \"component\": \"Crop\", \"operation\": \"Select\"}]"),
         {C + "field \"onClick\": item 0: Crop.Select needs an integer \"argument\""}},
        {"binding with an argument it does not take",
         Crop("\"onClick\": [{\"object\": \"tile\", \"component\": \"Crop\", \"operation\": \"Harvest\", "
              "\"argument\": 2}]"),
         {C + "field \"onClick\": item 0: Crop.Harvest takes no \"argument\""}},
        {"binding to a component the object lacks",
         CropWith("\"onClick\": [{\"object\": \"rock\", \"component\": \"Crop\", \"operation\": \"Harvest\"}]",
                  "{\"id\": \"rock\"}"),
         {C + "field \"onClick\": item 0: object \"rock\" has no component Crop"}},
        {"binding to a missing object",
         Crop("\"onClick\": [{\"object\": \"menu\", \"component\": \"Crop\", \"operation\": \"Harvest\"}]"),
         {C + "field \"onClick\": item 0: no object with id \"menu\""}},
        {"binding missing its operation", Crop("\"onClick\": [{\"object\": \"tile\", \"component\": \"Crop\"}]"),
         {C + "field \"onClick\": item 0: expected a binding {\"object\", \"component\", \"operation\"[, "
              "\"argument\"]}, found an object"}},
        {"parent that does not exist", One("{\"id\": \"tile\", \"parent\": \"field\"}"),
         {F + "object \"tile\": parent \"field\" does not exist"}},
        {"parent after its child", "{\"objects\": [{\"id\": \"tile\", \"parent\": \"field\"}, {\"id\": \"field\"}]}",
         {F + "object \"tile\": parent \"field\" must come before its children in the file"}},
        {"repeat with zero rows", One("{\"id\": \"tile\", \"repeat\": {\"rows\": 0, \"columns\": 3}}"),
         {F + "object \"tile\": repeat: \"rows\" must be a whole number of at least 1, found 0"}},
        {"repeat with an unknown key", One("{\"id\": \"tile\", \"repeat\": {\"count\": 3}}"),
         {F + "object \"tile\": repeat: unknown key \"count\""}},
        {"repeat with a bad step", One("{\"id\": \"tile\", \"repeat\": {\"columns\": 3, \"columnStep\": 2}}"),
         {F + "object \"tile\": repeat: \"columnStep\": expected [x, y, z], found 2"}},
        {"repeat not an object", One("{\"id\": \"tile\", \"repeat\": 4}"),
         {F + "object \"tile\": repeat: expected {\"rows\", \"columns\", \"rowStep\", \"columnStep\"}, found 4"}},
        {"repeat too large", One("{\"id\": \"tile\", \"repeat\": {\"rows\": 1000, \"columns\": 1000}}"),
         {F + "object \"tile\": repeat: makes 1000000 copies; at most 100000"}},
        {"too many objects in all",
         "{\"objects\": [{\"id\": \"a\", \"repeat\": {\"rows\": 100, \"columns\": 1000}}, {\"id\": \"b\", "
         "\"repeat\": {\"rows\": 100, \"columns\": 1000}}, {\"id\": \"c\", \"repeat\": {\"rows\": 100, "
         "\"columns\": 1000}}, {\"id\": \"d\", \"repeat\": {\"rows\": 100, \"columns\": 1000}}, {\"id\": "
         "\"e\", \"repeat\": {\"rows\": 100, \"columns\": 1000}}, {\"id\": \"f\"}]}",
         {F + "makes 500001 objects; at most 500000"}},
        {"child of a repeated object",
         "{\"objects\": [{\"id\": \"tile\", \"repeat\": {\"columns\": 2}}, {\"id\": \"dust\", \"parent\": \"tile\"}]}",
         {F + "object \"dust\": parent \"tile\" is repeated; give each copy its children through a template"}},
        {"single reference to a repeated object",
         CropWith("\"Target\": \"bush\"", "{\"id\": \"bush\", \"repeat\": {\"columns\": 4}}"),
         {C + "field \"Target\": \"bush\" names 4 repeated copies; name one, as \"bush#0\""}},
        {"copy number past the end", CropWith("\"Target\": \"bush#4\"", "{\"id\": \"bush\", \"repeat\": {\"columns\": 4}}"),
         {C + "field \"Target\": no object with id \"bush#4\""}},
        {"picture that has no file",
         One("{\"id\": \"cash\", \"components\": [{\"type\": \"Image\", \"fields\": {\"sprite\": \"coins\"}}]}"),
         {F + "object \"cash\", component Image: field \"sprite\": no picture content/images/coins.png"}},
        {"every fault of a file at once",
         "{\"objects\": [{\"id\": \"tile\", \"components\": [{\"type\": \"Crop\", \"fields\": {\"Sped\": 2, \"Count\": "
         "\"x\", \"Target\": \"nowhere\"}}, {\"type\": \"Nope\"}]}, {\"id\": \"tile\"}, {\"id\": \"b\", \"parent\": "
         "\"zz\"}]}",
         {C + "field \"Count\": expected an integer, found a string", C + "unknown field \"Sped\"",
          F + "object \"tile\": unknown component Nope", F + "object \"tile\": duplicate id",
          F + "object \"b\": parent \"zz\" does not exist", C + "field \"Target\": no object with id \"nowhere\""}},
    };
}

// All rows run even when one fails, since only EXPECT checks are used. The row's `what` then tells
// which one it was.
TEST_F(DataTest, EachBadFileGivesItsExactMessages) {
    // C("") is the fixture's folder with a '/' at its end, the form Cases asks for. The folder
    // differs for each test and process, so the expected messages have to be built at run time.
    for (const auto& c : Cases(C(""))) {
        // Each round overwrites the file of the round before, so this also relies on Load reading
        // the text that is there now and not the previous row's.
        auto faults = FaultsOf("levels/plough_01.json", c.text);
        // Comparing whole vectors makes a surplus message fail as surely as a missing or reordered
        // one, so a fault that sets off a second, misleading message is noticed.
        EXPECT_EQ(faults, c.messages) << c.what;
    }
}

// Loading a scene is all or nothing: a file with faults must leave the running scene alone. The
// log is the only place the faults can be seen here, as LoadSceneImmediate returns just a bool.
TEST_F(DataTest, SceneWithFaultsIsNotLoadedAndLogsEachFault) {
    // A good scene goes in first, so that there is something to lose if the failed load clears the
    // engine too early.
    LoadScene("Farm", One("{\"id\": \"keep\"}"));
    // Two faults of different kinds: an unknown field, and a reference that can be judged only
    // against the ids of the file. Both must be logged, so loading may not stop at the first.
    Write("scenes/Broken.json", Crop("\"Sped\": 2, \"Target\": \"x\""));
    EXPECT_FALSE(engine.LoadSceneImmediate("Broken"));
    EXPECT_TRUE(engine.log().Contains(
        C("scenes/Broken.json: object \"tile\", component Crop: unknown field \"Sped\"")));
    EXPECT_TRUE(engine.log().Contains(
        C("scenes/Broken.json: object \"tile\", component Crop: field \"Target\": no object with id \"x\"")));
    // The broken file does describe an object named "tile", so finding it would mean the scene had
    // been partly built before it was refused.
    EXPECT_EQ(Find("tile"), nullptr);
    EXPECT_NE(Find("keep"), nullptr) << "the scene that was there stays";
    // The active name must not move to "Broken" either, or it would disagree with the objects
    // still present.
    EXPECT_EQ(engine.activeSceneName(), "Farm");
}

// Two different refusals: a plain name whose file is absent, and a name that is itself not allowed
// because it could lead out of the scenes folder.
TEST_F(DataTest, MissingSceneAndNonPlainSceneNamesAreFaults) {
    EXPECT_FALSE(engine.LoadSceneImmediate("Nowhere"));
    EXPECT_TRUE(engine.log().Contains(C("scenes/Nowhere.json: no such file")));
    EXPECT_FALSE(engine.LoadSceneImmediate("../templates/x"));
    // There is no C() around this message: the name is rejected as a name, so no file path is
    // reported.
    EXPECT_TRUE(engine.log().Contains("scene name \"../templates/x\" is not a plain name"));
}

// Loading a template loads the templates its fields name, so a file that names itself would go
// round without end unless the loader notices that it is already inside it.
TEST_F(DataTest, TemplateThatContainsItselfIsAFaultNotARecursion) {
    // The loop runs through a component field, Spawn, and not through an object's own "template"
    // key. It is the shortest loop possible, one file long.
    Write("templates/loop.json",
          One("{\"id\": \"root\", \"components\": [{\"type\": \"Crop\", \"fields\": {\"Spawn\": "
              "\"templates/loop.json\"}}]}"));
    // The level is outside the loop and only leads into it, so the fault has to come from the
    // template and be passed up to the file that asked for it.
    auto faults = FaultsOf("levels/plough_01.json", Crop("\"Spawn\": \"templates/loop.json\""));
    // This must stop the test when it fails, because front() on an empty vector is undefined.
    ASSERT_FALSE(faults.empty());
    // Only the first message is fixed. Those that follow, about the files using the template, are
    // left open here.
    EXPECT_EQ(faults.front(), C("templates/loop.json: the template contains itself"));
}

// Templates nesting copies of templates count as every object they make: a file asking for
// more than the limit that way is refused before anything is built, naming the file.
TEST_F(DataTest, ObjectsMadeThroughTemplatesCountAgainstTheLimit) {
    // Gives a template of one root and one child repeated `copies` times. With an empty `inner`
    // each copy is a single object; otherwise each copy is a whole `inner`. The size is therefore
    // 1 + copies x size of inner, where an empty inner counts as 1.
    auto nest = [](const std::string& inner, int copies) {
        // The child names "root" as its parent because a template may hold only one root object.
        // Its repeat of 1000 at most is far below the limit for a single rule, so only the total
        // can be at fault.
        std::string child = "{\"id\": \"c\", \"parent\": \"root\", \"repeat\": {\"columns\": " +
                            std::to_string(copies) + "}" + (inner.empty() ? "" : ", \"template\": \"" + inner + "\"") + "}";
        return "{\"objects\": [{\"id\": \"root\"}, " + child + "]}";
    };
    // The sizes build on each other: 1 + 1000 x 1 = 1001, then 1 + 400 x 1001 = 400401, then 1 +
    // 1000 x 400401 = 400401001. Files this small can ask for that much, which is why the count
    // has to be worked out without building.
    Write("templates/t1.json", nest("", 1000));                   // 1,001 objects
    Write("templates/t2.json", nest("templates/t1.json", 400));   // 400,401
    Write("templates/t3.json", nest("templates/t2.json", 1000));  // far past the limit
    // A copy of a template counts as the template's size, with nothing added for the object that
    // names it: 500 x 1001 = 500500 and 2 x 400401 = 800802. One t2 alone stays under the limit,
    // so its list is empty. t3 is too large by itself, so the template is blamed first and the
    // level gets a second message for using it.
    struct Case {
        std::string text;
        std::vector<std::string> messages;
    } cases[] = {
        {One("{\"id\": \"x\", \"template\": \"templates/t2.json\"}"), {}},
        {"{\"objects\": [{\"id\": \"x\", \"template\": \"templates/t1.json\", \"repeat\": {\"columns\": 500}}]}",
         {C("levels/plough_01.json: makes 500500 objects with its templates; at most 500000")}},
        {"{\"objects\": [{\"id\": \"x\", \"template\": \"templates/t2.json\"}, {\"id\": \"y\", "
         "\"template\": \"templates/t2.json\"}]}",
         {C("levels/plough_01.json: makes 800802 objects with its templates; at most 500000")}},
        {One("{\"id\": \"x\", \"template\": \"templates/t3.json\"}"),
         {C("templates/t3.json: makes 400401001 objects with its templates; at most 500000"),
          C("levels/plough_01.json: object \"x\": template \"templates/t3.json\" cannot be used")}},
    };
    // These rows have no label, so the text itself is printed to tell which one failed.
    for (const Case& c : cases) EXPECT_EQ(FaultsOf("levels/plough_01.json", c.text), c.messages) << c.text;
}

// A file's size is looked at before it is read: one of hundreds of megabytes would take
// gigabytes as a document before its faults could be named.
TEST_F(DataTest, AFileTooLargeToBeContentIsRefusedBeforeItIsRead) {
    // The limit is read from the library, but the message below has "16 MB" written out, so a
    // change of the constant needs a change of that text as well.
    const std::size_t limit = eng::ContentLibrary::kMaxContentFileBytes;
    // The document is valid, so its size is the only thing that can be wrong with it.
    std::string big = One("{\"id\": \"x\"}");
    // JSON allows white space after the value, so spaces make the file larger without changing its
    // meaning. The count brings the total to limit + 1, the smallest size that must be refused.
    big.append(limit + 1 - big.size(), ' ');
    EXPECT_EQ(FaultsOf("scenes/Big.json", big),
              std::vector<std::string>{C("scenes/Big.json: ") + std::to_string(limit + 1) +
                                       " bytes, more than the 16 MB a content file may have"});
    // Cuts off a single trailing space and leaves the document whole. The two checks together
    // place the boundary exactly: limit passes and limit + 1 does not.
    big.resize(limit);
    EXPECT_EQ(FaultsOf("scenes/Big.json", big), std::vector<std::string>{}) << "a file at the limit is read";
}

// An object is a root when it names no parent, so "a" and "b" are both roots. Instantiating hands
// back one object, which leaves no place for a second root.
TEST_F(DataTest, TemplateWithTwoRootsIsAFault) {
    Write("templates/two.json", "{\"objects\": [{\"id\": \"a\"}, {\"id\": \"b\"}]}");
    std::vector<std::string> faults;
    // LoadTemplate is called directly because FaultsOf goes through Load, while the rule of one
    // root is about a file used as a template.
    EXPECT_EQ(library->LoadTemplate("templates/two.json", faults), nullptr);
    EXPECT_EQ(faults, std::vector<std::string>{
                          C("templates/two.json: a template holds exactly one root object, found 2")});
}

// No input may crash the loader: every prefix of a good file, and many damaged copies.
TEST_F(DataTest, DamagedFilesNeverCrashTheLoader) {
    // Uses many features at once, such as a repeat, a parent, references, a list and a binding to
    // a numbered copy, so that damage can reach many parts of the loader. It must end in its
    // closing brace with nothing after it: with a trailing space, the longest prefix would still
    // be a complete document and the loop below would fail.
    const std::string good =
        "{\"format\": 1, \"objects\": [{\"id\": \"field\", \"position\": [1, 2, 3], \"rotation\": [0, 90, 0]},"
        "{\"id\": \"tile\", \"parent\": \"field\", \"repeat\": {\"rows\": 2, \"columns\": 3, \"rowStep\": [0, 0, 1]},"
        " \"components\": [{\"type\": \"Crop\", \"fields\": {\"Speed\": 2.5, \"Tiles\": [\"tile\"], \"Target\": "
        "\"field\", \"Partner\": \"tile\", \"Lines\": [\"a\", \"b\"], \"onClick\": [{\"object\": \"tile#1\", "
        "\"component\": \"Crop\", \"operation\": \"Select\", \"argument\": 4}]}}]}]}";
    std::vector<std::string> faults;
    // The undamaged text has to load first, or the prefixes could all be refused for some fault
    // that has nothing to do with being cut.
    ASSERT_NE(library->Parse(good, "good.json", faults), nullptr) << faults.front();
    // Runs from the empty text up to the text without its last brace. The full text is left out,
    // as it is the one that loads.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // The list is shared between rounds, so it is emptied here. Otherwise messages from an
        // earlier prefix could satisfy the check that this one gave a reason.
        faults.clear();
        EXPECT_EQ(library->Parse(good.substr(0, n), "cut.json", faults), nullptr) << n;
        EXPECT_FALSE(faults.empty()) << n;
    }
    // The seed is fixed and the standard defines the numbers mt19937 gives. Together with plain %
    // in place of a library distribution, this makes a failing round come out the same on each
    // run.
    std::mt19937 rng(12345);
    // Mostly characters that mean something in JSON, so that an edit often changes the structure
    // or a number and not just a letter inside a string.
    const std::string alphabet = "{}[]\":,0123456789.-eE#tfnul abcxyz\\";
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        // One to four edits: few enough that some texts still parse and get as far as the later
        // checks and the build.
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // Needs a text that is not empty, as % 0 is undefined. That holds because four edits
            // remove at most 4 x 8 = 32 characters, far fewer than `good` has.
            std::size_t at = rng() % text.size();
            char ch = alphabet[rng() % alphabet.size()];
            // One of three kinds of damage: overwrite a character, insert one, or remove a run of
            // one to eight. erase() stops at the end of the text by itself, so a run starting near
            // the end needs no check.
            switch (rng() % 3) {
                case 0: text[at] = ch; break;
                case 1: text.insert(text.begin() + static_cast<long>(at), ch); break;
                default: text.erase(at, 1 + rng() % 8); break;
            }
        }
        faults.clear();
        // Whether the text loads is not asserted, since some edits leave it valid, such as another
        // digit in a position. The test is that parsing and building return at all.
        auto tree = library->Parse(text, "damaged.json", faults);
        if (tree) {
            // Whatever passes the checks must also build.
            eng::BuildObjects(engine, *tree);
        }
    }
}

}  // namespace
}  // namespace datatest
