#include "fieldwork/level_kind.h"

#include "fieldwork/bushes.h"
#include "fieldwork/ploughing.h"
#include "fieldwork/transport.h"
#include "levelplay/drone_level.h"

namespace game {

namespace {

template <class T>
bool Holds(eng::Engine& engine) {
    return engine.FindObjectOfType<T>(true) != nullptr;  // asked every frame: no list of a field's tiles
}

// The marks in the order they decide: a drone level sprays bushes and a transport level may
// hold a field's pieces, so the particular kinds come first.
struct Mark {
    LevelKind kind;
    std::string_view type;  // the component's name in scene files
    bool (*in)(eng::Engine&);
};
constexpr Mark kMarks[] = {
    {LevelKind::Drone, "SUVScript", Holds<SUVScript>},
    {LevelKind::Transport, "TransporterLevel", Holds<TransporterLevel>},
    {LevelKind::Seeding, "Seeding_BushScript", Holds<Seeding_BushScript>},
    {LevelKind::Watering, "Watering_BushScript", Holds<Watering_BushScript>},
    {LevelKind::Harvesting, "Harvesting_BushScript", Holds<Harvesting_BushScript>},
    {LevelKind::Spraying, "Spraying_BushScript", Holds<Spraying_BushScript>},
    {LevelKind::Plaining, "Tile_Trigger", Holds<Tile_Trigger>},
};

}  // namespace

std::string_view LevelKindName(LevelKind kind) {
    switch (kind) {
        case LevelKind::Ploughing: return "ploughing";
        case LevelKind::Plaining: return "plaining";
        case LevelKind::Seeding: return "seeding";
        case LevelKind::Watering: return "watering";
        case LevelKind::Spraying: return "spraying";
        case LevelKind::Harvesting: return "harvesting";
        case LevelKind::Transport: return "transport";
        case LevelKind::Drone: return "drone";
    }
    return "ploughing";
}

LevelKind LevelKindOfTypes(const std::function<bool(std::string_view type)>& holds) {
    for (const Mark& m : kMarks)
        if (holds(m.type)) return m.kind;
    return LevelKind::Ploughing;
}

LevelKind LevelKindOf(eng::Engine& engine) {
    for (const Mark& m : kMarks)
        if (m.in(engine)) return m.kind;
    return LevelKind::Ploughing;
}

bool IsBushField(LevelKind kind) {
    return kind == LevelKind::Seeding || kind == LevelKind::Watering || kind == LevelKind::Spraying ||
           kind == LevelKind::Harvesting;
}

}  // namespace game
