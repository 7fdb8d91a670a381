// Where the guidance leads while a field is being worked: the unworked tile or bush the
// machine reaches soonest, preferring what lies ahead along the tractor's row over what lies
// beside or behind it, so the arrow leads down the row and into the next one at its end.
#pragma once

#include <optional>

#include "platform/core/engine.h"

namespace game {

// Whether a field piece (a tile or a bush with one of the field components) is still to be
// worked: its object active and its trigger volume on.
bool IsUnworkedPiece(const eng::GameObject& piece);

// The unworked piece to lead to from a vehicle at `from` looking along `forward`; none when
// the field holds no unworked piece.
std::optional<eng::Vector3> NextUnworkedPiece(const eng::Engine& engine, const eng::Vector3& from,
                                              const eng::Vector3& forward);

}  // namespace game
