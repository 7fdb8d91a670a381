// The preference store: the one place the game keeps anything from one run to the next.
// A PrefsStore is an engine service (Engine::Add<PrefsStore>); the game reaches it only
// through the PlayerPrefs facade. SqlitePrefsStore keeps one file in the data directory;
// MemoryPrefsStore is for tests and runs without a data directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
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

// One SQLite file (WAL journal, synchronous=FULL): every write is committed before the call
// returns, so a value survives the process being killed right after. Reads come from a copy
// held in memory that mirrors the file.
class SqlitePrefsStore final : public PrefsStore {
public:
    // Schema version kept in PRAGMA user_version; a file with a higher version is from a
    // newer game and is set aside rather than misread.
    static constexpr int kSchemaVersion = 1;
    static constexpr const char* kFileName = "prefs.db";

    // Opens (or creates) `file`. A file that cannot be opened or read as a store of ours
    // is renamed to "<file>.corrupt-YYYYMMDD-HHMMSS" with a warning, and the store starts
    // empty. Never throws for a bad file; if no file can be kept at all the store works
    // in memory only and says so in the log.
    explicit SqlitePrefsStore(std::filesystem::path file);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    std::vector<PrefEntry> List() const override;

    const std::filesystem::path& file() const { return file_; }
    // Where a bad file was moved on opening; empty when none was.
    const std::filesystem::path& setAsidePath() const { return setAside_; }
    // False when the store could keep no file and lives in memory only.
    bool persistent() const { return db_ != nullptr; }
    // Writes that could not be committed to the file (each one logged).
    int writeFailures() const { return writeFailures_; }

private:
    enum class OpenResult { Ok, NotOurs, Failed };
    OpenResult TryOpen(std::string& why);
    void Close();
    void SetAside(const std::string& why);
    void Write(const std::string& key, const PrefValue& value);

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, PrefValue> values_;
    int writeFailures_ = 0;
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
};

// The user's data directory for the game: $XDG_DATA_HOME/farmsim, or
// ~/.local/share/farmsim when XDG_DATA_HOME is unset, empty or not absolute.
std::filesystem::path DefaultDataDir();
// Creates the directory (and its parents) when missing; false with `error` set on failure.
bool EnsureDataDir(const std::filesystem::path& dir, std::string& error);

}  // namespace eng
