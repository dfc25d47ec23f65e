/*
 * Reads one JSON table and checks its members as the caller asks for them, keeping the first fault
 * as a finished error line. The typed getters all reach Member(), directly or through another
 * getter, to check presence, then test the kind and any limits; a failure goes through Fail() and
 * comes back as nullptr or nullopt. Getters go on working after a fault, so a caller has to look
 * at ok() or error() before relying on the whole table. Returned pointers point into the JSON that
 * was passed in.
 */
#include "platform/scene/DataTable.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/scene/SceneLoader.h"

namespace engine {

namespace {

std::string Quote(std::string_view field) {
    std::string s = "\"";
    s += field;
    s += "\"";
    return s;
}

// Prints a value for an error line: numbers with %g, so 0.0 reads as 0 and 1234567 as 1.23457e+06,
// anything else as JSON text, which keeps the quotes around a string.
std::string Shown(const Json& value) {
    if (value.is_number()) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value.get<double>());
        return text;
    }
    return value.dump();
}

// The whole text must be one int32_t: "12x" fails because parsing stops before the end, and a
// value past the 32-bit range fails through `ec`. A leading minus is accepted, a leading plus is
// not.
bool ParseInt(std::string_view text, int32_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

}  // namespace

DataTable::DataTable(const std::filesystem::path& contentDir, std::string_view name) {
    const std::filesystem::path path = contentDir / "tables" / (std::string(name) + ".json");
    file_ = path.string();
    std::error_code ec;
    // With `ec` passed, a file system error does not throw but counts as not found.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error_ = file_ + ": not found";
        return;
    }
    std::string why;
    if (!ReadJsonFile(path, root_, why)) {
        error_ = why;
        return;
    }
    if (!root_.is_object()) Fail("", "expected a JSON object, got " + JsonTypeName(root_));
}

void DataTable::Fail(std::string_view where, std::string_view what) {
    if (!error_.empty()) return;
    error_ = file_ + ": " + (where.empty() ? std::string() : std::string(where) + ": ") + std::string(what);
}

// Records no fault, so it suits optional members: ask here first, then call the typed getter. A
// member set to null counts as present.
bool DataTable::Has(const Json& object, std::string_view field) const {
    return object.is_object() && object.contains(field);
}

const Json* DataTable::Member(const Json& object, std::string_view where, std::string_view field) {
    if (!object.is_object()) {
        Fail(where, "expected an object, got " + JsonTypeName(object));
        return nullptr;
    }
    auto it = object.find(field);
    if (it == object.end()) {
        Fail(where, Quote(field) + " is missing");
        return nullptr;
    }
    return &*it;
}

const Json* DataTable::Object(const Json& object, std::string_view where, std::string_view field) {
    const Json* v = Member(object, where, field);
    if (v && !v->is_object()) {
        Fail(where, Quote(field) + ": expected an object, got " + JsonTypeName(*v));
        return nullptr;
    }
    return v;
}

const Json* DataTable::Array(const Json& object, std::string_view where, std::string_view field) {
    const Json* v = Member(object, where, field);
    if (v && !v->is_array()) {
        Fail(where, Quote(field) + ": expected an array, got " + JsonTypeName(*v));
        return nullptr;
    }
    return v;
}

std::optional<double> DataTable::Number(const Json& object, std::string_view where, std::string_view field) {
    const Json* v = Member(object, where, field);
    if (!v) return std::nullopt;
    // Integers pass as numbers too; beyond 2^53 the double may not hold them exactly.
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
        Fail(where, Quote(field) + ": expected a number, got " + Shown(*v));
        return std::nullopt;
    }
    return v->get<double>();
}

std::optional<double> DataTable::Positive(const Json& object, std::string_view where,
                                          std::string_view field) {
    std::optional<double> v = Number(object, where, field);
    if (v && !(*v > 0)) {
        // Number() has already found the member, so this find cannot return end().
        Fail(where, Quote(field) + ": " + Shown(*object.find(field)) + " is not above 0");
        return std::nullopt;
    }
    return v;
}

