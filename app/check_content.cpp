/*
 * Checks the game's content in two passes and turns the result into a printed report and an exit
 * code. The first pass loads every JSON file under scenes, levels and templates, gathers the
 * faults found in loading, and notes which component types are placed, so that unplaced ones can
 * be listed. The second builds each scene that loaded, runs one frame, and does the same for each
 * level its LevelsManager lists, handing the built level to LevelCheck. A single ContentReport is
 * passed by reference through all the steps, which only add to it.
 */
#include "app/check_content.h"

#include <algorithm>
#include <fstream>
#include <fstream>
#include <map>
#include <set>

#include "app/setup.h"
#include "fieldwork/bushes.h"
#include "fieldwork/ploughing.h"
#include "fieldwork/level_kind.h"
#include "fieldwork/transport.h"
#include "frontend/levels.h"
#include "frontend/loading.h"
#include "levelplay/coupling.h"
#include "levelplay/farming_complete.h"
#include "levelplay/field_intro.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/drone_level.h"
#include "levelplay/level_script.h"
#include "levelplay/prefs_keys.h"
#include "platform/data/content.h"
#include "platform/services/prefs.h"

namespace app {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The component types a checked tree places, those of the template copies it makes included
// (a copy with overrides is a tree of its own, which may add components).
void AddPlaced(const eng::ObjectTree& tree, std::set<std::string>& placed) {
    // Goes down into template copies by calling itself; the cast gives null for an object that is
    // no copy, or a copy of something other than a data template, and such an object adds just its
    // own components.
    for (const eng::ObjectDesc& o : tree.objects) {
        for (const eng::ComponentDesc& c : o.components) placed.insert(c.type->name);
        if (auto* copy = dynamic_cast<const eng::DataTemplate*>(o.instanceOf.get())) AddPlaced(copy->tree(), placed);
    }
}

// The types content/FORMAT.md exempts, each on a line of its own:
// "- `Type` is not placed: why".
std::map<std::string, int> Exemptions(const std::filesystem::path& format) {
    // The line number is kept so that a later complaint can point at the place in FORMAT.md.
    std::map<std::string, int> out;  // type -> line
    // A FORMAT.md that cannot be opened gives no lines and so an empty map: nothing is exempt
    // then.
    std::ifstream in(format);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        static const std::string kOpen = "- `", kClose = "` is not placed: ";
        // The opening must stand at the very start of the line, so an indented entry is passed
        // over.
        if (line.rfind(kOpen, 0) != 0) continue;
        auto close = line.find(kClose, kOpen.size());
        // An empty name between the quotes is no exemption. The opening is 3 characters long, so
        // for the name Foo the closing part is found at 6 and the name is the 6 - 3 = 3 characters
        // from position 3.
        if (close == std::string::npos || close == kOpen.size()) continue;
        auto why = line.find_first_not_of(' ', close + kClose.size());
        if (why == std::string::npos) continue;  // a reason is part of the exemption
        // A type exempted twice keeps the line number of its first entry, as emplace does not
        // replace one.
        out.emplace(line.substr(kOpen.size(), close - kOpen.size()), n);
    }
    return out;
}

// Every registered type that no scene, level or template places, unless FORMAT.md exempts
// it; an exemption naming no registered type, or one that content places, is named too.
void ListUnusedTypes(const eng::TypeRegistry& types, const std::set<std::string>& placed,
                     const std::filesystem::path& contentDir, ContentReport& report) {
    const std::filesystem::path format = contentDir / "FORMAT.md";
    const std::string shown = (contentDir / "FORMAT.md").generic_string();
    const auto exempt = Exemptions(format);
    // A type is listed only when it is neither placed nor exempted; exemptions are judged
    // separately below.
    for (const auto& type : types.types())
        if (!placed.count(type->name) && !exempt.count(type->name)) report.unusedTypes.push_back(type->name);
    std::sort(report.unusedTypes.begin(), report.unusedTypes.end());
    for (const auto& [name, line] : exempt) {
        const std::string at = shown + ":" + std::to_string(line) + ": ";
        // An unknown name is a fault and makes the command fail, while an exemption that is merely
        // no longer needed is a warning and does not.
        if (!types.Find(name))
            report.faults.push_back(at + "exempts `" + name + "`, which is no registered component type");
        else if (placed.count(name))
            report.warnings.push_back(at + "exempts `" + name + "`, but content places it");
    }
}

