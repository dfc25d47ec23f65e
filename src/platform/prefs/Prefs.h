// The preference store: the game's saved progress, economy and settings as typed key/value rows in
// one SQLite file. Every write is committed when it returns; a damaged file is moved aside and the
// game starts fresh instead of crashing, and a file that cannot be written is still read. An open store
// is its file's only writer (it holds a lock beside the file), so it answers repeated reads from what it
// last read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
    //
    // One store at a time writes a file: the open store holds an advisory lock on "<file>.lock" until it
    // is destroyed (the system drops it when the process dies, however it ends). A store opened while
    // another holds the lock, in another process or in this one, copies the saved values into memory
    // with one warning, and its writes change only that copy, as with a file that refuses writes.
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& file);
    // A store that lives only as long as the object (tests, and the last-resort fallback).
    static std::unique_ptr<Prefs> InMemory();
    // $XDG_DATA_HOME/gobblerun, else $HOME/.local/share/gobblerun, else "./gobblerun-data".
    static std::filesystem::path DefaultFolder();

    Prefs(Tag, sqlite3* db, std::string label);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Reading an absent key gives the default. So does a key stored with another type or holding a value
    // its type cannot have (a text or a 2^40 where an int belongs, after an edit by hand), with one
    // warning naming the key and what it holds.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // A key holds one type: setting it with another type replaces the old value.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    // From now on an int stored at `key` below `least` reads as `least`, with one warning (counts that
    // cannot go negative).
    void SetLeast(std::string_view key, int32_t least);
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
    // True while this store holds its file's lock (false for a copy in memory).
    bool holdsLock() const { return lockFd_ >= 0; }

private:
    enum class Kind { Int, Float, String };
    // One stored value as SQLite gave it back.
    struct Row {
        Kind kind = Kind::Int;
        int valueType = 0;
        int64_t integer = 0;
        double real = 0.0;
        std::string text;
        size_t bytes = 0;  // of a text or blob
    };

    bool Prepare(std::string& why);
    void Close();
    bool Usable(std::string_view op, std::string_view key) const;
    static std::string Describe(const Row& row);
    bool ReadRow(std::string_view op, std::string_view key, Row& row) const;
    void Forget(std::string_view key) const;
    void ForgetAll() const;
    bool BindKeyAndKind(std::string_view op, std::string_view key, Kind kind);
    bool Finish(sqlite3_stmt* stmt, int rc, std::string_view op, std::string_view key) const;
    void LogFailure(std::string_view op, std::string_view key, std::string_view why) const;
    void WarnOnce(std::string_view key, const std::string& what) const;

    sqlite3* db_ = nullptr;
    std::string label_;
    int batchDepth_ = 0;
    std::function<void(std::string_view)> afterWrite_;
    // What each key last read back as (nullopt: absent), so a value read every frame costs no query.
    // A write or delete forgets its key, and the next read asks the store again.
    mutable std::map<std::string, std::optional<Row>, std::less<>> read_;
    // Keys whose unreadable value has been reported; a write to the key forgets it.
    mutable std::set<std::string, std::less<>> warned_;
    std::map<std::string, int32_t, std::less<>> least_;
    int lockFd_ = -1;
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
