// The preference store: the one place the game keeps anything from one run to the next.
// A PrefsStore is an engine service (Engine::Add<PrefsStore>); the game reaches it only
// through the PlayerPrefs facade and PrefsTransaction. SqlitePrefsStore keeps one file in
// the data directory (prefs_sqlite.cpp); MemoryPrefsStore is for tests and runs without one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// A stored value: a 32-bit signed integer or a text.
using PrefValue = std::variant<std::int32_t, std::string>;

struct PrefEntry {
    std::string key;
    PrefValue value;
};

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    // Keys are exact, case-sensitive texts. A key holds one value; writing replaces it,
    // also when the new value has the other type. A read of the other type gives the default.
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = {}) const = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    // Every stored key in key order, for the maintenance command.
    virtual std::vector<PrefEntry> List() const = 0;

    // Writes between BeginBatch and its EndBatch are saved together or not at all, and
    // reads between them see the values as they are on disk (another copy of the game or
    // the maintenance command may have changed them). Batches nest; the outermost one
    // saves. Use PrefsTransaction rather than calling these.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
    // Empty while everything written is saved; otherwise why progress cannot be saved
    // just now, in words for the player. Values written meanwhile are kept and saved once
    // the store can write again.
    virtual std::string SaveProblem() const { return {}; }
    // True while a committed change is still on its way to lasting storage (see
    // LastingCopy); the game tells the player a save is done only once this is false.
    virtual bool Saving() const { return false; }
};

// Where a commit is not lasting when SQLite returns (the browser keeps the data folder in
// memory and copies it to IndexedDB afterwards), the store hands every commit to one of
// these and counts as saving until the copy has finished.
class LastingCopy {
public:
    virtual ~LastingCopy() = default;
    virtual void Start() = 0;          // copies what was just committed, after any copy under way
    virtual bool Copying() const = 0;  // a copy has not finished yet
};

// Everything written while one of these lives is saved as one change: a level completion's
// unlock and cash, a read-modify-write of the cash. Opened on a store, or on the current
// engine's store (nothing when there is none).
class PrefsTransaction {
public:
    PrefsTransaction();
    explicit PrefsTransaction(PrefsStore& store);
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

private:
    PrefsStore* store_;
};

class MemoryPrefsStore final : public PrefsStore {
public:
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    std::vector<PrefEntry> List() const override;

private:
    std::map<std::string, PrefValue> values_;
};

// One SQLite file (WAL journal, synchronous=FULL): a write or batch is committed before
// the call returns, so it survives the process being killed right after. Reads come from a
// copy held in memory; every batch first takes the file's write lock and re-reads what
// another program committed since, so two writers never overwrite each other's changes.
// A write that cannot be saved (full disk, busy or damaged file) stays in memory and is
// saved by a later write or by Poll. A file that could not be read at all when the store
// opened is never written over by this run's writes made meanwhile: once it can be read,
// its values stand.
class SqlitePrefsStore final : public PrefsStore {
public:
    // Schema version kept in PRAGMA user_version; a file with a higher version is from a
    // newer game and is set aside rather than misread.
    static constexpr int kSchemaVersion = 1;
    static constexpr const char* kFileName = "prefs.db";
    // How long a write waits for another writer's lock before it is kept for later.
    static constexpr int kBusyWaitMs = 250;

    // Opens (or creates) `file`, checking it whole. A file that is not a store of ours or
    // is damaged is renamed to "<file>.corrupt-YYYYMMDD-HHMMSS" with a warning; the values
    // still readable from it move into the fresh store. A file in a folder that cannot be
    // written is read and left as it is. Never throws for a bad file.
    explicit SqlitePrefsStore(std::filesystem::path file);
    // The same with another wait for a busy file: programs that share one save and should
    // queue behind each other rather than keep writes for later (tools, tests of two writers).
    SqlitePrefsStore(std::filesystem::path file, int busyWaitMs);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    std::vector<PrefEntry> List() const override;
    void BeginBatch() override;
    void EndBatch() override;
    std::string SaveProblem() const override { return problem_; }
    bool Saving() const override { return copy_ && copy_->Copying(); }
    // Every commit from now on is also copied by `copy` (none: commits are lasting).
    void SetLastingCopy(std::unique_ptr<LastingCopy> copy) { copy_ = std::move(copy); }

