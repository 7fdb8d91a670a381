// The way round solid things that both built-in players steer by: walked leg by leg from the
// start, it reaches the place, keeps its clearance off every box where there is room, and
// goes through a gap only where the vehicle fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "app/autopilot/way_round.h"

namespace {

using app::autopilot::FindWayRound;
using app::autopilot::GroundBox;
using eng::Vector2;

constexpr float kClearance = 2.6f;

float DistanceTo(const GroundBox& box, Vector2 p) {
    const Vector2 d = p - box.centre, across{-box.axis.y, box.axis.x};
    const float lx = d.x * box.axis.x + d.y * box.axis.y, ly = d.x * across.x + d.y * across.y;
    const float dx = std::max(std::fabs(lx) - box.half.x, 0.0f), dy = std::max(std::fabs(ly) - box.half.y, 0.0f);
    return std::hypot(dx, dy);
}

// A box of half sides (hx, hy) about (x, y), square to the map.
GroundBox Box(float x, float y, float hx, float hy) { return {{x, y}, {hx, hy}, {1, 0}}; }

// A fence run from a to b (0.3 m thick).
GroundBox Fence(Vector2 a, Vector2 b) {
    const Vector2 d = b - a;
    const float length = d.magnitude();
    return {(a + b) * 0.5f, {length * 0.5f, 0.15f}, d * (1.0f / length)};
}

struct Layout {
    const char* name;
    Vector2 from, to;
    std::vector<GroundBox> boxes;
    bool way;            // there is a way with the clearance (else it aims straight at the place)
    bool goesRound;      // the first look already steers off the straight line
    float longestWay;    // metres the walked way may take at most
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

// The way walked a metre at a time, looking again after each metre, as a driver does.
std::vector<Vector2> Walk(const Layout& l) {
    std::vector<Vector2> way = {l.from};
    Vector2 at = l.from;
    for (int step = 0; step < 400 && (l.to - at).magnitude() > 0.05f; ++step) {
        const Vector2 aim = FindWayRound(at, l.to, l.boxes, kClearance).aim;
        const Vector2 d = aim - at;
        const float length = d.magnitude();
        if (length < 1e-4f) break;
        at = at + d * (std::min(1.0f, length) / length);
        way.push_back(at);
    }
    return way;
}

class WayRoundLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(WayRoundLayouts, WalkedLegByLeg) {
    const Layout& l = GetParam();
    const auto first = FindWayRound(l.from, l.to, l.boxes, kClearance);
    EXPECT_EQ(first.round, l.goesRound);
    if (!l.way) {
        EXPECT_EQ(first.aim, l.to);
        return;
    }
    const std::vector<Vector2> way = Walk(l);
    ASSERT_LE((way.back() - l.to).magnitude(), 0.05f) << "ended at " << way.back().x << ", " << way.back().y;
    float length = 0;
    for (std::size_t i = 1; i < way.size(); ++i) length += (way[i] - way[i - 1]).magnitude();
    EXPECT_LE(length, l.longestWay);
    // Every point of the way keeps the clearance, less only where an end is that near.
    for (const Vector2& p : way)
        for (const GroundBox& box : l.boxes) {
            const float room = std::min({kClearance, DistanceTo(box, l.from), DistanceTo(box, l.to)}) - 0.25f;
            EXPECT_GE(DistanceTo(box, p), room) << "at " << p.x << ", " << p.y;
        }
}

// The farm's road runs north (+y here) between fences 15 m apart, as the levels have it.
const GroundBox kLeftSide = Fence({-7, 40}, {-7, 80}), kRightSide = Fence({8, 40}, {8, 80});

INSTANTIATE_TEST_SUITE_P(
    Layouts, WayRoundLayouts,
    ::testing::Values(
        Layout{"NothingInTheWay", {0, 0}, {0, 50}, {Fence({10, 0}, {10, 50})}, true, false, 50.5f},
        Layout{"ABoxSquareOnTheWay", {0, 0}, {0, 50}, {Box(0.5f, 25, 1.25f, 1.9f)}, true, true, 54},
        Layout{"ABoxTurnedAcrossTheWay", {0, 0}, {3, 50}, {GroundBox{{1, 25}, {8, 0.5f}, {0.8f, 0.6f}}}, true, true, 60},
        Layout{"ANarrowGateOffTheStraightLine", {0, 30}, {5, 90},
               {kLeftSide, kRightSide, Fence({-7.6f, 60}, {-3.5f, 60}), Fence({3.5f, 60}, {7.6f, 60})}, true, true, 64},
        Layout{"ABendOfTwoWingsFromEitherSide", {0, 30}, {0, 90},
               {kLeftSide, kRightSide, Fence({-7, 50}, {1, 50}), Fence({0, 70}, {8, 70})}, true, true, 70},
        // A gap of 3 m between two wings is too narrow: the way goes round the far end.
        Layout{"AGapTooNarrowIsNotTaken", {0, 30}, {0, 70}, {Fence({-20, 50}, {-1.5f, 50}), Fence({1.5f, 50}, {8, 50})},
               true, true, 62},
        // A pen whose only gap is 3 m wide: no way in, so it aims straight at the place.
        Layout{"NoWayIntoAPen", {0, 30}, {0, 70},
               {Fence({-5, 65}, {-1.5f, 65}), Fence({1.5f, 65}, {5, 65}), Fence({-5, 75}, {5, 75}), Fence({-5, 65}, {-5, 75}),
                Fence({5, 65}, {5, 75})},
               false, false, 0},
        // A place right beside a fence, and a start that touches one, are still reached.
        Layout{"APlaceBesideAFence", {0, 0}, {0, 30.8f}, {Fence({-6, 31}, {6, 31}), Box(0, 15, 2, 2)}, true, true, 36},
        Layout{"AStartAgainstABox", {0, 0.2f}, {0, -20}, {Fence({-5, 0.5f}, {5, 0.5f}), Box(0, -10, 3, 1)}, true, true, 28}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
