// Reading one file: the text scan, JSON values checked against their fields' kinds, and
// objects and components read into the checker's pending description.
#include "platform/data/content.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/data/content_checker.h"

namespace eng {

using namespace content_detail;

namespace {

// One pass over the text before parsing: nesting deeper than any scene needs is refused (so
// no input can exhaust the stack of code that walks the parsed value), and keys written
// twice in one object are found (the parser would silently keep the last one).
struct TextScan {
    bool tooDeep = false;
    // A set, so a key written three times, or doubled in several objects, is listed once.
    std::set<std::string> doubledKeys;
};

// Tracks only strings, brackets and commas and leaves judging the syntax to the parser. In {"a":
// "b", "a": 1} the first string is a key, "b" is not because expectKey is off by then, the comma
// turns it on again, and the second "a" is found among the level's keys.
TextScan ScanText(std::string_view text) {
    TextScan out;
    struct Level {
        bool object;
        bool expectKey;
        // Views into the scanned text, so remembering a key copies nothing; a string is made only
        // when a key turns out to be doubled.
        std::vector<std::string_view> keys;
    };
    std::vector<Level> stack;
    std::size_t depth = 0;  // levels in use; deeper Level entries are kept for reuse
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '"') {
            // Strings are consumed whole, so brackets and commas inside them never reach the
            // branches below. An escape advances by two, which keeps \" from ending the string.
            // The loop stops on the closing quote and the outer ++i steps past it.
            std::size_t start = ++i;
            while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            // A string is a key only directly inside an object and before that entry's key has
            // been seen; strings in lists and string values fail this test.
            if (depth > 0 && stack[depth - 1].object && stack[depth - 1].expectKey) {
                Level& l = stack[depth - 1];
                // In an unterminated string that ends with a backslash the step of two leaves i
                // one past the end, so the length is taken from the clamped position.
                std::string_view key = text.substr(start, std::min(i, text.size()) - start);
                if (l.keys.size() < 256) {  // a designer's object is small; keep this pass linear
                    for (auto k : l.keys)
                        if (k == key) out.doubledKeys.insert(std::string(key));
                    l.keys.push_back(key);
                }
                l.expectKey = false;
            }
        } else if (ch == '{' || ch == '[') {
            // Exactly kMaxDepth levels pass and the next opening bracket is refused. The early
            // return leaves doubledKeys incomplete, which is harmless because ParseText looks at
            // tooDeep first and stops there.
            if (++depth > static_cast<std::size_t>(kMaxDepth)) {
                out.tooDeep = true;
                return out;
            }
            if (stack.size() < depth) stack.emplace_back();
            // Taken after emplace_back, which may move the vector's elements and would leave an
            // earlier reference dangling.
            Level& l = stack[depth - 1];
            l.object = ch == '{';
            l.expectKey = l.object;
            // A reused Level still holds the keys of the previous object at this depth. Without
            // the clear, [{"id": 1}, {"id": 2}] would report "id" as doubled.
            l.keys.clear();
        } else if (ch == '}' || ch == ']') {
            // A stray closing bracket must not wrap the unsigned depth around; the parser reports
            // it afterwards.
            if (depth > 0) --depth;
        } else if (ch == ',') {
            if (depth > 0 && stack[depth - 1].object) stack[depth - 1].expectKey = true;
        }
    }
    return out;
}