// Every .json under the content folder's scenes/, levels/ and templates/, as content paths.
std::vector<std::string> ContentFiles(const std::filesystem::path& dir, const char* folder) {
    std::vector<std::string> out;
    // With the error code a missing folder is no exception: it simply has no files.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir / folder, ec)) return out;
    // Paths are made relative to the content folder, so content/levels/a.json becomes
    // levels/a.json. The same form is given to the library and kept in the set of broken files,
    // which is why the two passes can be matched.
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir / folder, ec))
        if (entry.path().extension() == ".json")
            out.push_back(std::filesystem::relative(entry.path(), dir).generic_string());
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// The engine's error lines since `from`, each once.
void CollectErrors(eng::Engine& engine, std::size_t from, const std::string& where, std::set<std::string>& seen,
                   ContentReport& report) {
    const auto& entries = engine.log().entries();
    for (std::size_t i = from; i < entries.size(); ++i) {
        if (entries[i].level != eng::LogLevel::Error) continue;
        std::string line = where + ": " + entries[i].text;
        // The text alone decides what is a repeat, without the place. With a set shared between
        // levels, an error met in levels 0 and 3 is reported for level 0 only.
        if (seen.insert(entries[i].text).second) report.faults.push_back(line);
    }
}

// What one built level needs, checked against its LevelScript and the objects its story uses.
class LevelCheck {
public:
    // Keeps references to the engine and the report, so both must outlive the check.
    LevelCheck(eng::Engine& engine, std::string file, int index, ContentReport& report)
        : engine_(engine), file_(std::move(file)), index_(index), report_(report) {}

