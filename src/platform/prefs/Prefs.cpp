// The preference store on SQLite: one row per key holding its type and value, WAL journal, every write
// its own committed transaction. Reads, writes and the dump are here; opening the file (checks, the
// write lock, moving a damaged file aside) is in PrefsOpen.cpp.
//
// Durability: WAL with synchronous=NORMAL writes each commit into the write-ahead log before the write
// returns, so a process that is killed (crash, SIGKILL, the OS ending the app) loses nothing it had
// written. It does not fsync per commit, so a power loss can drop the last commits; Save() (a
// checkpoint, which syncs) narrows that window. Full power-loss safety would need synchronous=FULL at
// several times the cost per write.
#include "platform/prefs/Prefs.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.h"

namespace engine {

namespace {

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