// Leaves out untouched on failure.
bool GetFloat(const json& j, float& out) {
    if (!j.IsNumber()) return false;
    double d = j.AsDouble();
    // Checked while still a double, because converting a value outside float's range is undefined
    // behaviour. 1e39 is a valid double and is refused here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// The list must have exactly n items. A wrong length fails before anything is written, but a bad
// item fails after the earlier ones are stored, so callers pass a scratch array and use it only on
// success.
bool GetFloats(const json& j, std::size_t n, float* out) {
    if (!j.IsArray() || j.Size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!GetFloat(j[i], out[i])) return false;
    return true;
}

// Euler degrees [pitch, yaw, roll] or a unit quaternion [x, y, z, w].
bool GetRotation(const json& j, Quaternion& out) {
    float v[4];
    // The length of the list chooses the form: three numbers are Euler degrees, four are a
    // quaternion, and any other length is refused.
    if (GetFloats(j, 3, v)) {
        out = Quaternion::Euler(v[0], v[1], v[2]);
        return true;
    }
    if (GetFloats(j, 4, v)) {
        // The four numbers need not have length 1 in the file, since they are divided by their
        // length: [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1]. A length near zero gives no
        // direction and is refused before the division.
        float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        if (!(len > 1e-6f)) return false;
        out = Quaternion(v[0] / len, v[1] / len, v[2] / len, v[3] / len);
        return true;
    }
    return false;
}

bool GetColor(const json& j, Color& out) {
    // Alpha starts at 1 and keeps that value when three numbers are given. For a list of four, the
    // first GetFloats call fails on the length without writing, and the second one fills all of v.
    float v[4] = {0, 0, 0, 1};
    if (!GetFloats(j, 3, v) && !GetFloats(j, 4, v)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// The wording that follows "expected" in fault messages. A new FieldKind needs a case here as well
// as in ReadValue.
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
        case FieldKind::IntList: return "a list of integers";
        case FieldKind::FloatList: return "a list of numbers";
    }
    return "?";
}

}  // namespace