    // Expects a level that has been built and has run its first frame. It goes on after a fault,
    // so one run can name several; only a missing LevelScript ends it early.
    void Run() {
        auto scripts = engine_.FindObjectsOfType<game::LevelScript>(true);
        if (scripts.empty()) {
            Fault("no object carries a LevelScript, so the level has no story");
            return;
        }
        game::LevelScript& ls = *scripts.front();
        // Must be set before the first call of Need, which puts it in front of its messages.
        at_ = "object \"" + ls.gameObject().name + "\", component LevelScript: ";

        // The gameplay places no tractor at these indices: the level must bring its vehicle,
        // and a level elsewhere that brings one would find a tractor placed beside it.
        const bool bringsOwn = Count<game::SUVScript>() + Count<game::Loader_Script>() > 0;
        if (bringsOwn != game::BringsOwnVehicle(index_))
            Fault(bringsOwn ? "the level brings its own vehicle (SUVScript or Loader_Script), but at index " +
                                  std::to_string(index_) + " the gameplay places a tractor"
                            : "at index " + std::to_string(index_) +
                                  " the gameplay places no tractor, but the level brings no vehicle of its own "
                                  "(SUVScript or Loader_Script)");

        // The kind and the counts below decide which references are required, so a reference that
        // a level of this sort does not use may stay empty.
        const game::LevelKind kind = game::LevelKindOf(engine_);
        const bool drone = kind == game::LevelKind::Drone;
        const bool transport = kind == game::LevelKind::Transport;
        const int tiles = Count<game::Plowing_Trigger>() + Count<game::Tile_Trigger>();
        const int bushes = Count<game::Seeding_BushScript>() + Count<game::Watering_BushScript>() +
                           Count<game::Spraying_BushScript>();
        const int harvest = Count<game::Harvesting_BushScript>();
        const bool field = tiles + bushes + harvest > 0;

        // Boarding switches the coupling point on and parks the boarding point in every level.
        Need(ls.TractorTrigger, "TractorTrigger", "the farmer has no tractor to board");
        Need(ls.ConnectorTrigger, "ConnectorTrigger", "boarding switches the coupling point on");
        Need(ls.TractorParkingTrigger, "TractorParkingTrigger", "nothing would end the level");
        // A drone level needs this point even when it has no tiles or bushes, and is spared
        // Final_Direction even when it has them.
        if (field || drone) Need(ls.DisConnectorTrigger, "DisConnectorTrigger", "the finished field switches it on");
        if (field && !drone) Need(ls.Final_Direction, "Final_Direction", "uncoupling the machine shows it");
        if (transport) Need(ls.DirectionsTowardsField, "DirectionsTowardsField", "boarding in a transport level shows it");
        // In a transport level with an information point an empty DirectionsTowardsField is
        // reported twice, once for each reason.
        if (!engine_.FindObjectsOfType<game::FieldInfoTrigger>(true).empty()) {
            Need(ls.FieldIntroAnimation, "FieldIntroAnimation", "the field's information point plays it");
            Need(ls.DirectionsTowardsField, "DirectionsTowardsField", "the field's information point hides it");
        }
        if (field && engine_.FindObjectsOfType<game::OnFarmingComplete>(true).empty())
            Fault("the field has no OnFarmingComplete, which the finished field calls");
        CheckCouplings();

        // A tile or a seeding, watering or spraying bush completes on the contact after the
        // target, so such a field needs one more than the target; a harvest completes on the
        // cut that reaches it. The count starts at CropsCounter, and only a count that meets
        // the target exactly completes the field.
        if (field) {
            // Forty tiles with a target of 40 and a start of 0 need 41 contacts, which is a fault;
            // a target of 39 needs 40 and passes. Forty harvest bushes alone pass with a target of
            // 40, as nothing is added for them.
            const int reachable = tiles + bushes + harvest;
            const int start = ls.CropsCounter;
            // A start above 0 lowers the need: a target of 39 with a start of 5 takes 39 - 5 + 1 =
            // 35 tiles.
            const int needed = ls.MaxSliderValue - start + (tiles + bushes > 0 ? 1 : 0);
            const std::string from = start == 0 ? "" : " with \"CropsCounter\" starting at " + std::to_string(start);
            // This case has to come first. A start of 50 with a target of 40 gives a need of -9
            // for tiles, which every field has, so the next test would let it pass. The last case
            // only warns: of 40 tiles a target of 19 is under half, a target of 20 is not.
            if (start > ls.MaxSliderValue)
                Fault(at_ + "field \"CropsCounter\" starts at " + std::to_string(start) + ", above \"MaxSliderValue\" " +
                      std::to_string(ls.MaxSliderValue) + ": the count never meets the target and the field never completes");
            else if (reachable < needed)
                Fault(at_ + "field \"MaxSliderValue\" is " + std::to_string(ls.MaxSliderValue) + from +
                      " but the field has only " + std::to_string(reachable) + " tiles or bushes (it needs " +
                      std::to_string(needed) + ")");
            else if (ls.MaxSliderValue * 2 < reachable)
                report_.warnings.push_back(file_ + ": " + at_ + "field \"MaxSliderValue\" is " +
                                           std::to_string(ls.MaxSliderValue) + ", under half of the field's " +
                                           std::to_string(reachable) + " tiles or bushes");
        }
    }

private:
    template <class T>
    int Count() const {
        return static_cast<int>(engine_.FindObjectsOfType<T>(true).size());
    }
    void Fault(const std::string& what) { report_.faults.push_back(file_ + ": " + what); }
    // The field name is printed as it stands in the content, and the reason follows the word
    // "but", so it should read as the second half of a sentence.
    void Need(const eng::Ref<eng::GameObject>& ref, const char* field, const char* why) {
        if (!ref) Fault(at_ + "field \"" + field + "\" is empty, but " + why);
    }

