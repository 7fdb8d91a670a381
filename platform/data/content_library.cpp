// The content library: files found inside the content folder, template files read once and
// kept, and scenes checked before the engine lets the current one go.
#include "platform/data/content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/data/content_checker.h"

namespace eng {

using content_detail::Quote;

// Finds content files, turns them into checked trees and remembers the results. Load, LoadFile,
// LoadTemplate and LoadScene all end in ReadAndParse, which hands a file's text to a new
// FileChecker; the checker comes back to the library for the bases and templates a file names.
// Faults collect in the caller's list, and a null result means there were some. Templates are kept
// by path together with their faults, scenes by path with the file's size and time. CheckScene
// parks a scene's tree in checked_, and BuildScene takes it from there.
ContentLibrary::ContentLibrary(const TypeRegistry& types, std::filesystem::path contentDir)
    : types_(types), contentDir_(std::move(contentDir)) {}

std::shared_ptr<const ObjectTree> ContentLibrary::Parse(std::string_view text, const std::string& shownName,
                                                        std::vector<std::string>& faults) {
    FileChecker checker(*this, shownName, faults);
    return checker.Check(text);
}

bool ContentLibrary::ReadFile(const std::filesystem::path& file, const std::string& shownName, std::string& text,
                              std::vector<std::string>& faults) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        faults.push_back(shownName + ": no such file");
        return false;
    }
    // The size first: a file of hundreds of megabytes would take gigabytes as a document
    // before it could be refused for what it holds.
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size > kMaxContentFileBytes) {
        // The limit itself still passes: 16u << 20 is 16777216 bytes, so 16777217 is the first
        // size refused, and shifting back by 20 prints 16.
        faults.push_back(shownName + ": " + std::to_string(size) + " bytes, more than the " +
                         std::to_string(kMaxContentFileBytes >> 20) + " MB a content file may have");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    // Copying through rdbuf() leaves the flags of `in` alone, so what shows here is a file that
    // did not open. An empty file passes with empty text: it sets failbit on `out`, which is not
    // tested.
    if (!in && !in.eof()) {
        faults.push_back(shownName + ": cannot be read");
        return false;
    }
    text = std::move(out).str();
    return true;
}

std::shared_ptr<const ObjectTree> ContentLibrary::ReadAndParse(const std::filesystem::path& file,
                                                               const std::string& shownName,
                                                               std::vector<std::string>& faults) {
    std::string text;
    if (!ReadFile(file, shownName, text, faults)) return nullptr;
    return Parse(text, shownName, faults);
}

std::string ContentLibrary::Shown(const std::string& path) const { return (contentDir_ / path).generic_string(); }

bool ContentLibrary::ReadText(const std::string& path, std::string& text, std::string& shownName,
                              std::vector<std::string>& faults) {
    shownName = Shown(path);
    if (!IsContentPath(path)) {
        faults.push_back(shownName + ": not a .json file inside content/");
        return false;
    }
    return ReadFile(contentDir_ / path, shownName, text, faults);
}

std::shared_ptr<const ObjectTree> ContentLibrary::Load(const std::string& path, std::vector<std::string>& faults) {
    if (!IsContentPath(path)) {
        faults.push_back(Shown(path) + ": not a .json file inside content/");
        return nullptr;
    }
    // The path is joined for reading after the check, because an absolute right-hand side would
    // replace contentDir_ instead of extending it.
    return ReadAndParse(contentDir_ / path, Shown(path), faults);
}

std::shared_ptr<const ObjectTree> ContentLibrary::LoadFile(const std::filesystem::path& file,
                                                           std::vector<std::string>& faults) {
    return ReadAndParse(file, file.string(), faults);
}

