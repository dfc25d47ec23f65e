// The preference store on SQLite: one row per key holding its type and value, WAL journal, every write
// its own committed transaction.
//
// Durability: WAL with synchronous=NORMAL writes each commit into the write-ahead log before the write
// returns, so a process that is killed (crash, SIGKILL, the OS ending the app) loses nothing it had
// written. It does not fsync per commit, so a power loss can drop the last commits; Save() (a
// checkpoint, which syncs) narrows that window. Full power-loss safety would need synchronous=FULL at
// several times the cost per write.
#include "platform/prefs/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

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

const char* KindName(int kind) {
    switch (kind) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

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

void AppendJsonString(std::string& out, std::string_view text) {
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The shortest text that reads back as the same float; integral values keep a ".0" so they still read
// as floats. JSON has no NaN or infinity.
void AppendJsonFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return SQLITE_TOOBIG;
    // A null pointer would bind SQL NULL, so an empty view still gets a real (empty) text.
    return sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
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

void Prefs::LogFailure(std::string_view op, std::string_view key, std::string_view why) const {
    std::string line = "Preference store " + label_ + ": " + std::string(op);
    if (!key.empty()) {
        line += " \"";
        line += key;
        line += "\"";
    }
    line += " failed: ";
    line += why;
    Log::Error(line);
}

bool Prefs::Usable(std::string_view op, std::string_view key) const {
    if (db_) return true;
    LogFailure(op, key, "the store is not available");
    return false;
}

// Resets the statement for its next use and reports a failed step once.
bool Prefs::Finish(sqlite3_stmt* stmt, int rc, std::string_view op, std::string_view key) const {
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) LogFailure(op, key, sqlite3_errmsg(db_));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool Prefs::ReadRow(std::string_view op, std::string_view key, Row& row) const {
    if (!Usable(op, key)) return false;
    if (auto known = read_.find(key); known != read_.end()) {
        if (!known->second) return false;
        row = *known->second;
        return true;
    }
    int rc = BindText(get_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(get_);
    bool found = false;
    if (rc == SQLITE_ROW) {
        const std::string_view type(reinterpret_cast<const char*>(sqlite3_column_text(get_, 0)),
                                    static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
        found = true;
        if (type == "int") {
            row.kind = Kind::Int;
        } else if (type == "float") {
            row.kind = Kind::Float;
        } else if (type == "string") {
            row.kind = Kind::String;
        } else {
            found = false;
        }
        row.valueType = sqlite3_column_type(get_, 1);
        row.integer = sqlite3_column_int64(get_, 1);
        row.real = sqlite3_column_double(get_, 1);
        if (row.valueType == SQLITE_TEXT) {
            row.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(get_, 1)),
                            static_cast<size_t>(sqlite3_column_bytes(get_, 1)));
        }
        row.bytes = static_cast<size_t>(sqlite3_column_bytes(get_, 1));
    }
    if (!Finish(get_, rc, op, key)) return false;
    read_.insert_or_assign(std::string(key), found ? std::optional<Row>(row) : std::nullopt);
    return found;
}

// What a row holds, for a warning: "the int 1099511627776", "the text \"lots\" stored as int", "a blob of
// 3 bytes stored as int".
std::string Prefs::Describe(const Row& row) {
    const std::string kind = KindName(static_cast<int>(row.kind));
    const auto as = [&](bool natural, const std::string& what, const std::string& value) {
        return natural ? "the " + kind + " " + value : what + " " + value + " stored as " + kind;
    };
    switch (row.valueType) {
        case SQLITE_INTEGER:
            return as(row.kind != Kind::String, "the number", std::to_string(row.integer));
        case SQLITE_FLOAT: {
            char buffer[64];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, row.real);
            return as(row.kind == Kind::Float, "the number", std::string(buffer, result.ptr));
        }
        case SQLITE_TEXT: {
            constexpr size_t kShown = 40;
            std::string text;
            AppendJsonString(text, row.text.substr(0, kShown));
            if (row.text.size() > kShown) text.insert(text.size() - 1, "...");
            return as(row.kind == Kind::String, "the text", text);
        }
        case SQLITE_BLOB:
            return "a blob of " + std::to_string(row.bytes) + " bytes stored as " + kind;
        default:
            return "nothing (NULL) stored as " + kind;
    }
}

void Prefs::WarnOnce(std::string_view key, const std::string& what) const {
    if (!warned_.emplace(key).second) return;
    std::string line = "Preference store " + label_ + ": \"";
    line += key;
    line += "\" holds ";
    line += what;
    Log::Warning(line);
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const {
    Row row;
    if (!ReadRow("GetInt", key, row)) return defaultValue;
    if (row.kind != Kind::Int || row.valueType != SQLITE_INTEGER ||
        row.integer < std::numeric_limits<int32_t>::min() ||
        row.integer > std::numeric_limits<int32_t>::max()) {
        WarnOnce(key, Describe(row) + ", not a 32-bit int; reading " + std::to_string(defaultValue));
        return defaultValue;
    }
    const auto value = static_cast<int32_t>(row.integer);
    if (auto least = least_.find(key); least != least_.end() && value < least->second) {
        WarnOnce(key, Describe(row) + ", below its least value; reading " + std::to_string(least->second));
        return least->second;
    }
    return value;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    Row row;
    if (!ReadRow("GetFloat", key, row)) return defaultValue;
    // SQLite stores NaN as NULL.
    if (row.kind == Kind::Float && row.valueType == SQLITE_NULL)
        return std::numeric_limits<float>::quiet_NaN();
    if (row.kind != Kind::Float || (row.valueType != SQLITE_FLOAT && row.valueType != SQLITE_INTEGER)) {
        std::string shown;
        AppendJsonFloat(shown, defaultValue);
        WarnOnce(key, Describe(row) + ", not a float; reading " + shown);
        return defaultValue;
    }
    // Stored as the exact double of the float, so the narrowing gives back the same bits.
    return static_cast<float>(row.real);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    Row row;
    if (!ReadRow("GetString", key, row)) return std::string(defaultValue);
    if (row.kind != Kind::String || row.valueType != SQLITE_TEXT) {
        std::string shown;
        AppendJsonString(shown, defaultValue);
        WarnOnce(key, Describe(row) + ", not a string; reading " + shown);
        return std::string(defaultValue);
    }
    return row.text;
}

void Prefs::SetLeast(std::string_view key, int32_t least) {
    least_.insert_or_assign(std::string(key), least);
}

bool Prefs::BindKeyAndKind(std::string_view op, std::string_view key, Kind kind) {
    if (!Usable(op, key)) return false;
    Forget(key);
    int rc = BindText(set_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(set_, 2, KindName(static_cast<int>(kind)), -1, SQLITE_STATIC);
    return rc == SQLITE_OK || Finish(set_, rc, op, key);
}

// In autocommit mode each statement below is one transaction, committed when sqlite3_step returns.
void Prefs::SetInt(std::string_view key, int32_t value) {
    if (!BindKeyAndKind("SetInt", key, Kind::Int)) return;
    int rc = sqlite3_bind_int(set_, 3, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(set_);
    if (!Finish(set_, rc, "SetInt", key)) ForgetAll();
    if (afterWrite_) afterWrite_(key);
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (!BindKeyAndKind("SetFloat", key, Kind::Float)) return;
    // Every float is exactly representable as a double, and SQLite keeps doubles bit for bit.
    int rc = sqlite3_bind_double(set_, 3, static_cast<double>(value));
    if (rc == SQLITE_OK) rc = sqlite3_step(set_);
    if (!Finish(set_, rc, "SetFloat", key)) ForgetAll();
    if (afterWrite_) afterWrite_(key);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (!BindKeyAndKind("SetString", key, Kind::String)) return;
    int rc = BindText(set_, 3, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(set_);
    if (!Finish(set_, rc, "SetString", key)) ForgetAll();
    if (afterWrite_) afterWrite_(key);
}

bool Prefs::HasKey(std::string_view key) const {
    if (!Usable("HasKey", key)) return false;
    int rc = BindText(has_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(has_);
    const bool found = rc == SQLITE_ROW;
    return Finish(has_, rc, "HasKey", key) && found;
}

void Prefs::DeleteKey(std::string_view key) {
    if (!Usable("DeleteKey", key)) return;
    Forget(key);
    int rc = BindText(delete_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(delete_);
    if (!Finish(delete_, rc, "DeleteKey", key)) ForgetAll();
}

void Prefs::DeleteAll() {
    if (!Usable("DeleteAll", {})) return;
    read_.clear();
    warned_.clear();
    if (!Finish(deleteAll_, sqlite3_step(deleteAll_), "DeleteAll", {})) ForgetAll();
}

void Prefs::BeginBatch() {
    if (batchDepth_++ > 0 || !Usable("BeginBatch", {})) return;
    // IMMEDIATE takes the write lock now, so no write of the batch can fail later for want of it.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        LogFailure("BeginBatch", {}, sqlite3_errmsg(db_));
}

void Prefs::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0 || !Usable("EndBatch", {})) return;
    if (sqlite3_get_autocommit(db_)) return;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogFailure("EndBatch", {}, sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        ForgetAll();
    }
}

void Prefs::Forget(std::string_view key) const {
    if (auto known = read_.find(key); known != read_.end()) read_.erase(known);
    if (auto warned = warned_.find(key); warned != warned_.end()) warned_.erase(warned);
}

// A failed write may have rolled back a whole batch, whose writes reads inside it may have kept.
void Prefs::ForgetAll() const {
    read_.clear();
}

void Prefs::Save() {
    if (!Usable("Save", {})) return;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) LogFailure("Save", {}, sqlite3_errmsg(db_));
}

std::string Prefs::DumpJson() const {
    std::string out = "{";
    if (!Usable("DumpJson", {})) return out + "}";
    bool first = true;
    int rc;
    while ((rc = sqlite3_step(dump_)) == SQLITE_ROW) {
        const std::string_view type(reinterpret_cast<const char*>(sqlite3_column_text(dump_, 1)),
                                    static_cast<size_t>(sqlite3_column_bytes(dump_, 1)));
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(dump_, 0));
        const std::string_view key(keyText ? keyText : "",
                                   static_cast<size_t>(sqlite3_column_bytes(dump_, 0)));
        if (!first) out += ", ";
        first = false;
        AppendJsonString(out, key);
        out += ": ";
        const int valueType = sqlite3_column_type(dump_, 2);
        if (type == "int" && valueType == SQLITE_INTEGER) {
            out += std::to_string(sqlite3_column_int64(dump_, 2));
        } else if (type == "float" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            AppendJsonFloat(out, static_cast<float>(sqlite3_column_double(dump_, 2)));
        } else if (type == "string" && valueType == SQLITE_TEXT) {
            AppendJsonString(out,
                             std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(dump_, 2)),
                                              static_cast<size_t>(sqlite3_column_bytes(dump_, 2))));
        } else {
            out += "null";
        }
    }
    Finish(dump_, rc, "DumpJson", {});
    return out + "}";
}

}  // namespace engine
