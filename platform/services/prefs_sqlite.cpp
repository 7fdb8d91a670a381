// SqlitePrefsStore: the preference store kept in one SQLite file. How it opens a file it
// may not trust, how a batch becomes one transaction, and what it does when a save fails.
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/core/log.h"
#include "platform/services/prefs.h"

namespace eng {

namespace fs = std::filesystem;

struct SqlitePrefsStore::Rows {
    std::map<std::string, PrefValue> values;
    // What could still be read from a file found damaged.
    std::map<std::string, PrefValue> salvaged;
    std::int64_t dataVersion = -1;
};

namespace {

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Codes that say the file is not a readable store of ours (as opposed to a busy, full or
// failing disk, where the file itself may be fine and must be left alone).
bool MeansNotOurs(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           primary == SQLITE_ERROR || primary == SQLITE_AUTH;
}

// Codes of a save that failed because of the file itself (damaged, or its table no longer
// takes the game's values), not the disk: a fresh file takes the values instead.
bool MeansUnfit(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_CONSTRAINT ||
           primary == SQLITE_MISMATCH || primary == SQLITE_ERROR || primary == SQLITE_FORMAT;
}

// The notice shown to the player while saving fails.
std::string ProblemFor(int rc, const std::string& message) {
    switch (rc & 0xff) {
        case SQLITE_FULL: return "Progress cannot be saved: the disk is full";
        case SQLITE_READONLY: return "Progress cannot be saved: the save file is read-only";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "Progress cannot be saved: the save file is in use";
        default: return "Progress cannot be saved: " + message;
    }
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
    // The first step, or the preparing error.
    int Step() { return rc_ == SQLITE_OK ? sqlite3_step(stmt_) : rc_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Reads every entry of the prefs table into `out`; SQLITE_DONE when the whole table was read.
// Entries the game could not have written are skipped with a warning.
int ReadRows(sqlite3* db, const fs::path& file, std::map<std::string, PrefValue>& out) {
    Statement all(db, "SELECT key, value FROM prefs");
    int rc;
    while ((rc = all.Step()) == SQLITE_ROW) {
        sqlite3_stmt* s = all.get();
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            Log::Warning("prefs: " + file.string() + ": skipped an entry whose key is not text");
            continue;
        }
        std::string key = ColumnText(s, 0);
        int type = sqlite3_column_type(s, 1);
        if (type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(s, 1);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
                Log::Warning("prefs: " + file.string() + ": skipped \"" + key + "\": integer " + std::to_string(v) +
                             " is outside the 32-bit range");
                continue;
            }
            out[key] = static_cast<std::int32_t>(v);
        } else if (type == SQLITE_TEXT) {
            out[key] = ColumnText(s, 1);
        } else {
            Log::Warning("prefs: " + file.string() + ": skipped \"" + key + "\": value is neither integer nor text");
        }
    }
    return rc;
}

std::int64_t DataVersion(sqlite3* db) {
    Statement q(db, "PRAGMA data_version");
    return q.Step() == SQLITE_ROW ? sqlite3_column_int64(q.get(), 0) : -1;
}

// A temporary folder removed with its contents when this goes.
class ScratchDir {
public:
    ScratchDir() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "farmsim-prefs-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

// --- opening --------------------------------------------------------------------------------

SqlitePrefsStore::SqlitePrefsStore(fs::path file) : file_(std::move(file)) { Open(); }

SqlitePrefsStore::SqlitePrefsStore(fs::path file, int busyWaitMs) : file_(std::move(file)), busyWaitMs_(busyWaitMs) {
    Open();
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (!unsaved_.empty()) SaveNow();
    if (!unsaved_.empty() && !readOnly_)
        Log::Error("prefs: " + std::to_string(unsaved_.size()) + " value(s) written in this run could not be saved to " +
                   file_.string());
    Close();
}

void SqlitePrefsStore::Close() {
    busy_ = false;
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    inTransaction_ = false;
}

bool SqlitePrefsStore::FolderWritable() const {
    fs::path dir = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    auto refused = [] { return errno == EACCES || errno == EROFS || errno == EPERM; };
    if (access(dir.c_str(), W_OK | X_OK) != 0 && refused()) return false;
    // A file we may read but not write is read where it stands; one we may not even read
    // is set aside like any other unreadable file.
    if (access(file_.c_str(), F_OK) == 0 && access(file_.c_str(), W_OK) != 0 && refused() &&
        access(file_.c_str(), R_OK) == 0)
        return false;
    return true;
}

void SqlitePrefsStore::Open() {
    Close();
    if (!FolderWritable()) {
        OpenReadOnly();
        return;
    }
    Rows rows;
    std::string why;
    OpenResult result = TryOpen(rows, why);
    if (result == OpenResult::NotOurs) {
        Close();
        std::map<std::string, PrefValue> salvaged = std::move(rows.salvaged);
        std::string then = salvaged.empty() ? "starting with an empty store"
                                            : "the " + std::to_string(salvaged.size()) +
                                                  " values still readable in it go into a fresh store";
        if (SetAside(why, then)) {
            DropBlindWrites(!salvaged.empty());
            for (auto& [key, value] : salvaged) {
                if (unsaved_.insert(key).second) values_[key] = value;
            }
            rows = Rows{};
            result = TryOpen(rows, why);
            if (result == OpenResult::NotOurs) result = OpenResult::Failed;
        } else {
            result = OpenResult::Failed;
            why = "the unreadable file could not be moved aside";
            reopen_ = false;  // trying again would only fail the same way
        }
    }
    if (result != OpenResult::Ok) {
        Close();
        SetProblem("Progress cannot be saved: " + why, true,
                   "prefs: cannot keep a store in " + file_.string() + " (" + why +
                       "); values written in this run will not be saved until it can");
        return;
    }
    dataVersion_ = rows.dataVersion;
    DropBlindWrites(!rows.values.empty());
    Merge(rows.values);
    if (!unsaved_.empty()) {
        SaveNow();
    } else if (!problem_.empty()) {
        Log::Info("prefs: " + file_.string() + " can be read and saved again");
        problem_.clear();
    }
}

// The file has just been read for the first time in this run. Writes made before that were
// decided on an empty store (a first-run grant, cash counted from 0): over a file that holds
// values they would replace progress the game never read, so the file's values stand.
void SqlitePrefsStore::DropBlindWrites(bool fileHeldValues) {
    if (fileRead_) return;
    fileRead_ = true;
    if (fileHeldValues && !blind_.empty()) {
        for (const std::string& key : blind_) {
            unsaved_.erase(key);
            values_.erase(key);
        }
        Log::Warning("prefs: " + file_.string() + " could be read at last; the " + std::to_string(blind_.size()) +
                     " value(s) this run wrote before it could be read are dropped and the saved ones stand");
    }
    blind_.clear();
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::TryOpen(Rows& rows, std::string& why) {
    Close();
    std::error_code ec;
    bool existed = fs::exists(file_, ec);
    if (existed && !fs::is_regular_file(file_, ec)) {
        why = "not a regular file";
        return OpenResult::NotOurs;
    }
    if (existed && access(file_.c_str(), R_OK) != 0) {
        why = "cannot be read: " + std::error_code(errno, std::generic_category()).message();
        return OpenResult::NotOurs;
    }
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return OpenResult::Failed;
    }
    OpenResult result = Inspect(db_, file_, true, busyWaitMs_, rows, why);
    if (result != OpenResult::Ok) return result;
    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &upsert_, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return MeansNotOurs(rc) ? OpenResult::NotOurs : OpenResult::Failed;
    }
    return OpenResult::Ok;
}

// Checks that `db` is a whole store of ours and reads it. Only a file known to be ours is
// changed (journal mode, schema), and only when `writable`.
SqlitePrefsStore::OpenResult SqlitePrefsStore::Inspect(sqlite3* db, const fs::path& file, bool writable,
                                                       int busyWaitMs, Rows& rows, std::string& why) {
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game or the maintenance command may be writing at the same moment:
    // its save takes milliseconds, so a short wait on the frame covers it.
    sqlite3_busy_timeout(db, busyWaitMs);
    auto failed = [&](int code) {
        why = sqlite3_errmsg(db);
        return MeansNotOurs(code) ? OpenResult::NotOurs : OpenResult::Failed;
    };

    int version = 0;
    {
        Statement q(db, "PRAGMA user_version");
        int rc = q.Step();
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
        Statement count(db, "SELECT count(*) FROM sqlite_master");
        int rc = count.Step();
        if (rc != SQLITE_ROW) return failed(rc);
        if (sqlite3_column_int(count.get(), 0) > 0) {
            why = "a database that is not a preference store";
            return OpenResult::NotOurs;
        }
    } else {
        // The whole check, not quick_check: a damaged index passes the quick one and then
        // fails every later write. The store is small enough to read through at each start.
        Statement check(db, "PRAGMA integrity_check(20)");
        int rc = check.Step();
        if (rc != SQLITE_ROW) return failed(rc);
        std::string verdict = ColumnText(check.get(), 0);
        if (verdict != "ok") {
            why = "damaged: " + verdict;
            if (ReadRows(db, file, rows.salvaged) != SQLITE_DONE) rows.salvaged.clear();
            return OpenResult::NotOurs;
        }
        Statement table(db, "SELECT key, value FROM prefs LIMIT 0");
        if (table.prepareResult() != SQLITE_OK) return failed(table.prepareResult());
    }
    // A header asking for a newer writer than this SQLite makes it open the file read-only:
    // it reads well and then refuses every write of every session.
    if (writable && sqlite3_db_readonly(db, "main") == 1) {
        why = "SQLite will only read it (its header asks for a newer writer)";
        if (version > 0 && ReadRows(db, file, rows.salvaged) != SQLITE_DONE) rows.salvaged.clear();
        return OpenResult::NotOurs;
    }

    if (writable) {
        // WAL keeps the file readable and whole if the process dies mid-write; FULL makes
        // each commit durable before the write call returns.
        Statement wal(db, "PRAGMA journal_mode=WAL");
        int rc = wal.Step();
        if (rc != SQLITE_ROW) return failed(rc);
        std::string mode = ColumnText(wal.get(), 0);
        if (mode != "wal") Log::Warning("prefs: " + file.string() + " journal mode is " + mode + ", not wal");
        rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failed(rc);
    }

    if (version == 0 && writable) {
        int rc = sqlite3_exec(db,
                              "BEGIN IMMEDIATE;"
                              "CREATE TABLE prefs ("
                              "  key TEXT PRIMARY KEY NOT NULL,"
                              "  value NOT NULL CHECK (typeof(value) IN ('integer', 'text')));"
                              "PRAGMA user_version = 1;"
                              "COMMIT;",
                              nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            OpenResult r = failed(rc);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return r;
        }
    }
    if (version > 0) {
        int rc = ReadRows(db, file, rows.values);
        if (rc != SQLITE_DONE) return failed(rc);
    }
    rows.dataVersion = DataVersion(db);
    return OpenResult::Ok;
}

// A folder we may not write: SQLite cannot even read a WAL file there without its index
// file, so the store is read from a copy (with its log) in a scratch folder and left as it
// stands. Writes of this run stay in memory.
void SqlitePrefsStore::OpenReadOnly() {
    readOnly_ = true;
    std::string note;
    std::error_code ec;
    if (fs::exists(file_, ec)) {
        ScratchDir scratch;
        fs::path copy = scratch.path() / kFileName;
        fs::path wal = file_.string() + "-wal";
        bool copied = !scratch.path().empty() && fs::copy_file(file_, copy, ec) &&
                      (!fs::exists(wal, ec) || fs::copy_file(wal, copy.string() + "-wal", ec));
        sqlite3* db = nullptr;
        Rows rows;
        std::string why;
        OpenResult result = OpenResult::Failed;
        if (!copied) {
            why = "could not be copied to read it: " + ec.message();
        } else if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            result = Inspect(db, file_, false, busyWaitMs_, rows, why);
        } else {
            why = sqlite3_errmsg(db);
        }
        sqlite3_close_v2(db);
        if (result == OpenResult::Ok) {
            Merge(rows.values);
            note = "read " + std::to_string(rows.values.size()) + " saved values";
        } else {
            Merge(rows.salvaged);
            note = "it cannot be read as a preference store (" + why + "), so it is left as it is";
        }
    } else {
        note = "no saved progress there";
    }
    SetProblem("Progress cannot be saved: the data folder is read-only", false,
               "prefs: " + file_.string() + " is read-only (the file or its folder cannot be written); " + note +
                   "; values written in this run will not be saved");
}

bool SqlitePrefsStore::SetAside(const std::string& why, const std::string& then) {
    Close();
    std::string base = file_.string() + ".corrupt-" + LocalStamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);

