/*
 * Reads scene and template files in JSON, checks them and builds engine objects from them. A file
 * passes a text scan, the JSON parser and a FileChecker, which yields an ObjectTree, or nothing
 * plus a list of faults. BuildObjects then turns a tree into GameObjects in two passes, objects
 * first and field values second. Templates named in a file are loaded while it is being checked,
 * through ContentLibrary's cache, so checker and library call each other in turn. For scenes,
 * CheckScene keeps the checked tree until BuildScene takes it, and Install hands both to the
 * engine.
 */
#include "platform/data/content.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace eng {

using json = nlohmann::json;

namespace {

// A level is one open '{' or '['. The test is for more than 64, so 64 levels pass and the 65th
// ends the scan.
constexpr int kMaxDepth = 64;
constexpr long kMaxCopies = 100000;   // per repeat rule
constexpr long kMaxObjects = 500000;  // per file, repeat rules expanded
// The one value "format" may have; a file without that key is accepted as well.
constexpr int kFormat = 1;

// One pass over the text before parsing: nesting deeper than any scene needs is refused (so
// no input can exhaust the stack of code that walks the parsed value), and keys written
// twice in one object are found (the parser would silently keep the last one).
struct TextScan {
    bool tooDeep = false;
    std::set<std::string> doubledKeys;
};

// Keeps just enough state to tell keys from values: expectKey is set by '{' and by a ',' inside an
// object, and cleared by the first string after it. In {"a": "b", "a": 1} the string b is passed
// over because expectKey is already false, and the second a is found in keys. Other syntax errors
// are not noticed here and are left to the parser.
TextScan ScanText(std::string_view text) {
    TextScan out;
    struct Level {
        bool object;
        bool expectKey;
        std::vector<std::string_view> keys;
    };
    std::vector<Level> stack;
    std::size_t depth = 0;  // levels in use; deeper Level entries are kept for reuse
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '"') {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string. With an unclosed string or a backslash at the very end, i can land past the
            // text, which is why the key's length is cut with min below.
            std::size_t start = ++i;
            while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            if (depth > 0 && stack[depth - 1].object && stack[depth - 1].expectKey) {
                Level& l = stack[depth - 1];
                std::string_view key = text.substr(start, std::min(i, text.size()) - start);
                if (l.keys.size() < 256) {  // a designer's object is small; keep this pass linear
                    for (auto k : l.keys)
                        if (k == key) out.doubledKeys.insert(std::string(key));
                    l.keys.push_back(key);
                }
                l.expectKey = false;
            }
        } else if (ch == '{' || ch == '[') {
            if (++depth > static_cast<std::size_t>(kMaxDepth)) {
                out.tooDeep = true;
                return out;
            }
            if (stack.size() < depth) stack.emplace_back();
            Level& l = stack[depth - 1];
            l.object = ch == '{';
            l.expectKey = l.object;
            // The entry may be left over from a sibling that closed earlier, whose keys must not
            // count against this object.
            l.keys.clear();
        } else if (ch == '}' || ch == ']') {
            // A stray closing bracket at depth 0 is ignored; the unsigned depth would otherwise
            // wrap to a huge number.
            if (depth > 0) --depth;
        } else if (ch == ',') {
            if (depth > 0 && stack[depth - 1].object) stack[depth - 1].expectKey = true;
        }
    }
    return out;
}

// Describes what stood in the file, for the end of a fault message. Numbers and booleans appear
// with their value, strings, lists and objects only by kind, which keeps messages short whatever
// they contain.
std::string Found(const json& j) {
    if (j.is_number()) return j.dump();
    if (j.is_string()) return "a string";
    if (j.is_boolean()) return j.dump();
    if (j.is_null()) return "null";
    if (j.is_array()) return "a list";
    return "an object";
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Refuses numbers a float cannot hold: 1e39 is a fine double but exceeds the float maximum of
// about 3.4e38. On failure out keeps its old value.
bool GetFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// Takes numbers written as integers: 3 passes, while 3.0 is a floating-point value to the parser
// and fails. Non-negative integers are stored as unsigned and need their own branch, because
// 18446744073709551615 read as a signed 64-bit value would become -1 and pass the range test.
bool GetInt(const json& j, int& out) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(u);
            return true;
        }
        auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

// The length must match exactly, which lets callers try 3 and then 4 numbers on the same list.
// When a later item fails, the earlier ones are already written, so out may be used only on true.
bool GetFloats(const json& j, std::size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!GetFloat(j[i], out[i])) return false;
    return true;
}