std::shared_ptr<const DataTemplate> ContentLibrary::LoadTemplate(const std::string& path,
                                                                 std::vector<std::string>& faults) {
    // Failed templates are kept too, with a null tmpl, so the next request for one gets the stored
    // faults again without reading the file.
    if (auto it = templates_.find(path); it != templates_.end()) {
        faults.insert(faults.end(), it->second.faults.begin(), it->second.faults.end());
        return it->second.tmpl;
    }
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        faults.push_back(Shown(path) + ": the template contains itself");
        return nullptr;
    }
    loading_.push_back(path);
    // Filled as a local and stored at the end, because Load can re-enter this method for templates
    // inside this one, and those calls change templates_. loading_ acts as a stack meanwhile: if A
    // holds B and B holds A, the second request for A finds it there.
    CachedTemplate entry;
    auto tree = Load(path, entry.faults);
    loading_.pop_back();
    if (tree) {
        // DataTemplate::Build dereferences what BuildObjects returns, which is null for an empty
        // tree, so zero roots are refused just like two. With a single root and parents stored
        // first, that root is objects[0].
        int roots = 0;
        for (auto& o : tree->objects) roots += o.parent < 0;
        if (roots != 1) {
            entry.faults.push_back(Shown(path) + ": a template holds exactly one root object, found " +
                                   std::to_string(roots));
            tree = nullptr;
        }
    }
    if (tree) entry.tmpl = std::make_shared<DataTemplate>(tree);
    faults.insert(faults.end(), entry.faults.begin(), entry.faults.end());
    // A template that contained itself is not kept, so the fault is found again next time.
    bool cyclic = std::any_of(entry.faults.begin(), entry.faults.end(),
                              [](auto& f) { return f.find("the template contains itself") != std::string::npos; });
    auto result = entry.tmpl;
    if (!cyclic) templates_[path] = std::move(entry);
    return result;
}

namespace {

// Scene names become file names, so only plain ones are looked up.
bool IsPlainSceneName(const std::string& name) {
    // The set has no dot or slash, so "../Demo" is refused and a name cannot lead out of the
    // scenes folder.
    return !name.empty() && name.size() <= 64 &&
           name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_- ") ==
               std::string::npos;
}

}  // namespace

bool ContentLibrary::HasScene(const std::string& sceneName) const {
    std::error_code ec;
    return IsPlainSceneName(sceneName) &&
           std::filesystem::is_regular_file(contentDir_ / "scenes" / (sceneName + ".json"), ec);
}

std::shared_ptr<const ObjectTree> ContentLibrary::LoadScene(const std::string& path, std::vector<std::string>& faults) {
    const std::filesystem::path file = contentDir_ / path;
    std::error_code sizeError, timeError;
    // Size and time are taken before the file is read. If it changes in between, the entry holds
    // the older stamp, and a later call that sees a different one reads the file again.
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    const auto written = std::filesystem::last_write_time(file, timeError);
    const bool known = !sizeError && !timeError;
    if (auto it = scenes_.find(path); known && it != scenes_.end() && it->second.size == size &&
                                      it->second.written == written)
        return it->second.tree;
    auto tree = Load(path, faults);
    // A tree is kept only with a complete stamp. After a fault, or when size or time could not be
    // had, the earlier entry goes as well, so an outdated tree cannot be returned for this path.
    if (tree && known) scenes_[path] = {tree, size, written};
    else scenes_.erase(path);
    return tree;
}

bool ContentLibrary::CheckScene(Engine& engine, const std::string& sceneName) {
    // Dropped first, so that a failed check does not leave the tree of an earlier scene waiting to
    // be built.
    checked_.reset();
    std::vector<std::string> faults;
    if (!IsPlainSceneName(sceneName))
        faults.push_back("scene name " + Quote(sceneName) + " is not a plain name");
    else
        checked_ = LoadScene("scenes/" + sceneName + ".json", faults);
    for (auto& f : faults) engine.log().Write(LogLevel::Error, f, engine.time().time);
    checkedName_ = checked_ ? sceneName : std::string();
    return checked_ != nullptr;
}

bool ContentLibrary::BuildScene(Engine& engine, const std::string& sceneName) {
    // The scene was read when it was checked, just before the old scene went.
    if (checkedName_ != sceneName && !CheckScene(engine, sceneName)) return false;
    // A checked tree is used once. With the name cleared too, building the same scene again goes
    // through CheckScene, which can answer from scenes_ when the file is unchanged.
    auto tree = std::move(checked_);
    checkedName_.clear();
    BuildObjects(engine, *tree);
    return true;
}

void ContentLibrary::Install(Engine& engine) {
    // The three functions hold the library by address, so it must outlive the engine's use of
    // them.
    engine.SetSceneSource([this](Engine& e, const std::string& name) { return BuildScene(e, name); },
                          [this](Engine& e, const std::string& name) { return CheckScene(e, name); },
                          [this](const std::string& name) { return HasScene(name); });
}

}  // namespace eng
