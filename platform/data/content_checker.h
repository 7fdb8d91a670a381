// Inside the content loader, not for use outside platform/data: FileChecker, which turns one
// file's JSON text into a checked ObjectTree, and the pending description it holds before
// the file's ids are known. Its reading is in content_read.cpp, its variants and overrides in
// content_override.cpp, its repeat rules in content_repeat.cpp and its resolving of
// references in content_resolve.cpp.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/content.h"
#include "platform/data/json_document.h"

namespace eng {

namespace content_detail {

using json = JsonValue;

constexpr int kMaxDepth = 64;
constexpr long kMaxCopies = 100000;   // per repeat rule
constexpr long kMaxObjects = 500000;  // per file, repeat rules and templates expanded
constexpr int kFormat = 1;

// What a fault says was found instead: the number itself, or "a string", "a list" ...
std::string Found(const json& j);
std::string Quote(std::string_view s);
// False when the value is not a number of that kind or does not fit it.
bool GetInt(const json& j, int& out);
bool GetVector(const json& j, Vector3& out);

}  // namespace content_detail

// A reference before the file's ids are known: the id and, for components, the type named.
struct PendingRef {
    bool null = true;
    std::string id;
    std::string component;  // empty: any the field accepts
};
struct PendingBinding {
    std::string id, component, operation;
    bool hasArgument = false;
    int argument = 0;
};
struct PendingField {
    const FieldInfo* field = nullptr;
    int origin = -1;  // set by an override: the override (FileChecker::files_) its faults name
    StoredValue value;                  // plain values, ready
    std::vector<PendingRef> refs;       // reference fields (one entry for single ones)
    std::vector<PendingBinding> bindings;
};
struct PendingComponent {
    ComponentDesc desc;
    std::vector<PendingField> fields;
};
// An override on its way into the template an object is made from: applied when the
// object's own template copy is made (FileChecker::MakeVariants), in the order they came.
struct PendingEdit {
    int where = 0;       // the override as messages name it (FileChecker::files_)
    std::string path;    // the object inside the template, "a/b" reaching further in
    JsonValue entry;     // the override as written
    std::string component;  // set when only its component part applies here: "Type#n"
};
struct PendingObjects {
    int where = 0;
    JsonValue list;  // objects added inside the template copy
};
struct RawObject {
    ObjectDesc desc;
    int origin = 0;  // the file it was written in (FileChecker::files_): a base's objects name their base
    std::string parentId;
    int parentRaw = -1;
    std::vector<PendingComponent> components;
    int rows = 1, columns = 1;
    Vector3 rowStep, columnStep;
    bool repeated = false;
    int firstCopy = 0;  // index of its first object in the tree
    long builtPerCopy = 1;  // objects one copy makes: a template's whole tree
    std::string templatePath;  // content path of `desc.instanceOf`
    std::vector<PendingEdit> edits;        // overrides for the template copy
    std::vector<PendingObjects> additions;  // objects added to it
};

// Checks one file, collecting every fault (each naming the file) before it gives up.
class FileChecker {
public:
    using json = content_detail::json;

    FileChecker(ContentLibrary& library, std::string file, std::vector<std::string>& faults)
        : lib_(library), file_(std::move(file)), faults_(faults) {
        files_.push_back(file_);
    }

    // The checked tree, or null with the faults appended.
    std::shared_ptr<const ObjectTree> Check(std::string_view text);
    // A template's tree with overrides and added objects: the copy one object makes of the
    // template at `path`. The edits name the parent checker's texts, which outlive this one.
    std::shared_ptr<const ObjectTree> CheckVariant(const std::string& path, const std::vector<PendingEdit>& edits,
                                                   const std::vector<PendingObjects>& additions,
                                                   const std::vector<std::string>& names);

private:
    void Fault(const std::string& what) { faults_.push_back(files_[static_cast<std::size_t>(current_)] + ": " + what); }
    void FaultAt(int where, const std::string& what) {
        faults_.push_back(files_[static_cast<std::size_t>(where)] + ": " + what);
    }
    int Name(std::string text) {
        files_.push_back(std::move(text));
        return static_cast<int>(files_.size()) - 1;
    }
    std::string At(const RawObject& o, const std::string& component = {}) const {
        std::string s = "object " + content_detail::Quote(o.desc.id);
        if (!component.empty()) s += ", component " + component;
        return s + ": ";
    }

    // Reading (content_read.cpp): JSON into raws_, each value checked against its field.
    // A document's root: its base first, then its overrides, then its own objects.
    bool ParseText(std::string_view text, JsonDocument& doc);
    void ReadDocument(const json& root, bool isBase);
    void ReadObject(const json& j, std::size_t index, const std::string& defaultParent = {});
    bool ReadObjectKey(RawObject& raw, std::string_view key, const json& v);
    void ReadInstance(RawObject& raw, const std::string& path);
    void ReportTemplateFaults(const std::string& path, const std::vector<std::string>& inner);
    void ReadComponent(RawObject& raw, const json& j, std::size_t index);
    bool ReadRef(const FieldInfo& f, const json& v, PendingRef& out, std::string& err);
    bool ReadBinding(const json& v, PendingBinding& out, std::string& err);
    template <class F>
    bool ReadList(const json& v, std::string& err, const char* want, F&& item);
    bool ReadTemplate(const json& v, TemplateRef& out, std::string& err);
    bool ReadValue(const FieldInfo& f, const json& v, PendingField& out, std::string& err);
    void LinkParents();

    // Variants and overrides (content_override.cpp).
    std::string ReadBase(const json& v);  // the base's name in messages, empty when it did not read
    void ApplyOverride(int where, const std::string& path, const json& entry, const std::string& component);
    bool ApplyComponentPart(int where, RawObject& raw, const json& entry, const std::string& component);
    void MakeVariants();
    // Repeat rules (content_repeat.cpp): copies laid out in the tree, ids naming them.
    void ReadRepeat(RawObject& raw, const json& v);
    bool Targets(const std::string& id, int self, int copy, bool list, std::vector<int>& out, std::string& err);
    void Expand();
    const RawObject* RawOf(int treeIndex) const;

    // References (content_resolve.cpp): pending ones made into tree indices, checked.
    static void AddCarried(const ObjectDesc& d, std::vector<const ComponentType*>& out);
    static std::vector<const ComponentType*> Carried(const ObjectDesc& d, const RawObject* raw);
    bool ResolveRef(const FieldInfo& f, const PendingRef& p, int self, int copy, bool list,
                    std::vector<RefDesc>& out, std::string& err);
    bool Resolve(const RawObject& raw, int self, int copy, const PendingComponent& pc, const PendingField& pf,
                 FieldSetting& s, bool report);
    bool ResolveBinding(const PendingBinding& b, int self, int copy, std::vector<BindingDesc>& out,
                        std::string& err);

    ContentLibrary& lib_;
    std::string file_;
    std::vector<std::string>& faults_;
    std::vector<RawObject> raws_;
    std::unordered_map<std::string, int> ids_;
    std::set<std::string> reportedTemplates_;
    std::shared_ptr<ObjectTree> tree_;
    // Names messages give: [0] this file, then bases and overrides. current_ is the one being read.
    std::vector<std::string> files_;
    int current_ = 0;
    std::string baseName_;  // what overrides change, as messages name it
    std::vector<std::string> bases_;  // the chain of bases being read, to refuse a loop
    std::vector<std::unique_ptr<JsonDocument>> docs_;  // bases' texts, alive while edits point into them
};

}  // namespace eng