bool GetVector(const json& j, Vector3& out) {
    float v[3];
    if (!GetFloats(j, 3, v)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

// Euler degrees [pitch, yaw, roll] or a unit quaternion [x, y, z, w].
bool GetRotation(const json& j, Quaternion& out) {
    float v[4];
    if (GetFloats(j, 3, v)) {
        out = Quaternion::Euler(v[0], v[1], v[2]);
        return true;
    }
    if (GetFloats(j, 4, v)) {
        // The four numbers are scaled to length 1, so [0, 2, 0, 0] becomes [0, 1, 0, 0]. A length
        // near zero gives no rotation to scale and is refused.
        float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        if (!(len > 1e-6f)) return false;
        out = Quaternion(v[0] / len, v[1] / len, v[2] / len, v[3] / len);
        return true;
    }
    return false;
}

bool GetColor(const json& j, Color& out) {
    // Alpha starts at 1 and stays so for a list of three, because the first call then writes only
    // v[0] to v[2]. A list of four fails that call on its length, before anything is written.
    float v[4] = {0, 0, 0, 1};
    if (!GetFloats(j, 3, v) && !GetFloats(j, 4, v)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Wording for the "expected ..., found ..." messages, so it has to agree with what ReadValue
// accepts for the same kind.
const char* Expected(FieldKind k) {
    switch (k) {
        case FieldKind::Bool: return "true or false";
        case FieldKind::Int:
        case FieldKind::Enum: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::String: return "a string";
        case FieldKind::Vector3: return "[x, y, z]";
        case FieldKind::Quaternion: return "[pitch, yaw, roll] or [x, y, z, w]";
        case FieldKind::Color: return "[r, g, b] or [r, g, b, a]";
        case FieldKind::StringList: return "a list of strings";
        case FieldKind::ObjectRef: return "an object id or null";
        case FieldKind::ComponentRef: return "an object id, {\"object\": id, \"component\": type} or null";
        case FieldKind::ObjectRefList: return "a list of object ids";
        case FieldKind::ComponentRefList: return "a list of component references";
        case FieldKind::Template: return "a template file name or null";
        case FieldKind::Binding: return "a binding {\"object\", \"component\", \"operation\"[, \"argument\"]}";
        case FieldKind::BindingList: return "a list of bindings";
        case FieldKind::Vector2: return "[x, y]";
        case FieldKind::TemplateList: return "a list of template file names";
    }
    return "?";
}

}  // namespace

// Accepts a relative path with '/' between its parts that ends in ".json" and has at least one
// character before that. Backslashes and colons are refused anywhere, which also rules out drive
// letters.
bool IsContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos)
        return false;
    if (path.size() < 6 || path.substr(path.size() - 5) != ".json") return false;
    std::size_t start = 0;
    // Looks at each part between slashes. For "a/../b.json" the first part is "a", then start is 2
    // and the part is "..", which is refused; "a//b.json" fails on its empty part. After the last
    // part start is one past the size, which ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// --- checking one file --------------------------------------------------------------------

// A reference before the file's ids are known: the id and, for components, the type named.
struct PendingRef {
    // Stays true for a JSON null, which is a valid reference to nothing.
    bool null = true;
    std::string id;
    std::string component;  // empty: any the field accepts
};
// The three names are non-empty once ReadBinding has returned true; whether they exist is settled
// in ResolveBinding.
struct PendingBinding {
    std::string id, component, operation;
    bool hasArgument = false;
    int argument = 0;
};
// Which member is filled depends on the field's kind: references go to refs, bindings to bindings
// and the rest to value. ReadValue writes and Resolve reads by that kind, so the two switches have
// to agree.
struct PendingField {
    const FieldInfo* field = nullptr;
    StoredValue value;                  // plain values, ready
    std::vector<PendingRef> refs;       // reference fields (one entry for single ones)
    std::vector<PendingBinding> bindings;
};
// desc.fields stays empty here. Expand makes a fresh ComponentDesc for each copy, since the same
// written reference can resolve to a different object in each.
struct PendingComponent {
    ComponentDesc desc;
    std::vector<PendingField> fields;
};
// One entry of "objects" as written, standing for rows * columns objects in the tree. Two kinds of
// index meet here and must not be mixed: parentRaw counts in the checker's raws_, firstCopy in the
// finished tree.
struct RawObject {
    ObjectDesc desc;
    std::string parentId;
    int parentRaw = -1;
    std::vector<PendingComponent> components;
    int rows = 1, columns = 1;
    Vector3 rowStep, columnStep;
    bool repeated = false;
    int firstCopy = 0;  // index of its first object in the tree
};

// Checks one file in three steps: ReadObject for each entry, LinkParents, then Expand. An instance
// serves a single Check, because its entries, ids and tree are not cleared afterwards. The fault
// list is the caller's and has to outlive the checker.
class FileChecker {
public:
    FileChecker(ContentLibrary& library, std::string file, std::vector<std::string>& faults)
        : lib_(library), file_(std::move(file)), faults_(faults) {}

    std::shared_ptr<const ObjectTree> Check(std::string_view text) {
        // The caller's list may hold faults already, so success is judged by whether it grew and
        // not by whether it is empty. Faults of templates used by this file land in the same list
        // and count too.
        std::size_t before = faults_.size();
        TextScan scan = ScanText(text);
        if (scan.tooDeep) {
            Fault("nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return nullptr;
        }
        json root;
        try {
            root = json::parse(text.begin(), text.end());
        } catch (const json::exception& e) {
            std::string what = e.what();
            // The parser's messages start with a bracketed code such as
            // "[json.exception.parse_error.101] "; that part is cut and the readable rest, with
            // its line and column, is kept.
            if (auto p = what.find("] "); what.rfind("[json.exception", 0) == 0 && p != std::string::npos)
                what = what.substr(p + 2);
            Fault("not valid JSON: " + what);
            return nullptr;
        }
        // Being a set, it names each key once, even when several objects double it.
        for (auto& k : scan.doubledKeys) Fault("key " + Quote(k) + " is written twice in one object");
        if (!root.is_object()) {
            Fault("expected an object with \"objects\", found " + Found(root));
            return nullptr;
        }
        const json* objects = nullptr;
        for (auto& [key, value] : root.items()) {
            if (key == "objects") {
                objects = &value;
            } else if (key == "format") {
                int f = 0;
                if (!GetInt(value, f) || f != kFormat)
                    Fault("\"format\" is " + value.dump() + "; this game reads format " + std::to_string(kFormat));
            } else {
                // Unknown keys are faults here and in the readers below, not skipped, so a
                // misspelt optional key does not quietly leave its default in place.
                Fault("unknown key " + Quote(key));
            }
        }
        if (!objects) {
            Fault("missing \"objects\"");
            return nullptr;
        }
        if (!objects->is_array()) {
            Fault("\"objects\" must be a list, found " + Found(*objects));
            return nullptr;
        }
        raws_.reserve(objects->size());
        for (std::size_t i = 0; i < objects->size(); ++i) ReadObject((*objects)[i], i);
        // These two steps run even when reading found faults, so one check reports as much as it
        // can. Their order matters: Expand uses the parentRaw that LinkParents sets.
        LinkParents();
        Expand();
        if (faults_.size() != before || !tree_) return nullptr;
        tree_->file = file_;
        return tree_;
    }

private:
    void Fault(const std::string& what) { faults_.push_back(file_ + ": " + what); }
    std::string At(const RawObject& o, const std::string& component = {}) const {
        std::string s = "object " + Quote(o.desc.id);
        if (!component.empty()) s += ", component " + component;
        return s + ": ";
    }

    // Reads one entry into raws_. An entry without a usable and unique id is dropped whole, as
    // later messages name objects by id. After other faults reading goes on, so several can be
    // reported at once.
    void ReadObject(const json& j, std::size_t index) {
        if (!j.is_object()) {
            Fault("objects[" + std::to_string(index) + "]: expected an object, found " + Found(j));
            return;
        }
        RawObject raw;
        auto idIt = j.find("id");
        if (idIt == j.end() || !idIt->is_string() || idIt->get<std::string>().empty()) {
            Fault("objects[" + std::to_string(index) + "]: missing \"id\" (a non-empty string)");
            return;
        }
        raw.desc.id = idIt->get<std::string>();
        if (raw.desc.id.find('#') != std::string::npos) {
            Fault(At(raw) + "ids may not contain '#' (it names the copies of a repeat rule)");
            return;
        }
        if (ids_.count(raw.desc.id)) {
            Fault(At(raw) + "duplicate id");
            return;
        }
        // The index is the slot that the push_back at the end will fill. Nothing between here and
        // there may return early, or the ids that follow would point at the wrong entries.
        ids_[raw.desc.id] = static_cast<int>(raws_.size());
        // Used unless "name" says otherwise. The copies of a repeat rule share this name and
        // differ only in their ids.
        raw.desc.name = raw.desc.id;
        const json* components = nullptr;
        for (auto& [key, v] : j.items()) {
            auto bad = [&](const char* want) { Fault(At(raw) + Quote(key) + ": expected " + want + ", found " + Found(v)); };
            if (key == "id") {
            } else if (key == "name") {
                if (v.is_string()) raw.desc.name = v.get<std::string>(); else bad("a string");
            } else if (key == "tag") {
                // The has... flags record that the file wrote the key. BuildObjects needs them for
                // template instances, where an unwritten tag, layer, scale or active state leaves
                // that of the template's root.
                if (v.is_string()) raw.desc.tag = v.get<std::string>(), raw.desc.hasTag = true; else bad("a string");
            } else if (key == "layer") {
                if (!GetInt(v, raw.desc.layer) || raw.desc.layer < 0 || raw.desc.layer > 31) bad("an integer 0..31");
                raw.desc.hasLayer = true;
            } else if (key == "active") {
                if (v.is_boolean()) raw.desc.active = v.get<bool>(), raw.desc.hasActive = true; else bad("true or false");
            } else if (key == "parent") {
                if (v.is_string()) raw.parentId = v.get<std::string>(); else if (!v.is_null()) bad("an object id");
            } else if (key == "position") {
                if (!GetVector(v, raw.desc.position)) bad("[x, y, z]");
            } else if (key == "rotation") {
                if (!GetRotation(v, raw.desc.rotation)) bad("[pitch, yaw, roll] or [x, y, z, w]");
            } else if (key == "scale") {
                if (!GetVector(v, raw.desc.scale)) bad("[x, y, z]");
                raw.desc.hasScale = true;
            } else if (key == "template") {
                if (!v.is_string()) bad("a template file name");
                else ReadInstance(raw, v.get<std::string>());
            } else if (key == "repeat") {
                ReadRepeat(raw, v);
            } else if (key == "components") {
                components = &v;
            } else {
                Fault(At(raw) + "unknown key " + Quote(key));
            }
        }
        if (components) {
            if (!components->is_array()) {
                Fault(At(raw) + "\"components\": expected a list, found " + Found(*components));
            } else {
                for (std::size_t c = 0; c < components->size(); ++c) ReadComponent(raw, (*components)[c], c);
            }
        }
        raws_.push_back(std::move(raw));
    }

    // Adds the template's own faults first and then one that names the object asking for it.
    // instanceOf stays unset on failure, which is harmless because the fault already keeps the
    // tree from being returned.
    void ReadInstance(RawObject& raw, const std::string& path) {
        if (!IsContentPath(path)) {
            Fault(At(raw) + "\"template\": " + Quote(path) + " is not a .json file inside content/");
            return;
        }
        std::vector<std::string> inner;
        auto t = lib_.LoadTemplate(path, inner);
        ReportTemplateFaults(path, inner);
        if (!t) {
            Fault(At(raw) + "template " + Quote(path) + " cannot be used");
            return;
        }
        raw.desc.instanceOf = t;
    }

    // LoadTemplate hands back the stored faults on each call, so without the set every use in this
    // file would repeat them. The set belongs to one checker; another file using the same template
    // reports them again.
    void ReportTemplateFaults(const std::string& path, const std::vector<std::string>& inner) {
        // A template used many times is reported once.
        if (inner.empty() || !reportedTemplates_.insert(path).second) return;
        faults_.insert(faults_.end(), inner.begin(), inner.end());
    }

    void ReadRepeat(RawObject& raw, const json& v) {
        auto bad = [&](const std::string& what) { Fault(At(raw) + "repeat: " + what); };
        if (!v.is_object()) {
            bad("expected {\"rows\", \"columns\", \"rowStep\", \"columnStep\"}, found " + Found(v));
            return;
        }
        // Set even when the rule makes a single copy: a 1 x 1 rule on "a" still yields the id
        // "a#0", and the object still cannot be a parent.
        raw.repeated = true;
        bool ok = true;
        for (auto& [key, x] : v.items()) {
            if (key == "rows" || key == "columns") {
                int& n = key == "rows" ? raw.rows : raw.columns;
                if (!GetInt(x, n) || n < 1) {
                    bad(Quote(key) + " must be a whole number of at least 1, found " + Found(x));
                    ok = false;
                }
            } else if (key == "rowStep" || key == "columnStep") {
                if (!GetVector(x, key == "rowStep" ? raw.rowStep : raw.columnStep)) {
                    bad(Quote(key) + ": expected [x, y, z], found " + Found(x));
                    ok = false;
                }
            } else {
                bad("unknown key " + Quote(key));
                ok = false;
            }
        }
        // The limit is on the product: 400 rows of 300 columns make 120000 copies and are refused,
        // although each number alone would pass.
        if (ok && static_cast<long>(raw.rows) * raw.columns > kMaxCopies) {
            bad("makes " + std::to_string(static_cast<long>(raw.rows) * raw.columns) + " copies; at most " +
                std::to_string(kMaxCopies));
            ok = false;
        }
        // GetInt may have stored a 0 or a negative count before the test refused it. Expand runs
        // in spite of faults and multiplies these numbers, so they go back to a single copy.
        if (!ok) raw.rows = raw.columns = 1;
    }

    // Turns one entry of "components" into a PendingComponent. Plain values and templates are read
    // now; references and bindings keep their names until Expand, because they may point at
    // objects further down the file. A bad field is reported and left out, and reading goes on
    // with the next.
    void ReadComponent(RawObject& raw, const json& j, std::size_t index) {
        if (!j.is_object()) {
            Fault(At(raw) + "components[" + std::to_string(index) + "]: expected an object, found " + Found(j));
            return;
        }
        auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string()) {
            Fault(At(raw) + "components[" + std::to_string(index) + "]: missing \"type\"");
            return;
        }
        std::string typeName = typeIt->get<std::string>();
        auto type = lib_.types().Share(typeName);
        if (!type) {
            Fault(At(raw) + "unknown component " + typeName);
            return;
        }
        // BuildObjects calls create without testing it, so a type registered without one has to be
        // stopped here.
        if (!type->create) {
            Fault(At(raw, typeName) + "cannot be added from a file");
            return;
        }
        PendingComponent pc;
        // The description holds on to the type, and the FieldInfo pointers looked up in it below
        // travel along into the tree.
        pc.desc.type = type;
        for (auto& [key, v] : j.items()) {
            if (key == "type") {
            } else if (key == "enabled") {
                if (v.is_boolean()) pc.desc.enabled = v.get<bool>();
                else Fault(At(raw, typeName) + "\"enabled\": expected true or false, found " + Found(v));
            } else if (key == "fields") {
                if (!v.is_object()) {
                    Fault(At(raw, typeName) + "\"fields\": expected an object, found " + Found(v));
                    continue;
                }
                for (auto& [name, value] : v.items()) {
                    const FieldInfo* f = type->FindField(name);
                    if (!f) {
                        Fault(At(raw, typeName) + "unknown field " + Quote(name));
                        continue;
                    }
                    PendingField pf;
                    pf.field = f;
                    std::string err;
                    if (ReadValue(*f, value, pf, err))
                        pc.fields.push_back(std::move(pf));
                    else
                        Fault(At(raw, typeName) + "field " + Quote(name) + ": " + err);
                }
            } else {
                Fault(At(raw, typeName) + "unknown key " + Quote(key));
            }
        }
        raw.components.push_back(std::move(pc));
    }

    // Accepts null, a non-empty id or, for component fields, an object with exactly the keys
    // "object" and "component"; a third key is a fault. With a bare id out.component stays empty,
    // and the field's own type later decides which component is meant. Nothing is looked up yet.
    bool ReadRef(const FieldInfo& f, const json& v, PendingRef& out, std::string& err) {
        bool component = f.kind == FieldKind::ComponentRef || f.kind == FieldKind::ComponentRefList;
        if (v.is_null()) return true;
        if (v.is_string() && !v.get<std::string>().empty()) {
            out.null = false;
            out.id = v.get<std::string>();
            return true;
        }
        if (component && v.is_object() && v.size() == 2 && v.contains("object") && v.contains("component") &&
            v["object"].is_string() && v["component"].is_string()) {
            out.null = false;
            out.id = v["object"].get<std::string>();
            out.component = v["component"].get<std::string>();
            return true;
        }
        err = std::string("expected ") + Expected(component ? FieldKind::ComponentRef : FieldKind::ObjectRef) +
              ", found " + Found(v);
        return false;
    }

    bool ReadBinding(const json& v, PendingBinding& out, std::string& err) {
        auto fail = [&] {
            err = std::string("expected ") + Expected(FieldKind::Binding) + ", found " + Found(v);
            return false;
        };
        if (!v.is_object()) return fail();
        // A known key whose value has the wrong type fails its own test and falls through to the
        // branch that lists the four names. That branch therefore has to stand before the one for
        // unknown keys.
        for (auto& [key, x] : v.items()) {
            if (key == "object" && x.is_string()) out.id = x.get<std::string>();
            else if (key == "component" && x.is_string()) out.component = x.get<std::string>();
            else if (key == "operation" && x.is_string()) out.operation = x.get<std::string>();
            else if (key == "argument" && GetInt(x, out.argument)) out.hasArgument = true;
            else if (key == "object" || key == "component" || key == "operation" || key == "argument") {
                err = Quote(key) + ": expected " + (key == "argument" ? "an integer" : "a string") + ", found " + Found(x);
                return false;
            } else {
                err = "unknown key " + Quote(key) + " in a binding";
                return false;
            }
        }
        // The argument is not asked for here, since only the operation tells whether one is
        // needed; ResolveBinding compares the two.
        if (out.id.empty() || out.component.empty() || out.operation.empty()) return fail();
        return true;
    }

    // Stops at the first bad item and puts its index before the item's own message, as in "item 2:
    // expected a string, found 7". The callback has already stored the items before it, so a
    // caller has to drop what it collected when this returns false.
    template <class F>
    bool ReadList(const json& v, std::string& err, const char* want, F&& item) {
        if (!v.is_array()) {
            err = std::string("expected ") + want + ", found " + Found(v);
            return false;
        }
        for (std::size_t i = 0; i < v.size(); ++i) {
            std::string e;
            if (!item(v[i], e)) {
                err = "item " + std::to_string(i) + ": " + e;
                return false;
            }
        }
        return true;
    }

    // A template file name (null for none), loaded and checked now.
    bool ReadTemplate(const json& v, TemplateRef& out, std::string& err) {
        if (v.is_null()) {
            out = TemplateRef();
            return true;
        }
        if (!v.is_string()) {
            err = std::string("expected ") + Expected(FieldKind::Template) + ", found " + Found(v);
            return false;
        }
        std::string path = v.get<std::string>();
        if (!IsContentPath(path)) {
            err = Quote(path) + " is not a .json file inside content/";
            return false;
        }
        // Loading checks the named file at once, and the templates it uses in turn. A template
        // with a field that names its own file therefore counts as containing itself and is
        // refused.
        std::vector<std::string> inner;
        auto t = lib_.LoadTemplate(path, inner);
        ReportTemplateFaults(path, inner);
        if (!t) {
            err = "template " + Quote(path) + " cannot be used";
            return false;
        }
        out = TemplateRef(t);
        return true;
    }

    // Checks one value against the field's kind and stores it in the member of out that Resolve
    // will read. On false only err is of use: ReadComponent reports it and drops the whole
    // PendingField.
    bool ReadValue(const FieldInfo& f, const json& v, PendingField& out, std::string& err) {
        auto wrong = [&] {
            err = std::string("expected ") + Expected(f.kind) + ", found " + Found(v);
            return false;
        };
        switch (f.kind) {
            case FieldKind::Bool:
                if (!v.is_boolean()) return wrong();
                out.value = v.get<bool>();
                return true;
            case FieldKind::Int:
            case FieldKind::Enum: {
                int n = 0;
                if (!GetInt(v, n)) return wrong();
                // Values count from 0, so with an enumCount of 3 the numbers 0 to 2 pass and 3 is
                // refused. An enumCount of 0 turns the range test off.
                if (f.kind == FieldKind::Enum && f.enumCount > 0 && (n < 0 || n >= f.enumCount)) {
                    err = "value " + std::to_string(n) + " is not one of 0.." + std::to_string(f.enumCount - 1);
                    return false;
                }
                out.value = n;
                return true;
            }
            case FieldKind::Float: {
                float x = 0;
                if (!GetFloat(v, x)) return wrong();
                out.value = x;
                return true;
            }
            case FieldKind::String:
                if (!v.is_string()) return wrong();
                out.value = v.get<std::string>();
                return true;
            case FieldKind::Vector3: {
                Vector3 x;
                if (!GetVector(v, x)) return wrong();
                out.value = x;
                return true;
            }
            case FieldKind::Vector2: {
                float xy[2];
                if (!GetFloats(v, 2, xy)) return wrong();
                out.value = Vector2(xy[0], xy[1]);
                return true;
            }
            case FieldKind::Quaternion: {
                Quaternion q;
                if (!GetRotation(v, q)) return wrong();
                out.value = q;
                return true;
            }
            case FieldKind::Color: {
                Color c;
                if (!GetColor(v, c)) return wrong();
                out.value = c;
                return true;
            }
            case FieldKind::StringList: {
                std::vector<std::string> list;
                if (!ReadList(v, err, Expected(f.kind), [&](const json& x, std::string& e) {
                        if (!x.is_string()) {
                            e = "expected a string, found " + Found(x);
                            return false;
                        }
                        list.push_back(x.get<std::string>());
                        return true;
                    }))
                    return false;
                out.value = std::move(list);
                return true;
            }
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef: {
                PendingRef r;
                if (!ReadRef(f, v, r, err)) return false;
                out.refs.push_back(std::move(r));
                return true;
            }
            case FieldKind::ObjectRefList:
            case FieldKind::ComponentRefList:
                return ReadList(v, err, Expected(f.kind), [&](const json& x, std::string& e) {
                    PendingRef r;
                    if (!ReadRef(f, x, r, e)) return false;
                    out.refs.push_back(std::move(r));
                    return true;
                });
            case FieldKind::Template: {
                TemplateRef t;
                if (!ReadTemplate(v, t, err)) return false;
                out.value = std::move(t);
                return true;
            }
            case FieldKind::TemplateList: {
                std::vector<TemplateRef> list;
                if (!ReadList(v, err, Expected(f.kind), [&](const json& x, std::string& e) {
                        TemplateRef t;
                        if (!ReadTemplate(x, t, e)) return false;
                        list.push_back(std::move(t));
                        return true;
                    }))
                    return false;
                out.value = std::move(list);
                return true;
            }
            case FieldKind::Binding: {
                PendingBinding b;
                if (!ReadBinding(v, b, err)) return false;
                out.bindings.push_back(std::move(b));
                return true;
            }
            case FieldKind::BindingList:
                return ReadList(v, err, Expected(f.kind), [&](const json& x, std::string& e) {
                    PendingBinding b;
                    if (!ReadBinding(x, b, e)) return false;
                    out.bindings.push_back(std::move(b));
                    return true;
                });
        }
        // Each case above returns, so only a kind without a case gets here, and its value is
        // refused.
        return wrong();
    }

    // A parent has to stand earlier in the file than its child. That rules out cycles, an object
    // naming itself included, since its index equals i. It also makes the first object of a tree a
    // root, and lets BuildObjects find the parent already made when it reaches the child.
    void LinkParents() {
        for (std::size_t i = 0; i < raws_.size(); ++i) {
            RawObject& raw = raws_[i];
            if (raw.parentId.empty()) continue;
            auto it = ids_.find(raw.parentId);
            if (it == ids_.end()) {
                Fault(At(raw) + "parent " + Quote(raw.parentId) + " does not exist");
            } else if (it->second >= static_cast<int>(i)) {
                Fault(At(raw) + "parent " + Quote(raw.parentId) + " must come before its children in the file");
            } else if (raws_[it->second].repeated) {
                Fault(At(raw) + "parent " + Quote(raw.parentId) +
                      " is repeated; give each copy its children through a template");
            } else {
                // Past these tests the parent is a single object, so Expand can use its firstCopy
                // directly as the parent's tree index.
                raw.parentRaw = it->second;
            }
        }
    }

    // The component types an object will carry, its template's root ones included.
    static void AddCarried(const ObjectDesc& d, std::vector<const ComponentType*>& out) {
        // The front object is the template's root: LoadTemplate allows exactly one root, and the
        // first object cannot have a parent before it. A template that is not a DataTemplate adds
        // no types here.
        if (d.instanceOf)
            if (auto* dt = dynamic_cast<const DataTemplate*>(d.instanceOf.get()))
                AddCarried(dt->tree().objects.front(), out);  // its root may itself be a copy
        for (auto& c : d.components) out.push_back(c.type.get());
    }
    // Takes the raw entry as well because its own components are still in the pending list; the
    // desc of a raw entry never gets any.
    static std::vector<const ComponentType*> Carried(const ObjectDesc& d, const RawObject* raw) {
        std::vector<const ComponentType*> out;
        AddCarried(d, out);
        if (raw)
            for (auto& c : raw->components) out.push_back(c.desc.type.get());
        return out;
    }

    // Objects a reference names, as tree indices: one, or every copy of a repeat rule.
    // `self` is the raw object holding the reference and `copy` which of its copies.
    bool Targets(const std::string& id, int self, int copy, bool list, std::vector<int>& out, std::string& err) {
        // Say "a" has 2 x 3 copies and firstCopy 4. Then "a#5" gives tree index 9 and "a#6" does
        // not exist, while plain "a" gives 4 to 9 in a list and is refused as ambiguous in a
        // single field of another object.
        auto hash = id.find('#');
        std::string base = hash == std::string::npos ? id : id.substr(0, hash);
        auto it = ids_.find(base);
        if (it == ids_.end()) {
            err = "no object with id " + Quote(id);
            return false;
        }
        const RawObject& t = raws_[it->second];
        int count = t.rows * t.columns;
        if (hash != std::string::npos) {
            std::string n = id.substr(hash + 1);
            int k = -1;
            // At most seven digits reach stoi, so it can neither overflow nor find anything but a
            // number. An empty or malformed suffix leaves k at -1, which the next test refuses.
            if (!n.empty() && n.size() < 8 && n.find_first_not_of("0123456789") == std::string::npos) k = std::stoi(n);
            if (!t.repeated || k < 0 || k >= count) {
                err = "no object with id " + Quote(id);
                return false;
            }
            out.push_back(t.firstCopy + k);
            return true;
        }
        if (!t.repeated) {
            out.push_back(t.firstCopy);
        } else if (it->second == self && !list) {
            out.push_back(t.firstCopy + copy);  // a copy's reference to its own id means itself
        } else if (list) {
            for (int k = 0; k < count; ++k) out.push_back(t.firstCopy + k);
        } else {
            err = Quote(id) + " names " + std::to_string(count) + " repeated copies; name one, as " + Quote(id + "#0");
            return false;
        }
        return true;
    }

    void Expand() {
        // Places first, so references may point forward.
        long total = 0;
        // Lays the entries out one after another, each with its copies side by side. Entries of 1,
        // 2 x 3 and 1 objects get firstCopy 0, 1 and 7, and next ends at 8. All of them must be
        // placed before the loop that resolves references.
        for (auto& raw : raws_) total += static_cast<long>(raw.rows) * raw.columns;
        // Returning here leaves tree_ null. The int sums below rely on this limit.
        if (total > kMaxObjects) {
            Fault("makes " + std::to_string(total) + " objects; at most " + std::to_string(kMaxObjects));
            return;
        }
        int next = 0;
        for (auto& raw : raws_) {
            raw.firstCopy = next;
            next += raw.rows * raw.columns;
        }
        tree_ = std::make_shared<ObjectTree>();
        tree_->objects.reserve(static_cast<std::size_t>(next));
        for (std::size_t r = 0; r < raws_.size(); ++r) {
            RawObject& raw = raws_[r];
            for (int row = 0; row < raw.rows; ++row)
                for (int col = 0; col < raw.columns; ++col) {
                    // Copies count row by row: row 1, column 2 of a 2 x 3 rule is copy 1 * 3 + 2 =
                    // 5, placed at position + rowStep + 2 * columnStep.
                    int k = row * raw.columns + col;
                    ObjectDesc d;
                    d.id = raw.repeated ? raw.desc.id + "#" + std::to_string(k) : raw.desc.id;
                    d.name = raw.desc.name;
                    d.tag = raw.desc.tag;
                    d.layer = raw.desc.layer;
                    d.active = raw.desc.active;
                    d.hasTag = raw.desc.hasTag, d.hasLayer = raw.desc.hasLayer;
                    d.hasActive = raw.desc.hasActive, d.hasScale = raw.desc.hasScale;
                    d.parent = raw.parentRaw >= 0 ? raws_[raw.parentRaw].firstCopy : -1;
                    d.position = raw.desc.position + raw.rowStep * static_cast<float>(row) +
                                 raw.columnStep * static_cast<float>(col);
                    d.rotation = raw.desc.rotation;
                    d.scale = raw.desc.scale;
                    d.instanceOf = raw.desc.instanceOf;
                    for (auto& pc : raw.components) {
                        ComponentDesc cd;
                        cd.type = pc.desc.type;
                        cd.enabled = pc.desc.enabled;
                        for (auto& pf : pc.fields) {
                            FieldSetting s;
                            s.field = pf.field;
                            // Faults are the same for every copy: report the first copy's.
                            if (Resolve(raw, static_cast<int>(r), k, pc, pf, s, k == 0)) cd.fields.push_back(std::move(s));
                        }
                        d.components.push_back(std::move(cd));
                    }
                    tree_->objects.push_back(std::move(d));
                }
        }
    }

    // Appends the tree objects that one written reference means: a single one, or with list set as
    // many as it has copies. A component reference must also find a fitting component on its
    // target, so a wrong one is reported during the check and not discovered while building.
    bool ResolveRef(const FieldInfo& f, const PendingRef& p, int self, int copy, bool list, std::vector<RefDesc>& out,
                    std::string& err) {
        if (p.null) {
            // The empty entry is kept, so a null inside a list holds its place.
            out.push_back({});
            return true;
        }
        std::vector<int> targets;
        if (!Targets(p.id, self, copy, list, targets, err)) return false;
        bool component = f.kind == FieldKind::ComponentRef || f.kind == FieldKind::ComponentRefList;
        const ComponentType* named = nullptr;
        if (component && !p.component.empty()) {
            named = lib_.types().Find(p.component);
            if (!named) {
                err = "unknown component " + p.component;
                return false;
            }
            // Tested apart from the target's components, so that a type the field can never hold
            // gets its own message.
            if (!lib_.types().Accepts(f, *named)) {
                err = p.component + " does not fit this field";
                return false;
            }
        }
        for (int t : targets) {
            if (component) {
                // Worked out from the raw entry, since the tree is still being filled and a target
                // further down has no ObjectDesc yet.
                const RawObject* traw = RawOf(t);
                auto carried = Carried(traw->desc, traw);
                // A Transform counts as present without being listed among the components, because
                // each object has one from the start.
                bool isTransform = named ? named->type == std::type_index(typeid(Transform))
                                         : f.target == std::type_index(typeid(Transform));
                bool has = isTransform;
                for (auto* c : carried)
                    if (named ? c == named : lib_.types().Accepts(f, *c)) has = true;
                if (!has) {
                    // The field's own type may not be registered under a name; targetName then
                    // stands in for it in the message.
                    const ComponentType* wanted = named ? named : lib_.types().Find(f.target);
                    err = "object " + Quote(traw->desc.id) + " has no component " +
                          (wanted ? wanted->name : f.targetName);
                    return false;
                }
            }
            // named is null for a bare id, and FindComponent then goes by what the field accepts.
            out.push_back({t, named, component && !named});
        }
        return true;
    }

    const RawObject* RawOf(int treeIndex) const {
        // raws_ are in tree order; find the last whose first copy is at or before the index.
        std::size_t lo = 0, hi = raws_.size();
        // Rows and columns are at least 1, so firstCopy rises strictly. With firstCopy 0, 1 and 7
        // and index 5, mid 1 moves lo to 1, mid 2 moves hi to 2, and entry 1 is the answer.
        while (hi - lo > 1) {
            std::size_t mid = (lo + hi) / 2;
            if (raws_[mid].firstCopy <= treeIndex) lo = mid; else hi = mid;
        }
        return &raws_[lo];
    }

    // Fills s.value for one copy. ReadValue stored exactly one entry for a single reference or
    // binding, which is what the front() calls rely on; a list may be empty and stays so. Without
    // report a failure adds no message, but false still tells Expand to leave the setting out.
    bool Resolve(const RawObject& raw, int self, int copy, const PendingComponent& pc, const PendingField& pf,
                 FieldSetting& s, bool report) {
        const FieldInfo& f = *pf.field;
        std::string err;
        bool ok = true;
        switch (f.kind) {
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef: {
                std::vector<RefDesc> out;
                ok = ResolveRef(f, pf.refs.front(), self, copy, false, out, err);
                if (ok) s.value = out.front();
                break;
            }
            case FieldKind::ObjectRefList:
            case FieldKind::ComponentRefList: {
                std::vector<RefDesc> out;
                for (std::size_t i = 0; ok && i < pf.refs.size(); ++i) {
                    ok = ResolveRef(f, pf.refs[i], self, copy, true, out, err);
                    if (!ok) err = "item " + std::to_string(i) + ": " + err;
                }
                if (ok) s.value = std::move(out);
                break;
            }
            case FieldKind::Binding:
            case FieldKind::BindingList: {
                std::vector<BindingDesc> out;
                for (std::size_t i = 0; ok && i < pf.bindings.size(); ++i) {
                    ok = ResolveBinding(pf.bindings[i], self, copy, out, err);
                    if (!ok && f.kind == FieldKind::BindingList) err = "item " + std::to_string(i) + ": " + err;
                }
                if (ok) {
                    if (f.kind == FieldKind::Binding)
                        s.value = out.front();
                    else
                        s.value = std::move(out);
                }
                break;
            }
            default: s.value = pf.value; break;
        }
        if (!ok && report) Fault(At(raw, pc.desc.type->name) + "field " + Quote(f.name) + ": " + err);
        return ok;
    }

    // Checks while loading what a click will need: the object exists, it carries exactly the named
    // component type, and that type has the operation, with an argument just when it takes one. A
    // binding to a repeated object must name one copy, unless the object names itself, which means
    // the same copy.
    bool ResolveBinding(const PendingBinding& b, int self, int copy, std::vector<BindingDesc>& out, std::string& err) {
        std::vector<int> targets;
        if (!Targets(b.id, self, copy, false, targets, err)) return false;
        const ComponentType* type = lib_.types().Find(b.component);
        if (!type) {
            err = "unknown component " + b.component;
            return false;
        }
        int t = targets.front();
        const RawObject* traw = RawOf(t);
        bool has = false;
        for (auto* c : Carried(traw->desc, traw)) has = has || c == type;
        if (!has) {
            err = "object " + Quote(traw->desc.id) + " has no component " + b.component;
            return false;
        }
        const OperationInfo* op = type->FindOperation(b.operation);
        if (!op) {
            err = b.component + " has no operation " + Quote(b.operation);
            return false;
        }
        if (op->takesInt && !b.hasArgument) {
            err = b.component + "." + b.operation + " needs an integer \"argument\"";
            return false;
        }
        if (!op->takesInt && b.hasArgument) {
            err = b.component + "." + b.operation + " takes no \"argument\"";
            return false;
        }
        // The component is stored by name, not as a type pointer, as Binding holds names too.
        out.push_back({t, b.component, b.operation, b.hasArgument, b.argument});
        return true;
    }

    ContentLibrary& lib_;
    std::string file_;
    std::vector<std::string>& faults_;
    // ids_ and parentRaw hold positions in this list, so entries may only be appended.
    std::vector<RawObject> raws_;
    std::unordered_map<std::string, int> ids_;
    std::set<std::string> reportedTemplates_;
    // Null until Expand has accepted the number of objects.
    std::shared_ptr<ObjectTree> tree_;
};

// --- library --------------------------------------------------------------------------------

ContentLibrary::ContentLibrary(const TypeRegistry& types, std::filesystem::path contentDir)
    : types_(types), contentDir_(std::move(contentDir)) {}

// shownName serves only for messages and as the tree's file name; nothing is opened through it.
// Each text gets its own FileChecker, while the template cache in the library is shared by all of
// them.
std::shared_ptr<const ObjectTree> ContentLibrary::Parse(std::string_view text, const std::string& shownName,
                                                        std::vector<std::string>& faults) {
    FileChecker checker(*this, shownName, faults);
    return checker.Check(text);
}

std::shared_ptr<const ObjectTree> ContentLibrary::ReadAndParse(const std::filesystem::path& file,
                                                               const std::string& shownName,
                                                               std::vector<std::string>& faults) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        faults.push_back(shownName + ": no such file");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened has its fail bit set without the end-of-file bit.
    if (!in && !in.eof()) {
        faults.push_back(shownName + ": cannot be read");
        return nullptr;
    }
    return Parse(text.str(), shownName, faults);
}

// The path is relative to the content directory, and messages show it with "content/" in front,
// not with the directory's real place.
std::shared_ptr<const ObjectTree> ContentLibrary::Load(const std::string& path, std::vector<std::string>& faults) {
    if (!IsContentPath(path)) {
        faults.push_back("content/" + path + ": not a .json file inside content/");
        return nullptr;
    }
    return ReadAndParse(contentDir_ / path, "content/" + path, faults);
}

// Takes the path as given, without the IsContentPath rule that Load applies. Templates named
// inside the file are still looked up in the content directory.
std::shared_ptr<const ObjectTree> ContentLibrary::LoadFile(const std::filesystem::path& file,
                                                           std::vector<std::string>& faults) {
    return ReadAndParse(file, file.string(), faults);
}

// Reads a template once and answers later calls from templates_. Failures are stored too, as a
// null tmpl with its faults, so a broken file is not read again for each use. The faults are
// gathered in the entry first, apart from the caller's list, because later calls have to repeat
// them.
std::shared_ptr<const DataTemplate> ContentLibrary::LoadTemplate(const std::string& path,
                                                                 std::vector<std::string>& faults) {
    if (auto it = templates_.find(path); it != templates_.end()) {
        faults.insert(faults.end(), it->second.faults.begin(), it->second.faults.end());
        return it->second.tmpl;
    }
    // loading_ holds the files being read at this moment, outermost first. If a.json uses b.json
    // and b.json uses a.json, the second request for a.json is found here; the cache would not
    // show it, because a template enters it only when finished.
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        faults.push_back("content/" + path + ": the template contains itself");
        return nullptr;
    }
    loading_.push_back(path);
    CachedTemplate entry;
    auto tree = Load(path, entry.faults);
    loading_.pop_back();
    if (tree) {
        int roots = 0;
        // Adds 1 for each object without a parent. A root with a 2 x 1 repeat rule counts as two
        // and is refused, as is a file with an empty list.
        for (auto& o : tree->objects) roots += o.parent < 0;
        if (roots != 1) {
            entry.faults.push_back("content/" + path + ": a template holds exactly one root object, found " +
                                   std::to_string(roots));
            tree = nullptr;
        }
    }
    if (tree) entry.tmpl = std::make_shared<DataTemplate>(tree);
    faults.insert(faults.end(), entry.faults.begin(), entry.faults.end());
    // A template that contained itself is not kept, so the fault is found again next time.
    bool cyclic = std::any_of(entry.faults.begin(), entry.faults.end(),
                              [](auto& f) { return f.find("the template contains itself") != std::string::npos; });
    // Taken before entry is moved into the cache, which leaves its pointer empty.
    auto result = entry.tmpl;
    if (!cyclic) templates_[path] = std::move(entry);
    return result;
}