    // Every coupling point names one of the machines, and the machine is there twice: on
    // the tractor and free-standing.
    void CheckCouplings() {
        static constexpr const char* kMachines[] = {"Plaining", "Ploughing", "Seeding", "Watering", "Spraying", "Harvesting"};
        // Only the first holder of each kind is looked at, however many coupling points there are.
        auto frees = engine_.FindObjectsOfType<game::MachinesToDisable>(true);
        auto mounted = engine_.FindObjectsOfType<game::MachineState>(true);
        for (auto* point : engine_.FindObjectsOfType<game::Connector_Trigger>(true)) {
            const std::string at = "object \"" + point->gameObject().name + "\", component Connector_Trigger: ";
            const std::string& name = point->Machine;
            // Names must match exactly, capitals included. An unknown one has to stop here,
            // because Machine below returns Harvesting for whatever it does not recognise and
            // would check the wrong field.
            if (std::none_of(std::begin(kMachines), std::end(kMachines), [&](const char* m) { return name == m; })) {
                Fault(at + "field \"Machine\" is \"" + name +
                      "\", not one of Plaining, Ploughing, Seeding, Watering, Spraying, Harvesting");
                continue;
            }
            // Asked inside the loop, so a level without coupling points may do without a
            // MachinesToDisable.
            if (frees.empty()) {
                Fault(at + "couples \"" + name + "\" but the level has no MachinesToDisable");
                continue;
            }
            if (!Machine(*frees.front(), name))
                Fault("object \"" + frees.front()->gameObject().name + "\", component MachinesToDisable: field \"" + name +
                      "\" is empty, but the coupling point \"" + point->gameObject().name + "\" couples it");
            // When no MachineState is found this half is skipped without a fault, unlike the
            // missing MachinesToDisable above.
            if (!mounted.empty() && !Machine(*mounted.front(), name))
                Fault("the tractor's MachineState has no \"" + name + "\" machine to mount for the coupling point \"" +
                      point->gameObject().name + "\"");
        }
    }
    // Serves both holder types because they name their six machine fields alike. The result refers
    // to the holder's own field and is valid only as long as the holder. A new machine needs a
    // line here and an entry in kMachines.
    template <class T>
    static const eng::Ref<eng::GameObject>& Machine(const T& holder, const std::string& name) {
        if (name == "Plaining") return holder.Plaining;
        if (name == "Ploughing") return holder.Ploughing;
        if (name == "Seeding") return holder.Seeding;
        if (name == "Watering") return holder.Watering;
        if (name == "Spraying") return holder.Spraying;
        return holder.Harvesting;
    }

    eng::Engine& engine_;
    std::string file_;
    int index_;
    ContentReport& report_;
    // Start of the messages about the LevelScript, naming its object; empty until Run has found
    // one.
    std::string at_;
};

// Builds a scene in a fresh game with the level index chosen, runs its first frame and
// reports what the engine logged as an error. Returns the engine for a closer look.
std::unique_ptr<eng::Engine> BuildScene(const std::filesystem::path& contentDir, const std::string& scene, int level,
                                        const std::string& where, std::set<std::string>& seen, ContentReport& report) {
    GameOptions options;
    options.contentDir = contentDir;
    auto engine = CreateGame(options);
    // Both choices are stored before the scene is loaded, so that they are in place when its
    // objects start. Any scene other than the cotton one gets the normal series.
    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, level);
    eng::PlayerPrefs::SetInt(game::keys::Mode, scene == game::scenes::CottonGameplay ? game::keys::CottonSeries : game::keys::NormalSeries);
    if (!engine->LoadSceneImmediate(scene)) {
        // The causes are reported here, so a caller that gets null has only to skip the scene or
        // level.
        CollectErrors(*engine, 0, where, seen, report);
        return nullptr;
    }
    engine->Frame(kFrame);
    // Reads the log from its first entry: the engine is new, so this takes in errors from creating
    // the game, loading the scene and running the frame.
    CollectErrors(*engine, 0, where, seen, report);
    return engine;
}

}  // namespace

