// The 3D view's maths without a window: the camera's view and projection put what is ahead
// in the middle of the screen (left-handed, z forward), a renderer's matrix covers exactly
// its bounds, the frustum keeps what the camera can see, inactive renderers are left out,
// and what lies flat on the ground casts no shadow.
#include <gtest/gtest.h>

#include "app/render/scene_renderer.h"
#include "testkit/headless.h"

namespace {

using app::render::Mat4;

// Multiplies the matrix by the point as a column vector with w = 1, then divides by the resulting
// w, which turns clip space into screen coordinates of -1 to 1. The division is unguarded, so the
// point must not give a w of 0.
eng::Vector3 Project(const Mat4& m, eng::Vector3 p) {
    float v[4] = {p.x, p.y, p.z, 1}, out[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[r] += m.at(r, c) * v[c];
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

TEST(DesktopView, CameraSeesAlongItsForwardAxis) {
    struct Case {
        eng::Vector3 eye;
        eng::Vector3 euler;
        eng::Vector3 point;
        float ndcX, ndcY;
    };
    // At 90 degrees of view and aspect 1, half the view is as wide as the depth, since tan 45 = 1.
    // The point (10, 0, 10) therefore lands at 10 / 10 = 1. In the pitched case the point is 5
    // below and 5 ahead of the eye, exactly on the axis of a camera tipped down 45 degrees.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 10}, 0, 0},      // straight ahead
        {{0, 0, 0}, {0, 0, 0}, {10, 0, 10}, 1, 0},     // 45 degrees right: the edge at 90 degrees of view
        {{0, 0, 0}, {0, 0, 0}, {0, 10, 10}, 0, 1},     // 45 degrees up
        {{0, 0, 0}, {0, 90, 0}, {10, 0, 0}, 0, 0},     // turned to face +x
        {{0, 5, 0}, {45, 0, 0}, {0, 0, 5}, 0, 0},      // pitched down at the ground ahead
        {{3, 0, -4}, {0, 0, 0}, {3, 0, 6}, 0, 0},      // moved
    };
    for (const Case& c : cases) {
        // With column vectors the right-hand matrix applies first: the view brings the point into
        // camera space, then the projection maps it. Swapping the two would break every case.
        Mat4 vp = app::render::PerspectiveMatrix(90, 1, 0.3f, 1000) *
                  app::render::ViewMatrix(c.eye, eng::Quaternion::Euler(c.euler));
        eng::Vector3 ndc = Project(vp, c.point);
        EXPECT_NEAR(ndc.x, c.ndcX, 1e-4f) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_NEAR(ndc.y, c.ndcY, 1e-4f) << c.point.x << "," << c.point.y << "," << c.point.z;
        // Depth runs from -1 to 1 between the near and far planes. The points lie 5 to 15 m from
        // their cameras, well inside 0.3 to 1000, so both bounds are strict.
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
    // Behind the camera is not in front of the near plane.
    Mat4 vp = app::render::PerspectiveMatrix(60, 16.0f / 9, 0.3f, 1000) * app::render::ViewMatrix({}, {});
    // Each query is a centre and a radius. The last one ends at -1.2 + 1.5 = 0.3, right at the
    // near distance, so a sphere that barely touches a plane has to count as seen.
    app::render::Frustum frustum(vp);
    EXPECT_TRUE(frustum.Sees({0, 0, 20}, 1));
    EXPECT_FALSE(frustum.Sees({0, 0, -20}, 1));
    EXPECT_FALSE(frustum.Sees({0, 0, 2000}, 1));  // past the far plane
    EXPECT_TRUE(frustum.Sees({0, 0, -1.2f}, 1.5f));  // reaches across the near plane
}

TEST(DesktopView, RendererMatrixCoversItsBounds) {
    testkit::HeadlessGame game;
    eng::GameObject& parent = game->CreateObject("Trailer");
    parent.transform().SetPosition({1, 2, 3});
    parent.transform().SetEulerAngles({0, 90, 0});
    // The uneven scale and the quarter turn expose a wrong order of transforms: the box's local x
    // is doubled first and then lies along world z, while its 3 m depth lies along world x. A
    // quarter turn also keeps the box square to the world axes, so its bounds fit it tightly.
    parent.transform().SetLocalScale({2, 1, 1});
    eng::GameObject& child = game->CreateObject("Box", &parent.transform());
    child.transform().SetLocalPosition({0, 1, 0});
    auto& r = child.AddComponent<eng::MeshRenderer>();
    r.shape = eng::PrimitiveShape::Cylinder;
    r.size = {1, 0.5f, 3};
    r.center = {0, 0.5f, 0};
    Mat4 m = app::render::RendererMatrix(r);
    eng::Vector3 e = eng::MeshRenderer::UnitExtents(r.shape);
    // Starts from a real corner with no extent; an empty box at the origin would wrongly pull the
    // origin into the bounds.
    eng::Bounds b{Project(m, {-e.x, -e.y, -e.z}), {}};
    // The bits of i pick the sign on each axis: i = 5 gives +x, -y, +z. Corner 0 repeats the
    // starting one, which changes nothing.
    for (int i = 0; i < 8; ++i) b.Encapsulate(Project(m, {(i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z}));
    eng::Bounds expected = r.bounds();
    for (float d : {b.min().x - expected.min().x, b.min().y - expected.min().y, b.min().z - expected.min().z,
                    b.max().x - expected.max().x, b.max().y - expected.max().y, b.max().z - expected.max().z})
        EXPECT_NEAR(d, 0, 1e-4f);
}

TEST(DesktopView, OnlyActiveEnabledVisibleRenderersAreDrawnInTheirShapesBatch) {
    testkit::HeadlessGame game;
    auto add = [&](eng::PrimitiveShape shape, const char* name) -> eng::MeshRenderer& {
        auto& r = game->CreateObject(name).AddComponent<eng::MeshRenderer>();
        r.shape = shape;
        return r;
    };
    add(eng::PrimitiveShape::Box, "a");
    add(eng::PrimitiveShape::Box, "b");
    add(eng::PrimitiveShape::Sphere, "c");
    // This and the next two are left out for different reasons: a disabled component, an inactive
    // object and a fully transparent colour. Hence two of the four boxes remain, and no plane.
    add(eng::PrimitiveShape::Box, "off").SetEnabled(false);
    add(eng::PrimitiveShape::Box, "hidden").gameObject().SetActive(false);
    add(eng::PrimitiveShape::Plane, "clear").color = eng::Color::clear();
    std::array<std::vector<app::render::MeshInstance>, eng::kPrimitiveShapeCount> batches;
    // Batches are indexed by the shape's enum value, so the array needs one slot per primitive
    // shape.
    app::render::CollectMeshes(game.engine(), batches);
    EXPECT_EQ(batches[static_cast<int>(eng::PrimitiveShape::Box)].size(), 2u);
    EXPECT_EQ(batches[static_cast<int>(eng::PrimitiveShape::Sphere)].size(), 1u);
    EXPECT_EQ(batches[static_cast<int>(eng::PrimitiveShape::Plane)].size(), 0u);
}

struct CasterCase {
    const char* what;
    float modelHeight;  // of the model's bounds; 0: drawn as its shape
    eng::PrimitiveShape shape;
    eng::Vector3 size, parentScale, angles;
    bool casts;
};

TEST(DesktopView, OnlyWhatStandsAboveTheGroundCastsAShadow) {
    // What counts is the height in the world, after size, parent scale and rotation: 0.02 x 10 =
    // 0.2 casts, 0.5 x 0.2 = 0.1 does not, and the board on its edge stands 1 x 2 = 2 high. The
    // cases at 0.14 and 0.2 bracket the limit.
    const CasterCase cases[] = {
        {"a road 150 m long, 2 cm high", 0.02f, eng::PrimitiveShape::Box, {8, 1, 150}, {1, 1, 1}, {0, 0, 0}, false},
        {"a tree", 6, eng::PrimitiveShape::Box, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, true},
        {"furrows just under the flat height", 0.14f, eng::PrimitiveShape::Box, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, false},
        {"a flat mark raised by its size", 0.02f, eng::PrimitiveShape::Box, {1, 10, 1}, {1, 1, 1}, {0, 0, 0}, true},
        {"a flat mark under a parent scaled up", 0.02f, eng::PrimitiveShape::Box, {1, 1, 1}, {1, 20, 1}, {0, 0, 0}, true},
        {"a flat board stood on its edge", 0.02f, eng::PrimitiveShape::Box, {2, 1, 2}, {1, 1, 1}, {90, 0, 0}, true},
        {"a low crop shrunk by its parent", 0.5f, eng::PrimitiveShape::Box, {1, 1, 1}, {1, 0.2f, 1}, {0, 0, 0}, false},
        {"a box shape", 0, eng::PrimitiveShape::Box, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, true},
        {"a plane shape", 0, eng::PrimitiveShape::Plane, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, false},
    };
    for (const CasterCase& c : cases) {
        testkit::HeadlessGame game;
        eng::GameObject& parent = game->CreateObject("Parent");
        parent.transform().SetLocalScale(c.parentScale);
        eng::GameObject& child = game->CreateObject("Thing", &parent.transform());
        child.transform().SetEulerAngles(c.angles);
        auto& r = child.AddComponent<eng::MeshRenderer>();
        r.shape = c.shape;
        r.size = c.size;
        eng::Model model;
        // Centre and half extents: the box stands on y = 0 with a 1 x 1 footprint, so a height of
        // 6 spans 0 to 6.
        model.bounds = {{0, c.modelHeight / 2, 0}, {0.5f, c.modelHeight / 2, 0.5f}};
        // A height of 0 passes no model, which leaves the primitive shape to decide.
        EXPECT_EQ(app::render::CastsShadow(r, c.modelHeight > 0 ? &model : nullptr), c.casts) << c.what;
    }
}

}  // namespace
