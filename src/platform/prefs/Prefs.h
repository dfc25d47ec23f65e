// The preference store: the game's saved progress, economy and settings as typed key/value rows in
// one SQLite file. Every write is committed when it returns; a damaged file is moved aside and the
// game starts fresh instead of crashing, and a file that cannot be written is still read. An open store
// takes itself to be its file's only writer: it answers repeated reads from what it last read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Prefs {
    struct Tag {
        explicit Tag() = default;
    };

public:
    // Opens (or creates) the store file, creating its parent folders. A corrupt file (not a database,
    // failed integrity check, wrong schema) is moved aside to "<file>.corrupt-<unix seconds>" (or
    // "<file>.corrupt-<n>" when that name is taken) with one error line, and a fresh store starts at the
    // same path. If even that fails the store lives in memory for this session, with one more error
    // line. A file or folder that refuses writes (permissions, a read-only or full filesystem) is left
    // untouched: its values are copied into memory, with one warning line, and this session's writes
    // change only that copy. Never throws.
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& file);
    // A store that lives only as long as the object (tests, and the last-resort fallback).
    static std::unique_ptr<Prefs> InMemory();
    // $XDG_DATA_HOME/gobblerun, else $HOME/.local/share/gobblerun, else "./gobblerun-data".
    static std::filesystem::path DefaultFolder();

    Prefs(Tag, sqlite3* db, std::string label);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Reading an absent key, or a key stored with another type, gives the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // A key holds one type: setting it with another type replaces the old value.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes between BeginBatch and EndBatch commit as one: a process killed before EndBatch keeps none of
    // them. Batches nest; only the outermost EndBatch commits. Reads inside a batch see its writes.
    void BeginBatch();
    void EndBatch();
    // Called with the key after every SetInt, SetFloat and SetString has returned (inside a batch too):
    // lets a test end the process at any one write of a sequence.
    void SetAfterWrite(std::function<void(std::string_view key)> hook) { afterWrite_ = std::move(hook); }
    // Folds the write-ahead log back into the main file. Writes are already committed without it.
    void Save();
    // Every key with its value, sorted by key, as one JSON object text (ints as integers, floats as
    // numbers, strings as strings). Used by the headless app's --print-prefs.
    std::string DumpJson() const;

    // Where the store lives: the file path (also for a read-only file's copy), or ":memory:".
    const std::string& label() const { return label_; }

private:
    enum class Kind { Int, Float, String };
    // One stored value as SQLite gave it back.
    struct Row {
        Kind kind = Kind::Int;
        int valueType = 0;
        int64_t integer = 0;
        double real = 0.0;
        std::string text;
    };

    bool Prepare(std::string& why);
    void Close();
    bool Usable(std::string_view op, std::string_view key) const;
    bool ReadRow(std::string_view op, std::string_view key, Row& row) const;
    void Forget(std::string_view key) const;
    void ForgetAll() const;
    bool BindKeyAndKind(std::string_view op, std::string_view key, Kind kind);
    bool Finish(sqlite3_stmt* stmt, int rc, std::string_view op, std::string_view key) const;
    void LogFailure(std::string_view op, std::string_view key, std::string_view why) const;

    sqlite3* db_ = nullptr;
    std::string label_;
    int batchDepth_ = 0;
    std::function<void(std::string_view)> afterWrite_;
    // What each key last read back as (nullopt: absent), so a value read every frame costs no query.
    // A write or delete forgets its key, and the next read asks the store again.
    mutable std::map<std::string, std::optional<Row>, std::less<>> read_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* dump_ = nullptr;
};

// One batch of the store for as long as the object lives.
class PrefsBatch {
public:
    explicit PrefsBatch(Prefs& prefs) : prefs_(prefs) { prefs_.BeginBatch(); }
    ~PrefsBatch() { prefs_.EndBatch(); }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

private:
    Prefs& prefs_;
};

}  // namespace engine
