/*
 * Routes the game's preference calls to the store of the current engine and supplies the pieces
 * that need no database. Each facade call looks the store up afresh, so reads fall back to the
 * caller's default and writes to a log line when there is none. A transaction brackets its
 * lifetime with BeginBatch and EndBatch on one store, and AfterSaved delays a callback until that
 * store stops reporting a copy under way. The last two functions choose and create the data
 * folder.
 */
#include "platform/services/prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/log.h"

namespace eng {

namespace {

PrefsStore* CurrentStore() {
    Engine* e = Engine::Current();
    return e ? e->Find<PrefsStore>() : nullptr;
}

}  // namespace

namespace detail {

// The type held decides: with "cash" stored as the text "12", an integer read returns `fallback`;
// nothing is converted to 12.
std::int32_t IntOr(const std::map<std::string, PrefValue>& values, const std::string& key,
                   std::int32_t fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    return fallback;
}

std::string TextOr(const std::map<std::string, PrefValue>& values, const std::string& key,
                   const std::string& fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

// The map iterates in key order, which gives List its promised order.
std::vector<PrefEntry> Entries(const std::map<std::string, PrefValue>& values) {
    std::vector<PrefEntry> out;
    out.reserve(values.size());
    for (auto& [k, v] : values) out.push_back({k, v});
    return out;
}

}  // namespace detail

// --- memory store ---------------------------------------------------------------------------

std::int32_t MemoryPrefsStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    return detail::IntOr(values_, key, defaultValue);
}
std::string MemoryPrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return detail::TextOr(values_, key, defaultValue);
}
// Assigning to the variant replaces value and type together, so a key that held text reads as an
// integer afterwards.
void MemoryPrefsStore::SetInt(const std::string& key, std::int32_t value) { values_[key] = value; }
void MemoryPrefsStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }
bool MemoryPrefsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }
std::vector<PrefEntry> MemoryPrefsStore::List() const { return detail::Entries(values_); }

// --- transactions ---------------------------------------------------------------------------

PrefsTransaction::PrefsTransaction() : store_(CurrentStore()) {
    // The store is looked up once and kept, so the destructor ends the batch on the store that
    // began it even if the current engine changes meanwhile. That store must outlive the
    // transaction.
    if (store_) store_->BeginBatch();
}
PrefsTransaction::PrefsTransaction(PrefsStore& store) : store_(&store) { store_->BeginBatch(); }
PrefsTransaction::~PrefsTransaction() {
    if (store_) store_->EndBatch();
}

// --- facade ---------------------------------------------------------------------------------

namespace {
void NoStore(const std::string& key) {
    Log::Error("PlayerPrefs: no preference store attached; \"" + key + "\" was not saved");
}
}  // namespace

std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    PrefsStore* s = CurrentStore();
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}
void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) {
    if (PrefsStore* s = CurrentStore()) s->SetInt(key, value);
    else NoStore(key);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    PrefsStore* s = CurrentStore();
    return s ? s->GetString(key, defaultValue) : defaultValue;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (PrefsStore* s = CurrentStore()) s->SetString(key, value);
    else NoStore(key);
}
bool PlayerPrefs::HasKey(const std::string& key) {
    PrefsStore* s = CurrentStore();
    return s && s->HasKey(key);
}
std::string PlayerPrefs::SaveProblem() {
    PrefsStore* s = CurrentStore();
    return s ? s->SaveProblem() : std::string();
}
bool PlayerPrefs::Saving() {
    PrefsStore* s = CurrentStore();
    return s && s->Saving();
}

namespace {
// `then` is taken by value so that the suspended routine owns it; a reference would dangle once
// AfterSaved returns. Saving is asked again each frame, so a commit made during the wait can
// prolong it.
Routine WaitForSaving(std::function<void()> then) {
    while (PlayerPrefs::Saving()) co_await NextFrame();
    then();
}
}  // namespace

void AfterSaved(Component& owner, std::function<void()> then) {
    // With no store attached Saving is false, so `then` still runs, before this call returns.
    if (!PlayerPrefs::Saving()) {
        then();
        return;
    }
    owner.StartRoutine(WaitForSaving(std::move(then)));
}

// --- data directory -------------------------------------------------------------------------

std::filesystem::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value such as "data" is ignored, since it would move the saves with the working
    // directory; "/srv/data" gives "/srv/data/farmsim".
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "farmsim";
    const char* home = std::getenv("HOME");
    std::string homeDir = home && *home ? home : "";
    // An unset and an empty HOME both arrive here as an empty text, and the password database is
    // asked next.
    if (homeDir.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
    }
    // One character, not = ".": GCC 12 at -O3 takes that assignment for an overlapping copy
    // and stops a -Werror build with a false -Wrestrict.
    if (homeDir.empty()) homeDir.assign(1, '.');
    return std::filesystem::path(homeDir) / ".local" / "share" / "farmsim";
}

bool EnsureDataDir(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir, ec);
    // Success is judged by the directory being there, because create_directories also returns
    // false when it had nothing to create.
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "cannot create data directory " + dir.string() + ": " +
                (ec ? ec.message() : std::string("not a directory"));
        return false;
    }
    return true;
}

}  // namespace eng
