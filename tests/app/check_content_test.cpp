// farmsim check-content: the shipped content passes, and each kind of fault planted in a
// copy of one level is named by file and field. The copy holds the gameplay scene with only
// that level, so each case builds one level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/check_content.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Runs the content checker over the shipped folder and over temporary one-level copies, and
// compares the two gameplay scenes with each other. Small helpers read and write JSON and reach
// into a level's objects. ContentFixture uses them to build a copy on disk, lets a case alter the
// parsed level before it is written, and deletes the folder when it goes out of scope. The
// parameterised suite looks for the planted fault in the report and then checks the command's exit
// code, while the scene comparison works on parsed JSON in memory and needs no copy.
json Read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}
// The stream is a temporary, so the file is flushed and closed when the statement ends, before the
// checker opens it.
void Write(const fs::path& file, const json& j) { std::ofstream(file) << j.dump(1); }

// Returns a reference into the level, so what a caller changes is what gets written. An unknown id
// throws, so a case whose object was renamed stops with an error instead of planting nothing.
json& Object(json& level, const std::string& id) {
    for (auto& o : level["objects"])
        if (o["id"] == id) return o;
    throw std::runtime_error("no object " + id);
}
// Relies on the level script being the first component of the object "level"; the
// MachinesToDisable case below reaches for the second one.
json& LevelScript(json& level) { return Object(level, "level")["components"][0]["fields"]; }