// Problems in the content are returned in the report and do not stop the check; a broken file or a
// scene that will not build is left out of the later steps.
ContentReport CheckContent(const std::filesystem::path& contentDir) {
    ContentReport report;
    // Filled by the first pass and read by the second. The block below ends the first engine's
    // life before any scene is built.
    std::set<std::string> brokenFiles;
    {
        GameOptions options;
        options.contentDir = contentDir;
        auto engine = CreateGame(options);
        auto& library = engine->Get<eng::ContentLibrary>();
        std::set<std::string> placed;
        for (const char* folder : {"scenes", "levels", "templates"})
            for (const std::string& path : ContentFiles(contentDir, folder)) {
                ++report.files;
                std::vector<std::string> faults;
                // A file that gives no tree adds nothing to the placed types, so a type used only
                // there is also listed as unused until the file loads.
                auto tree = library.Load(path, faults);
                if (!tree) brokenFiles.insert(path);
                else AddPlaced(*tree, placed);
                report.faults.insert(report.faults.end(), faults.begin(), faults.end());
            }
        // Has to wait until every folder is read, as a type may be placed by the very last file.
        ListUnusedTypes(library.types(), placed, contentDir, report);
    }
    for (const std::string& path : ContentFiles(contentDir, "scenes")) {
        // Its faults were added in the first pass; building it would only repeat the failure.
        if (brokenFiles.count(path)) continue;
        // Scenes are loaded by bare name: scenes/Farm.json is built as Farm.
        const std::string scene = std::filesystem::path(path).stem().string();
        const std::string where = (contentDir / path).generic_string();
        // Shared by the scene and all its levels, so an error common to them appears once; the
        // next scene starts afresh.
        std::set<std::string> seen;
        // Index 0 is used even for a scene without levels. Where there are levels, this build also
        // serves as the first one's.
        auto engine = BuildScene(contentDir, scene, 0, where, seen, report);
        if (!engine) continue;
        auto managers = engine->FindObjectsOfType<game::LevelsManager>(true);
        // A scene without a LevelsManager is finished here: loading it and running a frame was its
        // whole check.
        if (managers.empty()) continue;
        // Copies: the first level's engine goes with its check.
        const std::vector<eng::TemplateRef> levels = managers.front()->Levels;
        const std::string managerName = managers.front()->gameObject().name;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const eng::TemplateRef& level = levels[i];
            // An empty entry is a fault, but the loop goes on and the later levels keep their own
            // index.
            if (!level) {
                report.faults.push_back(where + ": object \"" + managerName +
                                        "\", component LevelsManager: field \"Levels\" has no level at index " +
                                        std::to_string(i));
                continue;
            }
            const std::string file = level->name() + " (level " + std::to_string(i) + " of " + scene + ")";
            // The first level takes over the engine built above instead of building the same thing
            // again, so its logged errors carry the scene's path, not the level's name. Later
            // levels each get a fresh game, and one engine is gone before the next level is built.
            auto built = i == 0 ? std::move(engine) : BuildScene(contentDir, scene, static_cast<int>(i), file, seen, report);
            if (!built) continue;
            // Counts only levels that were really built, so the total can be lower than the number
            // listed.
            ++report.levels;
            LevelCheck(*built, file, static_cast<int>(i), report).Run();
        }
    }
    return report;
}

// The first argument is the command itself, not the program's name; the empty list is ruled out
// before it is read.
bool IsCheckContentCommand(const std::vector<std::string>& args) {
    return !args.empty() && args[0] == "check-content";
}

int RunCheckContent(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::filesystem::path contentDir = "content";
    for (std::size_t i = 1; i < args.size(); ++i) {
        // The option needs a value after it: as the last argument it falls through to the usage
        // message. When it is given twice the later folder counts.
        if (args[i] == "--content-dir" && i + 1 < args.size()) {
            contentDir = args[++i];
        } else {
            err << "farmsim: unexpected argument \"" << args[i] << "\"\n"
                << "usage: farmsim check-content [--content-dir DIR]\n";
            return 2;
        }
    }
    std::error_code ec;
    // A path that cannot be examined is treated like a missing folder, since the error code form
    // does not throw.
    if (!std::filesystem::is_directory(contentDir, ec)) {
        err << "farmsim: no content folder at " << contentDir.string() << "\n";
        return 2;
    }
    ContentReport report = CheckContent(contentDir);
    for (const auto& f : report.faults) out << "fault: " << f << "\n";
    for (const auto& w : report.warnings) out << "warning: " << w << "\n";
    for (const auto& t : report.unusedTypes)
        out << "unused: component type " << t << " is placed by no scene, level or template (place it, or exempt it "
            << "in FORMAT.md with a line \"- `" << t << "` is not placed: <why>\")\n";
    out << "check-content: " << report.files << " files, " << report.levels << " levels built, " << report.faults.size()
        << " faults, " << report.warnings.size() << " warnings, " << report.unusedTypes.size()
        << " unused component types\n";
    // Only faults make the result 1; warnings and unused types are printed but still give 0. Bad
    // arguments or a missing folder have already returned 2, so a script can tell the cases apart.
    return report.faults.empty() ? 0 : 1;
}

}  // namespace app