std::optional<int64_t> DataTable::Integer(const Json& object, std::string_view where, std::string_view field,
                                          int64_t least, int64_t most) {
    const Json* v = Member(object, where, field);
    if (!v) return std::nullopt;
    // A number written as 3.0 or 1e2 is stored as floating point and so is refused here, although
    // its value is whole.
    if (!v->is_number_integer()) {
        Fail(where, Quote(field) + ": expected a whole number, got " + Shown(*v));
        return std::nullopt;
    }
    // A number past the 64-bit range arrives as an unsigned one; either way it is out of range here.
    const bool huge = v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX);
    const int64_t n = huge ? INT64_MAX : v->get<int64_t>();
    if (huge || n < least || n > most) {
        Fail(where, Quote(field) + ": " + Shown(*v) + " is out of range (" + std::to_string(least) + " to " +
                        std::to_string(most) + ")");
        return std::nullopt;
    }
    return n;
}

std::optional<bool> DataTable::Bool(const Json& object, std::string_view where, std::string_view field) {
    const Json* v = Member(object, where, field);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) {
        Fail(where, Quote(field) + ": expected true or false, got " + Shown(*v));
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<std::string> DataTable::String(const Json& object, std::string_view where,
                                             std::string_view field) {
    const Json* v = Member(object, where, field);
    if (!v) return std::nullopt;
    if (!v->is_string()) {
        Fail(where, Quote(field) + ": expected a string, got " + Shown(*v));
        return std::nullopt;
    }
    return v->get<std::string>();
}

// Expands the list into single numbers in file order: [3, "5-7"] gives 3, 5, 6, 7. Repeats and
// overlaps are kept, an empty array gives an empty vector, and one bad entry fails the whole list.
std::optional<std::vector<int32_t>> DataTable::Levels(const Json& object, std::string_view where,
                                                      std::string_view field, int32_t least, int32_t most) {
    const Json* list = Array(object, where, field);
    if (!list) return std::nullopt;
    std::vector<int32_t> out;
    const std::string range = " (" + std::to_string(least) + " to " + std::to_string(most) + ")";
    for (const Json& entry : *list) {
        int32_t from = 0;
        int32_t to = 0;
        if (entry.is_number_integer()) {
            // An unsigned value above INT32_MAX becomes 2147483648, which exceeds any `most`, so a
            // value too big for int64_t cannot wrap round into the range.
            const int64_t n = entry.is_number_unsigned() && entry.get<uint64_t>() > INT32_MAX
                                  ? int64_t{INT32_MAX} + 1
                                  : entry.get<int64_t>();
            if (n < least || n > most) {
                Fail(where, Quote(field) + ": " + Shown(entry) + " is out of range" + range);
                return std::nullopt;
            }
            from = to = static_cast<int32_t>(n);
        } else if (entry.is_string()) {
            const std::string text = entry.get<std::string>();
            // Searching from index 1 leaves a leading minus to the first number, so "-3-5" splits
            // into -3 and 5. A plain "7" or an empty string has no dash to find and is refused.
            const size_t dash = text.find('-', 1);
            if (dash == std::string::npos || !ParseInt(std::string_view(text).substr(0, dash), from) ||
                !ParseInt(std::string_view(text).substr(dash + 1), to) || from > to) {
                Fail(where, Quote(field) + ": " + Shown(entry) + " is not a level or a range \"a-b\"");
                return std::nullopt;
            }
            // from <= to holds by now, so checking the two ends covers every number between them.
            if (from < least || to > most) {
                Fail(where, Quote(field) + ": " + Shown(entry) + " is out of range" + range);
                return std::nullopt;
            }
        } else {
            Fail(where, Quote(field) + ": expected level numbers, got " + Shown(entry));
            return std::nullopt;
        }
        // The exit test comes after the push, so a range ending at INT32_MAX stops before ++n
        // could overflow.
        for (int32_t n = from;; ++n) {
            out.push_back(n);
            if (n == to) break;
        }
    }
    return out;
}

}  // namespace engine
