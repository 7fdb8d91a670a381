/*
 * Derives a level's kind of work from the component types in its file, and turns that kind into a
 * picture name and a title for the buttons. The word KindOfLevelFile returns is the key the other
 * two take; an empty one gives an empty picture and title.
 */
#include "frontend/level_badges.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "fieldwork/level_kind.h"
#include "platform/data/content.h"

namespace game {

namespace {

// Every component type named in the file, the templates it places included.
void CollectTypes(const eng::ObjectTree& tree, std::set<std::string>& out, int depth = 0) {
    if (depth > 64) return;  // the reader refuses deeper nesting; this only keeps the walk finite
    for (const eng::ObjectDesc& object : tree.objects) {
        for (const eng::ComponentDesc& c : object.components)
            if (c.type) out.insert(c.type->name);
        // Only a data template has a tree to walk; any other placed template adds no types.
        if (auto* nested = dynamic_cast<const eng::DataTemplate*>(object.instanceOf.get()))
            CollectTypes(nested->tree(), out, depth + 1);
    }
}

}  // namespace

std::string KindOfLevelFile(const eng::Template& level) {
    // A template made in code fails this cast and so has no kind.
    auto* file = dynamic_cast<const eng::DataTemplate*>(&level);
    if (!file) return {};
    std::set<std::string> types;
    CollectTypes(file->tree(), types);
    if (!types.count("LevelScript")) return {};  // not a level: a tractor, a bush, a screen
    return std::string(LevelKindName(LevelKindOfTypes([&](std::string_view type) { return types.count(std::string(type)) > 0; })));
}

std::string KindPicture(const std::string& kind) {
    if (kind == "ploughing") return "kind_plough";
    if (kind == "plaining") return "kind_leveller";
    if (kind == "seeding") return "kind_seeder";
    if (kind == "watering") return "kind_watering";
    if (kind == "harvesting") return "kind_sickle";
    if (kind == "spraying") return "kind_sprayer";
    if (kind == "transport") return "kind_trolley";
    if (kind == "drone") return "kind_drone";
    return {};
}

std::string KindTitle(const std::string& kind) {
    if (kind == "plaining") return "LEVELLING";
    std::string title = kind;
    // Taken as unsigned char because toupper is undefined for negative characters.
    std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::toupper(c); });
    return title;
}

}  // namespace game
