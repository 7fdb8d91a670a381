// The ground's chunks: every chunk a camera may see is drawn, whatever it looks at, and
// every chunk that a caster's shadow may fall on looks up the shadow map (the open ground
// does not); the runs of the index list hold exactly the squares of their chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "app/render/terrain.h"

namespace {

using app::render::Frustum;
using app::render::GroundGrid;
using app::render::GroundRun;
using app::render::Mat4;
using eng::Vector3;

constexpr float kHalf = 300;  // a 600 m ground, as the levels have
const Vector3 kCentre{0, -0.01f, 0};

struct CameraCase {
    const char* what;
    Vector3 position;
    Vector3 angles;  // pitch, yaw, roll in degrees
    float farPlane;
    bool mostLeftOut;  // whether most of the ground is behind or beside the camera
};

// Whether a point is inside a view-projection's clip volume.
bool Inside(const Mat4& viewProj, Vector3 p) {
    float c[4];
    for (int row = 0; row < 4; ++row)
        c[row] = viewProj.at(row, 0) * p.x + viewProj.at(row, 1) * p.y + viewProj.at(row, 2) * p.z + viewProj.at(row, 3);
    return c[3] > 0 && std::fabs(c[0]) <= c[3] && std::fabs(c[1]) <= c[3] && std::fabs(c[2]) <= c[3];
}

// Whether any of a grid of points over a chunk, at the foot and the top of the hills, passes.
template <typename Test>
bool AnyPointOfChunk(const GroundGrid& grid, int cx, int cz, Test test) {
    float size = 2 * kHalf / static_cast<float>(grid.Chunks());
    for (int i = 0; i <= 8; ++i)
        for (int k = 0; k <= 8; ++k)
            for (float y : {app::render::kHillFoot, 0.0f, app::render::kHillTop}) {
                Vector3 p{-kHalf + size * (static_cast<float>(cx) + static_cast<float>(i) / 8),
                          kCentre.y + y, -kHalf + size * (static_cast<float>(cz) + static_cast<float>(k) / 8)};
                if (test(p)) return true;
            }
    return false;
}

struct Caster {
    Vector3 centre;
    float radius;
};

class GroundChunksTest : public ::testing::TestWithParam<CameraCase> {};

TEST_P(GroundChunksTest, EveryChunkInViewIsDrawnAndEachThatAShadowMayFallOnIsShadowed) {
    const CameraCase& c = GetParam();
    GroundGrid grid = app::render::MakeGroundGrid(64, 4);
    Mat4 view = app::render::PerspectiveMatrix(60, 16.0f / 9.0f, 0.3f, c.farPlane) *
                app::render::ViewMatrix(c.position, eng::Quaternion::Euler(c.angles));
    // The sun's box as the game places it: 80 m a side around a point ahead of the camera.
    Vector3 sunDir = Vector3{-0.45f, -0.85f, 0.35f}.normalized();
    Vector3 boxCentre{c.position.x, 0, c.position.z + 14};
    Mat4 sun = app::render::OrthoMatrix(40, 40, 1, 350) *
               app::render::ViewMatrix(boxCentre - sunDir * 150, eng::Quaternion::LookRotation(sunDir, {0, 0, 1}));
    // A tractor beside the camera, a tree ahead, a barn far off.
    const Caster casters[] = {{c.position + Vector3{3, -2, 6}, 3}, {boxCentre + Vector3{-10, 4, 12}, 5}, {{200, 6, 250}, 12}};
    app::render::ShadowCover cover{sun, {}};
    for (const Caster& k : casters) cover.Add(k.centre, k.radius);
    float scale = std::sqrt(sun.at(0, 0) * sun.at(0, 0) + sun.at(0, 1) * sun.at(0, 1) + sun.at(0, 2) * sun.at(0, 2));
    auto underACaster = [&](Vector3 p) {
        Vector3 q = sun.TransformPoint(p);
        if (std::fabs(q.x) > 1 || std::fabs(q.y) > 1 || std::fabs(q.z) > 1) return false;  // outside the map: sunlit
        for (const Caster& k : casters) {
            Vector3 o = sun.TransformPoint(k.centre);
            if (std::hypot(q.x - o.x, q.y - o.y) <= k.radius * scale) return true;
        }
        return false;
    };
    Frustum viewFrustum(view);
    std::vector<GroundRun> runs;
    app::render::GroundRuns(grid, kCentre, kHalf, kHalf, viewFrustum, &cover, runs);

    // Which chunk each index run covers, and whether it was marked shadowed.
    std::set<int> drawn, shadowed;
    int lastEnd = -1;
    for (const GroundRun& run : runs) {
        ASSERT_EQ(run.firstIndex % grid.IndicesPerChunk(), 0) << c.what;
        ASSERT_EQ(run.indexCount % grid.IndicesPerChunk(), 0) << c.what;
        ASSERT_GT(run.indexCount, 0) << c.what;
        ASSERT_LE(run.firstIndex + run.indexCount, static_cast<int>(grid.indices.size())) << c.what;
        EXPECT_GE(run.firstIndex, lastEnd) << c.what << ": runs overlap";
        lastEnd = run.firstIndex + run.indexCount;
        for (int i = run.firstIndex; i < lastEnd; i += grid.IndicesPerChunk()) {
            drawn.insert(i / grid.IndicesPerChunk());
            if (run.shadowed) shadowed.insert(i / grid.IndicesPerChunk());
        }
    }
    int seen = 0;
    for (int cz = 0; cz < grid.Chunks(); ++cz)
        for (int cx = 0; cx < grid.Chunks(); ++cx) {
            int chunk = cz * grid.Chunks() + cx;
            if (AnyPointOfChunk(grid, cx, cz, [&](Vector3 p) { return Inside(view, p); })) {
                ++seen;
                EXPECT_TRUE(drawn.count(chunk)) << c.what << ": chunk " << cx << "," << cz << " is seen but not drawn";
            }
            if (drawn.count(chunk) && AnyPointOfChunk(grid, cx, cz, underACaster)) {
                EXPECT_TRUE(shadowed.count(chunk)) << c.what << ": chunk " << cx << "," << cz << " takes a shadow but has none";
            }
        }
    if (c.mostLeftOut) {
        EXPECT_LT(drawn.size(), static_cast<std::size_t>(grid.Chunks() * grid.Chunks()) / 2) << c.what;
    }
    EXPECT_GE(static_cast<int>(drawn.size()), seen) << c.what;
    // Most of a wide view is open ground, drawn without the shadow lookups.
    if (drawn.size() > 8) {
        EXPECT_LT(shadowed.size() * 2, drawn.size()) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, GroundChunksTest,
    ::testing::Values(CameraCase{"behind the tractor, down the road", {0, 4, -20}, {12, 0, 0}, 500, true},
                      CameraCase{"walking, looking across the field", {40, 1.7f, 10}, {5, 70, 0}, 500, true},
                      CameraCase{"at the ground's corner looking in", {-290, 3, -290}, {8, 45, 0}, 1000, false},
                      CameraCase{"at the edge looking out", {0, 3, 295}, {5, 0, 0}, 500, true},
                      CameraCase{"high above, looking down", {0, 400, 0}, {90, 0, 0}, 1000, false}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return "camera" + std::to_string(info.index); });

TEST(GroundGridTest, EachChunkRunHoldsExactlyTheSquaresOfItsChunk) {
    GroundGrid grid = app::render::MakeGroundGrid(64, 4);
    ASSERT_EQ(grid.indices.size(), static_cast<std::size_t>(64 * 64 * 6));
    float chunkSize = 2.0f / static_cast<float>(grid.Chunks());
    std::set<std::pair<int, int>> squares;  // every square once
    for (std::size_t t = 0; t < grid.indices.size(); t += 3) {
        int chunk = static_cast<int>(t) / grid.IndicesPerChunk();
        float lo[2] = {-1 + chunkSize * static_cast<float>(chunk % grid.Chunks()),
                       -1 + chunkSize * static_cast<float>(chunk / grid.Chunks())};
        float mid[2] = {0, 0};
        for (int k = 0; k < 3; ++k) {
            std::size_t v = grid.indices[t + static_cast<std::size_t>(k)] * 6u;
            ASSERT_LT(v, grid.vertices.size());
            float x = grid.vertices[v], z = grid.vertices[v + 2];
            EXPECT_GE(x, lo[0] - 1e-5f);
            EXPECT_LE(x, lo[0] + chunkSize + 1e-5f);
            EXPECT_GE(z, lo[1] - 1e-5f);
            EXPECT_LE(z, lo[1] + chunkSize + 1e-5f);
            mid[0] += x / 3, mid[1] += z / 3;
        }
        if (t % 6 == 0) squares.insert({static_cast<int>(std::floor((mid[0] + 1) * 32)), static_cast<int>(std::floor((mid[1] + 1) * 32))});
    }
    EXPECT_EQ(squares.size(), static_cast<std::size_t>(64 * 64));
}

}  // namespace
