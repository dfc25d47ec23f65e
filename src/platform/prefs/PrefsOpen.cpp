// Opening the preference store: the file checked and switched to WAL, the write lock beside it, a damaged
// file moved aside, one that cannot be written read into memory; and the statements the store reuses.
// The reads and writes themselves are in Prefs.cpp.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace engine {

namespace {

// Marks a file as ours, so a foreign SQLite database at our path is recognised as the wrong schema.
constexpr int32_t kApplicationId = 0x47526E50;  // "GRnP"
constexpr int32_t kSchemaVersion = 1;
// Another instance of the game holding the write lock is waited for this long before a write fails.
constexpr int kBusyTimeoutMs = 1000;

// The value column has no declared type on purpose: any affinity (NUMERIC, TEXT, REAL) would rewrite
// values, e.g. turn the string "007" into the integer 7 or an integral float into an integer.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), "
    "value) WITHOUT ROWID";

// Why an open attempt failed, and what is to blame: something passing, such as another process holding
// a lock (the file is left alone); the file or its folder refusing writes (the saved values are still
// read, nothing is kept); or the file itself (it is moved aside).
enum class Cause { Transient, CannotWrite, Bad };

struct OpenFailure {
    std::string why;
    Cause cause = Cause::Bad;
};

Cause Classify(sqlite3* db, int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            return Cause::Transient;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_FULL:
            return Cause::CannotWrite;
        case SQLITE_IOERR: {
            const int error = db ? sqlite3_system_errno(db) : 0;
            const bool refused = error == EACCES || error == EPERM || error == EROFS || error == ENOSPC;
            return refused ? Cause::CannotWrite : Cause::Bad;
        }
        default:
            return Cause::Bad;
    }
}