    fs::rename(file_, target, ec);
    if (ec) {
        Log::Error("prefs: " + file_.string() + " cannot be read as a preference store (" + why +
                   ") and could not be moved aside: " + ec.message());
        return false;
    }
    // The journal files belong to the old file: keep the log with it, drop the index.
    fs::path wal = file_.string() + "-wal";
    if (fs::exists(wal, ec)) fs::rename(wal, target.string() + "-wal", ec);
    fs::remove(file_.string() + "-shm", ec);
    setAside_ = target;
    Log::Warning("prefs: " + file_.string() + " cannot be read as a preference store (" + why + "); moved to " +
                 target.string() + " and " + then);
    return true;
}

// The values on disk, with this run's unsaved writes over them.
void SqlitePrefsStore::Merge(const std::map<std::string, PrefValue>& stored) {
    std::map<std::string, PrefValue> merged = stored;
    for (const std::string& key : unsaved_) merged[key] = values_[key];
    values_ = std::move(merged);
}

void SqlitePrefsStore::RefreshIfChanged() {
    if (!db_) return;
    std::int64_t version = DataVersion(db_);
    if (version == dataVersion_ || version < 0) return;
    std::map<std::string, PrefValue> stored;
    // A table that cannot be read now shows itself at the next save; keep what we have.
    if (ReadRows(db_, file_, stored) != SQLITE_DONE) return;
    dataVersion_ = version;
    Merge(stored);
}

// --- batches and saving ---------------------------------------------------------------------

void SqlitePrefsStore::BeginBatch() {
    if (batchDepth_++ > 0 || !db_) return;
    // The write lock is held from here to the end of the batch, so what is read inside is
    // what is on disk and no other writer comes between the read and the write.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        SaveFailed(rc, sqlite3_errmsg(db_));
        return;
    }
    inTransaction_ = true;
    RefreshIfChanged();
}