namespace content_detail {

// The wording that follows "found". Numbers and booleans show their value, while strings, lists
// and objects are named only by kind, so a huge value cannot flood a message.
std::string Found(const json& j) {
    if (j.IsNumber()) return j.Dump();
    if (j.IsString()) return "a string";
    if (j.IsBool()) return j.Dump();
    if (j.IsNull()) return "null";
    if (j.IsArray()) return "a list";
    return "an object";
}

// Adds the surrounding quotes only; quotes and backslashes inside s are copied as they are.
std::string Quote(std::string_view s) {
    // Appended piece by piece: GCC 12 at -O3 takes "\"" + std::string(s) for an overlapping
    // copy and stops a -Werror build with a false -Wrestrict.
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out += s;
    out += '"';
    return out;
}

// Accepts only what the parser holds as an integer and never rounds. 2147483647 passes, 2147483648
// is refused, and out is untouched on failure.
bool GetInt(const json& j, int& out) {
    if (j.IsInteger()) {
        // Unsigned values are compared as unsigned: one above the int64 range would not survive
        // being read through AsInt64.
        if (j.IsUnsigned()) {
            auto u = j.AsUint64();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(u);
            return true;
        }
        auto v = j.AsInt64();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

// Reads into a local first, so out keeps its old value when any of the three numbers is bad.
bool GetVector(const json& j, Vector3& out) {
    float v[3];
    if (!GetFloats(j, 3, v)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

}  // namespace content_detail

// Accepts a relative path with forward slashes that ends in ".json" and stays below its starting
// directory. It judges the text alone and does not look at the disk.
bool IsContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos)
        return false;
    // Six characters is the shortest possible name: "a.json" passes, while a bare ".json" has only
    // five and is refused.
    if (path.size() < 6 || path.substr(path.size() - 5) != ".json") return false;
    std::size_t start = 0;
    // Walks the parts between slashes. "a//b.json" gives "a" and then an empty part, which is
    // refused; "a/../b.json" is refused at "..". After the last part start becomes size + 1, which
    // ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// The text scan and the parse, each fault named; false when nothing more can be read.
bool FileChecker::ParseText(std::string_view text, JsonDocument& doc) {
    // The scan has to come before the parse, since its depth limit protects what follows and the
    // parsed value no longer shows doubled keys.
    TextScan scan = ScanText(text);
    if (scan.tooDeep) {
        Fault("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return false;
    }
    if (std::string what; !doc.Parse(text, what)) {
        // Cuts the JSON library's "[json.exception...] " prefix from the message, leaving the part
        // that describes the mistake.
        if (auto p = what.find("] "); what.rfind("[json.exception", 0) == 0 && p != std::string::npos)
            what = what.substr(p + 2);
        Fault("not valid JSON: " + what);
        return false;
    }
    // Doubled keys are faults but do not stop the reading, so the rest of the document's faults
    // are named in the same run. Check still refuses the result.
    for (auto& k : scan.doubledKeys) Fault("key " + Quote(k) + " is written twice in one object");
    if (!doc.root().IsObject()) {
        Fault("expected an object with \"objects\", found " + Found(doc.root()));
        return false;
    }
    return true;
}

// Collects the top-level values first and handles them afterwards as base, overrides, objects, so
// the order of the keys in the file does not matter.
void FileChecker::ReadDocument(const json& root, bool isBase) {
    std::optional<JsonValue> objects, base, overrides;
    for (auto [key, value] : root.Items()) {
        if (key == "objects") {
            objects = value;
        } else if (key == "base") {
            base = value;
        } else if (key == "overrides") {
            overrides = value;
        } else if (key == "format") {
            // f stays 0 when the value is no integer. A file without "format" is accepted.
            int f = 0;
            if (!GetInt(value, f) || f != kFormat)
                Fault("\"format\" is " + value.Dump() + "; this game reads format " + std::to_string(kFormat));
        } else {
            Fault("unknown key " + Quote(key));
        }
    }
    // current_ is the index in files_ of the file being read, and ReadObject stamps it on each
    // object as its origin. It is put back after ReadBase so that this file's own overrides and
    // objects are not charged to the base.
    const int file = current_;
    if (base) {
        baseName_ = ReadBase(*base);
        current_ = file;
    }
    if (overrides) {
        if (!base) {
            Fault("\"overrides\" change a base: name it with \"base\"");
        } else if (baseName_.empty()) {
            // The base did not read; its faults are named.
        } else if (!overrides->IsArray()) {
            Fault("\"overrides\" must be a list, found " + Found(*overrides));
        } else {
            for (std::size_t i = 0; i < overrides->Size(); ++i) {
                // Counted from 1 in messages: the first item of the list is "override 1".
                int where = Name(files_[static_cast<std::size_t>(file)] + ": override " + std::to_string(i + 1));
                ApplyOverride(where, {}, (*overrides)[i], {});
            }
        }
    }
    if (!objects) {
        // Only a file that names no base and is not itself being read as one must have "objects".
        if (!base && !isBase) Fault("missing \"objects\"");
        return;
    }
    if (!objects->IsArray()) {
        Fault("\"objects\" must be a list, found " + Found(*objects));
        return;
    }
    raws_.reserve(raws_.size() + objects->Size());
    for (std::size_t i = 0; i < objects->Size(); ++i) ReadObject((*objects)[i], i);
}

// Runs the passes in a fixed order: reading fills raws_ and ids_, MakeVariants and LinkParents
// work on those, and Expand comes last. A fault in one pass does not stop the next, so a single
// call names as many faults as it can. The caller gets a tree or null, never a partly valid tree.
std::shared_ptr<const ObjectTree> FileChecker::Check(std::string_view text) {
    std::size_t before = faults_.size();
    // Stays alive through all the passes below; ReadObject keeps values taken from it in each
    // object's edits and additions.
    JsonDocument doc;
    if (!ParseText(text, doc)) return nullptr;
    ReadDocument(doc.root(), false);
    MakeVariants();
    LinkParents();
    // LinkParents leaves current_ at the origin of the last child it looked at, so it is set back
    // to the first file.
    current_ = 0;
    Expand();
    // Compares with the count at entry, so any fault added during this call, including those
    // copied from templates, discards the tree.
    if (faults_.size() != before || !tree_) return nullptr;
    tree_->file = file_;
    return tree_;
}

// Reads one object into a RawObject and appends it to raws_. An object without a usable, unique id
// is faulted and dropped; one with other faults is still added, so later objects that name it as
// parent cause no misleading extra faults.
void FileChecker::ReadObject(const json& j, std::size_t index, const std::string& defaultParent) {
    if (!j.IsObject()) {
        Fault("objects[" + std::to_string(index) + "]: expected an object, found " + Found(j));
        return;
    }
    RawObject raw;
    raw.origin = current_;
    auto idIt = j.Find("id");
    if (!idIt || !idIt->IsString() || idIt->AsString().empty()) {
        Fault("objects[" + std::to_string(index) + "]: missing \"id\" (a non-empty string)");
        return;
    }
    // Set before the checks below because At(raw) is used in their messages.
    raw.desc.id = idIt->AsString();
    if (raw.desc.id.find('#') != std::string::npos) {
        Fault(At(raw) + "ids may not contain '#' (it names the copies of a repeat rule)");
        return;
    }
    if (raw.desc.id.find('/') != std::string::npos) {
        Fault(At(raw) + "ids may not contain '/' (it names objects inside a template copy)");
        return;
    }
    // The first object keeps the id and the later one is dropped.
    if (ids_.count(raw.desc.id)) {
        Fault(At(raw) + "duplicate id");
        return;
    }
    // Records the position this object will take at the push_back below. LinkParents uses ids_ to
    // index raws_, so nothing between here and there may return early or append another object.
    ids_[raw.desc.id] = static_cast<int>(raws_.size());
    // The id serves as name unless a "name" key replaces it.
    raw.desc.name = raw.desc.id;
    raw.parentId = defaultParent;
    // Held back until every key has been read: "overrides" may stand before "template" in the
    // file, and whether it is allowed depends on the template.
    std::optional<JsonValue> components, overrides, objects;
    for (auto item : j.Items()) {
        const std::string_view key = item.first;
        const JsonValue v = item.second;
        if (key == "id") {
        } else if (key == "parent") {
            // A null parent is accepted and leaves defaultParent in place.
            if (v.IsString()) raw.parentId = v.AsString();
            else if (!v.IsNull()) Fault(At(raw) + Quote(key) + ": expected an object id, found " + Found(v));
        } else if (key == "components") {
            components = v;
        } else if (key == "overrides") {
            overrides = v;
        } else if (key == "objects") {
            objects = v;
        } else if (!ReadObjectKey(raw, key, v)) {
            Fault(At(raw) + "unknown key " + Quote(key));
        }
    }
    if (components) {
        if (!components->IsArray()) {
            Fault(At(raw) + "\"components\": expected a list, found " + Found(*components));
        } else {
            for (std::size_t c = 0; c < components->Size(); ++c) ReadComponent(raw, (*components)[c], c);
        }
    }
    // Overrides and added objects change this object's own copy of its template.
    if ((overrides || objects) && !raw.desc.instanceOf && raw.templatePath.empty())
        Fault(At(raw) + "\"overrides\" and \"objects\" change a template copy: give the object a \"template\"");
    if (overrides) {
        if (!overrides->IsArray()) {
            Fault(At(raw) + "\"overrides\": expected a list, found " + Found(*overrides));
        } else {
            // Edits are only recorded here, not applied. Each takes its label now, while current_
            // still names the file it was written in.
            for (std::size_t i = 0; i < overrides->Size(); ++i)
                raw.edits.push_back({Name(files_[static_cast<std::size_t>(current_)] + ": object " +
                                          Quote(raw.desc.id) + ", override " + std::to_string(i + 1)),
                                     {}, (*overrides)[i], {}});
        }
    }
    if (objects) {
        if (!objects->IsArray())
            Fault(At(raw) + "\"objects\": expected a list, found " + Found(*objects));
        else
            raw.additions.push_back({Name(files_[static_cast<std::size_t>(current_)] + ": object " +
                                          Quote(raw.desc.id) + ", added objects"),
                                     *objects});
    }
    raws_.push_back(std::move(raw));
}

// The keys an object and an override of it share: false for a key that is neither.
bool FileChecker::ReadObjectKey(RawObject& raw, std::string_view key, const json& v) {
    // Reports a wrong value under its key. The key still counts as known, so the function returns
    // true and the caller adds no "unknown key" fault.
    auto bad = [&](const char* want) { Fault(At(raw) + Quote(key) + ": expected " + want + ", found " + Found(v)); };
    if (key == "name") {
        if (v.IsString()) raw.desc.name = v.AsString(); else bad("a string");
    } else if (key == "tag") {
        // The has... flags record that a key was written, which the value alone cannot show when
        // it equals the default.
        if (v.IsString()) raw.desc.tag = v.AsString(), raw.desc.hasTag = true; else bad("a string");
    } else if (key == "layer") {
        // GetInt comes first, so the range test sees the newly read number. 0 and 31 are both
        // accepted.
        if (!GetInt(v, raw.desc.layer) || raw.desc.layer < 0 || raw.desc.layer > 31) bad("an integer 0..31");
        raw.desc.hasLayer = true;
    } else if (key == "active") {
        if (v.IsBool()) raw.desc.active = v.AsBool(), raw.desc.hasActive = true; else bad("true or false");
    } else if (key == "position") {
        if (!GetVector(v, raw.desc.position)) bad("[x, y, z]");
    } else if (key == "rotation") {
        if (!GetRotation(v, raw.desc.rotation)) bad("[pitch, yaw, roll] or [x, y, z, w]");
    } else if (key == "scale") {
        if (!GetVector(v, raw.desc.scale)) bad("[x, y, z]");
        raw.desc.hasScale = true;
    } else if (key == "template") {
        if (!v.IsString()) bad("a template file name");
        else ReadInstance(raw, std::string(v.AsString()));
    } else if (key == "repeat") {
        ReadRepeat(raw, v);
    } else {
        // Not a fault yet: the caller decides, having tried its own keys first.
        return false;
    }
    return true;
}

void FileChecker::ReadInstance(RawObject& raw, const std::string& path) {
    // Stored before any check, so ReadObject can tell a template that failed to load from one that
    // was never given and does not add a second fault about "overrides".
    raw.templatePath = path;
    if (!IsContentPath(path)) {
        Fault(At(raw) + "\"template\": " + Quote(path) + " is not a .json file inside content/");
        return;
    }
    std::vector<std::string> inner;
    auto t = lib_.LoadTemplate(path, inner);
    // Called before the null test so that the template's own faults come ahead of the "cannot be
    // used" line they explain.
    ReportTemplateFaults(path, inner);
    if (!t) {
        Fault(At(raw) + "template " + Quote(path) + " cannot be used");
        return;
    }
    raw.desc.instanceOf = t;
    raw.builtPerCopy = t->tree().builtObjects;
}

// The path is marked as reported only when there are faults to report, because the empty test
// comes first. Later uses of the same broken template still get their own "cannot be used" fault
// from the caller.
void FileChecker::ReportTemplateFaults(const std::string& path, const std::vector<std::string>& inner) {
    // A template used many times is reported once.
    if (inner.empty() || !reportedTemplates_.insert(path).second) return;
    faults_.insert(faults_.end(), inner.begin(), inner.end());
}

// Builds a PendingComponent from one list item. Without a known type that can be created nothing
// is added, since the fields could not be checked; after that, a bad key or field is faulted and
// skipped and the remaining ones are still read.
void FileChecker::ReadComponent(RawObject& raw, const json& j, std::size_t index) {
    if (!j.IsObject()) {
        Fault(At(raw) + "components[" + std::to_string(index) + "]: expected an object, found " + Found(j));
        return;
    }
    auto typeIt = j.Find("type");
    if (!typeIt || !typeIt->IsString()) {
        Fault(At(raw) + "components[" + std::to_string(index) + "]: missing \"type\"");
        return;
    }
    std::string typeName(typeIt->AsString());
    auto type = lib_.types().Share(typeName);
    if (!type) {
        Fault(At(raw) + "unknown component " + typeName);
        return;
    }
    // A type without a create function is known but cannot be made from a file.
    if (!type->create) {
        Fault(At(raw, typeName) + "cannot be added from a file");
        return;
    }
    PendingComponent pc;
    pc.desc.type = type;
    for (auto [key, v] : j.Items()) {
        if (key == "type") {
        } else if (key == "enabled") {
            if (v.IsBool()) pc.desc.enabled = v.AsBool();
            else Fault(At(raw, typeName) + "\"enabled\": expected true or false, found " + Found(v));
        } else if (key == "fields") {
            if (!v.IsObject()) {
                Fault(At(raw, typeName) + "\"fields\": expected an object, found " + Found(v));
                continue;
            }
            for (auto [name, value] : v.Items()) {
                const FieldInfo* f = type->FindField(name);
                if (!f) {
                    Fault(At(raw, typeName) + "unknown field " + Quote(name));
                    continue;
                }
                PendingField pf;
                pf.field = f;
                if (current_ != raw.origin) pf.origin = current_;  // added by an override
                std::string err;
                // The field joins the component only when its whole value was read, so a list that
                // failed halfway through is dropped with pf.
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

// Reads the form of a reference but does not look the id up, so a field may name an object that
// comes later in the file. For list kinds it is called once per item.
bool FileChecker::ReadRef(const FieldInfo& f, const json& v, PendingRef& out, std::string& err) {
    bool component = f.kind == FieldKind::ComponentRef || f.kind == FieldKind::ComponentRefList;
    // Returns with out as the caller made it; the other accepted forms clear out.null.
    if (v.IsNull()) return true;
    if (v.IsString() && !v.AsString().empty()) {
        out.null = false;
        out.id = v.AsString();
        return true;
    }
    // Requiring exactly two entries, and then finding both names, rules out any extra key. This
    // form is open only to component kinds; an object reference must be a plain id.
    if (component && v.IsObject() && v.Size() == 2) {
        auto object = v.Find("object"), type = v.Find("component");
        if (object && type && object->IsString() && type->IsString()) {
            out.null = false;
            out.id = object->AsString();
            out.component = type->AsString();
            return true;
        }
    }
    // Names the single form even for list kinds, because v is then one item of the list.
    err = std::string("expected ") + Expected(component ? FieldKind::ComponentRef : FieldKind::ObjectRef) +
          ", found " + Found(v);
    return false;
}

// Reads the keys in any order, then requires the three names to be present. The names are only
// stored here, not checked against real objects or components.
bool FileChecker::ReadBinding(const json& v, PendingBinding& out, std::string& err) {
    auto fail = [&] {
        err = std::string("expected ") + Expected(FieldKind::Binding) + ", found " + Found(v);
        return false;
    };
    if (!v.IsObject()) return fail();
    for (auto [key, x] : v.Items()) {
        // Each of the first four branches needs both the key and the right type. A known key with
        // a wrong value falls through to the branch that names the key, and only then is a key
        // called unknown.
        if (key == "object" && x.IsString()) out.id = x.AsString();
        else if (key == "component" && x.IsString()) out.component = x.AsString();
        else if (key == "operation" && x.IsString()) out.operation = x.AsString();
        else if (key == "argument" && GetInt(x, out.argument)) out.hasArgument = true;
        else if (key == "object" || key == "component" || key == "operation" || key == "argument") {
            err = Quote(key) + ": expected " + (key == "argument" ? "an integer" : "a string") + ", found " + Found(x);
            return false;
        } else {
            err = "unknown key " + Quote(key) + " in a binding";
            return false;
        }
    }
    // Catches missing names and empty ones alike, since both leave the string empty. "argument"
    // may be left out, and hasArgument tells that apart from a written 0.
    if (out.id.empty() || out.component.empty() || out.operation.empty()) return fail();
    return true;
}

// Hands each item to the callback and stops at the first failure, putting its position in front of
// the callback's message: a number in third place of a string list gives "item 2: expected a
// string, found 7". An empty list succeeds. Items before the failing one have already been
// delivered, so callers must discard what they gathered.
template <class F>
bool FileChecker::ReadList(const json& v, std::string& err, const char* want, F&& item) {
    if (!v.IsArray()) {
        err = std::string("expected ") + want + ", found " + Found(v);
        return false;
    }
    for (std::size_t i = 0; i < v.Size(); ++i) {
        std::string e;
        if (!item(v[i], e)) {
            err = "item " + std::to_string(i) + ": " + e;
            return false;
        }
    }
    return true;
}

// A template file name (null for none), loaded and checked now.
bool FileChecker::ReadTemplate(const json& v, TemplateRef& out, std::string& err) {
    if (v.IsNull()) {
        out = TemplateRef();
        return true;
    }
    if (!v.IsString()) {
        err = std::string("expected ") + Expected(FieldKind::Template) + ", found " + Found(v);
        return false;
    }
    std::string path(v.AsString());
    if (!IsContentPath(path)) {
        err = Quote(path) + " is not a .json file inside content/";
        return false;
    }
    // Works like ReadInstance, except that the failure goes back through err, so the caller can
    // put the field's name and the item's position in front of it.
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

// Turns one JSON value into the form its field kind asks for. Plain values go into out.value,
// references into out.refs and bindings into out.bindings, because those two still name their
// targets by text. On false, err holds the reason and out must not be used.
bool FileChecker::ReadValue(const FieldInfo& f, const json& v, PendingField& out, std::string& err) {
    auto wrong = [&] {
        err = std::string("expected ") + Expected(f.kind) + ", found " + Found(v);
        return false;
    };
    // A list of plain numbers of type T, each read by `get`.
    auto numbers = [&]<class T>(bool (*get)(const json&, T&), const char* one) {
        std::vector<T> list;
        if (!ReadList(v, err, Expected(f.kind), [&](const json& x, std::string& e) {
                T n{};
                if (!get(x, n)) {
                    e = std::string("expected ") + one + ", found " + Found(x);
                    return false;
                }
                list.push_back(n);
                return true;
            }))
            return false;
        // Stored only once every item has been read.
        out.value = std::move(list);
        return true;
    };
    switch (f.kind) {
        case FieldKind::Bool:
            if (!v.IsBool()) return wrong();
            out.value = v.AsBool();
            return true;
        case FieldKind::Int:
        case FieldKind::Enum: {
            int n = 0;
            if (!GetInt(v, n)) return wrong();
            // The range is checked only when the field gives a count. With enumCount 3, the values
            // 0, 1 and 2 pass, and 3 is refused as "not one of 0..2".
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
        case FieldKind::String: {
            if (!v.IsString()) return wrong();
            std::string text(v.AsString());
            // The field's own check writes err itself, so its message is passed on unchanged.
            if (f.checkText && !f.checkText(text, err)) return false;
            out.value = std::move(text);
            return true;
        }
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
        // The element type follows from the reader: GetInt makes a vector of int, GetFloat below a
        // vector of float.
        case FieldKind::IntList: return numbers(&GetInt, "an integer");
        case FieldKind::FloatList: return numbers(&GetFloat, "a number");
        case FieldKind::StringList: {
            std::vector<std::string> list;
            if (!ReadList(v, err, Expected(f.kind), [&](const json& x, std::string& e) {
                    if (!x.IsString()) {
                        e = "expected a string, found " + Found(x);
                        return false;
                    }
                    list.emplace_back(x.AsString());
                    return true;
                }))
                return false;
            // Runs after every item is known to be a string, so the check sees the complete list.
            if (f.checkTexts && !f.checkTexts(list, err)) return false;
            out.value = std::move(list);
            return true;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            PendingRef r;
            if (!ReadRef(f, v, r, err)) return false;
            // A null reference is stored too, so a single reference field that reads well has
            // exactly one entry in refs.
            out.refs.push_back(std::move(r));
            return true;
        }
        case FieldKind::ObjectRefList:
        case FieldKind::ComponentRefList:
            // An empty list succeeds with refs left empty.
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
    // Reached only by a kind that has no case above.
    return wrong();
}

// Turns each parent id into an index in raws_. It runs after all objects are read, so a parent
// that stands too late can be told apart from one that does not exist.
void FileChecker::LinkParents() {
    for (std::size_t i = 0; i < raws_.size(); ++i) {
        RawObject& raw = raws_[i];
        if (raw.parentId.empty()) continue;
        // The fault is charged to the file the child came from, which may be a base.
        current_ = raw.origin;
        auto it = ids_.find(raw.parentId);
        if (it == ids_.end()) {
            // Covers ids that were never written as well as objects ReadObject dropped.
            Fault(At(raw) + "parent " + Quote(raw.parentId) + " does not exist");
        } else if (it->second >= static_cast<int>(i)) {
            // The test also catches an object that names itself: object 2 may have parent 0 or 1,
            // but not 2 or 5. Since each link points to a smaller index, parents cannot form a
            // cycle.
            Fault(At(raw) + "parent " + Quote(raw.parentId) + " must come before its children in the file");
        } else if (raws_[it->second].repeated) {
            // A repeated object stands for several copies, so a single index could not say which
            // of them is the parent.
            Fault(At(raw) + "parent " + Quote(raw.parentId) +
                  " is repeated; give each copy its children through a template");
        } else {
            raw.parentRaw = it->second;
        }
    }
}

}  // namespace eng
