// A field's tiles drawn from the chunks kept on the GPU look exactly as the same tiles drawn
// one by one, at rest and in the very frame a tile is ploughed, taken away or moved, and a
// change uploads only the chunk it falls in. Runs the whole desktop player in this process
// on SDL's offscreen video driver; the reference picture is the same tiles lifted out of
// the field (each its own root object), which the view then draws as loose renderers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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

// A small offscreen player on the start scene with its dust switched off, so that nothing
// moves but what a test changes. Skips the test where no offscreen GL context can be had.
class StillStartScene : public ::testing::Test {
protected:
    testkit::DriverAllocations driverAllocations;
    app::desktop::DesktopPlayer player;

    void SetUp() override {
        app::desktop::PlayerOptions options = testkit::OffscreenSmokeOptions();
        options.window.width = 480;
        options.window.height = 270;
        std::string error;
        if (!player.Open(options, error)) GTEST_SKIP() << "no offscreen GL context: " << error;
        player.engine().log().SetSink(nullptr);
        ASSERT_TRUE(player.LoadStartScene());
        for (eng::ParticleSystem* dust : player.engine().FindObjectsOfType<eng::ParticleSystem>())
            dust->gameObject().SetActive(false);
    }
};

class DesktopFields : public StillStartScene, public ::testing::WithParamInterface<FieldChange> {
protected:
    eng::GameObject* field = nullptr;
    std::vector<eng::MeshRenderer*> tiles;
    // One folder a case: the cases run side by side as processes of their own.
    fs::path dir = fs::path(FARMSIM_BINARY_DIR) / (std::string("test-desktop-fields-") + GetParam().name);

    void SetUp() override {
        StillStartScene::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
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

class DesktopFarSoil : public StillStartScene {};

// Worked soil away from the camera is not drawn tile by tile: the ground shows it, from the
// frame the tiles are worked, and again in the frame some are taken back.
TEST_F(DesktopFarSoil, FarWorkedTilesAreShownByTheGroundNotAsModels) {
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

namespace {

// Of each row of the picture's middle third: the mean of its pixels' brightness (0..255, the
// sum of the channels over 3) and how far they spread about it (the standard deviation): the
// furrows' ridges and troughs across a row spread it, flat soil does not.
struct RowLook {
    double mean = 0, spread = 0;
};
std::vector<RowLook> RowLooks(const app::desktop::RgbaImage& img) {
    std::vector<RowLook> rows(static_cast<std::size_t>(img.height));
    for (int y = 0; y < img.height; ++y) {
        double sum = 0, squares = 0;
        int n = 0;
        for (int x = img.width / 3; x < img.width * 2 / 3; ++x, ++n) {
            std::uint32_t p = img.At(x, y);
            double v = static_cast<double>(((p >> 24) & 0xFF) + ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF)) / 3;
            sum += v;
            squares += v * v;
        }
        double mean = sum / n;
        rows[static_cast<std::size_t>(y)] = {mean, std::sqrt(std::max(0.0, squares / n - mean * mean))};
    }
    return rows;
}

}  // namespace

// Worked soil handed over from the models to the ground's texture: looking along a worked
// field from a driver's height, the picture changes no more across the distance where the
// models stop than it does a metre nearer, where both are models.
TEST_F(DesktopFarSoil, NoLineShowsWhereTheSoilModelsHandOverToTheGround) {
    player.Frame(1.0f / 60);
    eng::Camera* main = eng::Camera::main();
    ASSERT_NE(main, nullptr);
    // Beyond the scene's own field: a view 2.5 m up, looking down along a field of 24 x 48
    // worked tiles that starts 3 m ahead.
    eng::Vector3 ahead = main->transform().forward();
    ahead.y = 0;
    ahead = ahead.normalized();
    eng::Vector3 eye = main->transform().position() + ahead * 60;
    eye.y = 2.5f;
    constexpr float kPitch = 12;  // degrees down
    auto& view = player.engine().CreateObject("driver's view");
    auto& camera = view.AddComponent<eng::Camera>();
    camera.fieldOfView = 60;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 500;
    camera.backgroundColor = main->backgroundColor;
    camera.depth = main->depth + 100;
    eng::Vector3 look = ahead * std::cos(kPitch * 3.14159265f / 180) + eng::Vector3{0, -std::sin(kPitch * 3.14159265f / 180), 0};
    view.transform().SetPosition(eye);
    view.transform().SetRotation(eng::Quaternion::LookRotation(look));
    auto& field = player.engine().CreateObject("Worked field");
    field.transform().SetPosition({eye.x, 0, eye.z});
    field.transform().SetRotation(eng::Quaternion::LookRotation(ahead));
    for (int i = 0; i < 64 * 64; ++i) {
        auto& tile = player.engine().CreateObject("tile", &field.transform());
        tile.transform().SetLocalPosition({static_cast<float>(i % 64) - 31.5f, 0, static_cast<float>(i / 64) + 3.5f});
        tile.AddComponent<eng::MeshRenderer>().model = "crop_worked";
    }
    player.Frame(1.0f / 60);
    fs::path dir = fs::path(FARMSIM_BINARY_DIR) / "test-desktop-soil-hand-over";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path file = dir / "along the field.png";
    player.RequestScreenshot(file);
    player.Frame(1.0f / 60);
    app::desktop::RgbaImage img;
    std::string error;
    ASSERT_TRUE(app::desktop::ReadPng(file, img, error)) << error;

    // The distance from the eye to the ground each row of the picture shows.
    const float tanHalf = std::tan(camera.fieldOfView * 3.14159265f / 360);
    auto groundDistance = [&](int row) {
        float ndc = 1 - 2 * (static_cast<float>(row) + 0.5f) / static_cast<float>(img.height);
        float angle = kPitch * 3.14159265f / 180 - std::atan(ndc * tanHalf);  // below the horizon
        return angle <= 0 ? 1e9f : eye.y / std::sin(angle);
    };
    const auto looks = RowLooks(img);
    // From one row to the next, from 8 m (models) to 40 m (the ground's texture, models of
    // near chunks between), the look changes gradually: no row where it jumps.
    double most = 0;
    float at = 0;
    for (int y = 0; y + 1 < img.height; ++y) {
        float d = groundDistance(y), next = groundDistance(y + 1);
        if (std::min(d, next) < 8 || std::max(d, next) > 40) continue;
        const RowLook& a = looks[static_cast<std::size_t>(y)];
        const RowLook& b = looks[static_cast<std::size_t>(y + 1)];
        double step = std::max(std::fabs(a.mean - b.mean), std::fabs(a.spread - b.spread));
        if (step > most) most = step, at = d;
    }
    EXPECT_GT(groundDistance(img.height - 1), 0.0f);
    EXPECT_LT(most, 3.0) << "a line shows " << at << " m away: the rows' look jumps by " << most;
}