void SqlitePrefsStore::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    if (inTransaction_) Save();
}

void SqlitePrefsStore::SaveNow() {
    if (!db_ || batchDepth_ > 0) return;
    BeginBatch();
    EndBatch();
}

// Writes every unsaved value inside the open transaction and commits it.
void SqlitePrefsStore::Save() {
    int rc = SQLITE_OK;
    for (const std::string& key : unsaved_) {
        const PrefValue& value = values_[key];
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(upsert_, 2, *i);
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc != SQLITE_DONE) break;
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    if (rc != SQLITE_OK) {
        std::string message = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        SaveFailed(rc, message);
        return;
    }
    unsaved_.clear();
    if (busy_) {
        busy_ = false;
        sqlite3_busy_timeout(db_, busyWaitMs_);
    }
    if (copy_) copy_->Start();
    if (!problem_.empty()) {
        Log::Info("prefs: saving to " + file_.string() + " works again; everything written is saved");
        problem_.clear();
    }
}

void SqlitePrefsStore::SaveFailed(int rc, const std::string& message) {
    if (MeansUnfit(rc) && !recovering_) {
        // The file went bad under us or cannot hold our values: keep it for inspection and
        // write everything this run holds into a fresh one, so the session's progress survives.
        recovering_ = true;
        for (auto& entry : values_) unsaved_.insert(entry.first);
        if (SetAside("damaged: " + message, "writing the values held in memory into a fresh store")) {
            Open();
        } else {
            Close();
            reopen_ = false;
            SetProblem("Progress cannot be saved: the save file is damaged", true,
                       "prefs: " + file_.string() + " is damaged (" + message + "); values written in this run will not be saved");
        }
        recovering_ = false;
        return;
    }
    if ((rc & 0xff) == SQLITE_BUSY && db_ && !busy_) {
        // Held longer than a save takes (the maintenance command, a tool left open): the game
        // stops waiting on each write; Poll tries again about once a second, without waiting.
        busy_ = true;
        sqlite3_busy_timeout(db_, 0);
    }
    SetProblem(ProblemFor(rc, message), true,
               "prefs: could not save " + std::to_string(unsaved_.size()) + " value(s) to " + file_.string() + ": " +
                   message + "; they are kept and saved once writing works again");
}