    // Saves what earlier writes could not, or else picks up what another program
    // committed since. The engine calls it about once a second (PrefsKeeper).
    void Poll();

    const std::filesystem::path& file() const { return file_; }
    // Where a bad file was moved (on opening or when a write found it damaged); empty when
    // none was.
    const std::filesystem::path& setAsidePath() const { return setAside_; }
    // False while the store has no file it can write (read-only folder, no folder).
    bool persistent() const { return db_ != nullptr; }
    // True when the file was read from a place that cannot be written.
    bool readOnly() const { return readOnly_; }
    // Values written but not yet saved.
    std::size_t unsavedCount() const { return unsaved_.size(); }

private:
    struct Rows;
    enum class OpenResult { Ok, NotOurs, Failed };
    void Open();
    OpenResult TryOpen(Rows& rows, std::string& why);
    static OpenResult Inspect(sqlite3* db, const std::filesystem::path& file, bool writable, int busyWaitMs,
                              Rows& rows, std::string& why);
    void OpenReadOnly();
    bool FolderWritable() const;
    void Close();
    bool SetAside(const std::string& why, const std::string& then);
    void Merge(const std::map<std::string, PrefValue>& stored);
    void Write(const std::string& key, PrefValue value);
    void RefreshIfChanged();
    void SaveNow();
    void Save();
    void SaveFailed(int rc, const std::string& message);
    void SetProblem(std::string problem, bool error, const std::string& logText);
    void DropBlindWrites(bool fileHeldValues);

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, PrefValue> values_;
    std::set<std::string> unsaved_;
    // Keys written before the file could be read even once: they were decided on an empty
    // store, so they never replace what the file holds once it can be read.
    std::set<std::string> blind_;
    bool fileRead_ = false;
    std::string problem_;
    std::unique_ptr<LastingCopy> copy_;
    std::int64_t dataVersion_ = -1;
    int batchDepth_ = 0;
    bool inTransaction_ = false;
    bool busy_ = false;  // the file was found locked by another writer; writes do not wait
    int busyWaitMs_ = kBusyWaitMs;
    bool readOnly_ = false;
    bool recovering_ = false;
    bool reopen_ = true;  // whether Poll tries again to open a file that failed to open
};

// The game's way to the store of the current engine. With no store attached, reads give
// their defaults and writes are dropped with an error in the log.
class PlayerPrefs {
public:
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static void SetInt(const std::string& key, std::int32_t value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    // Why progress cannot be saved just now; empty while it can (see PrefsStore).
    static std::string SaveProblem();
    // Whether a committed change is not yet lasting (see PrefsStore::Saving).
    static bool Saving();
};

class Component;
// Runs `then` once everything committed so far is lasting: at once where a commit is lasting
// when it returns (the desktop, tests), else on the first frame after its copy has finished
// (the browser's IndexedDB), as a waiting routine of `owner` that ends with it. For what
// tells the player a change is kept (a reward shown claimed, a purchase shown bought), so a
// page closed the moment it shows never loses it.
void AfterSaved(Component& owner, std::function<void()> then);

namespace detail {
// The reads both stores serve from a map in memory.
std::int32_t IntOr(const std::map<std::string, PrefValue>& values, const std::string& key, std::int32_t fallback);
std::string TextOr(const std::map<std::string, PrefValue>& values, const std::string& key, const std::string& fallback);
std::vector<PrefEntry> Entries(const std::map<std::string, PrefValue>& values);
}  // namespace detail

// The user's data directory for the game: $XDG_DATA_HOME/farmsim, or
// ~/.local/share/farmsim when XDG_DATA_HOME is unset, empty or not absolute.
std::filesystem::path DefaultDataDir();
// Creates the directory (and its parents) when missing; false with `error` set on failure.
bool EnsureDataDir(const std::filesystem::path& dir, std::string& error);

}  // namespace eng
