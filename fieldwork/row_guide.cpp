#include "fieldwork/row_guide.h"

#include <cmath>
#include <limits>

#include "fieldwork/bushes.h"
#include "fieldwork/ploughing.h"
#include "platform/physics/physics.h"

namespace game {

bool IsUnworkedPiece(const eng::GameObject& piece) {
    if (!piece.activeInHierarchy()) return false;
    const auto* box = piece.GetComponent<eng::BoxCollider>();
    return box && box->enabled();
}

namespace {

// How far away a piece is for a tractor: distance along its heading counts once, distance
// beside it four times (a turn costs more than driving on), and behind it more again.
float Cost(const eng::Vector3& from, const eng::Vector3& ahead, const eng::Vector3& at) {
    const float dx = at.x - from.x, dz = at.z - from.z;
    const float along = dx * ahead.x + dz * ahead.z;
    const float side = dx * ahead.z - dz * ahead.x;
    float cost = along * along + 4 * side * side;
    if (along < 1.5f) cost = cost * 3 + 36;  // under or behind the tractor: a turn first
    return cost;
}

template <class Piece>
void Consider(const eng::Engine& engine, const eng::Vector3& from, const eng::Vector3& ahead, float& best,
              std::optional<eng::Vector3>& out) {
    engine.ForEachObjectOfType<Piece>([&](Piece& piece) {
        if (!IsUnworkedPiece(piece.gameObject())) return;
        const eng::Vector3 at = piece.transform().position();
        const float cost = Cost(from, ahead, at);
        if (cost < best) best = cost, out = at;
    });
}

}  // namespace

std::optional<eng::Vector3> NextUnworkedPiece(const eng::Engine& engine, const eng::Vector3& from,
                                              const eng::Vector3& forward) {
    eng::Vector3 ahead{forward.x, 0, forward.z};
    const float length = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
    ahead = length > 1e-4f ? eng::Vector3{ahead.x / length, 0, ahead.z / length} : eng::Vector3{0, 0, 1};
    float best = std::numeric_limits<float>::max();
    std::optional<eng::Vector3> out;
    Consider<Plowing_Trigger>(engine, from, ahead, best, out);
    Consider<Tile_Trigger>(engine, from, ahead, best, out);
    Consider<Seeding_BushScript>(engine, from, ahead, best, out);
    Consider<Watering_BushScript>(engine, from, ahead, best, out);
    Consider<Spraying_BushScript>(engine, from, ahead, best, out);
    Consider<Harvesting_BushScript>(engine, from, ahead, best, out);
    return out;
}

}  // namespace game