struct FaultCase {
    const char* name;
    std::function<void(json&)> plant;
    const char* expected;  // a fragment of the line that names it
    // When true, the line is expected among the warnings, the faults must be empty and the command
    // must still exit with 0.
    bool warning = false;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// A content folder with the gameplay scene, what it names and one level (the seeding field,
// which has an introduction and a coupling point), changed by the case.
class ContentFixture {
public:
    explicit ContentFixture(const std::function<void(json&)>& plant, const std::string& formatLines = "") {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir = fs::temp_directory_path() / ("farmsim_check_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        const fs::path src = FARMSIM_CONTENT_DIR;
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "levels");
        // Everything the files name (templates, pictures ...) but the scenes and levels.
        for (const auto& entry : fs::directory_iterator(src))
            if (entry.path().filename() != "scenes" && entry.path().filename() != "levels")
                fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::recursive);
        json scene = Read(src / "scenes" / "Gameplay.json");
        for (auto& o : scene["objects"])
            if (o.contains("components"))
                for (auto& c : o["components"])
                    if (c["type"] == "LevelsManager") c["fields"]["Levels"] = json::array({"levels/normal_01.json"});
        Write(dir / "scenes" / "Gameplay.json", scene);
        json level = Read(src / "levels" / "normal_01.json");
        if (plant) plant(level);
        Write(dir / "levels" / "normal_01.json", level);
        if (!formatLines.empty()) std::ofstream(dir / "FORMAT.md", std::ios::app) << formatLines;
    }
    ~ContentFixture() { fs::remove_all(dir); }
    fs::path dir;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

TEST(CheckContent, TheShippedContentHasNoFault) {
    app::ContentReport report = app::CheckContent(FARMSIM_CONTENT_DIR);
    EXPECT_TRUE(report.faults.empty()) << Joined(report.faults);
    // Guards against a pass that comes from having found no levels to check.
    EXPECT_GT(report.levels, 0);
}

TEST(CheckContent, AnUntouchedCopyOfOneLevelPasses) {
    ContentFixture content(nullptr);
    app::ContentReport report = app::CheckContent(content.dir);
    EXPECT_TRUE(report.faults.empty()) << Joined(report.faults);
    // Shows that the shortened Levels list is the one in use, so the planted cases really run
    // against this single level.
    EXPECT_EQ(report.levels, 1);
}

bool Lists(const app::ContentReport& report, const std::string& type) {
    return std::find(report.unusedTypes.begin(), report.unusedTypes.end(), type) != report.unusedTypes.end();
}

// The coupling point's Connector_Trigger is placed by the level alone: taken out of it, no
// file of the folder places the type, and the listing names it unless FORMAT.md exempts it.
TEST(CheckContent, NamesTheComponentTypesNoFilePlaces) {
    auto withoutCoupling = [](json& l) {
        auto& components = Object(l, "coupling_point")["components"];
        for (std::size_t i = components.size(); i-- > 0;)
            if (components[i]["type"] == "Connector_Trigger") components.erase(components.begin() + static_cast<long>(i));
    };
    struct Case {
        const char* what;
        std::function<void(json&)> plant;
        std::string formatLines;
        bool listed;
        const char* fault = "";  // a fragment of a fault the exemption itself causes
    } cases[] = {
        {"placed", nullptr, "", false},
        {"placed by no file", withoutCoupling, "", true},
        {"exempted", withoutCoupling, "- `Connector_Trigger` is not placed: only for this test.\n", false},
        {"an exemption without its reason", withoutCoupling, "- `Connector_Trigger` is not placed:\n", true},
        {"an exemption naming no type", nullptr, "- `Conector_Trigger` is not placed: misspelt.\n", false,
         "exempts `Conector_Trigger`, which is no registered component type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContentFixture content(c.plant, c.formatLines);
        app::ContentReport report = app::CheckContent(content.dir);
        EXPECT_EQ(Lists(report, "Connector_Trigger"), c.listed);
        EXPECT_FALSE(Lists(report, "LevelScript")) << "the level places it";
        if (*c.fault) {
            const bool named = std::any_of(report.faults.begin(), report.faults.end(), [&](const std::string& f) {
                return f.find("FORMAT.md:") != std::string::npos && f.find(c.fault) != std::string::npos;
            });
            EXPECT_TRUE(named) << Joined(report.faults);
        }
        if (c.listed) {
            std::ostringstream out, err;
            app::RunCheckContent({"check-content", "--content-dir", content.dir.string()}, out, err);
            EXPECT_NE(out.str().find("unused: component type Connector_Trigger is placed by no scene, level or template"),
                      std::string::npos)
                << out.str();
        }
    }
}

// Every type the game builds is placed by some scene, level or template (or exempted in
// FORMAT.md with its reason): a type newly left out is named here.
TEST(CheckContent, TheShippedContentLeavesOutNoOtherComponentType) {
    app::ContentReport report = app::CheckContent(FARMSIM_CONTENT_DIR);
    EXPECT_TRUE(report.unusedTypes.empty());
    for (const std::string& type : report.unusedTypes) ADD_FAILURE() << "unused: " << type;
}

class CheckContentFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CheckContentFaults, NamesTheFileAndTheField) {
    const FaultCase& c = GetParam();
    ContentFixture content(c.plant);
    app::ContentReport report = app::CheckContent(content.dir);
    const auto& lines = c.warning ? report.warnings : report.faults;
    // Named as the file that was read, in the folder given (not as the shipped content's).
    const std::string file = (content.dir / "levels" / "normal_01.json").generic_string();
    const bool named = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(file) != std::string::npos && line.find(c.expected) != std::string::npos;
    });
    EXPECT_TRUE(named) << "faults:\n" << Joined(report.faults) << "warnings:\n" << Joined(report.warnings);
    if (c.warning) {
        EXPECT_TRUE(report.faults.empty()) << Joined(report.faults);
    }

    std::ostringstream out, err;
    EXPECT_EQ(app::RunCheckContent({"check-content", "--content-dir", content.dir.string()}, out, err), c.warning ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Planted, CheckContentFaults,
    ::testing::Values(
        FaultCase{"UnknownField", [](json& l) { LevelScript(l)["Sped"] = 2; }, "unknown field \"Sped\""},
        FaultCase{"UnknownType",
                  [](json& l) { Object(l, "field")["components"].push_back({{"type", "Scarecrow"}}); }, "Scarecrow"},
        FaultCase{"ReferenceToNoObject", [](json& l) { LevelScript(l)["DisConnectorTrigger"] = "barn_door"; },
                  "barn_door"},
        FaultCase{"IntroductionLeftEmpty", [](json& l) { LevelScript(l).erase("FieldIntroAnimation"); },
                  "field \"FieldIntroAnimation\" is empty"},
        FaultCase{"UncouplingPointLeftEmpty", [](json& l) { LevelScript(l)["DisConnectorTrigger"] = nullptr; },
                  "field \"DisConnectorTrigger\" is empty"},
        FaultCase{"BoardingPointLeftEmpty", [](json& l) { LevelScript(l).erase("TractorTrigger"); },
                  "field \"TractorTrigger\" is empty"},
        FaultCase{"FinalDirectionLeftEmpty", [](json& l) { LevelScript(l).erase("Final_Direction"); },
                  "field \"Final_Direction\" is empty"},
        // 70 seeding bushes: a target of 70 is never declared complete.
        FaultCase{"TargetOutOfReach", [](json& l) { LevelScript(l)["MaxSliderValue"] = 70; },
                  "field \"MaxSliderValue\" is 70 but the field has only 70"},
        // The count starts above the target and only ever rises past it.
        FaultCase{"CounterStartsAboveTheTarget", [](json& l) { LevelScript(l)["CropsCounter"] = 65; },
                  "field \"CropsCounter\" starts at 65, above \"MaxSliderValue\" 64"},
        // From -10, a target of 64 needs 75 bushes; the field has 70.
        FaultCase{"CounterStartsBelowZero", [](json& l) { LevelScript(l)["CropsCounter"] = -10; },
                  "field \"MaxSliderValue\" is 64 with \"CropsCounter\" starting at -10 but the field has only 70"},
        FaultCase{"MachineNameMisspelt",
                  [](json& l) { Object(l, "coupling_point")["components"][1]["fields"]["Machine"] = "seeding"; },
                  "field \"Machine\" is \"seeding\""},
        FaultCase{"FreeMachineMissing", [](json& l) { Object(l, "level")["components"][1]["fields"].erase("Seeding"); },
                  "component MachinesToDisable: field \"Seeding\" is empty"},
        // The fixture's level is the series' first, where the gameplay places a tractor.
        FaultCase{"OwnVehicleWhereATractorIsPlaced",
                  [](json& l) {
                      Object(l, "level")["components"].push_back(
                          {{"type", "Loader_Script"}, {"fields", {{"SUV", "boarding_point"}}}});
                  },
                  "brings its own vehicle (SUVScript or Loader_Script), but at index 0"},
        FaultCase{"TargetFarBelowTheField", [](json& l) { LevelScript(l)["MaxSliderValue"] = 20; },
                  "under half of the field's 70", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
