// A field's tiles drawn from the chunks kept on the GPU look exactly as the same tiles drawn
// one by one, at rest and in the very frame a tile is ploughed, taken away or moved, and a
// change uploads only the chunk it falls in. Runs the whole desktop player in this process
// on SDL's offscreen video driver; the reference picture is the same tiles lifted out of
// the field (each its own root object), which the view then draws as loose renderers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/desktop/player.h"
#include "platform/media/renderers.h"
#include "testkit/offscreen_player.h"

namespace {

namespace fs = std::filesystem;
using app::render::FieldChunks;

struct FieldChange {
    const char* name;
    // Changes the field of `tiles` (12 a row) between two frames.
    std::function<void(std::vector<eng::MeshRenderer*>& tiles)> change;
    int uploads;  // chunks uploaded again for it
};

class DesktopFields : public ::testing::TestWithParam<FieldChange> {
protected:
    testkit::DriverAllocations driverAllocations;
    app::desktop::DesktopPlayer player;
    eng::GameObject* field = nullptr;
    std::vector<eng::MeshRenderer*> tiles;
    // One folder a case: the cases run side by side as processes of their own.
    fs::path dir = fs::path(FARMSIM_BINARY_DIR) / (std::string("test-desktop-fields-") + GetParam().name);

    void SetUp() override {
        app::desktop::PlayerOptions options = testkit::OffscreenSmokeOptions();
        options.window.width = 480;
        options.window.height = 270;
        std::string error;
        if (!player.Open(options, error)) GTEST_SKIP() << "no offscreen GL context: " << error;
        player.engine().log().SetSink(nullptr);
        ASSERT_TRUE(player.LoadStartScene());
        // Nothing moves but what a case changes.
        for (eng::ParticleSystem* dust : player.engine().FindObjectsOfType<eng::ParticleSystem>())
            dust->gameObject().SetActive(false);
        // 96 tiles, 12 a row, of tall crops (they cast shadows either way) and, one in five,
        // not ploughed yet. The chunks' edges fall between the rows' 6th and 7th tiles.
        field = &player.engine().CreateObject("Test field");
        field->transform().SetPosition({-6.5f, 0, 2});
        const char* models[] = {"crop_wheat", "crop_plant", "soil_heap"};
        for (int i = 0; i < 96; ++i) {
            auto& tile = player.engine().CreateObject("tile", &field->transform());
            tile.transform().SetLocalPosition({static_cast<float>(i % 12) + 10.5f, 0, static_cast<float>(i / 12) + 12});
            auto& r = tile.AddComponent<eng::MeshRenderer>();
            r.model = models[i % 3];
            r.color = {1, 0.9f + 0.01f * static_cast<float>(i % 7), 1, 1};
            if (i % 5 == 0) r.SetEnabled(false);
            tiles.push_back(&r);
        }
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    app::desktop::RgbaImage Shoot(const std::string& name) {
        fs::path file = dir / (name + ".png");
        player.RequestScreenshot(file);
        player.Frame(1.0f / 60);
        app::desktop::RgbaImage img;
        std::string error;
        EXPECT_TRUE(app::desktop::ReadPng(file, img, error)) << error;
        return img;
    }
    const FieldChunks& chunks() { return player.sceneRenderer().fieldChunks(); }
};

// Pixels of the view whose colour differs, between the screenshot notice at the top and the
// instruction panel at the bottom (the field lies between them).
int Differing(const app::desktop::RgbaImage& a, const app::desktop::RgbaImage& b) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
    int n = 0;
    for (int y = a.height / 5; y < a.height * 3 / 4; ++y)
        for (int x = 0; x < a.width; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
}

TEST_P(DesktopFields, TilesLookAsDrawnOneByOneInTheFrameTheyChange) {
    player.Frame(1.0f / 60);
    player.Frame(1.0f / 60);
    ASSERT_GT(chunks().chunkCount(), 1) << "the test field is not held in chunks";
    long long before = chunks().uploads();
    GetParam().change(tiles);
    app::desktop::RgbaImage fromChunks = Shoot("chunks");
    EXPECT_EQ(chunks().uploads() - before, GetParam().uploads);

    for (eng::MeshRenderer* r : tiles) r->transform().SetParent(nullptr, true);
    app::desktop::RgbaImage oneByOne = Shoot("loose");
    EXPECT_EQ(chunks().chunkCount(), 0);
    EXPECT_EQ(Differing(fromChunks, oneByOne), 0);
    // The field is in the picture at all: without it the view differs.
    for (eng::MeshRenderer* r : tiles) r->gameObject().SetActive(false);
    EXPECT_GT(Differing(Shoot("none"), oneByOne), 200);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DesktopFields,
    ::testing::Values(FieldChange{"AtRest", [](auto&) {}, 0},
                      FieldChange{"TileIsPloughed", [](auto& t) { t[5]->SetEnabled(true); }, 1},
                      FieldChange{"TilesOfTwoChunksAreTakenAway",
                                  [](auto& t) {
                                      t[1]->gameObject().SetActive(false);
                                      t[91]->SetEnabled(false);
                                  },
                                  2},
                      FieldChange{"TileIsRecolouredWhileSwitchedOffAndOn",
                                  [](auto& t) {
                                      t[7]->SetEnabled(false);
                                      t[7]->color = {1, 0.2f, 0.2f, 1};
                                      t[7]->SetEnabled(true);
                                  },
                                  1},
                      FieldChange{"SomethingElseComesAndGoes",
                                  [](auto& t) {
                                      eng::Engine& engine = t[0]->gameObject().engine();
                                      engine.CreateObject("Post").AddComponent<eng::MeshRenderer>();
                                      for (eng::ParticleSystem* dust : engine.FindObjectsOfType<eng::ParticleSystem>(true))
                                          engine.Destroy(dust->gameObject());
                                  },
                                  0},
                      // A moved tile leaves its field loose: drawn one by one from then on.
                      FieldChange{"TileIsMoved", [](auto& t) { t[3]->transform().SetLocalPosition({10.5f, 0.4f, 8}); }, 0},
                      FieldChange{"FieldIsMoved", [](auto& t) { t[0]->transform().parent()->SetPosition({-5, 0, 3}); }, 0}),
    [](const ::testing::TestParamInfo<FieldChange>& info) { return std::string(info.param.name); });

}  // namespace

// Worked soil away from the camera is not drawn tile by tile: the ground shows it, from the
// frame the tiles are worked, and again in the frame some are taken back.
TEST(DesktopFarSoil, FarWorkedTilesAreShownByTheGroundNotAsModels) {
    [[maybe_unused]] testkit::DriverAllocations driverAllocations;
    app::desktop::DesktopPlayer player;
    app::desktop::PlayerOptions options = testkit::OffscreenSmokeOptions();
    options.window.width = 480;
    options.window.height = 270;
    std::string error;
    if (!player.Open(options, error)) GTEST_SKIP() << "no offscreen GL context: " << error;
    player.engine().log().SetSink(nullptr);
    ASSERT_TRUE(player.LoadStartScene());
    for (eng::ParticleSystem* dust : player.engine().FindObjectsOfType<eng::ParticleSystem>())
        dust->gameObject().SetActive(false);
    player.Frame(1.0f / 60);
    eng::Camera* camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    // 32 x 16 worked tiles on the ground, their middle 70 m ahead of the camera (beyond the
    // scene's own field).
    eng::Vector3 ahead = camera->transform().forward();
    ahead.y = 0;
    eng::Vector3 middle = camera->transform().position() + ahead.normalized() * 70;
    auto& field = player.engine().CreateObject("Far field");
    field.transform().SetPosition({middle.x - 16, 0, middle.z - 8});
    std::vector<eng::MeshRenderer*> tiles;
    for (int i = 0; i < 512; ++i) {
        auto& tile = player.engine().CreateObject("tile", &field.transform());
        tile.transform().SetLocalPosition({static_cast<float>(i % 32) + 0.5f, 0, static_cast<float>(i / 32) + 0.5f});
        auto& r = tile.AddComponent<eng::MeshRenderer>();
        r.model = "crop_worked";
        r.SetEnabled(false);
        tiles.push_back(&r);
    }
    fs::path dir = fs::path(FARMSIM_BINARY_DIR) / "test-desktop-far-soil";
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto shoot = [&](const std::string& name) {
        fs::path file = dir / (name + ".png");
        player.RequestScreenshot(file);
        player.Frame(1.0f / 60);
        app::desktop::RgbaImage img;
        std::string why;
        EXPECT_TRUE(app::desktop::ReadPng(file, img, why)) << why;
        return img;
    };
    app::desktop::RgbaImage bare = shoot("bare");
    int meshesBare = player.drawStats().meshes;
    for (eng::MeshRenderer* r : tiles) r->SetEnabled(true);
    app::desktop::RgbaImage worked = shoot("worked");
    EXPECT_EQ(player.drawStats().meshes, meshesBare) << "far worked tiles were drawn as models";
    EXPECT_GT(Differing(worked, bare), 200) << "far worked tiles are not shown";
    // The left half taken back.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (i % 32 < 16) tiles[i]->SetEnabled(false);
    app::desktop::RgbaImage half = shoot("half");
    EXPECT_GT(Differing(half, worked), 80) << "the ground still shows tiles no longer worked";
    EXPECT_GT(Differing(half, bare), 80);
    // Brought near, the tiles are models again.
    field.transform().SetPosition(camera->transform().position() + ahead.normalized() * 3 -
                                 eng::Vector3{16, camera->transform().position().y, 8});
    player.Frame(1.0f / 60);
    player.Frame(1.0f / 60);
    EXPECT_GT(player.drawStats().meshes, meshesBare);
}