std::string Describe(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// SQLite says "attempt to write a readonly database" for a folder it cannot create the log in, and
// keeps the system's reason apart; the player needs both to fix the permissions.
std::string DescribeRefusal(sqlite3* db, int rc) {
    if (rc == SQLITE_READONLY_DIRECTORY) return "cannot create files in its folder";
    std::string why = Describe(db, rc);
    const int error = db ? sqlite3_system_errno(db) : 0;
    if (error != 0) why += std::string(" (") + std::strerror(error) + ")";
    return why;
}

bool Fail(OpenFailure& failure, sqlite3* db, int rc, std::string_view what) {
    failure.cause = Classify(db, rc);
    failure.why = failure.cause == Cause::CannotWrite ? DescribeRefusal(db, rc)
                                                      : std::string(what) + ": " + Describe(db, rc);
    return false;
}

// Runs a statement that yields at most one row and returns its first column as text ("" when none).
bool QueryText(sqlite3* db, const char* sql, std::string& out, OpenFailure& failure,
               const char* what = nullptr) {
    if (!what) what = sql;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(failure, db, rc, what);
    rc = sqlite3_step(stmt);
    out.clear();
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (text) out.assign(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (!ok) Fail(failure, db, rc, what);
    sqlite3_finalize(stmt);
    return ok;
}

bool Exec(sqlite3* db, const char* sql, OpenFailure& failure) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || Fail(failure, db, rc, sql);
}

bool QueryInt(sqlite3* db, const char* sql, int64_t& out, OpenFailure& failure) {
    std::string text;
    if (!QueryText(db, sql, text, failure)) return false;
    out = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

bool WrongSchema(OpenFailure& failure, std::string why) {
    failure.why = "wrong schema: " + std::move(why);
    failure.cause = Cause::Bad;
    return false;
}

// Read-only checks of what the file holds: integrity, then that it is ours (or still empty).
bool CheckContents(sqlite3* db, bool& empty, OpenFailure& failure) {
    std::string text;
    if (!QueryText(db, "PRAGMA integrity_check(1)", text, failure, "integrity check")) return false;
    if (text != "ok") {
        // SQLite puts each finding on a line of its own; a log line stays one line.
        for (size_t i = 0; (i = text.find_first_of("\r\n", i)) != std::string::npos;) {
            const size_t end = text.find_first_not_of("\r\n", i);
            text.replace(i, (end == std::string::npos ? text.size() : end) - i, "; ");
        }
        failure.why = "failed integrity check: " + text;
        failure.cause = Cause::Bad;
        return false;
    }

    int64_t applicationId = 0;
    int64_t version = 0;
    int64_t objects = 0;
    if (!QueryInt(db, "PRAGMA application_id", applicationId, failure) ||
        !QueryInt(db, "PRAGMA user_version", version, failure) ||
        !QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects, failure)) {
        return false;
    }
    empty = objects == 0 && applicationId == 0 && version == 0;
    if (empty) return true;
    if (applicationId != kApplicationId) return WrongSchema(failure, "not a preference store");
    if (version != kSchemaVersion) return WrongSchema(failure, "version " + std::to_string(version));
    std::string columns;
    if (!QueryText(db,
                   "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('prefs') "
                   "ORDER BY cid)",
                   columns, failure)) {
        return false;
    }
    if (columns != "key,type,value") {
        return WrongSchema(failure, "table prefs has columns (" + columns + ")");
    }
    return true;
}

bool CreateTable(sqlite3* db, OpenFailure& failure) {
    const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                               "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                               "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT";
    if (Exec(db, create.c_str(), failure)) return true;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Checks the file (read-only checks first, so a damaged file is not written to before it is moved
// aside), switches it to WAL and creates the table in a file that is still empty.
bool Validate(sqlite3* db, OpenFailure& failure) {
    bool empty = false;
    if (!CheckContents(db, empty, failure)) return false;
    std::string text;
    if (!QueryText(db, "PRAGMA journal_mode=WAL", text, failure)) return false;
    if (text != "wal") {
        failure.why = "cannot switch to WAL (journal mode " + text + ")";
        failure.cause = Cause::Bad;
        return false;
    }
    if (!Exec(db, "PRAGMA synchronous=NORMAL", failure)) return false;
    return !empty || CreateTable(db, failure);
}

// Opens and validates the file; nullptr (with the reason) when it cannot be used.
sqlite3* OpenValidated(const std::filesystem::path& file, OpenFailure& failure) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool ok = rc == SQLITE_OK || Fail(failure, db, rc, "cannot open");
    if (ok) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Checked before the first read: reading a WAL file would leave -shm and -wal files behind.
        if (sqlite3_db_readonly(db, "main") == 1) {
            failure.why = ::access(file.c_str(), W_OK) != 0 && errno == EROFS ? "the filesystem is read-only"
                                                                              : "the file is read-only";
            failure.cause = Cause::CannotWrite;
            ok = false;
        }
    }
    if (ok) ok = Validate(db, failure);
    if (ok) return db;
    sqlite3_close_v2(db);
    return nullptr;
}

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path out = path;
    out += std::string(suffix);
    return out;
}

// A file: URI for the path, everything but unreserved characters and '/' percent-encoded.
std::string FileUri(const std::filesystem::path& file, std::string_view query) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

