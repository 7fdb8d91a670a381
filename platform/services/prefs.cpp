#include "platform/services/prefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {

namespace {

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

std::vector<PrefEntry> Entries(const std::map<std::string, PrefValue>& values) {
    std::vector<PrefEntry> out;
    out.reserve(values.size());
    for (auto& [k, v] : values) out.push_back({k, v});
    return out;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Codes that say the file is not a readable database of any kind (as opposed to a busy or
// failing disk, where the file itself may be fine and must be left alone).
bool MeansNotOurs(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_FORMAT || primary == SQLITE_ERROR || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH;
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
                : std::string();
}

// A prepared statement owned for the length of one query.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    int Step() { return sqlite3_step(stmt_); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

}  // namespace

// --- memory store ---------------------------------------------------------------------------

std::int32_t MemoryPrefsStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    return IntOr(values_, key, defaultValue);
}
std::string MemoryPrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return TextOr(values_, key, defaultValue);
}
void MemoryPrefsStore::SetInt(const std::string& key, std::int32_t value) { values_[key] = value; }
void MemoryPrefsStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }
bool MemoryPrefsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }
std::vector<PrefEntry> MemoryPrefsStore::List() const { return Entries(values_); }

// --- SQLite store ---------------------------------------------------------------------------

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path file) : file_(std::move(file)) {
    std::string why;
    OpenResult result = TryOpen(why);
    if (result == OpenResult::NotOurs) {
        SetAside(why);
        if (!setAside_.empty()) {
            result = TryOpen(why);
            if (result == OpenResult::NotOurs) result = OpenResult::Failed;
        } else {
            result = OpenResult::Failed;
            why = "the unreadable file could not be moved aside";
        }
    }
    if (result != OpenResult::Ok) {
        Close();
        if (why != "read-only")
            Log::Error("prefs: cannot keep a store in " + file_.string() + " (" + why +
                       "); values written in this run will not be saved");
    }
}

SqlitePrefsStore::~SqlitePrefsStore() { Close(); }

void SqlitePrefsStore::Close() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::TryOpen(std::string& why) {
    Close();
    values_.clear();
    std::error_code ec;
    bool existed = std::filesystem::exists(file_, ec);
    if (existed && !std::filesystem::is_regular_file(file_, ec)) {
        why = "not a regular file";
        return OpenResult::NotOurs;
    }

    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // A file we may read and write that still does not open (no file handles left, a
        // full disk) is left alone; one we are not allowed to open is set aside.
        bool accessible = access(file_.c_str(), R_OK | W_OK) == 0;
        return existed && !accessible ? OpenResult::NotOurs : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game or the maintenance command may be writing at the same moment.
    sqlite3_busy_timeout(db_, 2000);

    auto failed = [&](int code) {
        why = sqlite3_errmsg(db_);
        return MeansNotOurs(code) ? OpenResult::NotOurs : OpenResult::Failed;
    };

    int version = 0;
    {
        Statement q(db_, "PRAGMA user_version");
        if (q.prepareResult() != SQLITE_OK) return failed(q.prepareResult());
        rc = q.Step();
        if (rc != SQLITE_ROW) return failed(rc);
        version = sqlite3_column_int(q.get(), 0);
    }
    if (version > kSchemaVersion) {
        why = "written by a newer version of the game (format " + std::to_string(version) + ")";
        return OpenResult::NotOurs;
    }
    if (version < 0) {
        why = "unknown format " + std::to_string(version);
        return OpenResult::NotOurs;
    }

    if (version == 0) {
        Statement count(db_, "SELECT count(*) FROM sqlite_master");
        rc = count.prepareResult() == SQLITE_OK ? count.Step() : count.prepareResult();
        if (rc != SQLITE_ROW) return failed(rc);
        if (sqlite3_column_int(count.get(), 0) > 0) {
            why = "a database that is not a preference store";
            return OpenResult::NotOurs;
        }
    } else {
        Statement check(db_, "PRAGMA quick_check");
        rc = check.prepareResult() == SQLITE_OK ? check.Step() : check.prepareResult();
        if (rc != SQLITE_ROW) return failed(rc);
        std::string verdict = ColumnText(check.get(), 0);
        if (verdict != "ok") {
            why = "damaged: " + verdict;
            return OpenResult::NotOurs;
        }
        Statement table(db_, "SELECT key, value FROM prefs LIMIT 0");
        if (table.prepareResult() != SQLITE_OK) return failed(table.prepareResult());
    }

    // Only a file known to be ours is changed: journal mode and schema come after the checks.
    bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly) {
        // WAL keeps the file readable and whole if the process dies mid-write; FULL makes
        // each commit durable before the write call returns.
        Statement wal(db_, "PRAGMA journal_mode=WAL");
        rc = wal.prepareResult() == SQLITE_OK ? wal.Step() : wal.prepareResult();
        if (rc != SQLITE_ROW) return failed(rc);
        std::string mode = ColumnText(wal.get(), 0);
        if (mode != "wal") Log::Warning("prefs: " + file_.string() + " journal mode is " + mode + ", not wal");
        rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failed(rc);
    }

    if (version == 0) {
        if (readOnly) {
            why = "read-only and empty";
            return OpenResult::Failed;
        }
        rc = sqlite3_exec(db_,
                          "BEGIN IMMEDIATE;"
                          "CREATE TABLE prefs ("
                          "  key TEXT PRIMARY KEY NOT NULL,"
                          "  value NOT NULL CHECK (typeof(value) IN ('integer', 'text')));"
                          "PRAGMA user_version = 1;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            OpenResult r = failed(rc);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return r;
        }
    }

    {
        Statement all(db_, "SELECT key, value FROM prefs");
        if (all.prepareResult() != SQLITE_OK) return failed(all.prepareResult());
        while ((rc = all.Step()) == SQLITE_ROW) {
            sqlite3_stmt* s = all.get();
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
                Log::Warning("prefs: " + file_.string() + ": skipped an entry whose key is not text");
                continue;
            }
            std::string key = ColumnText(s, 0);
            int type = sqlite3_column_type(s, 1);
            if (type == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(s, 1);
                if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
                    Log::Warning("prefs: " + file_.string() + ": skipped \"" + key + "\": integer " +
                                 std::to_string(v) + " is outside the 32-bit range");
                    continue;
                }
                values_[key] = static_cast<std::int32_t>(v);
            } else if (type == SQLITE_TEXT) {
                values_[key] = ColumnText(s, 1);
            } else {
                Log::Warning("prefs: " + file_.string() + ": skipped \"" + key + "\": value is neither integer nor text");
            }
        }
        if (rc != SQLITE_DONE) return failed(rc);
    }

    if (readOnly) {
        Log::Error("prefs: " + file_.string() + " is read-only; values written in this run will not be saved");
        why = "read-only";
        return OpenResult::Failed;
    }

    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &upsert_, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    return OpenResult::Ok;
}

