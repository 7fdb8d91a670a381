// Every driven vehicle's wheels as drawn: each tractor, the car and the trolley they pull,
// loaded from their templates and driven on flat ground, roll their wheel nodes over the
// distance driven at the size the wheels are drawn (a template may draw its model larger or
// smaller) and steer the front ones by the car's lock; the rear wheels and the trolley's
// never steer. The driver's steering wheel in the cab turns with the lock, a turn and a half
// at full lock, and the driver sits under the roof. The badges of the level series sit on
// the vehicle as models of their own.
#include <gtest/gtest.h>

#include <cmath>

#include "app/render/model_meshes.h"
#include "app/render/scene_renderer.h"
#include "fieldwork/arrows.h"
#include "platform/data/content.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/controls.h"
#include "testkit/headless.h"

namespace {

constexpr float kDeg = 57.2957795f;

// The wheel's axle (its x axis) turned about the vertical, in degrees, and its spin about
// the axle, from its node matrix in the renderer's space.
float SteerOf(const app::render::Mat4& m) { return std::atan2(-m.at(2, 0), m.at(0, 0)) * kDeg; }

// An angle brought into (-180, 180] degrees.
float Wrapped(float degrees) { return degrees - 360.0f * std::round(degrees / 360.0f); }

// How long a node's up axis is drawn in the world: the scale its radius is drawn at.
float DrawnScale(const eng::MeshRenderer& r, const app::render::Mat4& node) {
    app::render::Mat4 world = app::render::RendererMatrix(r) * node;
    return std::sqrt(world.at(0, 1) * world.at(0, 1) + world.at(1, 1) * world.at(1, 1) + world.at(2, 1) * world.at(2, 1));
}

constexpr const char* kVehicles[] = {"tractor_red",     "tractor_blue",    "tractor_green",  "tractor_yellow",
                                     "tractor_orchard", "tractor_vintage", "tractor_express", "tractor_titan",
                                     "car_suv"};

// The vehicle of templates/<name>.json standing on flat ground; null with a test failure
// when the template does not load.
eng::GameObject* PlaceVehicle(testkit::HeadlessGame& game, const std::string& name) {
    game->BeginCreation();
    game->CreateObject("Ground").AddComponent<eng::GroundCollider>();
    std::vector<std::string> faults;
    auto tree = game->Get<eng::ContentLibrary>().Load("templates/" + name + ".json", faults);
    if (!tree) {
        ADD_FAILURE() << (faults.empty() ? "" : faults.front());
        return nullptr;
    }
    eng::DataTemplate source(tree);
    eng::GameObject& car = eng::Instantiate(source, {0, 1, 0}, eng::Quaternion::identity());
    game->EndCreation();
    return &car;
}

TEST(DesktopWheels, EveryVehicleTurnsItsWheelsWithTheDistanceAndSteersTheFrontOnes) {
    for (const char* vehicle : kVehicles) {
        SCOPED_TRACE(vehicle);
        testkit::HeadlessGame game;
        eng::GameObject* placed = PlaceVehicle(game, vehicle);
        ASSERT_NE(placed, nullptr);
        eng::GameObject& car = *placed;
        auto* controller = car.GetComponent<eng::CarController>();
        ASSERT_NE(controller, nullptr);
        controller->StartEngineInstantly();
        auto& input = eng::DriveInput::Of(game.engine());
        input.touch.gas = true;
        input.touch.right = true;
        game.Step(3.0);
        ASSERT_GT(controller->distance(), 1.0f);
        ASSERT_GT(std::fabs(controller->steerDegrees()), 5.0f);

        int front = 0, rear = 0, steeringWheels = 0;
        // Every model it carries, also the machines and the trolley that wait switched off.
        for (eng::MeshRenderer* r : car.GetComponentsInChildren<eng::MeshRenderer>(true)) {
            const eng::Model* model = app::render::ModelOf(game.engine(), *r);
            if (!model) continue;
            std::vector<app::render::Mat4> nodes;
            app::render::ModelMeshes::Pose(*model, *r, nodes);
            const bool trolley = r->model == "trolley";
            for (std::size_t i = 0; i < model->nodes.size(); ++i) {
                const eng::ModelNode& n = model->nodes[i];
                if (n.name == "steering_wheel") {
                    SCOPED_TRACE(r->model + " " + n.name);
                    float turn = controller->steerDegrees() / controller->steerAngle * 540.0f;
                    EXPECT_NEAR(Wrapped(SteerOf(nodes[i]) - turn), 0.0f, 1.0f);
                    ++steeringWheels;
                }
                if (n.name.rfind("wheel_", 0) != 0) continue;
                const bool steers = !trolley && n.name.rfind("wheel_front", 0) == 0;
                SCOPED_TRACE(r->model + " " + n.name);
                EXPECT_NEAR(SteerOf(nodes[i]), steers ? controller->steerDegrees() : 0.0f, 0.5f);
                // The spin: the wheel's up axis turned about its axle by the distance over
                // its radius as drawn, so that the tyre rolls without slipping.
                float radius = n.bounds.extents.y * DrawnScale(*r, nodes[i]);
                float spin = controller->distance() / radius;
                EXPECT_NEAR(nodes[i].at(1, 1), std::cos(spin), 0.02f);
                (steers ? front : rear) += 1;
            }
        }
        EXPECT_EQ(front, 2);
        EXPECT_GE(rear, 2);
        EXPECT_EQ(steeringWheels, 1);
    }
}

// The renderer drawing the vehicle's body (the car or a tractor model); null when there is
// none or its model does not load.
const eng::MeshRenderer* BodyOf(testkit::HeadlessGame& game, const eng::GameObject& car) {
    for (eng::MeshRenderer* r : car.GetComponentsInChildren<eng::MeshRenderer>(true))
        if (r->model == "car" || r->model.rfind("tractor_", 0) == 0)
            return app::render::ModelOf(game.engine(), *r) ? r : nullptr;
    return nullptr;
}

// The seated driver, hat and all, stays inside the vehicle he drives: under its roof (seen
// through the windows), not through it.
TEST(DesktopWheels, EveryVehicleSeatsItsDriverUnderItsRoof) {
    for (const char* vehicle : kVehicles) {
        SCOPED_TRACE(vehicle);
        testkit::HeadlessGame game;
        eng::GameObject* car = PlaceVehicle(game, vehicle);
        ASSERT_NE(car, nullptr);
        game.Step(0.5);
        const eng::MeshRenderer* body = BodyOf(game, *car);
        const eng::MeshRenderer* driver = nullptr;
        for (eng::MeshRenderer* r : car->GetComponentsInChildren<eng::MeshRenderer>(true))
            if (r->model == "driver") driver = r;
        ASSERT_NE(body, nullptr);
        ASSERT_NE(driver, nullptr);
        ASSERT_NE(app::render::ModelOf(game.engine(), *driver), nullptr);
        eng::Bounds outside = body->bounds(), seated = driver->bounds();
        EXPECT_LT(seated.max().y, outside.max().y - 0.05f) << "the driver's head comes through the roof";
        EXPECT_GT(seated.min().x, outside.min().x);
        EXPECT_LT(seated.max().x, outside.max().x);
    }
}

// Each series badge (shown by the vehicle's navigation in the normal or the cotton series)
// is drawn as its own model and rests on the vehicle's body: neither a bare shape standing
// in for one nor floating above the roof.
TEST(DesktopWheels, EveryVehicleCarriesItsSeriesBadgesOnItsBody) {
    for (const char* vehicle : kVehicles) {
        SCOPED_TRACE(vehicle);
        testkit::HeadlessGame game;
        eng::GameObject* car = PlaceVehicle(game, vehicle);
        ASSERT_NE(car, nullptr);
        game.Step(0.5);
        auto* navigation = car->GetComponentInChildren<game::TractorNavigation>(true);
        ASSERT_NE(navigation, nullptr);
        const eng::MeshRenderer* body = BodyOf(game, *car);
        ASSERT_NE(body, nullptr);
        const eng::Bounds outside = body->bounds();
        for (eng::GameObject* badge : {navigation->Machine_Wheat.get(), navigation->Machine_Cotton.get()}) {
            ASSERT_NE(badge, nullptr);
            SCOPED_TRACE(badge->name);
            auto* drawn = badge->GetComponent<eng::MeshRenderer>();
            ASSERT_NE(drawn, nullptr);
            ASSERT_NE(app::render::ModelOf(game.engine(), *drawn), nullptr) << "drawn as a bare shape";
            const eng::Bounds b = drawn->bounds();
            constexpr float kTouch = 0.02f;  // how far apart a badge and the body may be
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_LE(b.min()[axis], outside.max()[axis] + kTouch) << "clear of the body on axis " << axis;
                EXPECT_GE(b.max()[axis], outside.min()[axis] - kTouch) << "clear of the body on axis " << axis;
            }
        }
    }
}

}  // namespace