sqlite3* OpenMemory(std::string& why) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = Describe(db, rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// Reads a file that cannot be written into a memory store, leaving the file as it was. A file with a
// write-ahead log is read through the log (its last commits may live only there); without one it is
// read as immutable, which needs no lock or -shm file, so a read-only folder is no obstacle. A file that
// another store is writing (`live`) is always read through SQLite's locks, so no commit lands mid-copy.
sqlite3* CopyIntoMemory(const std::filesystem::path& file, OpenFailure& failure, bool live = false) {
    std::error_code ec;
    const bool hasLog = std::filesystem::file_size(WithSuffix(file, "-wal"), ec) > 0 && !ec;
    std::vector<const char*> modes;
    if (hasLog || live) modes.push_back("mode=ro");
    modes.push_back("immutable=1");

    sqlite3* source = nullptr;
    for (const char* mode : modes) {
        const int rc = sqlite3_open_v2(FileUri(file, mode).c_str(), &source,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        bool empty = false;
        bool ok = rc == SQLITE_OK || Fail(failure, source, rc, "cannot open");
        if (ok) {
            sqlite3_extended_result_codes(source, 1);
            ok = CheckContents(source, empty, failure);
        }
        if (ok) break;
        sqlite3_close_v2(source);
        source = nullptr;
        if (failure.cause == Cause::Bad) return nullptr;
    }
    if (!source) return nullptr;

    std::string why;
    sqlite3* memory = OpenMemory(why);
    bool ok = memory != nullptr;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(memory, "main", source, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        const int rc = sqlite3_backup_finish(backup);
        if (!ok) why = Describe(memory, rc);
    }
    bool empty = false;
    OpenFailure copyFailure;
    if (ok) ok = CheckContents(memory, empty, copyFailure) && (!empty || CreateTable(memory, copyFailure));
    if (!ok && why.empty()) why = copyFailure.why;
    sqlite3_close_v2(source);
    if (ok) return memory;
    sqlite3_close_v2(memory);
    failure.why = "cannot copy the saved values: " + why;
    failure.cause = Cause::Transient;
    return nullptr;
}

// "<file>.corrupt-<unix seconds>", or "<file>.corrupt-<n>" when that is taken (two failures within a
// second must not overwrite the first file kept for inspection).
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::filesystem::path first = WithSuffix(file, ".corrupt-" + std::to_string(std::time(nullptr)));
    if (!Exists(first)) return first;
    for (int n = 1;; ++n) {
        std::filesystem::path next = WithSuffix(file, ".corrupt-" + std::to_string(n));
        if (!Exists(next)) return next;
    }
}

// Moves the file and its WAL companions aside. A stale write-ahead log left next to the fresh file
// would be replayed into it, so a companion that cannot be moved is deleted.
bool MoveAside(const std::filesystem::path& file, const std::filesystem::path& target, std::string& why) {
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path companion = WithSuffix(file, suffix);
        if (!Exists(companion)) continue;
        std::filesystem::rename(companion, WithSuffix(target, suffix), ec);
        if (ec) std::filesystem::remove(companion, ec);
        if (ec) {
            why = "cannot remove " + Quoted(companion) + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// The lock that makes one store its file's only writer: flock() on "<file>.lock", which the system drops
// with the last descriptor of it, so a killed game never leaves its save locked. A flock() lock belongs to
// the open file, not the process: a second store on the same save in this process is refused like one in
// another process, since each would trust a read cache that the other's writes make stale. The lock file
// stays when the store closes; removing it would let a third store lock a file the second still waits on.
enum class Lock { Held, Taken, Unavailable };

Lock TakeLock(const std::filesystem::path& file, int& fd) {
    const std::filesystem::path lockFile = WithSuffix(file, ".lock");
    fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A lock file that is there but cannot be written (a read-only folder or medium) still locks.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    // No lock to be had: the folder refuses new files, so the store cannot write there either.
    if (fd < 0) return Lock::Unavailable;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return Lock::Held;
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    fd = -1;
    return taken ? Lock::Taken : Lock::Unavailable;
}

}  // namespace

Prefs::Prefs(Tag, sqlite3* db, std::string label) : db_(db), label_(std::move(label)) {}

Prefs::~Prefs() {
    Close();
}

void Prefs::Close() {
    for (sqlite3_stmt** stmt : {&get_, &set_, &has_, &delete_, &deleteAll_, &dump_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    // After the database is closed, so that the next writer never meets this one's open connection.
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

// Statements are prepared once and reused: preparing costs about as much as a small write.
bool Prefs::Prepare(std::string& why) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&set_,
         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&dump_, "SELECT key, type, value FROM prefs ORDER BY key"},
    };
    for (const auto& [stmt, sql] : statements) {
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            why = std::string("cannot prepare statements: ") + sqlite3_errmsg(db_);
            Close();
            return false;
        }
    }
    return true;
}

std::unique_ptr<Prefs> Prefs::Open(const std::filesystem::path& file) {
    std::error_code folderError;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), folderError);

    const auto wrap = [](sqlite3* db, const std::filesystem::path& path,
                         OpenFailure& failure) -> std::unique_ptr<Prefs> {
        if (!db) return nullptr;
        auto prefs = std::make_unique<Prefs>(Tag{}, db, path.string());
        if (!prefs->Prepare(failure.why)) return nullptr;
        return prefs;
    };

    int lockFd = -1;
    if (TakeLock(file, lockFd) == Lock::Taken) {
        // The other store may be writing it this moment, and only its owner may move a damaged file aside.
        const std::string line = "Preference store " + Quoted(file) +
                                 ": another Gobble Run is using this save; progress here will not be kept";
        OpenFailure readFailure;
        std::error_code ec;
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) {
            if (auto prefs = wrap(CopyIntoMemory(file, readFailure, true), file, readFailure)) {
                Log::Warning(line);
                return prefs;
            }
        }
        Log::Warning(line + (readFailure.why.empty() ? "" : " (cannot read it: " + readFailure.why + ")"));
        return InMemory();
    }
    // A store that writes the file keeps the lock until it closes; one that only reads a copy lets it go.
    struct LockGuard {
        int& fd;
        ~LockGuard() {
            if (fd >= 0) ::close(fd);
        }
    } lockGuard{lockFd};
    const auto locked = [&lockFd](std::unique_ptr<Prefs> prefs) {
        if (prefs) std::swap(prefs->lockFd_, lockFd);
        return prefs;
    };

    OpenFailure failure;
    if (auto prefs = wrap(OpenValidated(file, failure), file, failure)) return locked(std::move(prefs));

    std::error_code statusError;
    const auto status = std::filesystem::symlink_status(file, statusError);
    const bool isFile = std::filesystem::is_regular_file(status);
    const bool absent = !std::filesystem::exists(status);
    // A healthy file that cannot be written keeps being read; only what it holds can condemn it.
    if (failure.cause == Cause::CannotWrite && (isFile || absent)) {
        // SQLite reports a file it could not create by the error of its last, read-only, attempt.
        if (absent && folderError) {
            failure.why =
                "cannot create the folder " + Quoted(file.parent_path()) + ": " + folderError.message();
        } else if (absent) {
            const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
            if (::access(folder.c_str(), W_OK | X_OK) != 0) {
                failure.why = std::string("cannot create files in its folder (") + std::strerror(errno) + ")";
            }
        }
        const std::string lost = "; saves will not be kept this session";
        OpenFailure readFailure;
        if (isFile) {
            if (auto prefs = wrap(CopyIntoMemory(file, readFailure), file, readFailure)) {
                Log::Warning("Preference store " + Quoted(file) + " cannot be written (" + failure.why + ")" +
                             lost + ", playing on with the saved values");
                return prefs;
            }
        }
        if (absent || readFailure.cause != Cause::Bad) {
            if (isFile && readFailure.why != failure.why) failure.why += "; reading it: " + readFailure.why;
            Log::Warning("Preference store " + Quoted(file) + " cannot be used (" + failure.why + ")" + lost +
                         ", playing on with defaults");
            return InMemory();
        }
        failure = readFailure;
    }

    if (failure.cause != Cause::Bad || !isFile) {
        Log::Error("Preference store " + Quoted(file) + " cannot be opened (" + failure.why + ")");
        Log::Error("Preference store: keeping preferences in memory for this session");
        return InMemory();
    }

    const std::filesystem::path target = AsideName(file);
    std::string moveError;
    if (!MoveAside(file, target, moveError)) {
        Log::Error("Preference store " + Quoted(file) + " is unusable (" + failure.why +
                   ") and could not be moved to " + Quoted(target) + " (" + moveError + ")");
        Log::Error("Preference store: keeping preferences in memory for this session");
        return InMemory();
    }
    Log::Error("Preference store " + Quoted(file) + " is unusable (" + failure.why + "); moved it to " +
               Quoted(target) + " and started a fresh store");

    OpenFailure again;
    if (auto prefs = wrap(OpenValidated(file, again), file, again)) return locked(std::move(prefs));
    Log::Error("Preference store: cannot start a fresh store at " + Quoted(file) + " (" + again.why +
               "); keeping preferences in memory for this session");
    return InMemory();
}

std::unique_ptr<Prefs> Prefs::InMemory() {
    std::string why;
    sqlite3* db = OpenMemory(why);
    auto prefs = std::make_unique<Prefs>(Tag{}, db, ":memory:");
    if (db && sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        prefs->Close();
    } else if (db) {
        prefs->Prepare(why);
    }
    // Without even a memory store every call reads its default and reports the failure.
    if (!prefs->db_) Log::Error("Preference store: cannot create an in-memory store (" + why + ")");
    return prefs;
}

std::filesystem::path Prefs::DefaultFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The base-directory rules say a relative XDG path is invalid and must be ignored.
    if (dataHome && *dataHome && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / "gobblerun";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "gobblerun";
    return std::filesystem::path(".") / "gobblerun-data";
}

}  // namespace engine
