// Scene and template files (content/FORMAT.md). ContentLibrary is the engine service that
// finds them in the content folder, reads and checks them (every fault named by file, object,
// component and field) and keeps loaded templates; ObjectTree is a checked file, BuildObjects
// makes its objects in an engine, DataTemplate is a checked file Engine::Instantiate can copy.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/engine.h"
#include "platform/data/registry.h"

namespace eng {

// A reference as written in a file, and the object (index in its ObjectTree) it names.
struct RefDesc {
    int object = -1;                          // -1: unset (null in the file)
    const ComponentType* component = nullptr;  // a component of exactly this type ...
    bool anyComponent = false;                // ... or the first one the field accepts
};
struct BindingDesc {
    int object = -1;
    std::string component;
    std::string operation;
    bool hasArgument = false;
    int argument = 0;
};
using StoredValue = std::variant<bool, int, float, std::string, Vector3, Quaternion, Color,
                                 std::vector<std::string>, RefDesc, std::vector<RefDesc>, TemplateRef,
                                 BindingDesc, std::vector<BindingDesc>, Vector2, std::vector<TemplateRef>,
                                 std::vector<int>, std::vector<float>>;

struct FieldSetting {
    const FieldInfo* field = nullptr;
    StoredValue value;
};
struct ComponentDesc {
    std::shared_ptr<const ComponentType> type;  // keeps `fields` pointers valid
    bool enabled = true;
    std::vector<FieldSetting> fields;
};
struct ObjectDesc {
    std::string id;  // copies made by a repeat rule are "<id>#<n>"
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    int parent = -1;  // index of an earlier object, -1 for a root
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    // An object made from a template file: the template's root, with what the file sets.
    TemplateRef instanceOf;
    bool hasTag = false, hasLayer = false, hasActive = false, hasScale = false;
    std::vector<ComponentDesc> components;
};

// A checked scene or template file.
struct ObjectTree {
    std::string file;  // as named in messages: the file read, e.g. "content/scenes/Demo.json"
    std::vector<ObjectDesc> objects;  // file order, repeat rules expanded; parents first
    // Objects building it makes: its own, with every template copy counted as all the
    // objects that template makes in turn.
    long builtObjects = 0;
};

// Creates the tree's objects in file order inside one creation batch, so they get Awake and
// OnEnable when the outermost batch closes. Returns the first root (null for an empty tree).
GameObject* BuildObjects(Engine& engine, const ObjectTree& tree, Transform* parent = nullptr);

// A template file: Instantiate makes a fresh copy, references inside pointing inside it.
class DataTemplate final : public Template {
public:
    explicit DataTemplate(std::shared_ptr<const ObjectTree> tree) : tree_(std::move(tree)) {}
    std::string name() const override { return tree_->file; }
    GameObject& Build(Engine& engine) const override { return *BuildObjects(engine, *tree_); }
    const ObjectTree& tree() const { return *tree_; }

private:
    std::shared_ptr<const ObjectTree> tree_;  // holds exactly one root, objects[0]
};

class ContentLibrary {
public:
    // The largest content file read; the shipped ones are a few hundred kilobytes at most.
    static constexpr std::uintmax_t kMaxContentFileBytes = 16u << 20;

    ContentLibrary(const TypeRegistry& types, std::filesystem::path contentDir);

    // Reads and checks a file named inside the content folder ("scenes/Demo.json"). With any
    // fault it returns null and appends every fault found, each naming file, object,
    // component and field.
    std::shared_ptr<const ObjectTree> Load(const std::string& path, std::vector<std::string>& faults);
    // The same for a file anywhere (the headless runner's --scene FILE), named as given.
    std::shared_ptr<const ObjectTree> LoadFile(const std::filesystem::path& file, std::vector<std::string>& faults);
    // The same for text already read, named `shownName` in messages.
    std::shared_ptr<const ObjectTree> Parse(std::string_view text, const std::string& shownName,
                                            std::vector<std::string>& faults);
    // The text of a file named inside the content folder and the name messages give it (the
    // file as read: "<content folder>/scenes/Demo.json"); false with the fault appended.
    bool ReadText(const std::string& path, std::string& text, std::string& shownName, std::vector<std::string>& faults);
    // How messages name a file inside the content folder: the file as read, the content
    // folder as the game was given it ("content/levels/normal_00.json" by default).
    std::string Shown(const std::string& path) const;
    // A template file by content path, read once and kept for later copies.
    std::shared_ptr<const DataTemplate> LoadTemplate(const std::string& path, std::vector<std::string>& faults);

    // Loads content/scenes/<name>.json and builds it; every fault goes to the engine log as an
    // error and nothing is built when there is one.
    bool BuildScene(Engine& engine, const std::string& sceneName);
    // Reads and checks a scene file without building it (logging its faults); the engine
    // asks this before it lets the current scene go.
    bool CheckScene(Engine& engine, const std::string& sceneName);
    // Whether content/scenes/<name>.json exists for a plain scene name (no path in it).
    bool HasScene(const std::string& sceneName) const;
    // Makes the engine find scenes not registered in code as content/scenes/<name>.json.
    void Install(Engine& engine);

    const TypeRegistry& types() const { return types_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }

private:
    struct CachedTemplate {
        std::shared_ptr<const DataTemplate> tmpl;
        std::vector<std::string> faults;
    };
    // A scene file read and checked without fault, with the size and time of the file it
    // was read from: the same scene comes back (the gameplay for every level), and a file
    // changed since is read again.
    struct CachedScene {
        std::shared_ptr<const ObjectTree> tree;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
    };
    std::shared_ptr<const ObjectTree> LoadScene(const std::string& path, std::vector<std::string>& faults);
    std::shared_ptr<const ObjectTree> ReadAndParse(const std::filesystem::path& file, const std::string& shownName,
                                                   std::vector<std::string>& faults);
    static bool ReadFile(const std::filesystem::path& file, const std::string& shownName, std::string& text,
                         std::vector<std::string>& faults);

    const TypeRegistry& types_;
    std::filesystem::path contentDir_;
    std::unordered_map<std::string, CachedTemplate> templates_;
    std::unordered_map<std::string, CachedScene> scenes_;
    std::vector<std::string> loading_;  // template paths being read, to catch a file that includes itself
    std::shared_ptr<const ObjectTree> checked_;  // the scene last checked, until it is built
    std::string checkedName_;
};

// Whether `path` names a .json file inside the content folder (relative, no "..").
bool IsContentPath(std::string_view path);

}  // namespace eng