void SqlitePrefsStore::SetProblem(std::string problem, bool error, const std::string& logText) {
    if (problem == problem_) return;
    problem_ = std::move(problem);
    if (error) Log::Error(logText);
    else Log::Warning(logText);
}

void SqlitePrefsStore::Poll() {
    if (batchDepth_ > 0 || readOnly_) return;
    if (!db_) {
        if (reopen_) Open();
        return;
    }
    if (!unsaved_.empty()) SaveNow();
    else RefreshIfChanged();
}

void SqlitePrefsStore::Write(const std::string& key, PrefValue value) {
    if (!fileRead_ && !readOnly_) blind_.insert(key);
    BeginBatch();
    values_[key] = std::move(value);
    unsaved_.insert(key);
    EndBatch();
}

// --- reads and writes -----------------------------------------------------------------------

std::int32_t SqlitePrefsStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    return detail::IntOr(values_, key, defaultValue);
}
std::string SqlitePrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return detail::TextOr(values_, key, defaultValue);
}
void SqlitePrefsStore::SetInt(const std::string& key, std::int32_t value) { Write(key, value); }
void SqlitePrefsStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }
bool SqlitePrefsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }
std::vector<PrefEntry> SqlitePrefsStore::List() const { return detail::Entries(values_); }

}  // namespace eng
