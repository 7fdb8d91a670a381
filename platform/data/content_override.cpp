// Variants and overrides: a file made on a base file ("base"), and an object's own copy of
// its template ("overrides", "objects" beside "template"). Both read the base's objects
// first, then change them in file order, then add their own; what comes out is one checked
// tree, so the engine builds a variant like any other file and Awake sees every change.
#include <algorithm>
#include <string>

#include "platform/data/content_checker.h"

namespace eng {

using namespace content_detail;

namespace {

// Turns a base file and the changes made to it into one set of pending objects. ReadBase reads the
// base into the same checker as the file naming it, and ApplyOverride changes those objects in
// place. A change aimed inside a template instance is queued in that object's edits instead.
// MakeVariants then gives the object its own tree through an inner FileChecker, whose CheckVariant
// reads the template again, replays the queue and calls MakeVariants for the next level down.
// current_ picks the name in files_ that a fault carries, so code that switches it must put it
// back.
constexpr std::size_t kMaxBaseChain = 16;

// "Type" or "Type#n": the type's name and which of its components (0 the first).
bool SplitComponent(const std::string& spec, std::string& type, int& nth) {
    // "Door" gives type "Door" and 0, "Door#2" gives "Door" and 2, while "Door#" and "#1" are
    // refused. Without a '#', substr(0, npos) takes the whole text.
    auto hash = spec.find('#');
    type = spec.substr(0, hash);
    nth = 0;
    if (hash == std::string::npos) return !type.empty();
    std::string n = spec.substr(hash + 1);
    // At most four digits, so the largest number is 9999 and std::stoi below cannot throw.
    if (type.empty() || n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos)
        return false;
    nth = std::stoi(n);
    return true;
}

}  // namespace

std::string FileChecker::ReadBase(const json& v) {
    if (!v.IsString()) {
        Fault("\"base\": expected a scene, level or template file name, found " + Found(v));
        return {};
    }
    std::string path(v.AsString());
    if (!IsContentPath(path)) {
        Fault("\"base\": " + Quote(path) + " is not a .json file inside content/");
        return {};
    }
    // bases_ holds the bases now being read, not the file the check began with. A file that names
    // itself is therefore read once as its own base and refused when that reading asks for it
    // again. With 16 bases open, a further one is refused here too.
    if (std::find(bases_.begin(), bases_.end(), path) != bases_.end() || bases_.size() >= kMaxBaseChain) {
        Fault("\"base\": " + Quote(path) + " comes back to a file it is a base of");
        return {};
    }
    std::string text, shown;
    // ReadDocument returns nothing, so success is judged by whether the fault list has grown.
    std::size_t before = faults_.size();
    if (!lib_.ReadText(path, text, shown, faults_)) {
        Fault("base " + Quote(path) + " cannot be used");
        return {};
    }
    const int variant = current_;
    current_ = Name(shown);
    // The document sits behind a pointer and keeps its address when docs_ grows, so values
    // pointing into it stay valid. `doc` itself refers to a vector element that a nested base can
    // move, so it must not be used after ReadDocument.
    auto& doc = docs_.emplace_back(std::make_unique<JsonDocument>());
    bases_.push_back(path);
    if (ParseText(text, *doc)) ReadDocument(doc->root(), true);
    bases_.pop_back();
    current_ = variant;
    if (faults_.size() != before) {
        Fault("base " + Quote(path) + " cannot be used");
        return {};
    }
    return shown;
}

void FileChecker::ApplyOverride(int where, const std::string& path, const json& entry, const std::string& component) {
    if (!entry.IsObject()) {
        FaultAt(where, "expected an object {\"object\": id, ...}, found " + Found(entry));
        return;
    }
    // A queued edit arrives with the rest of its path, while its entry still holds the full one in
    // "object", so the entry is asked only when no path was given.
    std::string target = path;
    if (target.empty()) {
        auto object = entry.Find("object");
        if (!object || !object->IsString() || object->AsString().empty()) {
            FaultAt(where, "missing \"object\" (the id of an object in " + baseName_ + ")");
            return;
        }
        target = object->AsString();
    }
    const auto slash = target.find('/');
    const std::string head = target.substr(0, slash);
    auto it = ids_.find(head);
    if (it == ids_.end()) {
        FaultAt(where, "no object " + Quote(head) + " in " + baseName_);
        return;
    }
    RawObject& raw = raws_[static_cast<std::size_t>(it->second)];
    if (slash != std::string::npos) {
        // Further in: the change goes to this object's own copy of its template.
        if (raw.templatePath.empty()) {
            FaultAt(where, "object " + Quote(head) + " in " + baseName_ + " is not made from a template, so it has no " +
                               Quote(target.substr(slash + 1)));
            return;
        }
        // For "a/b/c" this checker looks up "a" and queues "b/c"; the inner checker for a's
        // template looks up "b" and queues "c" for the level below. The index `where` stays valid
        // there because the inner checker copies files_.
        raw.edits.push_back({where, target.substr(slash + 1), entry, component});
        return;
    }
    // The entry's other keys were already applied to the outer object when its component part was
    // passed down. Going on to the loop would apply them a second time, to the template's root.
    if (!component.empty()) {
        ApplyComponentPart(where, raw, entry, component);
        return;
    }
    const int file = current_;
    current_ = where;
    // Both are held back until the loop ends, so the order of keys in the entry does not matter.
    // The component change then runs before the additions, so its number counts the components
    // present before this entry adds its own.
    std::optional<JsonValue> add, named;
    bool componentPart = false;
    for (auto [key, v] : entry.Items()) {
        if (key == "object") {
        } else if (key == "component") {
            named = v;
        } else if (key == "fields" || key == "enabled") {
            componentPart = true;
        } else if (key == "add") {
            // Caught before ReadObjectKey is asked, so that none of these keys can reach it from
            // an override.
            add = v;
        } else if (key == "id" || key == "parent" || key == "components" || key == "overrides" || key == "objects") {
            Fault(At(raw) + Quote(key) + " cannot be changed by an override" +
                  (key == "components" ? " (\"add\" adds components)" : ""));
        } else if (!ReadObjectKey(raw, key, v)) {
            Fault(At(raw) + "unknown key " + Quote(key) + " in an override");
        }
    }
    if (named) {
        if (!named->IsString())
            Fault(At(raw) + "\"component\": expected a component type, found " + Found(*named));
        else
            ApplyComponentPart(where, raw, entry, std::string(named->AsString()));
    } else if (componentPart) {
        Fault(At(raw) + "\"fields\" and \"enabled\" change a component: name it with \"component\"");
    }
    if (add) {
        if (!add->IsArray())
            Fault(At(raw) + "\"add\": expected a list of components, found " + Found(*add));
        else
            for (std::size_t c = 0; c < add->Size(); ++c) ReadComponent(raw, (*add)[c], c);
    }
    current_ = file;
}

bool FileChecker::ApplyComponentPart(int where, RawObject& raw, const json& entry, const std::string& component) {
    const int file = current_;
    current_ = where;
    // Puts current_ back on each of the returns below.
    struct Restore {
        int& at;
        int to;
        ~Restore() { at = to; }
    } restore{current_, file};
    std::string typeName;
    int nth = 0;
    if (!SplitComponent(component, typeName, nth)) {
        Fault(At(raw) + "\"component\": " + Quote(component) + " is not a type, or a type and its number (\"Type#1\")");
        return false;
    }
    const ComponentType* type = lib_.types().Find(typeName);
    if (!type) {
        Fault(At(raw) + "unknown component " + typeName);
        return false;
    }
    // The template's components come first on the object, then those the file adds.
    int inTemplate = 0;
    if (raw.desc.instanceOf)
        if (auto* dt = dynamic_cast<const DataTemplate*>(raw.desc.instanceOf.get())) {
            // Numbers run through the template's components and then the object's own. If the
            // template's root carries two of this type, "Type#1" is queued for the template under
            // its root's id, and "Type#2" is the first in raw.components.
            for (auto* c : Carried(dt->tree().objects.front(), nullptr)) inTemplate += c == type;
            if (nth < inTemplate) {
                raw.edits.push_back({where, dt->tree().objects.front().id, entry, typeName + "#" + std::to_string(nth)});
                return true;
            }
        }
    PendingComponent* pc = nullptr;
    int seen = inTemplate;
    for (auto& c : raw.components)
        if (c.desc.type.get() == type && seen++ == nth) {
            pc = &c;
            break;
        }
    if (!pc) {
        Fault("object " + Quote(raw.desc.id) + " in " + baseName_ + " has no component " + component);
        return false;
    }
    bool ok = true;
    // Other keys are passed over without a fault here, because ApplyOverride has dealt with them.
    for (auto [key, v] : entry.Items()) {
        if (key == "enabled") {
            if (v.IsBool()) pc->desc.enabled = v.AsBool();
            else Fault(At(raw, typeName) + "\"enabled\": expected true or false, found " + Found(v)), ok = false;
        } else if (key == "fields") {
            if (!v.IsObject()) {
                Fault(At(raw, typeName) + "\"fields\": expected an object, found " + Found(v));
                ok = false;
                continue;
            }
            for (auto [name, value] : v.Items()) {
                const FieldInfo* f = type->FindField(name);
                if (!f) {
                    Fault(At(raw, typeName) + "unknown field " + Quote(name));
                    ok = false;
                    continue;
                }
                PendingField pf;
                pf.field = f;
                // Lets a fault found later, when references are resolved, name the override
                // instead of the file that holds the object.
                pf.origin = where;
                std::string err;
                if (!ReadValue(*f, value, pf, err)) {
                    Fault(At(raw, typeName) + "field " + Quote(name) + ": " + err);
                    ok = false;
                    continue;
                }
                // A field has one setting at most after this, so the last override wins: a base
                // value of 3 overridden with 5 leaves a single entry of 5. A value that could not
                // be read leaves the earlier setting in place.
                auto same = std::find_if(pc->fields.begin(), pc->fields.end(), [&](auto& x) { return x.field == f; });
                if (same != pc->fields.end())
                    *same = std::move(pf);
                else
                    pc->fields.push_back(std::move(pf));
            }
        }
    }
    return ok;
}

void FileChecker::MakeVariants() {
    for (auto& raw : raws_) {
        if (raw.edits.empty() && raw.additions.empty()) continue;
        if (!raw.desc.instanceOf) continue;  // its template's faults are named
        FileChecker inner(lib_, raw.desc.instanceOf->name(), faults_);
        // Passing files_ along keeps the `where` numbers of the edits and additions meaningful in
        // the inner checker.
        auto tree = inner.CheckVariant(raw.templatePath, raw.edits, raw.additions, files_);
        if (!tree) {
            FaultAt(0, At(raw) + "template " + Quote(raw.templatePath) + " with its overrides cannot be used");
            continue;
        }
        // The object gets a template of its own. The one kept by the library is not touched, so
        // other objects made from the same file stay as they were.
        raw.desc.instanceOf = std::make_shared<DataTemplate>(tree);
        raw.builtPerCopy = tree->builtObjects;
    }
}

std::shared_ptr<const ObjectTree> FileChecker::CheckVariant(const std::string& path, const std::vector<PendingEdit>& edits,
                                                            const std::vector<PendingObjects>& additions,
                                                            const std::vector<std::string>& names) {
    // The outer checker's names, so that the edits' names stay valid here.
    files_ = names;
    // The constructor's list is replaced, so index 0 is now the outermost file. With three names
    // handed in, this template becomes number 3.
    const int self = current_ = Name(file_);
    baseName_ = file_;
    std::size_t before = faults_.size();
    std::string text, shown;
    JsonDocument doc;
    // The text is read again because overrides work on the pending objects in raws_, which a
    // finished ObjectTree no longer has.
    if (!lib_.ReadText(path, text, shown, faults_) || !ParseText(text, doc)) return nullptr;
    ReadDocument(doc.root(), true);
    if (raws_.empty()) return nullptr;
    // Copied, because reading the additions can grow raws_ and would leave a reference dangling.
    const std::string root = raws_.front().desc.id;
    for (auto& e : edits) ApplyOverride(e.where, e.path, e.entry, e.component);
    for (auto& a : additions) {
        current_ = a.where;
        for (std::size_t i = 0; i < a.list.Size(); ++i) ReadObject(a.list[i], i, root);
    }
    current_ = self;
    // Runs before Expand, so the variants and their object counts are already in raws_ when the
    // tree is laid out.
    MakeVariants();
    LinkParents();
    current_ = self;
    Expand();
    // One new fault is enough to refuse the copy, even if Expand produced a tree.
    if (faults_.size() != before || !tree_) return nullptr;
    tree_->file = file_;
    return tree_;
}

}  // namespace eng
