// LevelKind: what a level asks of the player (which field work, or a transport run, or the
// drone), told from what its content holds. One table of marks decides it for every reader:
// the all-levels table, the content check, the built-in player's plans and the level grid.
// A new kind of level is one row of that table (level_kind.cpp) and one name here.
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/engine.h"

namespace game {

enum class LevelKind { Ploughing, Plaining, Seeding, Watering, Spraying, Harvesting, Transport, Drone };

// The kind as one word ("ploughing", "drone" ...), as the all-levels table writes it.
std::string_view LevelKindName(LevelKind kind);

// The kind of a level whose content holds the component types `holds` answers yes to (by
// their names in scene files: "SUVScript", "TransporterLevel" ...), for a level read from
// its file without playing it. The first mark of the table that the level holds decides;
// a level with none is a ploughing field.
LevelKind LevelKindOfTypes(const std::function<bool(std::string_view type)>& holds);

// The kind of the level loaded in the engine, from its objects, inactive ones included
// (whether a level is loaded at all is the caller's question).
LevelKind LevelKindOf(eng::Engine& engine);

// A field worked bush by bush (seeding, watering, spraying, harvesting), by tractor.
bool IsBushField(LevelKind kind);

}  // namespace game