// Reads and checks a scene without building any of it, so a bad file is known while the present
// scene still stands. Its faults go to the engine's log as errors; a good tree waits in checked_
// under its name.
bool ContentLibrary::CheckScene(Engine& engine, const std::string& sceneName) {
    checked_.reset();
    std::vector<std::string> faults;
    // The name becomes part of a file path. The allowed characters include no '.', '/' or '\', so
    // it cannot lead to another directory.
    bool plain = !sceneName.empty() && sceneName.size() <= 64 &&
                 sceneName.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_- ") ==
                     std::string::npos;
    if (!plain)
        faults.push_back("scene name " + Quote(sceneName) + " is not a plain name");
    else
        checked_ = Load("scenes/" + sceneName + ".json", faults);
    for (auto& f : faults) engine.log().Write(LogLevel::Error, f, engine.time().time);
    checkedName_ = checked_ ? sceneName : std::string();
    return checked_ != nullptr;
}

bool ContentLibrary::BuildScene(Engine& engine, const std::string& sceneName) {
    // The scene was read when it was checked, just before the old scene went.
    if (checkedName_ != sceneName && !CheckScene(engine, sceneName)) return false;
    auto tree = std::move(checked_);
    checkedName_.clear();
    BuildObjects(engine, *tree);
    return true;
}