void SqlitePrefsStore::SetAside(const std::string& why) {
    Close();
    std::string base = file_.string() + ".corrupt-" + LocalStamp();
    std::filesystem::path target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);

    std::filesystem::rename(file_, target, ec);
    if (ec) {
        Log::Error("prefs: " + file_.string() + " cannot be read as a preference store (" + why +
                   ") and could not be moved aside: " + ec.message());
        return;
    }
    // The journal files belong to the old file: keep the log with it, drop the index.
    std::filesystem::path wal = file_.string() + "-wal";
    if (std::filesystem::exists(wal, ec)) std::filesystem::rename(wal, target.string() + "-wal", ec);
    std::filesystem::remove(file_.string() + "-shm", ec);
    setAside_ = target;
    Log::Warning("prefs: " + file_.string() + " cannot be read as a preference store (" + why +
                 "); moved to " + target.string() + " and starting with an empty store");
}

void SqlitePrefsStore::Write(const std::string& key, const PrefValue& value) {
    values_[key] = value;
    if (!upsert_) return;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, *i);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) {
        ++writeFailures_;
        Log::Error("prefs: could not save \"" + key + "\" to " + file_.string() + ": " + sqlite3_errmsg(db_));
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

std::int32_t SqlitePrefsStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    return IntOr(values_, key, defaultValue);
}
std::string SqlitePrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return TextOr(values_, key, defaultValue);
}
void SqlitePrefsStore::SetInt(const std::string& key, std::int32_t value) { Write(key, value); }
void SqlitePrefsStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }
bool SqlitePrefsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }
std::vector<PrefEntry> SqlitePrefsStore::List() const { return Entries(values_); }

// --- facade ---------------------------------------------------------------------------------

namespace {
PrefsStore* CurrentStore() {
    Engine* e = Engine::Current();
    return e ? e->Find<PrefsStore>() : nullptr;
}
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

// --- data directory -------------------------------------------------------------------------

std::filesystem::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "farmsim";
    const char* home = std::getenv("HOME");
    std::string homeDir = home && *home ? home : "";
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
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "cannot create data directory " + dir.string() + ": " +
                (ec ? ec.message() : std::string("not a directory"));
        return false;
    }
    return true;
}

}  // namespace eng
