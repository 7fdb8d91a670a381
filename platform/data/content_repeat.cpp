// Repeat rules: an object written once with "repeat" becomes rows x columns copies laid out
// on a grid, named "<id>#<n>"; references to it name one copy, or every copy in a list.
#include <string>

#include "platform/data/content_checker.h"

namespace eng {

using namespace content_detail;

void FileChecker::ReadRepeat(RawObject& raw, const json& v) {
    auto bad = [&](const std::string& what) { Fault(At(raw) + "repeat: " + what); };
    if (!v.IsObject()) {
        bad("expected {\"rows\", \"columns\", \"rowStep\", \"columnStep\"}, found " + Found(v));
        return;
    }
    raw.repeated = true;
    bool ok = true;
    for (auto [key, x] : v.Items()) {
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
    if (ok && static_cast<long>(raw.rows) * raw.columns > kMaxCopies) {
        bad("makes " + std::to_string(static_cast<long>(raw.rows) * raw.columns) + " copies; at most " +
            std::to_string(kMaxCopies));
        ok = false;
    }
    if (!ok) raw.rows = raw.columns = 1;
}

// Objects a reference names, as tree indices: one, or every copy of a repeat rule.
// `self` is the raw object holding the reference and `copy` which of its copies.
bool FileChecker::Targets(const std::string& id, int self, int copy, bool list, std::vector<int>& out,
                          std::string& err) {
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

void FileChecker::Expand() {
    // The whole count before anything is laid out: a few small files nesting templates
    // could otherwise ask for billions of objects. Each template is held to the limit
    // itself and a repeat rule to kMaxCopies, so the sum fits a long.
    long total = 0, built = 0;
    for (auto& raw : raws_) {
        long copies = static_cast<long>(raw.rows) * raw.columns;
        total += copies;
        built += copies * raw.builtPerCopy;
    }
    if (built > kMaxObjects) {
        Fault("makes " + std::to_string(built) + " objects" + (built == total ? "" : " with its templates") +
              "; at most " + std::to_string(kMaxObjects));
        return;
    }
    int next = 0;
    for (auto& raw : raws_) {
        raw.firstCopy = next;
        next += raw.rows * raw.columns;
    }
    tree_ = std::make_shared<ObjectTree>();
    tree_->builtObjects = built;
    tree_->objects.reserve(static_cast<std::size_t>(next));
    for (std::size_t r = 0; r < raws_.size(); ++r) {
        RawObject& raw = raws_[r];
        current_ = raw.origin;
        for (int row = 0; row < raw.rows; ++row)
            for (int col = 0; col < raw.columns; ++col) {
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

const RawObject* FileChecker::RawOf(int treeIndex) const {
    // raws_ are in tree order; find the last whose first copy is at or before the index.
    std::size_t lo = 0, hi = raws_.size();
    while (hi - lo > 1) {
        std::size_t mid = (lo + hi) / 2;
        if (raws_[mid].firstCopy <= treeIndex) lo = mid; else hi = mid;
    }
    return &raws_[lo];
}

}  // namespace eng