// Both callbacks keep a pointer to this library, so it has to stay alive and in place for as long
// as the engine may call them.
void ContentLibrary::Install(Engine& engine) {
    engine.SetSceneSource([this](Engine& e, const std::string& name) { return BuildScene(e, name); },
                          [this](Engine& e, const std::string& name) { return CheckScene(e, name); });
}

// --- building -------------------------------------------------------------------------------

namespace {

// Takes the first match in the object's component order, so when two components fit, the earlier
// one is meant. A named type is asked through Is, an unnamed one through the field's accepts, and
// a field without accepts finds nothing.
Component* FindComponent(GameObject& go, const RefDesc& r, const FieldInfo& f) {
    for (auto& c : go.components())
        if (r.component ? r.component->Is(*c) : (f.accepts && f.accepts(*c))) return c.get();
    return nullptr;
}

// made has the same order as the tree's objects, so the reference's index can be used as it is. A
// negative index is the empty reference and gives null. Object fields get the object itself,
// component fields a component on it.
Object* Target(const std::vector<GameObject*>& made, const RefDesc& r, const FieldInfo& f) {
    if (r.object < 0) return nullptr;
    GameObject* go = made[static_cast<std::size_t>(r.object)];
    if (f.kind == FieldKind::ObjectRef || f.kind == FieldKind::ObjectRefList) return go;
    return FindComponent(*go, r, f);
}

// The field's label goes onto the reference, so that using it after the object is gone names the
// field in the MissingReference message.
Binding MakeBinding(const std::vector<GameObject*>& made, const BindingDesc& b, const FieldInfo& f) {
    Binding out;
    out.object = Ref<GameObject>(made[static_cast<std::size_t>(b.object)]);
    out.object.Label(f.label);
    out.component = b.component;
    out.operation = b.operation;
    out.hasArgument = b.hasArgument;
    out.argument = b.argument;
    return out;
}

// Replaces tree indices by the objects just made. References and bindings, single or in lists,
// have their own branches, and other values pass through the last one unchanged. A new kind of
// value that holds indices needs a branch here too.
FieldValue Convert(const std::vector<GameObject*>& made, const FieldSetting& s) {
    const FieldInfo& f = *s.field;
    return std::visit(
        [&](auto& v) -> FieldValue {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, RefDesc>) {
                return Target(made, v, f);
            } else if constexpr (std::is_same_v<V, std::vector<RefDesc>>) {
                std::vector<Object*> list;
                list.reserve(v.size());
                for (auto& r : v) list.push_back(Target(made, r, f));
                return list;
            } else if constexpr (std::is_same_v<V, BindingDesc>) {
                return MakeBinding(made, v, f);
            } else if constexpr (std::is_same_v<V, std::vector<BindingDesc>>) {
                std::vector<Binding> list;
                for (auto& b : v) list.push_back(MakeBinding(made, b, f));
                return list;
            } else {
                return v;
            }
        },
        s.value);
}

}  // namespace

