// Models named by renderers: the shipped files read with their wheel nodes, each file is
// read once, and a missing or broken model is a fault of the scene file that names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/content.h"
#include "platform/media/model.h"
#include "testkit/engine/headless_engine.h"
#include "testkit/engine/temp_dir.h"

namespace {

TEST(Models, ShippedTractorHasTurningWheelsAndStandsOnTheGround) {
    // Reads the shipped content folder itself, so a change to the tractor's file can fail this
    // test without any change in code.
    eng::ModelLibrary library(std::filesystem::path(FARMSIM_CONTENT_DIR) / "models");
    std::string error;
    auto tractor = library.Load("tractor_red", error);
    ASSERT_TRUE(tractor) << error;
    // FindNode gives an index into nodes, with a negative value for a name that is not there. The
    // lookup below uses such an index directly, which is why the names are checked first.
    for (const char* wheel : {"wheel_front_left", "wheel_front_right", "wheel_rear_left", "wheel_rear_right"})
        EXPECT_GE(tractor->FindNode(wheel), 0) << wheel;
    // Mirrored into the engine's axes: the left wheels are at negative x, the front at +z.
    const auto& left = tractor->nodes[tractor->FindNode("wheel_front_left")];
    EXPECT_LT(left.position.x, 0);
    EXPECT_GT(left.position.z, 0);
    // The lowest point lies at height zero, so an object placed at ground level has its tractor
    // standing on the ground, neither sunk nor floating.
    EXPECT_NEAR(tractor->bounds.min().y, 0, 0.05);
    EXPECT_GT(tractor->bounds.max().y, 2);
    // Read once: the second ask is the same model.
    EXPECT_EQ(library.Load("tractor_red", error), tractor);
}

// Gives each test a content folder of its own with a single good model in it, so that broken files
// can be written beside it without touching the shipped ones.
class ModelFaults : public ::testing::Test {
protected:
    // This body runs after both members below are built, so the engine starts on an empty folder
    // and the subfolders appear afterwards. That works because the tests load content only later.
    ModelFaults() {
        std::filesystem::create_directories(dir / "levels");
        std::filesystem::create_directories(dir / "models");
        std::filesystem::copy_file(std::filesystem::path(FARMSIM_CONTENT_DIR) / "models" / "crop_soil.gltf",
                                   dir / "models/soil.gltf");
    }
    // Must stay above game, whose options are filled from this folder's path while the members are
    // being built.
    testkit::TempDir dir;
    testkit::HeadlessEngine game{[this] {
        testkit::EngineOptions o;
        o.contentDir = dir.path();
        return o;
    }()};

    void Write(const std::string& path, const std::string& text) { testkit::WriteFile(dir / path, text); }
    // The model text goes into the JSON as it stands, so callers bring their own quotes:
    // "\"soil\"" makes a string, while 7 makes a number and tests the type check.
    static std::string Level(const std::string& model) {
        return R"({"objects": [{"id": "tile", "components": [{"type": "MeshRenderer", "fields": {"model": )" + model +
               "}}]}]}";
    }
};

TEST_F(ModelFaults, EachBadModelIsAFaultNamingFileObjectComponentAndField) {
    Write("models/text.gltf", "this is not JSON");
    Write("models/empty.gltf", R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": []}], "scene": 0})");
    Write("models/short.gltf", R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 0}}]}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
        "bufferViews": [{"buffer": 0, "byteLength": 12}],
        "buffers": [{"byteLength": 12, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAA"}]})");
    // A whole triangle whose scene names a minimap colour of two numbers, one out of range.
    Write("models/tinted.gltf", R"({"asset": {"version": "2.0"}, "scene": 0,
        "scenes": [{"nodes": [0], "extras": {"minimapColor": [0.5, 2]}}],
        "nodes": [{"mesh": 0}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 0}}]}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}],
        "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}]})");
    const std::string at = dir.path().generic_string() + "/levels/field.json: object \"tile\", component MeshRenderer: field \"model\": ";
    struct Case {
        std::string model;
        std::string fault;
    };
    // The models folder as messages name it: the one read.
    const std::string models = dir.path().generic_string() + "/models/";
    const Case cases[] = {
        {"\"tractor_rd\"", "model \"tractor_rd\": no file " + models + "tractor_rd.gltf"},
        {"\"../levels/field\"", "model \"../levels/field\" is not a plain name (letters, digits, _ and -)"},
        {"\"text\"", "model \"text\": " + models + "text.gltf: not a valid glTF file"},
        {"\"empty\"", "model \"empty\": " + models + "empty.gltf: it has no triangles"},
        {"\"short\"", "model \"short\": " + models + "short.gltf: mesh 0 primitive 0 POSITION reaches past the end "
                      "of its buffer"},
        {"\"tinted\"", "model \"tinted\": " + models + "tinted.gltf: its scene's minimapColor is not three numbers "
                       "from 0 to 1"},
        {"7", "expected a string, found 7"},
    };
    auto& library = game->Get<eng::ContentLibrary>();
    for (const Case& c : cases) {
        Write("levels/field.json", Level(c.model));
        std::vector<std::string> faults;
        EXPECT_EQ(library.Load("levels/field.json", faults), nullptr) << c.model;
        ASSERT_EQ(faults.size(), 1u) << c.model;
        // tinygltf words its own parse errors; the fault starts with ours.
        EXPECT_EQ(faults[0].substr(0, at.size() + c.fault.size()), at + c.fault);
    }
}

TEST_F(ModelFaults, ANamedModelThatReadsLoadsAndSizesTheRenderer) {
    // The name is that of the copied file without its extension; the fixture stored crop_soil.gltf
    // as soil.gltf.
    Write("levels/field.json", Level("\"soil\""));
    std::vector<std::string> faults;
    auto tree = game->Get<eng::ContentLibrary>().Load("levels/field.json", faults);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(faults.empty());
    eng::GameObject* tile = eng::BuildObjects(game.engine(), *tree);
    game.Step(0.1);
    auto& renderer = tile->GetRequiredComponent<eng::MeshRenderer>();
    EXPECT_EQ(renderer.model, "soil");
    // The soil tile is a metre square, 6 cm deep, standing on the ground.
    EXPECT_NEAR(renderer.bounds().size().x, 1.0f, 1e-3);
    EXPECT_NEAR(renderer.bounds().size().y, 0.06f, 1e-3);
    EXPECT_NEAR(renderer.bounds().min().y, 0.0f, 1e-3);
    // With the base at 0 and a height of 0.06 the middle is at about 0.03, not at the object's
    // origin.
    EXPECT_NEAR(renderer.boundsCentre().y, renderer.bounds().center.y, 1e-4) << "the model's own middle counts";
}

}  // namespace