// Makes the tree's objects under parent, or without a parent when that is null, and returns the
// first, which for a template is its root; an empty tree gives null. It tests no index or type
// itself, so the tree has to come from a FileChecker.
GameObject* BuildObjects(Engine& engine, const ObjectTree& tree, Transform* parent) {
    engine.BeginCreation();
    std::vector<GameObject*> made(tree.objects.size(), nullptr);
    // comps[i][c] is the component made for components[c] of object i. Components that a template
    // brings along are not entered, so the positions keep matching the description in the second
    // pass.
    std::vector<std::vector<Component*>> comps(tree.objects.size());
    try {
        for (std::size_t i = 0; i < tree.objects.size(); ++i) {
            const ObjectDesc& d = tree.objects[i];
            Transform* p = d.parent >= 0 ? &made[static_cast<std::size_t>(d.parent)]->transform() : parent;
            GameObject* go;
            if (d.instanceOf) {
                go = &d.instanceOf->Build(engine);
                // The local position and rotation are replaced below in any case, so there is no
                // world pose worth keeping.
                if (p) go->transform().SetParent(p, false);
                // The template's root already has its own tag, layer, scale and active state; only
                // what the file wrote for this instance is laid over them.
                if (d.hasTag) go->tag = d.tag;
                if (d.hasLayer) go->layer = d.layer;
                if (d.hasScale) go->transform().SetLocalScale(d.scale);
                if (d.hasActive) go->SetActive(d.active);
            } else {
                go = &engine.CreateObject(d.name, p);
                go->tag = d.tag;
                go->layer = d.layer;
                go->transform().SetLocalScale(d.scale);
                if (!d.active) go->SetActive(false);
            }
            // Unlike the settings above, name, position and rotation are set without a flag. An
            // instance whose entry leaves out "position" gets the default of ObjectDesc, not the
            // place of the template's root.
            go->name = d.name;
            go->transform().SetLocalPosition(d.position);
            go->transform().SetLocalRotation(d.rotation);
            made[i] = go;
            for (auto& cd : d.components) {
                // On an instance these come in addition to the components its template's root
                // already has.
                Component& c = go->AddComponent(cd.type->create());
                // References the file leaves unset still name their field when used.
                for (auto& f : cd.type->fields)
                    if (f.labelRefs) f.labelRefs(c);
                if (!cd.enabled) c.SetEnabled(false);
                comps[i].push_back(&c);
            }
        }
        // Fields once every object exists, so references may point anywhere in the file.
        for (std::size_t i = 0; i < tree.objects.size(); ++i) {
            const ObjectDesc& d = tree.objects[i];
            for (std::size_t c = 0; c < d.components.size(); ++c)
                for (auto& s : d.components[c].fields) s.field->assign(*comps[i][c], Convert(made, s));
        }
    } catch (...) {
        // Both ways out call EndCreation once, which keeps it paired with BeginCreation when a
        // create, a template or an assign throws.
        engine.EndCreation();
        throw;
    }
    engine.EndCreation();
    return made.empty() ? nullptr : made.front();
}

}  // namespace eng
